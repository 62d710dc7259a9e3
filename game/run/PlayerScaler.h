#pragma once
#include "engine/core/Component.h"
#include "game/ui/EggSizeSource.h"

namespace game {

// The egg's size: a slow steady growth up to maxSize, and smooth grow or shrink steps on request.
class PlayerScaler : public engine::Component, public EggSizeSource {
public:
    float originalSize = 1.0f;
    float maxSize = 3.0f;
    float scaleStep = 0.5f;
    float scaleDuration = 1.0f;
    float autoGrowthRate = 0.1f;
    bool autoGrowthPaused = false;

    void Start() override;

    void IncreaseScale(float amount);
    void DecreaseScale(float amount);
    void PauseAutoGrowth() { autoGrowthPaused = true; }
    void ResumeAutoGrowth() { autoGrowthPaused = false; }
    void ResetToOriginalScale();

    float CurrentSize() const override;
    float OriginalSize() const override { return originalSize; }
    float MaxSize() const override { return maxSize; }

private:
    void StartStep(float target);
    engine::Routine AutoGrowth();
    engine::Routine Step(float target, float duration);
    void SetUniform(float s);

    engine::RoutineHandle scaleStepRoutine;
    engine::RoutineHandle autoGrowthRoutine;
};

}  // namespace game
