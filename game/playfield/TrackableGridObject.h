#pragma once
#include <span>

#include "engine/core/Component.h"

namespace game {

// A fixed scene object that reserves the grid cells under its collider (widened by extraPadding),
// so that nothing is spawned on it. Needs a collider on its own object.
class TrackableGridObject : public engine::Component {
public:
    int extraPadding = 2;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::span<const engine::Invokable> Invokables() const override;

    void Register();
    void Deregister();
};

}  // namespace game
