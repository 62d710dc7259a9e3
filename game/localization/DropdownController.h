#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Dropdown;
class Image;
class Sprite;
}  // namespace engine

namespace game {

// Drives the language menu: lists the languages by their native names, switches the language on
// a choice and aligns the caption and the open list for right-to-left languages.
class DropdownController : public engine::Component {
public:
    engine::Ref<engine::Dropdown> dropdown;
    engine::Ref<engine::Image> backgroundImage;
    std::shared_ptr<engine::Sprite> openSprite;
    std::shared_ptr<engine::Sprite> closedSprite;

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void PopulateDropdown();
    void OnLanguageChosen(int index);
    void AlignCaption(const std::string& code);
    void AlignOpenListItems();
};

}  // namespace game
