#pragma once
#include <cstddef>
#include <optional>
#include <span>

#include "engine/core/Component.h"

namespace game {

struct AnimalData;

// On an animal's model in the menu scene: a short tap on the interface button below it opens
// the animal's close-up, pausing the game and hiding the menu's start and settings buttons.
class MenuAnimalObjectCanvas : public engine::Component {
public:
    void Start() override;
    std::span<const engine::Invokable> Invokables() const override;

    // Looks the animal up once the collection has mapped its menu models.
    void WaitForAnimalManagerInitAndStart();
    void OnObjectClick();

    const AnimalData* Animal() const;

private:
    // The animal's place in AnimalManager.animals.
    std::optional<std::size_t> animalData;
};

}  // namespace game
