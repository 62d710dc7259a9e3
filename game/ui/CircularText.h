#pragma once
#include <cstdint>
#include <limits>

#include "game/ui/TextOnACurve.h"

namespace game {

// Lays a text along a circular arc: by default 90 degrees centred on the top of a circle of
// radius 10, running clockwise from left to right. Further lines lie on smaller circles.
class CircularText : public TextOnACurve {
public:
    float m_radius = 10.0f;
    float m_arcDegrees = 90.0f;
    float m_angularOffset = -90.0f;
    std::int32_t m_maxDegreesPerLetter = 360;

protected:
    bool ParametersHaveChanged() override;
    engine::Matrix4 ComputeTransformationMatrix(engine::Vector3 charMidBaselinePos, float zeroToOnePos,
                                                const engine::TextInfo& textInfo, int charIdx) override;

private:
    // The values of the last check; the largest float makes the first check report a change.
    float m_oldRadius = std::numeric_limits<float>::max();
    float m_oldArcDegrees = std::numeric_limits<float>::max();
    float m_oldAngularOffset = std::numeric_limits<float>::max();
    float m_oldMaxDegreesPerLetter = std::numeric_limits<float>::max();
};

}  // namespace game
