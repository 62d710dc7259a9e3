/*
 * Steps popup animations frame by frame and checks the order of their parts: fade, scale, pause
 * and resume. Opening fades the background in and then scales the popup up; closing runs the other
 * way round and resumes at the very end. Two animators share one popup and one background, one
 * that pauses the game and one that leaves time alone, and a few tests start the underlying
 * coroutines directly. The animations must run on unscaled time, since the pause they cause stops
 * scaled time.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/presentation/AudioManager.h"
#include "game/ui/PopupAnimation.h"
#include "game/ui/PopupAnimator.h"
#include "game/ui/PopupAnimatorNoUnpause.h"
#include "game/base/TimeManager.h"

using namespace game;

namespace {

// A fade or a scale of 0.2 s takes 12 of these frames. Six frames are therefore half-way, and 14
// are just past the end of one part.
constexpr double kFrame = 1.0 / 60;

// One popup over a hidden dimming background, with the pause switch and the mixer's manager.
struct PopupScene {
    PopupScene() {
        engine.LoadScene([&](engine::Scene& s) {
            s.CreateGameObject("TimeManager")->AddComponent<TimeManager>();
            audio = s.CreateGameObject("AudioManager")->AddComponent<AudioManager>();
            engine::GameObject* bg = s.CreateGameObject("Background");
            background = bg->AddComponent<engine::CanvasGroup>();
            // The popup is a child of the background, so hiding the background hides it too. The
            // tests read the popup's own active switch to tell the two apart.
            popup = s.CreateGameObject("Popup", bg->transform());
            // The animators sit on an object of their own, which stays active while the popup and
            // the background are switched off.
            engine::GameObject* animators = s.CreateGameObject("Animators");
            pausing = animators->AddComponent<PopupAnimator>();
            plain = animators->AddComponent<PopupAnimatorNoUnpause>();
            // Both animators drive the same two objects, so a test should let one finish before it
            // starts the other.
            pausing->popupObject = plain->popupObject = popup;
            pausing->bgCanvas = plain->bgCanvas = background;
            bg->SetActive(false);
            popup->SetActive(false);
        });
        Frame();
    }
    void Frame() { engine.Step(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    float Scale() const { return popup->transform()->localScale().x; }
    bool BgShown() const { return background->gameObject()->activeSelf(); }

    engine::Engine engine;
    AudioManager* audio = nullptr;
    engine::CanvasGroup* background = nullptr;
    engine::GameObject* popup = nullptr;
    PopupAnimator* pausing = nullptr;
    PopupAnimatorNoUnpause* plain = nullptr;
};

TEST(PopupAnimatorTest, OpensSequentiallyOnUnscaledTimeAndPausesAtOnce) {
    PopupScene p;
    p.pausing->OpenPopup();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "paused right after the open sound";
    EXPECT_TRUE(p.audio->isPaused) << "sound effects muted";
    EXPECT_TRUE(p.BgShown());
    EXPECT_FALSE(p.popup->activeSelf()) << "sequential: the popup waits for the background";
    p.Frames(6);  // about 0.1 s of the fade, with scaled time standing still
    EXPECT_NEAR(p.background->alpha, 0.5f, 0.1f);
    EXPECT_FALSE(p.popup->activeSelf());
    // Fourteen frames are about 0.23 s: the fade has used 12 of them and the scale has barely
    // begun, so it lies strictly between 0 and 1.
    p.Frames(8);  // fade done (0.2 s), scale-in begun
    EXPECT_FLOAT_EQ(p.background->alpha, 1.0f);
    ASSERT_TRUE(p.popup->activeSelf());
    EXPECT_GT(p.Scale(), 0.0f);
    EXPECT_LT(p.Scale(), 1.0f);
    p.Frames(14);
    EXPECT_FLOAT_EQ(p.Scale(), 1.0f) << "snaps to exactly 1 after about 0.4 s";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST(PopupAnimatorTest, ClosingScalesOutThenFadesThenResumes) {
    PopupScene p;
    p.pausing->OpenPopup();
    // Half a second, more than the 0.4 s of fade and scale together, so closing starts from a
    // fully open popup.
    p.Frames(30);
    p.pausing->ClosePopup();
    p.Frames(6);
    EXPECT_NEAR(p.Scale(), 0.5f, 0.1f);
    EXPECT_FLOAT_EQ(p.background->alpha, 1.0f) << "the background waits for the scale-out";
    // The scale-out is over after 12 frames, which hides the popup and starts the fade. The game
    // must stay paused until that ends too.
    p.Frames(8);
    EXPECT_FALSE(p.popup->activeSelf());
    EXPECT_LT(p.background->alpha, 1.0f);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "still paused while the background fades";
    p.Frames(14);
    EXPECT_FALSE(p.BgShown());
    EXPECT_FLOAT_EQ(p.background->alpha, 0.0f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "resumed once the background is hidden";
    EXPECT_FALSE(p.audio->isPaused);
}

TEST(PopupAnimatorTest, ShownBackgroundIsNotFadedAndScaleStartsAtOnce) {
    PopupScene p;
    p.background->gameObject()->SetActive(true);
    // An alpha that is neither 0 nor 1 shows that the background is left untouched; a fade would
    // move it away from 0.7.
    p.background->alpha = 0.7f;
    p.plain->OpenPopup();
    EXPECT_TRUE(p.popup->activeSelf()) << "scale-in starts in the same frame";
    EXPECT_FLOAT_EQ(p.background->alpha, 0.7f);
    p.Frames(14);
    EXPECT_FLOAT_EQ(p.Scale(), 1.0f);
    EXPECT_FLOAT_EQ(p.background->alpha, 0.7f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the plain animator never pauses";
    EXPECT_FALSE(p.audio->isPaused);
}

TEST(PopupAnimatorTest, ClosingAClosedPopupStillFadesTheBackgroundAndResumes) {
    PopupScene p;
    // Pauses by hand, because no opening has done it, so that the resume at the end can be seen.
    TimeManager::Instance->PauseGame();
    p.background->gameObject()->SetActive(true);
    p.background->alpha = 0.2f;
    p.pausing->ClosePopup();
    p.Frames(2);
    EXPECT_FLOAT_EQ(p.background->alpha, 0.2f) << "the scale-out runs first, on the hidden popup";
    p.Frames(12);
    // About two of the fade's 12 frames have passed, which gives roughly 1 - 2/12 = 0.83. A fade
    // from the present 0.2 could not exceed 0.2.
    EXPECT_GT(p.background->alpha, 0.75f) << "the fade starts from 1 whatever the alpha was";
    p.Frames(30);
    EXPECT_FALSE(p.BgShown());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST(PopupAnimatorTest, ZeroDurationAndLongFramesJumpToTheEnd) {
    PopupScene p;
    // This one duration governs both the fade and the scale, so both reach their end inside the
    // call, with no frame stepped.
    p.plain->fadeDuration = 0.0f;
    p.plain->OpenPopup();
    EXPECT_FLOAT_EQ(p.background->alpha, 1.0f);
    EXPECT_TRUE(p.popup->activeSelf());
    EXPECT_FLOAT_EQ(p.Scale(), 1.0f) << "no intermediate frame with duration 0";

    // A frame longer than the duration finishes a block in its first step.
    engine::Time::SetTimeScale(0.0f);
    // Makes the last frame 0.5 s long in unscaled time while scaled time stands still. The
    // coroutine's first step, taken as it starts, then covers more than its 0.2 s.
    p.engine.Step(0.5);
    auto* bg = p.background;
    p.pausing->StartCoroutine(PopupAnimation::AlphaFade(bg, 1.0f, 0.0f, 0.2f));
    EXPECT_FLOAT_EQ(bg->alpha, 0.0f);
}

TEST(PopupAnimatorTest, ReopeningReplaysTheScaleFromZero) {
    PopupScene p;
    p.plain->OpenPopup();
    p.Frames(30);
    ASSERT_FLOAT_EQ(p.Scale(), 1.0f);
    p.plain->OpenPopup();
    // The first step may already count one frame, 1/12 or about 0.083, so the bound is 0.1 and not
    // exactly 0.
    EXPECT_LT(p.Scale(), 0.1f);
    p.Frames(14);
    EXPECT_FLOAT_EQ(p.Scale(), 1.0f);
}

TEST(PopupAnimationTest, ParallelOpenFadesAndScalesTogetherAndCloseNamesTheNext) {
    PopupScene p;
    auto* second = p.engine.scene().CreateGameObject("Second", p.background->transform());
    second->SetActive(false);
    p.plain->StartCoroutine(
        PopupAnimation::Open(p.plain, p.popup, p.background, 0.2f, PopupAnimation::Form::Parallel));
    EXPECT_TRUE(p.popup->activeSelf()) << "parallel: the scale-in begins with the fade";
    p.Frames(6);
    EXPECT_NEAR(p.background->alpha, p.Scale(), 0.02f);
    // Sixteen frames in all, past the 12 that the parallel opening needs, so the close begins from
    // full scale and alpha.
    p.Frames(10);
    // Naming a second popup replaces the closing fade: the first scales out and the second scales
    // in, about 24 frames in all, over a background that stays at 1.
    p.plain->StartCoroutine(PopupAnimation::Close(p.plain, p.popup, p.background, 0.2f, second));
    p.Frames(30);
    EXPECT_FALSE(p.popup->activeSelf());
    EXPECT_TRUE(second->activeSelf());
    EXPECT_FLOAT_EQ(second->transform()->localScale().x, 1.0f);
    EXPECT_TRUE(p.BgShown()) << "the background stays for the next popup";
    EXPECT_FLOAT_EQ(p.background->alpha, 1.0f);
}

}  // namespace
