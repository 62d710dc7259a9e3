/*
 * Checks how the interface places its elements and turns them into draw lists, from rectangles and
 * screen points to glyph and shape textures, batches and canvas look-ups. A typical test builds a
 * tree in a UiTestScene, runs a frame and reads the draw list, where a batch names a run of
 * indices and each index names a vertex. The interface keeps results between frames, so several
 * tests edit the tree and compare what was kept with something made from nothing: a second
 * UiSystem, a twin image or the glyph atlas itself. The order inside a test matters: change,
 * frame, then compare.
 */
#include <gtest/gtest.h>

#include "engine/render/Screen.h"

#include "UiTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/render/TexelRows.h"
#include "engine/render/Texture2D.h"
#include "engine/text/FontCatalog.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextBlock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GlyphTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

#include <cmath>
#include <functional>
#include <random>
#include <string>

using namespace engine;

namespace {

// Compares two points or sizes by component; the default tolerance of 0.01 allows for rounding in
// the matrix arithmetic but not for a visible shift.
void ExpectNear(Vector2 a, Vector2 b, float eps = 0.01f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

TEST(RectTransformTest, AnchorsPivotAndCanvasScalePlaceElementsOnScreen) {
    // A 540 x 960 screen shows the 1080 x 1920 reference layout at half size.
    UiTestScene t(540, 960);
    t.Frame();
    // 540 / 1080 and 960 / 1920 are both 0.5, so one canvas unit covers half a pixel while the
    // canvas itself still measures 1080 x 1920 units.
    EXPECT_FLOAT_EQ(t.canvas->scaleFactor(), 0.5f);
    ExpectNear(t.canvas->GetComponent<RectTransform>()->size(), {1080, 1920});

    // Top-right corner, pivot at its own top-right, 10 units in.
    RectTransform* badge = RectTransform::Create(t.scene(), "Badge", t.canvas->transform());
    badge->SetAnchors(Vector2(1.0f), Vector2(1.0f));
    badge->SetPivot(Vector2(1.0f));
    badge->SetSizeDelta(Vector2(100, 50));
    badge->SetAnchoredPosition(Vector2(-10, -10));
    Vector3 corners[4];
    badge->GetWorldCorners(corners);
    // World corners are in screen pixels, so the offset of 10 units is 5 pixels and the 100 x 50
    // badge is 50 x 25 pixels. Its top right is at (535, 955) and its bottom left at (485, 930).
    ExpectNear(Vector2(corners[2]), {540 - 5, 960 - 5});
    ExpectNear(Vector2(corners[0]), {540 - 55, 960 - 30});

    // Stretched between anchors with insets.
    RectTransform* bar = RectTransform::Create(t.scene(), "Bar", t.canvas->transform());
    bar->SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 0.0f));
    bar->SetPivot(Vector2(0.5f, 0.0f));
    // On a stretched axis the size delta is added to the span between the anchors: 1080 - 40 =
    // 1040 wide. On the y axis both anchors are at 0, so 200 is the height itself.
    bar->SetSizeDelta(Vector2(-40, 200));
    ExpectNear(bar->size(), {1040, 200});
    // On screen the bar covers x from 10 to 530 and y from 0 to 100. The first point is inside,
    // the second is above it and the third lies in the left inset.
    EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(*bar, {270, 50}));
    EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(*bar, {270, 150}));
    EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(*bar, {5, 50}));
}

TEST(RectTransformTest, ScreenPointToLocalFollowsRotationAndScaleAboutThePivot) {
    UiTestScene t;
    RectTransform* e = t.Element("Spinner", 540, 960, 200, 100);
    // The pivot is the middle of the left edge, so local x runs from 0 to 200 and y from -50 to
    // 50, and turning and scaling leave the screen point (540, 960) where it is.
    e->SetPivot(Vector2(0.0f, 0.5f));
    e->transform()->SetLocalEulerAngles(Vector3(0, 0, 90));
    e->transform()->SetLocalScale(Vector3(2, 2, 1));
    Vector2 local;
    // Local +x now points up the screen, two pixels per unit.
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(*e, {540, 960 + 100}, local));
    ExpectNear(local, {50, 0});
    // After the quarter turn local +y points left on the screen, so 40 pixels to the left are 20
    // units of y at scale 2.
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(*e, {540 - 40, 960}, local));
    ExpectNear(local, {0, 20});
    // The length of 200 units reaches 400 pixels up from the pivot: 390 is still inside, while 10
    // pixels below the pivot is outside.
    EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(*e, {540, 960 + 390}));
    EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(*e, {540, 960 - 10}));
}

TEST(RectTransformTest, SizeChangedIsRaisedWhenTheParentResizesAStretchedChild) {
    UiTestScene t;
    RectTransform* panel = t.Element("Panel", 540, 960, 400, 300);
    RectTransform* child = RectTransform::Create(t.scene(), "Child", panel->transform());
    child->StretchToParent();
    std::vector<Vector2> sizes;
    auto sizeChanges = child->sizeChanged.Subscribe([&](Vector2 s) { sizes.push_back(s); });
    t.Frame();
    // Learning the size for the first time is not a change, so the first frame reports nothing.
    EXPECT_TRUE(sizes.empty());
    panel->SetSizeDelta(Vector2(500, 300));
    t.Frame();
    ASSERT_EQ(sizes.size(), 1u);
    ExpectNear(sizes[0], {500, 300});
    // A second frame without an edit must stay silent, which shows that the event follows a
    // difference in size and not the frame.
    t.Frame();
    EXPECT_EQ(sizes.size(), 1u);
}

// Rows [first, last) of the glyph texture, as a back end uploads them (a byte of coverage a
// texel), into a copy.
void TakeRows(const Texture2D& texture, int first, int last, std::vector<std::uint8_t>& copy) {
    // The copy has the texture's full size even when only some rows are written. Rows outside the
    // range keep their bytes, which are in the right place only while the width is unchanged.
    copy.resize(static_cast<std::size_t>(texture.width()) * texture.height());
    // An empty range must be skipped before the address is formed, since a first row equal to the
    // height would index past the end of the copy.
    if (first < last)
        texture.texelRows()->WriteRows(first, last, &copy[static_cast<std::size_t>(first) * texture.width()]);
}

// The glyph texture keeps no CPU copy: a back end takes the rows new glyphs went to (all of them
// after a resize). A copy kept up to date that way must hold, after texts of new sizes, exactly
// what the atlas holds, the coverage of white texels.
TEST(DrawListTest, GlyphsAddedLaterReachTheGlyphTexture) {
    UiTestScene t;
    RectTransform* rt = t.Element("Label", 540, 960, 900, 300);
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->SetText("Yolk");
    label->SetFontSize(40);
    t.Frame();
    const auto glyphs = GlyphTexture::Shared();
    ASSERT_NE(glyphs->texelRows(), nullptr);
    EXPECT_TRUE(glyphs->texelRows()->CoverageOnly());
    // An empty pixel store is the point here: nothing but the row interface can supply the texels,
    // so the copy below is built from it alone.
    EXPECT_TRUE(glyphs->pixels().empty());
    std::vector<std::uint8_t> uploaded;
    TakeRows(*glyphs, 0, glyphs->height(), uploaded);
    // Marks the rows as delivered. Without this call the next changed range would still include
    // them, and the test could not tell new rows from old ones.
    glyphs->texelRows()->RowsTaken();
    int uploadedWidth = glyphs->width();
    // The glyphs are drawn anew for each of these sizes, so every round has to put fresh coverage
    // into the atlas.
    for (int size : {23, 61, 97}) {
        label->SetText("Hatch " + std::to_string(size));
        label->SetFontSize(static_cast<float>(size));
        t.Frame();
        const GlyphAtlas& atlas = TextBlock::Atlas();
        ASSERT_EQ(glyphs->width(), atlas.Width());
        ASSERT_EQ(glyphs->height(), atlas.Height());
        int first = 0, last = glyphs->height();
        // The narrower range is asked for only while the width is the same. After a change of
        // width every row starts at another offset in the copy, so the full range set above is
        // taken.
        if (glyphs->width() == uploadedWidth) glyphs->texelRows()->ChangedRows(first, last);
        EXPECT_LT(first, last) << "font size " << size;
        TakeRows(*glyphs, first, last, uploaded);
        glyphs->texelRows()->RowsTaken();
        uploadedWidth = glyphs->width();
        int wrong = 0;
        for (int y = 0; y < atlas.Height(); ++y)
            for (int x = 0; x < atlas.Width(); ++x) {
                // The atlas counts its rows from the top and the texture from the bottom, so atlas
                // row y is texture row Height - 1 - y; row 0 of the atlas is the texture's last
                // row. Mismatches are summed up so that a failure gives one message rather than
                // one for each texel.
                wrong += uploaded[static_cast<size_t>(atlas.Height() - 1 - y) * atlas.Width() + x] != atlas.PixelAt(x, y);
            }
        EXPECT_EQ(wrong, 0) << "font size " << size;
    }
}

TEST(DrawListTest, ElementsAreDrawnInHierarchyOrderWithGroupAlphaAndTextures) {
    UiTestScene t;
    RectTransform* panel = t.Element("Panel", 540, 960, 400, 400);
    auto* back = panel->gameObject()->AddComponent<Image>();
    back->color = Color(1, 0, 0, 1);
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    // The group's alpha multiplies into everything below the panel and into the panel's own image,
    // whose alpha of 1 becomes 0.5 in the vertices.
    group->alpha = 0.5f;
    RectTransform* iconRt = t.Element("Icon", 200, 200, 100, 100, panel->transform());
    auto* icon = iconRt->gameObject()->AddComponent<Image>();
    icon->sprite = SpriteShapes::Circle(64);
    RectTransform* labelRt = t.Element("Label", 200, 50, 400, 80, panel->transform());
    auto* label = labelRt->gameObject()->AddComponent<Text>();
    label->SetText("Yolk");
    label->SetFontSize(40);
    RectTransform* hiddenRt = t.Element("Hidden", 200, 200, 100, 100, panel->transform());
    hiddenRt->gameObject()->AddComponent<Image>();
    // An inactive object must add nothing. Drawn, this image would follow the glyphs without a
    // texture and so open a fourth batch.
    hiddenRt->gameObject()->SetActive(false);
    t.Frame();

    const UiDrawList& list = t.ui.drawList();
    ASSERT_EQ(list.screenBatches.size(), 3u);  // plain, circle sprite, glyphs
    EXPECT_EQ(list.screenBatches[0].texture, nullptr);
    EXPECT_EQ(list.screenBatches[1].texture, icon->sprite->texture());
    EXPECT_EQ(list.screenBatches[2].texture, GlyphTexture::Shared());
    // One quad of six indices for each of the four letters of "Yolk".
    EXPECT_EQ(list.screenBatches[2].indexCount, 4u * 6u);
    // The panel's quad: screen pixels, red at half alpha.
    const UiVertex& first = list.vertices[list.indices[list.screenBatches[0].firstIndex]];
    EXPECT_FLOAT_EQ(first.color.r, 1.0f);
    EXPECT_FLOAT_EQ(first.color.a, 0.5f);
    // The panel is 400 wide and high around (540, 960), so its bottom left corner, the first
    // vertex, is at (340, 760).
    EXPECT_NEAR(first.position.x, 340, 0.01f);
    EXPECT_NEAR(first.position.y, 760, 0.01f);
    // The glyph texture holds the rasterised glyphs as alpha.
    auto glyphs = GlyphTexture::Shared();
    std::vector<std::uint8_t> texels;
    TakeRows(*glyphs, 0, glyphs->height(), texels);
    int inked = 0;
    for (std::uint8_t coverage : texels) inked += coverage > 0;
    EXPECT_GT(inked, 100);
    // Each glyph quad's uv rectangle covers inked texels of the texture (rows bottom first).
    const UiDrawBatch& text = list.screenBatches[2];
    // A quad's six indices start at the bottom left corner, and the third one names the top right;
    // these two corners are enough to give the rectangle in uv and on screen.
    for (uint32_t q = 0; q < text.indexCount / 6; ++q) {
        const UiVertex& bl = list.vertices[list.indices[text.firstIndex + q * 6]];
        const UiVertex& tr = list.vertices[list.indices[text.firstIndex + q * 6 + 2]];
        int ink = 0;
        // Multiplying uv by the texture's size gives texel bounds. Only texels of more than half
        // coverage count, so faint edges of a neighbouring glyph cannot pass for ink.
        for (int y = static_cast<int>(bl.uv.y * glyphs->height()); y < static_cast<int>(tr.uv.y * glyphs->height()); ++y)
            for (int x = static_cast<int>(bl.uv.x * glyphs->width()); x < static_cast<int>(tr.uv.x * glyphs->width()); ++x)
                ink += texels[static_cast<std::size_t>(y) * glyphs->width() + x] > 127;
        EXPECT_GT(ink, 20) << "glyph " << q;
        EXPECT_LT(bl.position.y, tr.position.y);
        EXPECT_LT(bl.uv.y, tr.uv.y) << "the quad's top samples the glyph's top";
    }

    // An alpha of 0 draws nothing of the group.
    group->alpha = 0.0f;
    t.Frame();
    EXPECT_TRUE(t.ui.drawList().screenBatches.empty());
}

TEST(DrawListTest, NestedCanvasesWithTheirOwnSortingDrawOnTopAndWorldTextsDrawInTheWorld) {
    UiTestScene t;
    RectTransform* popup = t.Element("Popup", 540, 960, 300, 300);
    popup->gameObject()->AddComponent<Image>()->color = Color(0, 0, 1, 1);
    // Made before "Later" and lying at the same place, the popup would be covered by it in plain
    // hierarchy order; only the sorting order of 10 lifts it on top.
    auto* nested = popup->gameObject()->AddComponent<Canvas>();
    nested->overrideSorting = true;
    nested->sortingOrder = 10;
    RectTransform* later = t.Element("Later", 540, 960, 300, 300);
    later->gameObject()->AddComponent<Image>()->color = Color(0, 1, 0, 1);
    // The sign is not placed under the canvas, so its text has to go to the world batches and keep
    // its own depth.
    GameObject* sign = t.scene().CreateGameObject("Sign");
    auto* worldText = sign->AddComponent<WorldText>();
    worldText->SetText("150");
    sign->transform()->SetLocalPosition(Vector3(0, 2, 5));
    t.Frame();

    const UiDrawList& list = t.ui.drawList();
    // Two plain quads, merged into one batch in draw order.
    ASSERT_EQ(list.screenBatches.size(), 1u);
    ASSERT_EQ(list.screenBatches[0].indexCount, 12u);
    // Indices 0 to 5 are the quad drawn first and 6 to 11 the one drawn over it. Both lack a
    // texture, which is why they can share a batch.
    const UiVertex& bottom = list.vertices[list.indices[0]];
    const UiVertex& top = list.vertices[list.indices[6]];
    EXPECT_EQ(bottom.color.g, 1.0f) << "the later sibling of the root canvas is drawn first";
    EXPECT_EQ(top.color.b, 1.0f) << "the popup's own canvas sorts above";
    // The popup is the top-most hit as well.
    EXPECT_EQ(t.ui.RaycastTop({540, 960}), popup->gameObject());

    ASSERT_EQ(list.worldBatches.size(), 1u);
    // Three glyphs of "150", one quad each.
    EXPECT_EQ(list.worldBatches[0].indexCount, 3u * 6u);
    const UiVertex& glyph = list.vertices[list.indices[list.worldBatches[0].firstIndex]];
    EXPECT_NEAR(glyph.position.z, 5.0f, 1e-4f);
    // The glyph's corner depends on the font's measures, so only a loose distance from the sign's
    // height of 2 is checked.
    EXPECT_LT(std::fabs(glyph.position.y - 2.0f), 3.0f);
}

// Canvases draw by their sorting order, those of one order as they were made.
TEST(DrawListTest, CanvasesDrawBySortingOrderThenAsTheyWereMade) {
    UiTestScene t;
    struct Layer {
        int order;
        Color color;
    };
    // The colours tell the layers apart in the merged batch. Two layers share order 5, which puts
    // the rule for equal orders to the test.
    const Layer layers[] = {{5, Color(1, 0, 0, 1)}, {-1, Color(0, 1, 0, 1)}, {5, Color(0, 0, 1, 1)}, {2, Color(1, 1, 0, 1)}};
    for (const Layer& layer : layers) {
        RectTransform* element = t.Element("Layer", 540, 960, 100, 100);
        element->gameObject()->AddComponent<Image>()->color = layer.color;
        auto* canvas = element->gameObject()->AddComponent<Canvas>();
        canvas->overrideSorting = true;
        canvas->sortingOrder = layer.order;
    }
    t.Frame();
    const UiDrawList& list = t.ui.drawList();
    ASSERT_EQ(list.screenBatches.size(), 1u);
    ASSERT_EQ(list.screenBatches[0].indexCount, 24u);
    // Indices into layers, bottom first: order -1 is layer 1 and order 2 is layer 3, then the two
    // of order 5 follow as they were made, layer 0 before layer 2.
    const int expected[] = {1, 3, 0, 2};
    for (int k = 0; k < 4; ++k) {
        const Color& c = list.vertices[list.indices[static_cast<size_t>(k) * 6]].color;
        const Color& want = layers[expected[k]].color;
        EXPECT_TRUE(c.r == want.r && c.g == want.g && c.b == want.b) << "place " << k;
    }
}

TEST(TextComponentTest, LinksAreFoundUnderAScreenPoint) {
    UiTestScene t;
    RectTransform* rt = t.Element("Terms", 540, 960, 1000, 200);
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->SetFontSize(48);
    text->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    text->SetText("Accept the <link=\"terms\">terms</link> and the <link=\"privacy\">privacy policy</link>");
    t.Frame();
    const TextInfo& info = text->textInfo();
    ASSERT_EQ(info.linkCount, 2);
    auto screenOf = [&](int c) {
        const CharacterInfo& ci = info.characterInfo[static_cast<size_t>(c)];
        // Canvas units are screen pixels here; the element's pivot sits at (540, 960).
        return Vector2((ci.bottomLeft.x + ci.topRight.x) * 0.5f + 540, (ci.bottomLeft.y + ci.topRight.y) * 0.5f + 960);
    };
    // The points are taken from the laid out characters, one inside each link, so the test does
    // not depend on the widths of the font.
    EXPECT_EQ(text->LinkIdAt(screenOf(info.linkInfo[0].firstCharacterIndex + 1)), "terms");
    EXPECT_EQ(text->LinkIdAt(screenOf(info.linkInfo[1].firstCharacterIndex + 3)), "privacy");
    // "terms" takes offsets 0 to 4 from the link's start and the space is offset 5, so offset 7 is
    // the "n" of "and", which belongs to no link.
    EXPECT_EQ(text->LinkIdAt(screenOf(info.linkInfo[0].firstCharacterIndex + 7)), std::nullopt);  // " and "
    // The element covers y from 860 to 1060, so a point at 1500 is far above it and -1 stands for
    // no link.
    EXPECT_EQ(text->FindIntersectingLink({540, 1500}), -1);
}

TEST(SpriteShapesTest, ShapesHaveSolidInsidesAndClearOutsides) {
    // Pixels are four bytes each with alpha last, hence the offset of 3. Row 0 is the bottom row.
    auto alphaAt = [](const Sprite& s, int x, int y) { return s.texture()->pixels()[(static_cast<size_t>(y) * s.texture()->width() + x) * 4 + 3]; };
    auto circle = SpriteShapes::Circle(64);
    EXPECT_EQ(alphaAt(*circle, 32, 32), 255);
    EXPECT_EQ(alphaAt(*circle, 1, 1), 0);
    // Drawn at slice size: the corners, one plain texel beside them and one of middle.
    auto rounded = SpriteShapes::RoundedRectangle(100, 60, 20);
    // 20 for each corner, 1 plain texel beside each and 1 in the middle: 2 * 21 + 1 = 43. The
    // border of 21 therefore takes in the corner and its plain texel.
    ASSERT_EQ(rounded->texture()->width(), 43);
    ASSERT_EQ(rounded->texture()->height(), 43);
    EXPECT_EQ(rounded->border(), Vector4(21.0f));
    EXPECT_EQ(alphaAt(*rounded, 21, 21), 255);
    EXPECT_EQ(alphaAt(*rounded, 0, 0), 0);
    EXPECT_EQ(alphaAt(*rounded, 42, 42), 0);
    EXPECT_EQ(alphaAt(*rounded, 21, 0), 255);
    EXPECT_EQ(alphaAt(*rounded, 20, 1), 255) << "the texel beside a corner is plain";
    // The middle of texel (5, 5) is about 20.5 from the corner circle's centre at (20, 20), just
    // past the radius of 20, so the smoothed edge gives it part of its alpha.
    EXPECT_GT(alphaAt(*rounded, 5, 5), 0);
    EXPECT_LT(alphaAt(*rounded, 5, 5), 255);
    // Too short to slice along y: that axis keeps its size and its border.
    auto pill = SpriteShapes::RoundedRectangle(150, 40, 20);
    // Slicing along y would again need 43 texels, but the shape is only 40 high. It keeps these 40
    // with borders of 20, while x is long enough and gets borders of 21.
    EXPECT_EQ(pill->texture()->height(), 40);
    EXPECT_EQ(pill->border(), Vector4(21.0f, 20.0f, 21.0f, 20.0f));
    // The same shape asked for again shares the texture, whatever the rectangle's length.
    EXPECT_EQ(SpriteShapes::RoundedRectangle(300, 60, 20)->texture(), rounded->texture());
    // Another radius changes the corners themselves, so this shape must not share the texture.
    EXPECT_NE(SpriteShapes::RoundedRectangle(100, 60, 12)->texture(), rounded->texture());
    EXPECT_EQ(SpriteShapes::Circle(64)->texture(), circle->texture());
    auto star = SpriteShapes::Star(100);
    EXPECT_EQ(alphaAt(*star, 50, 50), 255);
    EXPECT_EQ(alphaAt(*star, 50, 97), 255) << "a point straight up";
    EXPECT_EQ(alphaAt(*star, 2, 97), 0);
    auto arrow = SpriteShapes::Arrow(90, 60);
    EXPECT_EQ(alphaAt(*arrow, 85, 30), 255) << "the tip points right";
    EXPECT_EQ(alphaAt(*arrow, 5, 5), 0);

    // A sliced image keeps its corners: nine quads.
    UiTestScene t;
    RectTransform* rt = t.Element("Panel", 540, 960, 600, 300);
    auto* image = rt->gameObject()->AddComponent<Image>();
    // The panel is far larger than the 21 unit borders on both axes, so none of the nine parts
    // shrinks to nothing.
    image->sprite = rounded;
    image->type = Image::Type::Sliced;
    t.Frame();
    EXPECT_EQ(t.ui.drawList().QuadCount(), 9u);
}


// The interface keeps what it learnt about the tree between frames; every kind of change must
// still reach the next frame's list exactly as a first look at the tree would build it.
// The draw walk hands each text the canvas it sits in: its raster resolution must follow that
// canvas's scale as the text's own look-up would, also under a nested canvas and after the screen
// (so the scale) changed.
TEST(DrawListTest, TextsTakeTheirCanvasScaleFromTheWalk) {
    UiTestScene t;
    RectTransform* panel = t.Element("Panel", 540, 960, 900, 600);
    // This canvas does not set its own sorting, so the walk goes through it together with the root
    // canvas, and the label still has to come out with the root's scale.
    panel->gameObject()->AddComponent<Canvas>();  // nested, drawn with its parent
    RectTransform* rt = t.Element("Label", 450, 300, 800, 200, panel->transform());
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->SetText("Yolk 42");
    // The same label is kept through all three screens, so a resolution remembered from the screen
    // before would fail in the next round.
    for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}, std::pair{2160, 3840}}) {
        Screen::SetSize(w, h);
        t.Frame();
        // Read after the frame, this is the resolution the walk handed over. It is compared with
        // the root canvas and with the label's own look-up, which must agree.
        const float drawnAt = label->block().Settings().pixelsPerUnit;
        EXPECT_EQ(drawnAt, t.canvas->textPixelsPerUnit()) << w << " x " << h;
        EXPECT_EQ(drawnAt, label->canvas()->textPixelsPerUnit());
        EXPECT_GT(t.ui.drawList().QuadCount(), 0u);
    }
    // The last screen is twice the reference size. Were the value still 1 here, the comparisons
    // above could have passed on a default that nobody ever updated.
    EXPECT_NE(label->block().Settings().pixelsPerUnit, 1.0f);
    // The screen size is set through a static call and outlives this scene, so the usual size is
    // put back for whatever runs next.
    Screen::SetSize(1080, 1920);
}

// One change of a table of them, made before a frame.
struct Step {
    // Names the step in the messages of a failure.
    const char* step;
    // Runs just before the frame that has to show it. An empty function stands for a frame in
    // which nothing changed.
    std::function<void()> change;
};

TEST(DrawListTest, TextsDrawTheirLatestLayoutAndVertexEdits) {
    UiTestScene t;
    RectTransform* rt = t.Element("Label", 540, 960, 800, 200);
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->SetText("Yolk");
    // The steps build on each other: each starts from the label as the step before left it, so
    // neither their order nor a single entry can be changed without affecting those that follow.
    const Step steps[] = {
        {"first frame", [] {}},
        {"an unchanged frame", [] {}},
        {"new text", [&] { label->SetText("Hatch 42"); }},
        {"new colour", [&] { label->color = Color(1, 0.5f, 0, 1); }},
        {"new size", [&] { label->SetFontSize(50); }},
        {"new rectangle", [&] { rt->SetSizeDelta(Vector2(300, 400)); }},
        {"vertices edited in place", [&] {
             // Writing to the mesh directly bypasses the setters. UpdateVertexData has to follow,
             // so that the edited vertices reach the list without a new layout undoing the shift
             // of 7.
             label->textInfo().meshInfo[0].vertices[1].x += 7.0f;
             label->UpdateVertexData();
         }},
        {"the same string again", [&] { label->SetText("Yolk"); }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.change();
        t.Frame();
        const UiDrawList& list = t.ui.drawList();
        // Fetched again for each step, since a new text can change the number of vertices and move
        // the arrays.
        const MeshInfo& m = label->block().GetTextInfo().meshInfo[0];
        const Matrix4& world = rt->transform()->localToWorldMatrix();
        ASSERT_EQ(list.vertices.size(), static_cast<std::size_t>(m.vertexCount));
        for (std::size_t i = 0; i < list.vertices.size(); ++i) {
            // The list has to hold exactly what the label's matrix makes of the mesh, so the
            // values are compared without a tolerance.
            EXPECT_EQ(list.vertices[i].position, Vector3(world * Vector4(m.vertices[i], 1.0f))) << i;
            EXPECT_EQ(list.vertices[i].color, Color(m.colors[i].r, m.colors[i].g, m.colors[i].b, m.colors[i].a)) << i;
            // The layout counts v from the top of the atlas and the texture from the bottom, so a
            // v of 0.25 has to arrive as 0.75.
            EXPECT_EQ(list.vertices[i].uv, Vector2(m.uvs[i].x, 1.0f - m.uvs[i].y)) << i;
        }
    }
}

// An image keeps its quads between frames: every input of them must make them again, as a fresh
// image with the same settings makes them.
TEST(DrawListTest, ImagesRemakeTheirQuadsWhenAnInputChanges) {
    UiTestScene t;
    RectTransform* rt = t.Element("Panel", 540, 960, 300, 200);
    auto* image = rt->gameObject()->AddComponent<Image>();
    auto texture = std::make_shared<Texture2D>(64, 32);
    // The borders are 8 at the sides and 4 at the bottom and top. The later step to a width of 12
    // leaves less than the 16 both sides need, so the borders have to be fitted to the rectangle.
    auto framed = Sprite::Create(texture, Vector4(8, 4, 8, 4));
    auto other = std::make_shared<Sprite>(std::make_shared<Texture2D>(64, 32), Rect(4, 4, 20, 24), Vector4(2, 2, 2, 2));  // a texture of the same size
    image->sprite = framed;
    image->type = Image::Type::Sliced;
    // Each step changes an input of the quads and leaves the rest as it was. Resizing the sprite's
    // texture is the hidden one: sprite and texture remain the same objects, so comparing pointers
    // alone would miss it.
    const Step steps[] = {
        {"first frame", [] {}},
        {"an unchanged frame", [] {}},
        {"new colour", [&] { image->color = Color(0.2f, 0.4f, 0.6f, 0.8f); }},
        {"new size", [&] { rt->SetSizeDelta(Vector2(12, 500)); }},
        {"border scale", [&] { image->pixelsPerUnitMultiplier = 3.0f; }},
        {"another sprite", [&] { image->sprite = other; }},
        {"the sprite's texture resized", [&] { other->texture()->Resize(80, 20); }},
        {"simple", [&] { image->type = Image::Type::Simple; }},
        {"aspect kept", [&] { image->preserveAspect = true; }},
        {"another pivot", [&] { rt->SetPivot(Vector2(0.0f, 1.0f)); }},
        {"no sprite", [&] { image->sprite = nullptr; }},
        {"the first sprite again", [&] { image->sprite = framed; image->type = Image::Type::Sliced; }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.change();
        t.Frame();
        UiMeshBuilder kept, fresh;
        // Asked for after the frame, when the image may already hold quads from drawing, so this
        // is the result that could be out of date.
        image->PopulateMesh(kept);
        // The twin has never been drawn and holds nothing from an earlier step. Every setting that
        // shapes the mesh must be copied to it; one left out here would show up as a false
        // difference.
        RectTransform* twinRt = t.Element("Twin", 540, 960, 10, 10);
        twinRt->SetPivot(rt->pivot());
        twinRt->SetSizeDelta(rt->sizeDelta());
        auto* twin = twinRt->gameObject()->AddComponent<Image>();
        twin->sprite = image->sprite;
        twin->type = image->type;
        twin->preserveAspect = image->preserveAspect;
        twin->pixelsPerUnitMultiplier = image->pixelsPerUnitMultiplier;
        twin->color = image->color;
        twin->PopulateMesh(fresh);
        // Without this a further twin would stay in the tree after each step and be drawn in the
        // frames that follow.
        Destroy(twinRt->gameObject());
        ASSERT_EQ(kept.vertices.size(), fresh.vertices.size());
        for (std::size_t i = 0; i < kept.vertices.size(); ++i) {
            EXPECT_EQ(kept.vertices[i].position, fresh.vertices[i].position) << i;
            EXPECT_EQ(kept.vertices[i].uv, fresh.vertices[i].uv) << i;
            EXPECT_EQ(kept.vertices[i].color, fresh.vertices[i].color) << i;
        }
        EXPECT_EQ(kept.indices, fresh.indices);
    }
}

TEST(UiDrawListTest, EveryChangeOfTheTreeReachesTheNextFramesList) {
    UiTestScene t;
    RectTransform* panel = t.Element("Panel", 300, 300, 400, 400);
    panel->gameObject()->AddComponent<Image>()->color = Color(1, 0, 0, 1);
    RectTransform* a = t.Element("A", 100, 100, 50, 50, panel->transform());
    a->gameObject()->AddComponent<Image>()->color = Color(0, 1, 0, 1);
    RectTransform* b = t.Element("B", 300, 100, 50, 50, panel->transform());
    Image* bImage = b->gameObject()->AddComponent<Image>();
    RectTransform* other = t.Element("Other", 800, 1500, 200, 200);
    other->gameObject()->AddComponent<Image>()->color = Color(0, 0, 1, 1);
    RectTransform* bare = t.Element("Bare", 800, 300, 100, 100);
    // Filled in by one of the steps and used by those after it. The functions hold it by
    // reference, so they see the pointer as it is when they run.
    Canvas* nested = nullptr;
    // This frame lets the interface learn the tree as it is before the first change, so that there
    // is something kept that could go stale.
    t.Frame();

    auto sameAsAFirstLook = [&](const char* step) {
        SCOPED_TRACE(step);
        t.Frame();
        t.ui.BuildDrawList();  // after the frame's destroys
        // A new UiSystem finds the same tree but has learnt nothing about it, so its list shows
        // what the tree really holds now.
        UiSystem fresh;
        fresh.BuildDrawList();
        const UiDrawList& kept = t.ui.drawList();
        const UiDrawList& first = fresh.drawList();
        // A failed assertion leaves only this function, not the test, so the loop below still
        // checks the quad count and goes on to the next step. It also keeps the loop from reading
        // past the shorter list.
        ASSERT_EQ(kept.vertices.size(), first.vertices.size());
        for (std::size_t i = 0; i < kept.vertices.size(); ++i) {
            EXPECT_EQ(kept.vertices[i].position, first.vertices[i].position) << "vertex " << i;
            EXPECT_EQ(kept.vertices[i].color, first.vertices[i].color) << "vertex " << i;
        }
        ASSERT_EQ(kept.screenBatches.size(), first.screenBatches.size());
        for (std::size_t i = 0; i < kept.screenBatches.size(); ++i) {
            EXPECT_EQ(kept.screenBatches[i].clip, first.screenBatches[i].clip);
            EXPECT_EQ(kept.screenBatches[i].indexCount, first.screenBatches[i].indexCount);
        }
    };
    const struct {
        const char* step;
        std::function<void()> change;
        // The quads in the whole list after the step, counting on from the four at the start.
        // Hiding the group takes 5 to 3, because "A" was moved under "Other" earlier and vanishes
        // with it.
        std::size_t quads;
    } steps[] = {
        {"a child goes inactive", [&] { a->gameObject()->SetActive(false); }, 3},
        {"and comes back", [&] { a->gameObject()->SetActive(true); }, 4},
        {"a graphic is disabled", [&] { bImage->SetEnabled(false); }, 3},
        {"an object gains a graphic", [&] { bare->gameObject()->AddComponent<Image>(); }, 4},
        {"siblings swap", [&] { b->transform()->SetAsFirstSibling(); bImage->SetEnabled(true); }, 5},
        {"and swap back", [&] { b->transform()->SetAsLastSibling(); }, 5},
        {"an element moves to another parent", [&] { a->transform()->SetParent(other->transform(), false); }, 5},
        {"a parent's size changes", [&] { other->SetSizeDelta(Vector2(300, 120)); }, 5},
        {"a group hides a subtree", [&] { other->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.0f; }, 3},
        {"a mask clips", [&] { panel->gameObject()->AddComponent<RectMask2D>(); b->SetAnchoredPosition(Vector2(390, 100)); }, 3},
        {"an element is destroyed", [&] { Destroy(b->gameObject()); }, 2},
        {"a nested canvas sorts on its own", [&] {
             nested = panel->gameObject()->AddComponent<Canvas>();
             nested->overrideSorting = true;
             nested->sortingOrder = -1;
         }, 2},
        {"and above the rest", [&] { nested->sortingOrder = 1; }, 2},
        {"and no longer on its own", [&] { nested->overrideSorting = false; }, 2},
        {"a graphic is destroyed", [&] { Destroy(bare->gameObject()->GetComponent<Image>()); }, 1},
    };
    for (const auto& s : steps) {
        s.change();
        sameAsAFirstLook(s.step);
        // A fixed number besides the comparison catches a mistake that the kept list and the fresh
        // one would share.
        EXPECT_EQ(t.ui.drawList().QuadCount(), s.quads) << s.step;
    }
}

// The walk's rectangles are drawn only while no rectangle changed since: a size listener that
// resizes an element the walk has passed must see it drawn at its new size.
TEST(UiDrawListTest, RectanglesChangedDuringTheWalkAreDrawnAsTheyAreNow) {
    UiTestScene t;
    RectTransform* panel = t.Element("Panel", 300, 300, 400, 400);
    // "Early" comes before the stretched child among the panel's children, so the walk has passed
    // it when the listener below gives it a new size.
    RectTransform* early = t.Element("Early", 100, 100, 50, 50, panel->transform());
    early->gameObject()->AddComponent<Image>();
    RectTransform* stretched = t.Element("Stretched", 0, 0, 0, 0, panel->transform());
    stretched->StretchToParent();
    stretched->gameObject()->AddComponent<Image>();
    auto listener = stretched->sizeChanged.Subscribe([&](Vector2 size) { early->SetSizeDelta(size * 0.25f); });
    t.Frame();
    // A panel of 320 x 480 makes the early element 80 x 120, and one of 100 x 40 makes it 25 x 10;
    // growing and shrinking are both covered.
    for (const Vector2 size : {Vector2(320, 480), Vector2(100, 40)}) {
        panel->SetSizeDelta(size);  // the stretched child learns it in the walk, after the early one
        t.Frame();
        // Built after the frame, when the listener has already run, so this walk meets the final
        // sizes from its start and gives the positions to expect.
        UiSystem fresh;
        fresh.BuildDrawList();
        const UiDrawList& kept = t.ui.drawList();
        ASSERT_EQ(kept.vertices.size(), fresh.drawList().vertices.size());
        for (std::size_t i = 0; i < kept.vertices.size(); ++i)
            EXPECT_EQ(kept.vertices[i].position, fresh.drawList().vertices[i].position) << size.x << ", vertex " << i;
    }
}

// Every batch, index and vertex of two lists, byte for byte.
void ExpectSameList(const UiDrawList& kept, const UiDrawList& fresh) {
    // The sizes are asserted before the elements are read. A failure here returns only to the
    // caller, which has to ask HasFailure if it wants to stop.
    ASSERT_EQ(kept.vertices.size(), fresh.vertices.size());
    for (std::size_t i = 0; i < kept.vertices.size(); ++i) {
        EXPECT_EQ(kept.vertices[i].position, fresh.vertices[i].position) << "vertex " << i;
        EXPECT_EQ(kept.vertices[i].uv, fresh.vertices[i].uv) << "vertex " << i;
        EXPECT_EQ(kept.vertices[i].color, fresh.vertices[i].color) << "vertex " << i;
    }
    EXPECT_EQ(kept.indices, fresh.indices);
    ASSERT_EQ(kept.screenBatches.size(), fresh.screenBatches.size());
    for (std::size_t i = 0; i < kept.screenBatches.size(); ++i) {
        const UiDrawBatch& a = kept.screenBatches[i];
        // The offsets are compared as well as the contents: a batch could draw the same quads and
        // still name the wrong run of indices or vertices.
        const UiDrawBatch& b = fresh.screenBatches[i];
        EXPECT_EQ(a.texture, b.texture) << "batch " << i;
        EXPECT_EQ(a.clip, b.clip) << "batch " << i;
        EXPECT_EQ(a.clipRect, b.clipRect) << "batch " << i;
        EXPECT_EQ(a.firstIndex, b.firstIndex) << "batch " << i;
        EXPECT_EQ(a.indexCount, b.indexCount) << "batch " << i;
        EXPECT_EQ(a.firstVertex, b.firstVertex) << "batch " << i;
        EXPECT_EQ(a.vertexEnd, b.vertexEnd) << "batch " << i;
        EXPECT_EQ(a.spanned, b.spanned) << "batch " << i;
    }
}

// The list keeps each element's vertices while the element's mesh, matrix, colour factor and clip
// stay the same: over random edits of a small interface, every frame's list must be the one a
// fresh interface makes of the same tree.
TEST(UiDrawListTest, KeptVerticesMatchAFreshListOverRandomEdits) {
    UiTestScene t;
    RectTransform* panel = t.Element("Panel", 540, 960, 800, 900);
    panel->gameObject()->AddComponent<Image>()->color = Color(0.2f, 0.3f, 0.4f, 1);
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* masked = t.Element("Masked", 400, 450, 500, 400, panel->transform());
    auto* mask = masked->gameObject()->AddComponent<RectMask2D>();
    std::vector<RectTransform*> items;
    std::vector<Image*> images;
    for (int i = 0; i < 4; ++i) {
        // The items stand at x = -150, -60, 30 and 120. They are 120 wide and 90 apart, so
        // neighbours overlap by 30 and their draw order matters.
        items.push_back(t.Element("Item" + std::to_string(i), -150.0f + 90.0f * i, 150, 120, 80, masked->transform()));
        items.back()->SetAnchors(Vector2(0.5f), Vector2(0.5f));  // the mask's size moves its clip, not them
        images.push_back(items.back()->gameObject()->AddComponent<Image>());
    }
    RectTransform* label = t.Element("Label", 400, 800, 600, 120, panel->transform());
    auto* text = label->gameObject()->AddComponent<Text>();
    text->SetText("12.34");
    // The seed is fixed, so a run can be repeated with the same edits on the same standard
    // library. The standard does not lay down how uniform_real_distribution maps its numbers, so
    // another library may produce other edits.
    std::mt19937 random(17);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    // Between them the edits touch what a kept vertex depends on: mesh, matrix, colour factor and
    // clip. The group's alpha stops at 0.1, because 0 would draw nothing of the panel, which holds
    // everything else in this test.
    const std::function<void()> edits[] = {
        [&] { items[random() % 4]->SetAnchoredPosition(Vector2(uniform(-250, 250), uniform(-250, 250))); },
        // Only upright quads are cut to the clip: half the turns set an item upright again.
        [&] { items[random() % 4]->transform()->SetLocalEulerAngles(Vector3(0, 0, random() % 2 ? 0.0f : uniform(-30, 30))); },
        [&] { masked->transform()->SetLocalScale(Vector3(uniform(0.5f, 1.5f), uniform(0.5f, 1.5f), 1)); },
        [&] { masked->SetSizeDelta(Vector2(uniform(100, 700), uniform(100, 600))); },
        [&] { images[random() % 4]->color = Color(uniform(0, 1), uniform(0, 1), uniform(0, 1), uniform(0, 1)); },
        [&] { images[random() % 4]->alphaMultiplier = uniform(0, 1); },
        [&] { group->alpha = uniform(0.1f, 1); },
        [&] { mask->SetEnabled(!mask->enabled()); },
        [&] { items[random() % 4]->gameObject()->SetActive(random() % 3 != 0); },
        [&] { text->SetText(std::to_string(random() % 10000)); },
        [&] { label->SetAnchoredPosition(Vector2(uniform(0, 800), uniform(600, 900))); },
        [&] { panel->SetAnchoredPosition(Vector2(uniform(300, 700), uniform(700, 1200))); },
    };
    for (int frame = 0; frame < 200; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // Some frames change nothing, so that kept vertices are drawn again.
        for (int n = static_cast<int>(random() % 3); n > 0; --n) edits[random() % std::size(edits)]();
        t.Frame();
        UiSystem fresh;
        fresh.BuildDrawList();
        ExpectSameList(t.ui.drawList(), fresh.drawList());
        // Stops at the first frame that differs, since the same stale vertices would most likely
        // fail in the frames after it too and bury the useful message.
        if (HasFailure()) break;
    }
}

// A batch knows the run of vertices its meshes added, and whether their indices name all of it.
TEST(UiDrawListTest, BatchesKnowWhetherTheirMeshesSpanTheirVertices) {
    // Makes a mesh of the given number of vertices, told apart by their x, with exactly the given
    // indices, so that a vertex can be left out on purpose.
    auto meshOf = [](int vertices, std::vector<std::uint32_t> indices) {
        UiMeshBuilder mesh;
        for (int i = 0; i < vertices; ++i) mesh.AddVertex(Vector3(static_cast<float>(i), 0, 0), Vector2(0.0f), Color());
        mesh.indices = std::move(indices);
        return mesh;
    };
    const struct {
        const char* mesh;
        UiMeshBuilder added;
        // The first is about the added mesh alone, the second about the whole batch after it. They
        // part at the last step: the quad spans its own vertices, but the batch keeps the gap left
        // by the mesh before.
        bool meshSpans, batchSpanned;
        // The running total of vertices: 4, 8, 13 and 17. The vertex that no index names is
        // counted too.
        std::uint32_t vertexEnd;
    } steps[] = {
        {"a quad", meshOf(4, {0, 1, 2, 2, 3, 0}), true, true, 4},
        {"another", meshOf(4, {2, 3, 0, 0, 1, 2}), true, true, 8},
        {"one that leaves its last vertex out", meshOf(5, {0, 1, 2, 2, 3, 0}), false, false, 13},
        {"a quad after it", meshOf(4, {0, 1, 2, 2, 3, 0}), true, false, 17},
    };
    UiDrawList list;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.mesh);
        EXPECT_EQ(UiDrawList::Spans(s.added.indices, s.added.vertices.size()), s.meshSpans);
        // Matrix, texture and clip are the same for every step, so the meshes must all join one
        // batch, and it is this batch's flag and range that grow.
        list.Append(false, s.added, Matrix4(1.0f), Color(), nullptr, nullptr, false, Rect(), 0);
        ASSERT_EQ(list.screenBatches.size(), 1u);
        EXPECT_EQ(list.screenBatches[0].firstVertex, 0u);
        EXPECT_EQ(list.screenBatches[0].vertexEnd, s.vertexEnd);
        EXPECT_EQ(list.screenBatches[0].spanned, s.batchSpanned);
    }
    // Three indices over three vertices are not enough by their number: vertex 0 is never named
    // and 1 is named twice. An empty mesh does not count as spanning either.
    EXPECT_FALSE(UiDrawList::Spans(meshOf(3, {1, 2, 1}).indices, 3));
    EXPECT_FALSE(UiDrawList::Spans({}, 0));
}

// A canvas answers its questions about the tree from what it learnt, until the tree changes.
TEST(CanvasTest, TreeQuestionsFollowEveryChangeOfTheTree) {
    UiTestScene t;
    // Stands outside the root canvas and has no canvas at first, so a panel moved under it becomes
    // a root of its own.
    GameObject* holder = t.scene().CreateGameObject("Holder");
    holder->AddComponent<RectTransform>();
    RectTransform* panel = t.Element("Panel", 300, 300, 400, 400);
    Canvas* nested = panel->gameObject()->AddComponent<Canvas>();
    Canvas* above = nullptr;
    CanvasScaler* scaler = nullptr;
    t.Frame();
    const struct {
        const char* step;
        std::function<void()> change;
        // Functions rather than plain pointers, because "above" is still null when the table is
        // built and gets its canvas only when its step runs.
        std::function<const Canvas*()> root, sorting;
        bool isRoot;
        float pixelsPerUnit;
    } steps[] = {
        {"nested", [] {}, [&] { return t.canvas; }, [&] { return t.canvas; }, false, 1.0f},
        {"sorting on its own", [&] { nested->overrideSorting = true; }, [&] { return t.canvas; }, [&] { return nested; }, false, 1.0f},
        {"the root canvas disabled", [&] { nested->overrideSorting = false; t.canvas->SetEnabled(false); },
         [&] { return t.canvas; }, [&] { return nested; }, false, 1.0f},
        {"moved out", [&] { panel->transform()->SetParent(holder->transform()); },
         [&] { return nested; }, [&] { return nested; }, true, 1.0f},
        {"a canvas above", [&] { above = holder->AddComponent<Canvas>(); },
         [&] { return above; }, [&] { return above; }, false, 1.0f},
        {"that canvas destroyed", [&] { Destroy(above); }, [&] { return nested; }, [&] { return nested; }, true, 1.0f},
        {"a world canvas with a scaler", [&] {
             nested->renderMode = Canvas::RenderMode::WorldSpace;
             scaler = panel->gameObject()->AddComponent<CanvasScaler>();
             scaler->dynamicPixelsPerUnit = 3.0f;
         }, [&] { return nested; }, [&] { return nested; }, true, 3.0f},
        {"the scaler destroyed", [&] { Destroy(scaler); }, [&] { return nested; }, [&] { return nested; }, true, 1.0f},
        {"moved back", [&] { panel->transform()->SetParent(t.canvas->transform()); t.canvas->SetEnabled(true); },
         [&] { return t.canvas; }, [&] { return t.canvas; }, false, t.canvas->scaleFactor()},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.change();
        // Destroyed objects are gone only after a frame, so the steps that destroy a canvas or a
        // scaler could not be judged before it.
        t.Frame();
        EXPECT_EQ(nested->rootCanvas(), s.root());
        // The sorting canvas can differ from the root: with the root canvas disabled the nested
        // one sorts for itself, yet the disabled canvas above it is still its root.
        EXPECT_EQ(nested->sortingCanvas(), s.sorting());
        EXPECT_EQ(nested->isRootCanvas(), s.isRoot);
        EXPECT_EQ(nested->textPixelsPerUnit(), s.pixelsPerUnit);
    }
}

} // namespace
