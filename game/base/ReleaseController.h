#pragma once
#include "engine/core/Component.h"

namespace game {

// The release switch: a release build silences the console and keeps testing-only objects hidden.
class ReleaseController : public engine::Component {
public:
    static inline engine::Ref<ReleaseController> Instance;

    bool isRelease = true;

    // True only while a live controller exists and its switch is set.
    static bool IsRelease();

    void Awake() override;
};

}  // namespace game
