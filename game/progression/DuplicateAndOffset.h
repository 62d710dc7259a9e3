#pragma once
#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace game {

// On a menu model: makes the hidden copy of it that stands far below its spawn point during a run
// (no renderer, no collider, no tap) and hands it to the starting objects' keeper.
class DuplicateAndOffset : public engine::Component {
public:
    static constexpr float kCopyDepth = 1000.0f;

    bool copyalive = false;
    // The template this object was built from: a copy is a fresh build of it.
    engine::Prefab copyTemplate;

    void CreateCopy(bool shouldOverride);
    engine::GameObject* currentCopy() const { return copyObject.get(); }

private:
    engine::Ref<engine::GameObject> copyObject;
};

}  // namespace game
