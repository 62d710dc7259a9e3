#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Types.h"

namespace engine {

// What a shader computes; each back end has one program (with its variants) per kind.
enum class ShaderKind {
    Lit,          // one directional light, ambient, shadows; alpha from "_Alpha"
    Unlit,        // colour x vertex colour x "_MainTex"; alpha from "_Alpha"
    MenuDisplay,  // "_MainTex" revealed by a circle that grows with "_Progress" (0 hidden, 1 whole)
};

enum class ShaderPropertyType { Float, Color, Texture };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type;
    float defaultFloat = 0.0f;
    Color defaultColor;
};

// A named shader with the properties it declares. The built-in ones are found by name:
// "Eggfield/Lit", "Eggfield/Unlit", "Eggfield/MenuDisplay".
class Shader {
public:
    Shader(std::string name, ShaderKind kind, std::vector<ShaderProperty> properties);

    const std::string& name() const { return name_; }
    ShaderKind kind() const { return kind_; }
    const std::vector<ShaderProperty>& properties() const { return properties_; }
    const ShaderProperty* FindProperty(std::string_view name) const;

    static std::shared_ptr<Shader> Find(std::string_view name);
    static std::shared_ptr<Shader> Lit();
    static std::shared_ptr<Shader> Unlit();
    static std::shared_ptr<Shader> MenuDisplay();

private:
    std::string name_;
    ShaderKind kind_;
    std::vector<ShaderProperty> properties_;
};

}  // namespace engine
