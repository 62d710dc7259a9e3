/*
 * Turns a crash into either a splat or a hatched animal and points the camera at the result. A
 * hatch event stores the animal's data and arms a flag beforehand; the collision handler reads
 * both to choose its branch and starts a glide routine for the animal. That routine waits, moves
 * the animal to a point set by the main camera, shows the name circle near the end and disarms
 * when it finishes. Handles to the spawned objects serve the cleanup and tell the routine when its
 * animal is gone.
 */
#include "game/presentation/EggHatchingManager.h"

#include <algorithm>

#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/base/CustomLogger.h"
#include "engine/text/Utf8.h"
#include "game/presentation/CameraFollow.h"
#include "game/progression/AnimalManager.h"
#include "game/ui/AnimalRotationController.h"
#include "game/ui/CanvasGroupFader.h"
#include "game/ui/CircularText.h"

namespace game {

namespace {
constexpr const char* kCaller = "EggHatchingManager";

void ScaleBy(engine::GameObject* go, const engine::Vector3& s) {
    engine::Transform* t = go->transform();
    t->SetLocalScale(t->localScale() * s);
}

// A direct child by name.
engine::Transform* Child(engine::GameObject* go, const std::string& name) {
    if (!go) return nullptr;
    engine::Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (t->GetChild(i)->gameObject()->name() == name) return t->GetChild(i);
    return nullptr;
}

// Tries the interface text first, then the world text, and passes null through, so a missing child
// needs no check by the caller.
engine::TextProperties* TextOf(engine::Transform* t) {
    if (!t) return nullptr;
    if (auto* text = t->gameObject()->GetComponent<engine::Text>()) return text;
    if (auto* text = t->gameObject()->GetComponent<engine::WorldText>()) return text;
    return nullptr;
}

// Faces the camera with the model's front (its -x side): a look rotation, then a quarter turn.
engine::Quaternion FacingAlong(const engine::Vector3& direction) {
    return engine::Quat::LookRotation(direction) * engine::Quat::Euler(0.0f, 90.0f, 0.0f);
}
}  // namespace

void EggHatchingManager::Awake() {
    // An instance that fails to claim the slot returns before subscribing, so it reacts to no
    // hatch.
    if (!engine::ClaimSingletonIfEmpty(Instance, this)) return;
    // The next death view hatches the animal the collection just recorded.
    hatches = AnimalManager::OnAnimalHatched.Subscribe([self = engine::Ref<EggHatchingManager>(this)](const AnimalData& animal) {
        if (!self) return;
        self->SetAnimalData(animal);
        self->SetShouldHatch(true);
    });
}

void EggHatchingManager::HandleEggCollision(const engine::Vector3& p, const engine::Vector3& s,
                                            const engine::Quaternion& r) {
    engine::Scene* sc = scene();
    CameraFollow* follow = CameraFollow::Instance.get();
    if (eggScatterPrefab) {
        engine::GameObject* go =
            sc->Instantiate(eggScatterPrefab, engine::Vector3(p.x, 1.358f, p.z), engine::Quat::Identity());
        eggScatter = go;
        if (go) ScaleBy(go, s);
    } else {
        CustomLogger::Log(kCaller, "EggScatter prefab not assigned.");
    }

    if (hatchEgg) {
        eggHatched = true;
        if (animalDataOfAnimalToHatch) {
            engine::GameObject* animal = sc->Instantiate(animalDataOfAnimalToHatch->animalPrefab,
                                                         p + engine::Vector3(0, 0.07f, 0), engine::Quat::Identity());
            hatchedAnimal = animal;
            engine::Camera* cam = engine::Camera::main();
            if (animal && cam) {
                engine::Vector3 toCamera = cam->transform()->position() - animal->transform()->position();
                // Without the height the animal turns about the vertical and stays upright. The
                // length test below skips a camera straight overhead, which leaves no direction to
                // face.
                toCamera.y = 0.0f;
                if (glm::dot(toCamera, toCamera) >= 1e-10f) animal->transform()->SetRotation(FacingAlong(toCamera));
            }
            // The routine waits before it reads the main camera, so the camera settings below are
            // made before the resting place is worked out.
            StartCoroutine(MoveAnimalTowardsCamera());
            if (follow) {
                follow->SetDeathViewAngle(45.0f);
                follow->SetDeathLookTarget(Child(animal, "EndPoint"));
            }
        } else {
            CustomLogger::Log(kCaller, "Chick prefab not assigned.");
        }
    } else if (eggSplatPrefab) {
        // Lies flat, turned half a turn about the vertical from the egg's heading.
        const engine::Quaternion splatRotation = engine::Quat::Euler(r.x, r.y + 180.0f, r.z);
        engine::GameObject* splat = sc->Instantiate(eggSplatPrefab, engine::Vector3(p.x, 0.0f, p.z), splatRotation);
        eggSplat = splat;
        if (splat) ScaleBy(splat, s);
        if (follow) {
            follow->SetDeathLookTarget(Child(splat, "EggSplatMiddleEnd"));
            follow->SetDeathViewAngle(90.0f);
        }
    } else {
        CustomLogger::Log(kCaller, "EggSplat prefab not assigned.");
    }
    // Reached from each branch, so the camera stops following the player even when a prefab is
    // missing.
    if (follow) follow->SetFollowPlayer(false);
    else CustomLogger::Log(kCaller, "CameraFollow not found; no death view.");
}

// Runs at each exit of the glide and not sooner, because the circle needs the animal's data near
// the end. After it, a crash leaves a splat until another hatch arms the flag.
void EggHatchingManager::Disarm() {
    animalDataOfAnimalToHatch.reset();
    hatchEgg = false;
}

engine::Routine EggHatchingManager::MoveAnimalTowardsCamera() {
    co_await engine::WaitForSeconds{kGlideDelay};

    // An animal removed during the wait also ends here, since the child lookup returns null for a
    // null object.
    engine::Transform* endPoint = Child(hatchedAnimal.get(), "EndPoint");
    if (!endPoint) {
        CustomLogger::Log(kCaller, "EndPoint child not found in hatchedAnimal");
        Disarm();
        co_return;
    }
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        CustomLogger::Log(kCaller, "No main camera; the animal stays where it hatched.");
        Disarm();
        co_return;
    }
    // The third component is the distance from the camera. With the default offsets a 1080 by 1920
    // screen gives (540, 957, 4.5).
    const engine::Vector3 screenPoint(static_cast<float>(engine::Screen::width()) * 0.5f,
                                      static_cast<float>(engine::Screen::height()) * 0.5f + screenYOffset,
                                      distanceFromCamera);
    const engine::Vector3 rest = cam->ScreenToWorldPoint(screenPoint);
    const engine::Quaternion targetRotation = FacingAlong(cam->transform()->position() - rest);
    // Places the root so that the end point, not the root, lands on rest. With no rotation, unit
    // scale, rest at (0, 2, 5) and an end point at (0, 1, 0), the root goes to (0, 1, 5).
    const engine::Vector3 targetPosition = rest - targetRotation * endPoint->localPosition();

    // This plain pointer is good only while hatchedAnimal holds, so the loop tests the handle
    // after each wait before using it. The start pose is read once, which keeps the blend between
    // two fixed ends.
    engine::Transform* animal = hatchedAnimal->transform();
    const engine::Vector3 startPosition = animal->position();
    const engine::Quaternion startRotation = animal->rotation();
    float elapsed = 0.0f;
    bool circleShown = false;
    while (true) {
        // Removed under us (play-again): nothing left to move.
        if (!hatchedAnimal) {
            Disarm();
            co_return;
        }
        if (elapsed >= kGlideDuration) {
            animal->SetPositionAndRotation(targetPosition, targetRotation);
            // The player may spin the fresh animal with a finger.
            hatchedAnimal->AddComponent<AnimalRotationController>();
            Disarm();
            co_return;
        }
        const float t = elapsed / kGlideDuration;
        const float k = std::clamp(t, 0.0f, 1.0f);
        animal->SetPositionAndRotation(glm::mix(startPosition, targetPosition, k),
                                       engine::Quat::Slerp(startRotation, targetRotation, k));
        elapsed += engine::Time::deltaTime();
        // With a glide of 1 s this comes about 0.2 s before arrival, so the 0.4 s fade is still
        // running when the animal stops. The flag keeps later frames from starting it again.
        if (t >= 0.8f && !circleShown) {
            circleShown = true;
            ShowCircle();
        }
        co_await engine::NextFrame{};
    }
}

// Fills a circle text and, when it is curved, gives it about 10 degrees of arc per character
// (minus extra for the yolk amount), rebuilt at once.
namespace {
void SetCircleText(engine::Transform* child, const std::string& value, float extraDegrees) {
    engine::TextProperties* text = TextOf(child);
    if (!text) return;
    text->SetText(value);
    // A name of 4 characters gets 40 degrees; a yolk value of 2 digits gets 20 - 5 = 15.
    if (auto* curve = child->gameObject()->GetComponent<CircularText>())
        curve->m_arcDegrees = 10.0f * static_cast<float>(engine::Utf8::Length(value)) + extraDegrees;
    // Comes after the arc is set, so the rebuild uses the new arc along with the new text.
    text->ForceMeshUpdate();
}
}  // namespace

// A missing fader still leaves the circle switched on, and without animal data its labels keep the
// text they had.
void EggHatchingManager::ShowCircle() {
    engine::GameObject* circle = behindAnimalCircle.get();
    if (!circle) {
        CustomLogger::Log(kCaller, "behindAnimalCircle not assigned.");
        return;
    }
    circle->SetActive(true);
    if (auto* fader = circle->GetComponent<CanvasGroupFader>()) fader->FadeIn(kCircleFadeSeconds);
    else CustomLogger::Log(kCaller, "behindAnimalCircle has no CanvasGroupFader.");
    if (!animalDataOfAnimalToHatch) return;
    SetCircleText(Child(circle, "text_name"), animalDataOfAnimalToHatch->animalName, 0.0f);
    SetCircleText(Child(circle, "text_yolkValue"), engine::NumberFormat::General(animalDataOfAnimalToHatch->hatchThreshold),
                  -5.0f);
}

// The circle was not created here and serves the next hatch, so it is switched off rather than
// destroyed. Destroying the animal during a glide makes the routine stop and disarm.
void EggHatchingManager::DestroyCreatedObjects() {
    if (eggScatter) engine::Destroy(eggScatter.get());
    if (eggSplat) engine::Destroy(eggSplat.get());
    if (hatchedAnimal) engine::Destroy(hatchedAnimal.get());
    if (behindAnimalCircle) behindAnimalCircle->SetActive(false);
}

}  // namespace game
