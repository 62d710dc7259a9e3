#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderFrameData.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

// A light. The renderer uses one directional light, the brightest active one; it shines along
// its object's forward axis.
class Light : public Component {
public:
    Light();
    ~Light() override;

    LightType type = LightType::Directional;
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;

    void Awake() override;

    static const std::vector<Light*>& All();
    // The light the renderer uses this frame, or null.
    static Light* MainDirectional();

private:
    bool registered_ = false;
};

}  // namespace engine
