#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/progression/AnimalData.h"

namespace game {

// Stages the crash: shell pieces, then a yolk splat or, when the run hatched an animal, the animal
// coming out and gliding in front of the camera with its name and yolk behind it; and points the
// follow camera's death view at the splat or the animal.
class EggHatchingManager : public engine::Component {
public:
    static inline engine::Ref<EggHatchingManager> Instance;

    engine::Prefab eggScatterPrefab;
    engine::Prefab eggSplatPrefab;  // has a direct child "EggSplatMiddleEnd"
    // Shown behind the hatched animal; direct children "text_name" and "text_yolkValue".
    engine::Ref<engine::GameObject> behindAnimalCircle;
    float distanceFromCamera = 4.5f;  // where the animal's end point comes to rest
    float screenYOffset = -3.0f;      // pixels from the screen centre (negative: below)

    static constexpr float kGlideDelay = 1.1f;
    static constexpr float kGlideDuration = 1.0f;
    static constexpr float kCircleFadeSeconds = 0.4f;

    void Awake() override;

    void SetAnimalData(const AnimalData& animalData) { animalDataOfAnimalToHatch = animalData; }
    void SetShouldHatch(bool hatch) { hatchEgg = hatch; }
    bool GetEggHatched() const { return eggHatched; }
    void SetEggHatched(bool hatched) { eggHatched = hatched; }
    bool IsHatchArmed() const { return hatchEgg; }

    void HandleEggCollision(const engine::Vector3& collisionPosition, const engine::Vector3& parentScale,
                            const engine::Quaternion& playerRotation);
    void DestroyCreatedObjects();

    engine::GameObject* eggSplatObject() const { return eggSplat.get(); }
    engine::GameObject* eggScatterObject() const { return eggScatter.get(); }
    engine::GameObject* hatchedAnimalObject() const { return hatchedAnimal.get(); }

private:
    engine::Subscription hatches;
    engine::Routine MoveAnimalTowardsCamera();
    void ShowCircle();
    void Disarm();

    engine::Ref<engine::GameObject> eggSplat;
    engine::Ref<engine::GameObject> eggScatter;
    engine::Ref<engine::GameObject> hatchedAnimal;
    bool hatchEgg = false;
    bool eggHatched = false;
    std::optional<AnimalData> animalDataOfAnimalToHatch;
};

}  // namespace game
