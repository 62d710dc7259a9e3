#pragma once
#include "engine/core/Component.h"

namespace game {

// Shows the testing-only children of its object when the build is not a release.
class EnableChildrenIfTesting : public engine::Component {
public:
    void Start() override;
};

}  // namespace game
