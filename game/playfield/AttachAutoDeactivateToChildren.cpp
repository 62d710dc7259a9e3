/*
 * Adds components to the living children and the listed copies, records each addition, and on
 * detaching removes only what was recorded. Detaching also destroys the copies and empties both
 * lists, and disabling this component triggers it too.
 */
#include "game/playfield/AttachAutoDeactivateToChildren.h"

#include "engine/core/Singleton.h"

namespace game {

void AttachAutoDeactivateToChildren::Awake() { engine::ClaimSingleton(Instance, this); }

void AttachAutoDeactivateToChildren::OnDisable() { DetachComponents(); }

void AttachAutoDeactivateToChildren::AttachComponents() {
    // Records of an earlier attach that was never detached stay, so that the next detach still
    // removes what that attach added.
    std::vector<engine::GameObject*> children;
    // The children are collected first because attaching runs callbacks that could change the list
    // being walked; a child destroyed meanwhile is skipped.
    for (engine::Transform* child : transform()->children()) children.push_back(child->gameObject());
    for (engine::GameObject* child : children)
        if (child->IsAlive()) AttachTo(*child);
    // Walking by index keeps the loop valid if a callback adds to the list.
    for (std::size_t i = 0; i < createdCopyAnimals.size(); ++i)
        if (engine::GameObject* copy = createdCopyAnimals[i].get()) AttachTo(*copy);  // destroyed copies are skipped
}

void AttachAutoDeactivateToChildren::AttachTo(engine::GameObject& object) {
    AddedComponents record;
    record.child = &object;
    // Adding the first component can run code that destroys the object, so this reference is
    // tested before the object is used again.
    engine::Ref<engine::GameObject> alive(&object);
    if (!object.GetComponent<AutoDeactivateOnInvisible>()) {
        // Its enable callback hides an active object at once.
        record.autoDeactivate = object.AddComponent<AutoDeactivateOnInvisible>();
    }
    if (alive && !object.GetComponent<engine::MeshRenderer>()) record.meshRenderer = object.AddComponent<engine::MeshRenderer>();
    // An object that already had both components leaves no record, so detaching does not take its
    // own.
    if (record.autoDeactivate || record.meshRenderer) addedComponents.push_back(std::move(record));
}

void AttachAutoDeactivateToChildren::DetachComponents() {
    for (const auto& record : addedComponents) {
        if (record.autoDeactivate) engine::Destroy(record.autoDeactivate.get());
        if (record.meshRenderer) engine::Destroy(record.meshRenderer.get());
    }
    for (auto it = createdCopyAnimals.rbegin(); it != createdCopyAnimals.rend(); ++it) {
        if (engine::GameObject* copy = it->get()) engine::Destroy(copy);
        it->reset();
    }
    createdCopyAnimals.clear();
    addedComponents.clear();
}

}  // namespace game
