/*
 * Drives a slider, a toggle, drop-downs and a text input field through a small scene, both by
 * calls from code and by simulated presses, drags, taps and typing. Each test builds its control
 * from plain objects and hands it the parts it steers, such as fill and handle, check mark,
 * caption or placeholder. Where events matter, a listener records them in a vector, which is
 * compared with the control's value and with what the parts show. Positions are screen pixels
 * counted from the bottom left of a 1080 x 1920 screen, and a frame is run between the set-up and
 * the first pointer input.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/text/FontCatalog.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// The slider together with the two parts it moves, so that a test can read their anchors. The
// pointers are borrowed from the scene given to MakeSlider, so a rig must not be used after that
// scene is gone.
struct SliderRig {
    Slider* slider;
    RectTransform* fill;
    RectTransform* handle;
};

// A 1000-unit wide slider from x = 40 to 1040, centred at y = 500, with fill and handle areas.
SliderRig MakeSlider(UiTestScene& t) {
    // A centre of 540 and a width of 1000 put the ends at 40 and 1040, so a press at x stands for
    // the share (x - 40) / 1000 of the range.
    RectTransform* root = t.Element("Slider", 540, 500, 1000, 60);
    auto* slider = root->gameObject()->AddComponent<Slider>();
    RectTransform* fillArea = RectTransform::Create(t.scene(), "Fill Area", root->transform());
    fillArea->StretchToParent();
    RectTransform* fill = RectTransform::Create(t.scene(), "Fill", fillArea->transform());
    // With a size delta of zero the fill is exactly as large as the span between its anchors, so
    // the slider shows a value by moving an anchor alone: a right anchor of 0.25 fills 250 of the
    // 1000 units.
    fill->SetSizeDelta(Vector2(0.0f));
    fill->gameObject()->AddComponent<Image>();
    RectTransform* handleArea = RectTransform::Create(t.scene(), "Handle Slide Area", root->transform());
    handleArea->StretchToParent();
    RectTransform* handle = RectTransform::Create(t.scene(), "Handle", handleArea->transform());
    handle->SetSizeDelta(Vector2(40.0f, 0.0f));
    handle->gameObject()->AddComponent<Image>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    // This image fills the whole 1000 x 60 box. At value 0 the fill has no width and the handle
    // stands at the left end, so this is the graphic that lies under a press further along the
    // track.
    root->gameObject()->AddComponent<Image>();
    return {slider, fill, handle};
}

TEST(SliderTest, ValueIsClampedAndChangesAreReportedOnlyWhenTheValueChanges) {
    UiTestScene t;
    SliderRig rig = MakeSlider(t);
    Slider* s = rig.slider;
    std::vector<float> changes;
    s->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    // The listener is attached before the range changes, so an event wrongly raised by the new
    // maximum would be recorded and fail the check below.
    s->SetMaxValue(10.0f);
    EXPECT_TRUE(changes.empty()) << "the value 0 stays within 0..10";

    // Five calls give three events: 15 is cut to 10, 10 is then no change, -3 is cut to 0, -1 is
    // cut to the same 0, and 2.5 is taken as it is. The comparison is made after clamping, not on
    // the number passed in.
    s->SetValue(15.0f);
    s->SetValue(10.0f);
    s->SetValue(-3.0f);
    s->SetValue(-1.0f);
    s->SetValue(2.5f);
    EXPECT_EQ(changes, (std::vector<float>{10.0f, 0.0f, 2.5f}));
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.25f);
    EXPECT_FLOAT_EQ(rig.fill->anchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(rig.handle->anchorMin().x, 0.25f);

    // Raising the minimum above the value moves it, and says so.
    changes.clear();
    // The value is 2.5 here, below the new minimum, so it is pushed up to 5 and reported like any
    // other change.
    s->SetMinValue(5.0f);
    EXPECT_EQ(changes, (std::vector<float>{5.0f}));
    s->SetValueWithoutNotify(7.0f);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_FLOAT_EQ(s->value(), 7.0f);
    // Whole numbers round the value before it is compared: 7.4 becomes the 7 already held, so the
    // count of events stays at the one from SetMinValue.
    s->SetWholeNumbers(true);
    s->SetValue(7.4f);
    EXPECT_FLOAT_EQ(s->value(), 7.0f);
    EXPECT_EQ(changes.size(), 1u);
}

TEST(SliderTest, PressingAndDraggingSetTheValue) {
    UiTestScene t;
    SliderRig rig = MakeSlider(t);
    Slider* s = rig.slider;
    s->SetMaxValue(2.0f);
    std::vector<float> changes;
    s->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    t.Frame();

    // x = 790 is 750 of 1000 units along, and 0.75 of the range 0..2 is 1.5.
    t.Press({40 + 750, 500});  // three quarters along
    EXPECT_NEAR(s->value(), 1.5f, 1e-4f);
    t.Move({40 + 250, 510});  // a quarter: drags start at once, no threshold
    EXPECT_NEAR(s->value(), 0.5f, 1e-4f);
    t.Move({2000, 510});  // past the end: clamped
    EXPECT_FLOAT_EQ(s->value(), 2.0f);
    // The pointer moves on past the end, but the clamped value is 2 already, so the whole gesture
    // reports three changes: 1.5, 0.5 and 2.
    t.Move({2100, 510});
    t.Release({2100, 510});
    EXPECT_EQ(changes.size(), 3u);
    EXPECT_FLOAT_EQ(changes.back(), 2.0f);

    // Pressing on the handle does not make it jump.
    const float before = s->value();
    // The handle is 40 wide and stands at x = 1040, so 1030 is on it but 10 units off its centre.
    // Taken as a press on the track, the same point would give 0.99 * 2 = 1.98 and the equality
    // below would fail.
    t.Press({1040 - 10, 500});
    EXPECT_FLOAT_EQ(s->value(), before);
    t.Release({1040 - 10, 500});
}

TEST(ToggleTest, ChangesFromCodeAndFromTapsRaiseTheEventOnce) {
    UiTestScene t;
    RectTransform* root = t.Element("Vibration", 540, 960, 200, 100);
    root->gameObject()->AddComponent<Image>();
    auto* toggle = root->gameObject()->AddComponent<Toggle>();
    RectTransform* check = t.Element("Checkmark", 100, 50, 50, 50, root->transform());
    auto* mark = check->gameObject()->AddComponent<Image>();
    toggle->graphic = mark;
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    t.Frame();

    // The second call asks for the state the toggle is already in, so only the first is reported.
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    EXPECT_FLOAT_EQ(mark->alphaMultiplier, 1.0f);
    // The silent setter must still hide the check mark; only the event is left out. The toggle is
    // off afterwards, which is why the next tap reports true.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_FLOAT_EQ(mark->alphaMultiplier, 0.0f);
    t.Tap({540, 960});
    EXPECT_EQ(changes, (std::vector<bool>{true, true}));
    t.Tap({540, 960});
    EXPECT_EQ(changes, (std::vector<bool>{true, true, false}));
    toggle->interactable = false;
    t.Tap({540, 960});
    EXPECT_EQ(changes.size(), 3u);
}

TEST(DropdownTest, OpenListHasTheItemsAfterTheTemplateAndAChoiceClosesIt) {
    UiTestScene t;
    RectTransform* root = t.Element("Language", 540, 1500, 600, 100);
    root->gameObject()->AddComponent<Image>();
    auto* dropdown = root->gameObject()->AddComponent<Dropdown>();
    RectTransform* label = RectTransform::Create(t.scene(), "Label", root->transform());
    label->StretchToParent();
    auto* caption = label->gameObject()->AddComponent<Text>();
    // The caption covers the whole box and is drawn over its image. Taking it out of hit testing
    // leaves the box's own image as the target of a tap.
    caption->raycastTarget = false;
    dropdown->captionText = caption;
    dropdown->itemHeight = 100;
    dropdown->AddOptions({"English", "Deutsch", "Polski", "\u0627\u0644\u0639\u0631\u0628\u064A\u0629"});
    std::vector<int> changes;
    dropdown->onValueChanged.AddListener([&](int v) { changes.push_back(v); });
    t.Frame();
    EXPECT_EQ(caption->text(), "English");
    // Counted while the list is closed, so that the checks below can tell that opening adds one
    // child and that closing takes it away again.
    const int closedChildren = root->transform()->childCount();

    t.Tap({540, 1500});
    ASSERT_TRUE(dropdown->IsExpanded());
    EXPECT_EQ(root->transform()->childCount(), closedChildren + 1);
    Transform* content = root->transform()->Find("Dropdown List/Viewport/Content");
    ASSERT_NE(content, nullptr);
    // Five children are the inactive template and the four options, so option i sits at child i +
    // 1 and child 3 is "Polski", option 2.
    ASSERT_EQ(content->childCount(), 5);
    EXPECT_FALSE(content->GetChild(0)->gameObject()->activeSelf()) << "the first child is the template";
    EXPECT_EQ(content->GetChild(3)->gameObject()->GetComponentInChildren<Text>()->text(), "Polski");

    // The list hangs below the drop-down: item 2 is the third row, 250 units below its centre.
    t.Tap({540, 1500 - 50 - 250});
    EXPECT_EQ(changes, (std::vector<int>{2}));
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text(), "Polski");
    EXPECT_FALSE(dropdown->IsExpanded());
    // The drop-down counts as closed at once, but the list object leaves the tree only once a
    // frame has run.
    t.Frame();
    EXPECT_EQ(root->transform()->childCount(), closedChildren);

    // Tapping outside the open list closes it without a change; choosing the current value raises nothing.
    t.Tap({540, 1500});
    ASSERT_TRUE(dropdown->IsExpanded());
    t.Tap({100, 100});
    EXPECT_FALSE(dropdown->IsExpanded());
    // 2 is the current value and raises nothing, while 99 is cut to the last index, 3, and is
    // reported as 3.
    dropdown->SetValue(2);
    dropdown->SetValue(99);
    EXPECT_EQ(changes, (std::vector<int>{2, 3}));
}

// The open list stays on the screen (1080 x 1920 here): below the box while it fits there, above it
// when that side has more room, and cut to the room it has, scrolling the rest.
TEST(DropdownTest, OpenListStaysOnTheScreen) {
    // One placement to try. The wanted height is options * 100, cut to 600; it goes below if the
    // room there, boxY - 50, is enough. With boxY = 500 and 30 options, 600 is wanted but only 450
    // is free below, so the list goes above, where 1370 is free.
    struct Case {
        float boxY;          // centre of the 100-high box, from the bottom
        int options;         // of 100 each; the list may take up to 600
        // Tells which edge of the list must touch the box: its bottom at boxY + 50 when above, its
        // top at boxY - 50 when below.
        bool above;
        float expectedHeight;
    };
    for (const Case c : {Case{1500, 4, false, 400}, Case{300, 4, true, 400}, Case{1500, 30, false, 600},
                         Case{500, 30, true, 600}, Case{1000, 10, false, 600}}) {
        UiTestScene t;
        RectTransform* root = t.Element("Language", 540, c.boxY, 600, 100);
        root->gameObject()->AddComponent<Image>();
        auto* dropdown = root->gameObject()->AddComponent<Dropdown>();
        dropdown->itemHeight = 100;
        dropdown->listHeight = 600;
        dropdown->AddOptions(std::vector<std::string>(static_cast<std::size_t>(c.options), "Item"));
        t.Frame();
        dropdown->Show();
        t.Frame();
        ASSERT_TRUE(dropdown->IsExpanded());
        Vector3 corners[4];
        dropdown->listObject()->GetComponent<RectTransform>()->GetWorldCorners(corners);
        // Corner 0 is the bottom left and corner 1 the top left, so their y values are the list's
        // lower and upper edges.
        const float bottom = corners[0].y, top = corners[1].y;
        EXPECT_NEAR(top - bottom, c.expectedHeight, 0.5f) << c.boxY << " " << c.options;
        EXPECT_GE(bottom, 0.0f);
        EXPECT_LE(top, 1920.0f);
        if (c.above) EXPECT_NEAR(bottom, c.boxY + 50, 0.5f) << c.boxY;
        else EXPECT_NEAR(top, c.boxY - 50, 0.5f) << c.boxY;
    }
    // Where neither side holds the whole list, the larger side takes what it can.
    UiTestScene t;
    RectTransform* root = t.Element("Language", 540, 700, 600, 100);
    root->gameObject()->AddComponent<Image>();
    auto* dropdown = root->gameObject()->AddComponent<Dropdown>();
    dropdown->itemHeight = 100;
    // 30 items of 100 and a limit of 3000 ask for more than the screen's full height, so the free
    // room alone decides the size.
    dropdown->listHeight = 3000;
    dropdown->AddOptions(std::vector<std::string>(30, "Item"));
    t.Frame();
    dropdown->Show();
    t.Frame();
    Vector3 corners[4];
    dropdown->listObject()->GetComponent<RectTransform>()->GetWorldCorners(corners);
    EXPECT_GT(corners[0].y, 700.0f) << "above: 1170 of room against 650 below";
    EXPECT_LE(corners[1].y, 1920.0f);
    EXPECT_GT(corners[1].y, 1850.0f);
}

TEST(InputFieldTest, FocusedFieldTakesUtf8TextAndBackspace) {
    // Outlives the scene: a field still focused when the scene goes ends its edit then.
    std::vector<std::string> ended;
    UiTestScene t;
    RectTransform* root = t.Element("Confirm", 540, 960, 600, 100);
    root->gameObject()->AddComponent<Image>();
    auto* field = root->gameObject()->AddComponent<InputField>();
    RectTransform* textRt = RectTransform::Create(t.scene(), "Text", root->transform());
    textRt->StretchToParent();
    auto* text = textRt->gameObject()->AddComponent<Text>();
    RectTransform* placeRt = RectTransform::Create(t.scene(), "Placeholder", root->transform());
    placeRt->StretchToParent();
    auto* placeholder = placeRt->gameObject()->AddComponent<Text>();
    placeholder->SetText("Type here");
    field->textComponent = text;
    field->placeholder = placeholder;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    t.Frame();
    EXPECT_TRUE(placeholder->enabled());

    // Text fed while no field has the focus must be dropped, not kept for the field that gets the
    // focus next.
    t.ui.FeedText("ignored");
    EXPECT_EQ(field->text(), "") << "not focused yet";
    t.Tap({540, 960});
    ASSERT_TRUE(field->isFocused());
    t.ui.FeedText("Gr\u00FC\u00DFe <b>\u65E5\u672C");
    EXPECT_EQ(field->text(), "Gr\u00FC\u00DFe <b>\u65E5\u672C");
    EXPECT_FALSE(placeholder->enabled());
    // Backspace takes away a whole character, not a byte: the last one here is three bytes long in
    // UTF-8, and cutting only one would leave broken text.
    t.ui.FeedKey(UiKey::Backspace);
    EXPECT_EQ(field->text(), "Gr\u00FC\u00DFe <b>\u65E5");
    t.Frame();
    EXPECT_EQ(text->textInfo().characterCount, 10 + 1) << "typed tags are shown as typed, plus the caret";
    t.ui.FeedKey(UiKey::Enter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Gr\u00FC\u00DFe <b>\u65E5"}));

    // A press elsewhere ends the edit too.
    t.Tap({540, 960});
    // Setting the text from code during an edit does not end the edit; the press elsewhere does,
    // and it reports the text as it stands then.
    field->SetText("RESET");
    t.Tap({100, 100});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.back(), "RESET");
    field->SetText("");
    EXPECT_TRUE(placeholder->enabled());

    // Focus selects the text: the first typing replaces it, the first Backspace clears it.
    field->SetText("...");
    t.Tap({540, 960});
    // Only the first feed replaces the selected "...". The second must append, or the field would
    // end up holding "SET".
    t.ui.FeedText("RE");
    t.ui.FeedText("SET");
    EXPECT_EQ(field->text(), "RESET");
    t.Tap({100, 100});
    // Leaving and focusing again selects the text anew, so one Backspace removes all five letters.
    t.Tap({540, 960});
    t.ui.FeedKey(UiKey::Backspace);
    EXPECT_EQ(field->text(), "");
}

} // namespace
