#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
}

namespace game {

// Fades the element group of its own object in from transparent, on scaled time.
class CanvasGroupFader : public engine::Component {
public:
    void Awake() override;
    // Every call starts its own fade; a second one runs beside the first.
    void FadeIn(float duration);

private:
    engine::Routine Fade(float duration);

    engine::Ref<engine::CanvasGroup> canvasGroup;
};

}  // namespace game
