#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace engine {
class TextProperties;
struct TextInfo;
}  // namespace engine

namespace game {

// Bends the text of the text component on its own object along a curve: whenever the text, the
// curve's parameters or the component's enabled state change, the text is laid out flat again and
// every visible character is carried, centred on its mid-baseline point, to its place on the
// curve. The curve itself comes from the derived class.
class TextOnACurve : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

protected:
    // Whether the curve's own parameters changed since the last call.
    virtual bool ParametersHaveChanged() = 0;
    // Carries one character, centred on its mid-baseline point, to its place on the curve.
    // zeroToOnePos is the character's relative position across the flat text.
    virtual engine::Matrix4 ComputeTransformationMatrix(engine::Vector3 charMidBaselinePos, float zeroToOnePos,
                                                        const engine::TextInfo& textInfo, int charIdx) = 0;

private:
    engine::TextProperties* Text() const;

    engine::Ref<engine::Component> m_TextComponent;
    bool m_forceUpdate = false;
    // The mesh version this component left after its last bend.
    std::uint64_t m_bentMeshVersion = 0;
};

}  // namespace game
