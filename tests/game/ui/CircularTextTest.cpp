#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/text/TextInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/CircularText.h"

using namespace game;

namespace {

// Where a character stands: the polar angle (degrees, counter-clockwise from +x) and distance of
// the centre of its quad from the text's origin. A character turned to follow the circle keeps
// its centre on the radius through its place, so the angle is its place on the arc.
struct Place {
    int index;
    float degrees;
    float distance;
};

// A text on a screen canvas with the curve on it.
class CircularTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.AddSystem<engine::UiSystem>();
        engine.LoadScene([this](engine::Scene& s) {
            engine::GameObject* canvas = s.CreateGameObject("Canvas");
            canvas->AddComponent<engine::RectTransform>();
            canvas->AddComponent<engine::Canvas>();
            canvas->AddComponent<engine::CanvasScaler>();
            engine::RectTransform* rt = engine::RectTransform::Create(s, "Name", canvas->transform());
            rt->SetSizeDelta(engine::Vector2(2000, 400));
            text = rt->gameObject()->AddComponent<engine::Text>();
            text->SetFontSize(60);
            text->SetWordWrapping(false);
            text->SetAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle);
            curve = rt->gameObject()->AddComponent<CircularText>();
            curve->m_radius = 500.0f;
        });
    }
    void Frame() { engine.Step(1.0 / 60); }
    // The first frame lays the canvas out, which rebuilds the text flat once more after it was
    // bent; the next frame bends it again for good.
    void Settle() {
        Frame();
        Frame();
    }

    // Each visible character's flat mid x across the text, 0 at its left edge and 1 at its right.
    std::vector<std::pair<int, float>> FlatPositions(const std::string& value) {
        text->SetText(value);
        text->ForceMeshUpdate();
        const engine::TextInfo& info = text->textInfo();
        const float left = text->BoundsMin().x, right = text->BoundsMax().x;
        std::vector<std::pair<int, float>> out;
        for (int i = 0; i < info.characterCount; ++i) {
            const auto& ch = info.characterInfo[static_cast<size_t>(i)];
            if (!ch.isVisible) continue;
            const auto& v = info.meshInfo[static_cast<size_t>(ch.materialReferenceIndex)].vertices;
            const float mid = (v[static_cast<size_t>(ch.vertexIndex)].x + v[static_cast<size_t>(ch.vertexIndex) + 2].x) / 2;
            out.emplace_back(i, (mid - left) / (right - left));
        }
        return out;
    }
    std::vector<Place> Places() {
        const engine::TextInfo& info = text->block().GetTextInfo();
        std::vector<Place> out;
        for (int i = 0; i < info.characterCount; ++i) {
            const auto& ch = info.characterInfo[static_cast<size_t>(i)];
            if (!ch.isVisible) continue;
            const auto& v = info.meshInfo[static_cast<size_t>(ch.materialReferenceIndex)].vertices;
            engine::Vector3 c(0.0f);
            for (int k = 0; k < 4; ++k) c += v[static_cast<size_t>(ch.vertexIndex + k)];
            c /= 4.0f;
            out.push_back({i, glm::degrees(std::atan2(c.y, c.x)), std::hypot(c.x, c.y)});
        }
        return out;
    }
    // Bends `value` over `arc` degrees and checks every character against its flat position.
    void ExpectOnArc(const std::string& value, float arc) {
        text->SetText(value);
        Settle();
        const auto flat = FlatPositions(value);
        Frame();
        const auto places = Places();
        ASSERT_EQ(places.size(), flat.size());
        for (size_t k = 0; k < places.size(); ++k) {
            EXPECT_EQ(places[k].index, flat[k].first);
            // Left to right runs clockwise, centred on the top.
            EXPECT_NEAR(places[k].degrees, 90.0f - (flat[k].second - 0.5f) * arc, 0.05f) << value << " #" << k;
        }
    }

    engine::Engine engine;
    engine::Text* text = nullptr;
    CircularText* curve = nullptr;
};

TEST_F(CircularTextTest, SixLettersOverSixtyDegreesCentredOnTheTop) {
    curve->m_arcDegrees = 60.0f;
    ExpectOnArc("HHHHHH", 60.0f);
    const auto places = Places();
    ASSERT_EQ(places.size(), 6u);
    // Equal letters: ten degrees apart, the outer ones 25 degrees from the top.
    EXPECT_NEAR(places.front().degrees, 115.0f, 0.2f);
    EXPECT_NEAR(places.back().degrees, 65.0f, 0.2f);
    for (size_t k = 1; k < places.size(); ++k) {
        EXPECT_NEAR(places[k - 1].degrees - places[k].degrees, 10.0f, 0.05f);
        EXPECT_NEAR(places[k].distance, places[0].distance, 0.01f) << "all on one circle";
    }
    // Rebuilt flat behind its back (the drawer does so when the layout changes late in a frame):
    // the next frame bends it again.
    text->ForceMeshUpdate();
    Frame();
    EXPECT_NEAR(Places().front().degrees, places.front().degrees, 0.01f);
}

TEST_F(CircularTextTest, SpacesLeaveTheirGapAndTheLetterCapLimitsTheArc) {
    curve->m_arcDegrees = 50.0f;
    ExpectOnArc("Ab cd", 50.0f);
    EXPECT_EQ(Places().size(), 4u) << "the space is skipped";
    // Five degrees per letter at most: six characters on one line span 30 degrees, not 60.
    curve->m_arcDegrees = 60.0f;
    curve->m_maxDegreesPerLetter = 5;
    ExpectOnArc("HHHHHH", 30.0f);
}

TEST_F(CircularTextTest, ASecondLineLiesOnASmallerCircle) {
    curve->m_arcDegrees = 40.0f;
    text->SetText("HHH\nHHH");
    Settle();
    const auto places = Places();
    ASSERT_EQ(places.size(), 6u);
    const float firstLineTop = text->block().GetTextInfo().lineInfo.front().lineExtentsMax.y;
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(places[k].degrees, places[k + 3].degrees, 0.05f) << "the same places on both circles";
        EXPECT_NEAR(places[k].distance - places[k + 3].distance, firstLineTop, 0.05f);
    }
}

// A re-lay starts from the flat layout, so a mark left on the bent vertices tells whether one ran.
TEST_F(CircularTextTest, RelaysOnlyWhenSomethingChanged) {
    curve->m_arcDegrees = 60.0f;
    text->SetText("HHHHHH");
    Settle();
    auto mark = [&] { text->block().GetTextInfo().meshInfo[0].vertices[0].z = 7.0f; };
    auto relaid = [&] { return text->block().GetTextInfo().meshInfo[0].vertices[0].z != 7.0f; };
    mark();
    Frame();
    EXPECT_FALSE(relaid()) << "nothing changed";
    curve->m_arcDegrees = 60.0f;
    Frame();
    EXPECT_FALSE(relaid()) << "the same arc again is no change";
    curve->m_arcDegrees = 70.0f;
    Frame();
    EXPECT_TRUE(relaid());
    mark();
    text->gameObject()->SetActive(false);
    text->gameObject()->SetActive(true);
    Frame();
    EXPECT_TRUE(relaid()) << "enabling re-lays once";
    mark();
    text->SetText("HHHHH");
    Frame();
    EXPECT_TRUE(relaid()) << "a new string";
    text->SetText("");
    Frame();
    EXPECT_TRUE(Places().empty());
}

}  // namespace
