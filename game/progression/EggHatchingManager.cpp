/*
 * Turns an egg's crash into what the player sees: the scatter object, then either the hatched
 * animal or a splat, with the follow camera aimed at the result. HandleEggCollision picks the
 * branch from hatchEgg, which must be set before the crash, and remembers what it built so that
 * DestroyCreatedObjects can remove it later. A missing scatter or splat prefab is logged and the
 * rest of the staging goes on.
 */
#include "game/progression/EggHatchingManager.h"

#include "engine/core/Singleton.h"
#include "engine/math/Quat.h"
#include "game/core/CustomLogger.h"
#include "game/presentation/CameraFollow.h"

namespace game {

namespace {
constexpr const char* kCaller = "EggHatchingManager";

// Multiplies instead of assigning, so the prefab's own proportions survive: a local scale of 2
// with s = 1.5 becomes 3.
void ScaleBy(engine::GameObject* go, const engine::Vector3& s) {
    engine::Transform* t = go->transform();
    t->SetLocalScale(t->localScale() * s);
}
}  // namespace

void EggHatchingManager::Awake() { engine::ClaimSingletonIfEmpty(Instance, this); }

void EggHatchingManager::HandleEggCollision(const engine::Vector3& p, const engine::Vector3& s,
                                            const engine::Quaternion& r) {
    engine::Scene* sc = scene();
    CameraFollow* follow = CameraFollow::Instance.get();
    // Made for both outcomes, before the branch. Only x and z come from the crash point; the
    // height is fixed.
    if (eggScatterPrefab) {
        engine::GameObject* go =
            sc->Instantiate(eggScatterPrefab, engine::Vector3(p.x, 1.358f, p.z), engine::Quat::Identity());
        eggScatter = go;
        if (go) ScaleBy(go, s);
    } else {
        CustomLogger::Log(kCaller, "EggScatter prefab not assigned.");
    }

    if (hatchEgg) {
        // Set before the data check, so GetEggHatched reports that the hatch branch ran, not that
        // an animal was built.
        eggHatched = true;
        if (animalDataOfAnimalToHatch) {
            engine::GameObject* animal = sc->Instantiate(animalDataOfAnimalToHatch->animalPrefab,
                                                         p + engine::Vector3(0, 0.07f, 0), engine::Quat::Identity());
            hatchedAnimal = animal;
            if (follow) follow->SetDeathViewAngle(45.0f);
            if (animal && follow) {
                engine::Transform* end = animal->transform()->Find("EndPoint");
                follow->SetDeathLookTarget(end);
            }
        } else {
            CustomLogger::Log(kCaller, "Chick prefab not assigned.");
        }
        // The glide of the animal towards the camera comes with the hatch presentation; the hatch
        // is staged once per decision, so it is disarmed here.
        animalDataOfAnimalToHatch.reset();
        hatchEgg = false;
    } else if (eggSplatPrefab) {
        // Lies flat, turned half a turn about the vertical from the egg's heading.
        const engine::Quaternion splatRotation = engine::Quat::Euler(r.x, r.y + 180.0f, r.z);
        engine::GameObject* splat = sc->Instantiate(eggSplatPrefab, engine::Vector3(p.x, 0.0f, p.z), splatRotation);
        eggSplat = splat;
        if (splat) {
            ScaleBy(splat, s);
            if (follow) follow->SetDeathLookTarget(splat->transform()->Find("EggSplatMiddleEnd"));
        }
        if (follow) follow->SetDeathViewAngle(90.0f);
    } else {
        CustomLogger::Log(kCaller, "EggSplat prefab not assigned.");
    }
    // Comes last and on every path, so the camera stops following even when nothing could be
    // built.
    if (follow) follow->SetFollowPlayer(false);
    else CustomLogger::Log(kCaller, "CameraFollow not found; no death view.");
}

// Leaves eggHatched and the hatch decision alone; those are changed through their setters.
void EggHatchingManager::DestroyCreatedObjects() {
    if (eggScatter) engine::Destroy(eggScatter.get());
    if (eggSplat) engine::Destroy(eggSplat.get());
    if (hatchedAnimal) engine::Destroy(hatchedAnimal.get());
}

}  // namespace game
