/*
 * Drives EggHatchingManager through a crash by calling HandleEggCollision directly, then follows
 * what appears in the scene as its clock runs on. The outcome is settled before the crash: an
 * armed manager brings out an animal, an unarmed one leaves a splat. Arming goes through
 * AnimalManager's check of a score, or straight through the manager's setters for an animal
 * outside the collection. Terms are accepted first, since their popup would pause the scene and
 * hold up the wait and the glide. Moments in the timed tests count from the crash, so the
 * collision call and the reading of the clock belong together.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextProperties.h"
#include "engine/ui/Text.h"
#include "game/presentation/CameraFollow.h"
#include "game/progression/AnimalManager.h"
#include "game/presentation/EggHatchingManager.h"
#include "game/progression/SaveManager.h"
#include "game/ui/AnimalRotationController.h"
#include "game/ui/CircularText.h"
#include "tests/game/progression/ProgressionTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace game;

namespace {

// Where the egg breaks in these tests: on the ground, ahead of the menu.
const engine::Vector3 kCrashPoint(2.0f, 0.0f, 12.0f);

// The egg's world rotation at the crash: heading a little to the right.
engine::Quaternion EggRotation() { return engine::Quat::Euler(0.0f, 20.0f, 0.0f); }

// An absent object and an object without a Text both give "<missing>", so a wrong scene shows up
// as a readable mismatch and not as a null dereference.
std::string CircleText(RunTestScene& s, const char* name) {
    engine::GameObject* go = s.Find(name);
    auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : std::string("<missing>");
}

// The unarmed crash: shells and a splat but no animal, with the camera released from the player
// and turned straight down on the splat's own target.
TEST(HatchSequenceTest, ACrashWithoutAHatchLeavesASplatUnderTheTopView) {
    RunTestScene s;
    progressiontest::TermsAccepted();
    AnimalManager::Instance->CheckAndHatchAnimal(5.0f);  // below every threshold
    EggHatchingManager& h = *EggHatchingManager::Instance;
    h.HandleEggCollision(kCrashPoint, engine::Vector3(1.0f), EggRotation());
    EXPECT_FALSE(h.GetEggHatched());
    ASSERT_NE(h.eggScatterObject(), nullptr);
    ASSERT_NE(h.eggSplatObject(), nullptr);
    EXPECT_EQ(h.hatchedAnimalObject(), nullptr);
    // The splat takes x and z from the crash point, while its height is compared exactly with 0.
    // The shells stand at 1.358 although the crash point itself has y = 0.
    const engine::Vector3 splat = h.eggSplatObject()->transform()->position();
    EXPECT_NEAR(splat.x, kCrashPoint.x, 1e-4f);
    EXPECT_NEAR(splat.z, kCrashPoint.z, 1e-4f);
    EXPECT_EQ(splat.y, 0.0f) << "on the ground plane";
    EXPECT_NEAR(h.eggScatterObject()->transform()->position().y, 1.358f, 1e-4f) << "at a fixed height";
    CameraFollow& follow = *CameraFollow::Instance;
    EXPECT_FALSE(follow.followPlayer);
    EXPECT_EQ(follow.deathViewAngle, 90.0f);
    ASSERT_TRUE(follow.deathLookAtTarget);
    EXPECT_EQ(follow.deathLookAtTarget->name(), "EggSplatMiddleEnd");
    // The splat lies flat.
    const engine::Vector3 up = h.eggSplatObject()->transform()->rotation() * engine::Vector3(0, 1, 0);
    // The y of the rotated up axis is the cosine of the tilt, so 0.999 allows about 2.5 degrees. A
    // turn about the vertical does not change it.
    EXPECT_GT(up.y, 0.999f);
}

// The hatch: the animal comes out at the crash point, waits 1.1 s, glides for 1 s to its resting
// point in front of the camera, and the circle fades in behind it near the end of the glide.
TEST(HatchSequenceTest, AHatchGlidesTheAnimalInFrontOfTheCameraWithItsCircle) {
    RunTestScene s;
    progressiontest::TermsAccepted();
    // Copied before the hatch, so the texts on the circle are later compared with values that the
    // hatch cannot have changed.
    const AnimalData chick = AnimalManager::Instance->animals.front();
    // The score equals the threshold exactly: reaching it is enough, it need not be passed.
    AnimalManager::Instance->CheckAndHatchAnimal(chick.hatchThreshold);  // the run end's decision
    EggHatchingManager& h = *EggHatchingManager::Instance;
    ASSERT_TRUE(h.IsHatchArmed());
    h.HandleEggCollision(kCrashPoint, engine::Vector3(1.0f), EggRotation());
    const double crash = s.Now();
    // Two separate states: the egg counts as hatched from the crash on, while the manager stays
    // armed until the glide is over.
    EXPECT_TRUE(h.GetEggHatched());
    EXPECT_EQ(h.eggSplatObject(), nullptr) << "no splat on a hatch";
    EXPECT_NE(h.eggScatterObject(), nullptr) << "shells on every crash";
    engine::GameObject* animal = h.hatchedAnimalObject();
    ASSERT_NE(animal, nullptr);
    const engine::Vector3 hatchPoint = animal->transform()->position();
    // The animal starts 0.07 above the crash point, here at (2, 0.07, 12).
    EXPECT_LT(glm::length(hatchPoint - (kCrashPoint + engine::Vector3(0, 0.07f, 0))), 1e-4f);
    CameraFollow& follow = *CameraFollow::Instance;
    EXPECT_FALSE(follow.followPlayer);
    EXPECT_EQ(follow.deathViewAngle, 45.0f);
    ASSERT_TRUE(follow.deathLookAtTarget);
    EXPECT_EQ(follow.deathLookAtTarget->name(), "EndPoint");
    // The camera's target is a child of the animal, so it travels along during the glide.
    EXPECT_EQ(follow.deathLookAtTarget->transform()->parent()->gameObject(), animal);
    // It faces the camera across the ground (its front is its -x side).
    {
        // Height is dropped from the direction to the camera because the animal turns across the
        // ground and does not tilt up. Both vectors have length 1, so their dot product is the
        // cosine of the angle between them.
        const engine::Vector3 front = animal->transform()->rotation() * engine::Vector3(-1, 0, 0);
        engine::Vector3 toCamera = engine::Camera::main()->transform()->position() - hatchPoint;
        toCamera.y = 0;
        EXPECT_GT(glm::dot(front, glm::normalize(toCamera)), 0.999f);
    }

    // 1.05 s lies just inside the 1.1 s wait. The glide then runs from 1.1 to 2.1 s and 80 % of it
    // is reached at 1.9 s, so 2.02 s sees the circle while the animal still moves.
    s.RunUntil(crash, 1.05);
    EXPECT_LT(glm::length(animal->transform()->position() - hatchPoint), 1e-4f) << "still waiting";
    EXPECT_FALSE(s.Shown("BehindAnimalCircle"));
    s.RunUntil(crash, 2.02);
    EXPECT_TRUE(s.Shown("BehindAnimalCircle")) << "shown from 80 % of the glide";
    EXPECT_EQ(CircleText(s, "text_name"), chick.animalName);
    EXPECT_EQ(CircleText(s, "text_yolkValue"), engine::NumberFormat::General(chick.hatchThreshold));
    // The arc grows by 10 degrees a character, which keeps the letter spacing even: a name of five
    // letters spans 50 degrees.
    EXPECT_FLOAT_EQ(s.Find("text_name")->GetComponent<CircularText>()->m_arcDegrees,
                    10.0f * static_cast<float>(chick.animalName.size()));
    EXPECT_TRUE(h.IsHatchArmed()) << "armed until the glide ends";
    // Taken with about 0.08 s of the glide left, to be compared with the resting place after it.
    const engine::Vector3 nearEnd = animal->transform()->position();
    s.RunUntil(crash, 2.2);
    EXPECT_FALSE(h.IsHatchArmed());
    EXPECT_NE(animal->GetComponent<AnimalRotationController>(), nullptr) << "the player may spin it";
    const engine::Vector3 rest = animal->transform()->position();
    EXPECT_GT(glm::length(rest - nearEnd), 1e-4f) << "it was still moving at 2 s";
    s.RunUntil(crash, 3.0);
    EXPECT_LT(glm::length(animal->transform()->position() - rest), 1e-5f) << "at rest";
    EXPECT_FLOAT_EQ(s.Find("BehindAnimalCircle")->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
    ASSERT_GE(s.Now() - crash, 2.99) << "the scene ran on unpaused";

    // Play-again removes the animal and the circle; the next crash without a hatch splats again.
    h.DestroyCreatedObjects();
    s.Frame();
    EXPECT_EQ(h.hatchedAnimalObject(), nullptr);
    EXPECT_FALSE(s.Shown("BehindAnimalCircle"));
    // Nothing is armed again before this crash. The finished glide used up the hatch, so the same
    // call now takes the splat branch.
    h.HandleEggCollision(kCrashPoint, engine::Vector3(1.0f), EggRotation());
    EXPECT_NE(h.eggSplatObject(), nullptr);
    EXPECT_EQ(h.hatchedAnimalObject(), nullptr);
}

// The resting point: the animal's end point lands distanceFromCamera in front of the camera,
// just below the middle of the screen, whatever the camera does afterwards.
TEST(HatchSequenceTest, TheEndPointComesToRestInFrontOfTheCamera) {
    RunTestScene s;
    progressiontest::TermsAccepted();
    CameraFollow::Instance->SetEnabled(false);  // a still camera, so the point can be checked
    AnimalManager::Instance->CheckAndHatchAnimal(1000.0f);
    EggHatchingManager& h = *EggHatchingManager::Instance;
    h.HandleEggCollision(kCrashPoint, engine::Vector3(1.0f), EggRotation());
    // Past the end of the glide at 2.1 s. A paused scene would leave the animal at the crash
    // point, hence the check of the time scale before the position is measured.
    s.Run(2.3);
    ASSERT_EQ(engine::Time::timeScale(), 1.0f);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(h.hatchedAnimalObject(), nullptr);
    // The end point is measured, not the animal's origin, because it is the part that is brought
    // in front of the camera.
    const engine::Vector3 endPoint = h.hatchedAnimalObject()->transform()->Find("EndPoint")->position();
    const engine::Vector3 screen = cam->WorldToScreenPoint(endPoint);
    EXPECT_NEAR(screen.x, engine::Screen::width() * 0.5f, 0.5f);
    // x and y are compared in pixels within half a pixel, z as the depth in front of the camera.
    // The offset is added to half the screen height.
    EXPECT_NEAR(screen.y, engine::Screen::height() * 0.5f + h.screenYOffset, 0.5f);
    EXPECT_NEAR(screen.z, h.distanceFromCamera, 1e-3f);
}

// The egg's scale, the second argument of the collision, is passed on to both objects. No hatch is
// armed, so shells and splat both exist.
TEST(HatchSequenceTest, ShellsAndSplatGrowWithTheEgg) {
    RunTestScene s;
    progressiontest::TermsAccepted();
    EggHatchingManager& h = *EggHatchingManager::Instance;
    h.HandleEggCollision(engine::Vector3(3, 0, 4), engine::Vector3(2, 2, 2), engine::Quat::Identity());
    ASSERT_NE(h.eggScatterObject(), nullptr);
    ASSERT_NE(h.eggSplatObject(), nullptr);
    EXPECT_EQ(h.eggScatterObject()->transform()->localScale(), engine::Vector3(2, 2, 2));
    EXPECT_EQ(h.eggSplatObject()->transform()->localScale(), engine::Vector3(2, 2, 2));
    h.DestroyCreatedObjects();
    s.Frame();
    EXPECT_EQ(h.eggScatterObject(), nullptr);
    EXPECT_EQ(h.eggSplatObject(), nullptr);
}

// An animal whose prefab lacks the glide's target must not leave the manager armed for good. The
// crash still counts as a hatch, and the missing child is reported once the wait is over.
TEST(HatchSequenceTest, AnAnimalWithoutEndPointIsDisarmedAfterTheWait) {
    RunTestScene s;
    progressiontest::TermsAccepted();
    AnimalData odd;
    odd.animalID = "odd";
    odd.animalName = "Odd";
    // The factory makes a bare object without children, so the search for "EndPoint" has nothing
    // to find.
    odd.animalPrefab = engine::Prefab("Odd", [](engine::Scene& sc, engine::Transform* parent) {
        return sc.CreateGameObject("Odd", parent);
    });
    EggHatchingManager& h = *EggHatchingManager::Instance;
    // This animal is not in AnimalManager's collection, so the data and the decision are handed
    // over directly.
    h.SetAnimalData(odd);
    h.SetShouldHatch(true);
    testsupport::LogCapture log;
    h.HandleEggCollision(engine::Vector3(0), engine::Vector3(1), engine::Quat::Identity());
    EXPECT_TRUE(h.GetEggHatched());
    // Just past the 1.1 s wait, when the glide would begin and the end point is needed.
    s.Run(1.2);
    EXPECT_TRUE(log.Contains("[EggHatchingManager] EndPoint child not found in hatchedAnimal"));
    EXPECT_FALSE(h.IsHatchArmed()) << "the next crash is a splat again";
}

}  // namespace
