#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace game {

// A stage whose cameras each draw one picture into their textures; then the stage switches itself
// off, and the pictures stay as they were drawn. The pictures are drawn drawAfterFrames frames
// after the stage starts (0: at its start), its children switched off until then: what they
// show is not on screen in the first frame, which shows sooner without the work.
class DrawOnceStage : public engine::Component {
public:
    int drawAfterFrames = 1;

    void Start() override;
    void Update() override;

private:
    void Draw();

    std::int64_t startFrame_ = 0;
};

}  // namespace game
