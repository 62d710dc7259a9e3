/*
 * Computes for one character at a time a matrix that puts it on an arc and turns it to follow the
 * curve. A second override reports whether the layout values have changed since it was last asked.
 */
#include "game/ui/CircularText.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/text/TextInfo.h"

namespace game {

bool CircularText::ParametersHaveChanged() {
    const float maxPerLetter = static_cast<float>(m_maxDegreesPerLetter);
    const bool changed = m_radius != m_oldRadius || m_arcDegrees != m_oldArcDegrees ||
                         m_angularOffset != m_oldAngularOffset || maxPerLetter != m_oldMaxDegreesPerLetter;
    // Stored on every call, so a change is reported once and the next call returns false.
    m_oldRadius = m_radius;
    m_oldArcDegrees = m_arcDegrees;
    m_oldAngularOffset = m_angularOffset;
    m_oldMaxDegreesPerLetter = maxPerLetter;
    return changed;
}

engine::Matrix4 CircularText::ComputeTransformationMatrix(engine::Vector3, float zeroToOnePos,
                                                          const engine::TextInfo& textInfo, int charIdx) {
    const int lines = std::max(1, textInfo.lineCount);
    // Integer division: 25 characters on 2 lines count as 12 per line. At a limit of 5 degrees per
    // letter the arc is then 60 degrees instead of 90.
    const float lettersPerLine = static_cast<float>(textInfo.characterCount / lines);
    const float actualArc = std::min(m_arcDegrees, lettersPerLine * static_cast<float>(m_maxDegreesPerLetter));
    // Position 0.5 falls on the offset itself; with the defaults and a full 90-degree arc,
    // positions 0 and 1 lie at -135 and -45 degrees.
    const float angle = ((zeroToOnePos - 0.5f) * actualArc + m_angularOffset) * 0.017453292f;
    const float x0 = std::cos(angle);
    const float y0 = std::sin(angle);

    const engine::CharacterInfo& ch = textInfo.characterInfo[static_cast<size_t>(charIdx)];
    const float firstLineTop = textInfo.lineInfo.empty() ? 0.0f : textInfo.lineInfo.front().lineExtentsMax.y;
    const float radius = m_radius - firstLineTop * static_cast<float>(ch.lineNumber);

    const engine::Vector3 position(x0 * radius, -y0 * radius, 0.0f);
    // At the top of the circle atan2 gives -90 degrees, so the turn is 0 and the letter stands
    // upright.
    const float turn = -std::atan2(y0, x0) * 57.29578f - 90.0f;
    engine::Matrix4 m = glm::translate(engine::Matrix4(1.0f), position);
    return glm::rotate(m, glm::radians(turn), engine::Vector3(0.0f, 0.0f, 1.0f));
}

}  // namespace game
