/*
 * Builds the built-in shaders on first use and finds them, or a shader's declared properties, by
 * exact name. Each factory keeps its shader in a function-local static, so all callers share one
 * instance, and the name lookup goes through those same factories.
 */
#include "engine/render/Shader.h"

namespace engine {

namespace {
// The default that does not belong to the property's type stays 0 or Color(), so the type tells
// which one counts.
ShaderProperty FloatProp(const char* n, float d) { return ShaderProperty{n, ShaderPropertyType::Float, d, Color()}; }
ShaderProperty ColorProp(const char* n, const Color& d) { return ShaderProperty{n, ShaderPropertyType::Color, 0.0f, d}; }
ShaderProperty TextureProp(const char* n) { return ShaderProperty{n, ShaderPropertyType::Texture, 0.0f, Color()}; }
}  // namespace

Shader::Shader(std::string name, ShaderKind kind, std::vector<ShaderProperty> properties)
    : name_(std::move(name)), kind_(kind), properties_(std::move(properties)) {}

const ShaderProperty* Shader::FindProperty(std::string_view name) const {
    // The first match wins. The pointer refers into this shader's own list, so it must not outlive
    // the shader.
    for (const auto& p : properties_)
        if (p.name == name) return &p;
    return nullptr;
}

std::shared_ptr<Shader> Shader::Lit() {
    static const auto s = std::make_shared<Shader>(
        "Eggfield/Lit", ShaderKind::Lit,
        std::vector<ShaderProperty>{ColorProp("_Color", Color(1, 1, 1, 1)),
                                    TextureProp("_MainTex"),
                                    FloatProp("_Alpha", 1.0f),
                                    FloatProp("_Emission", 0.0f)});
    return s;
}

std::shared_ptr<Shader> Shader::Unlit() {
    static const auto s = std::make_shared<Shader>(
        "Eggfield/Unlit", ShaderKind::Unlit,
        std::vector<ShaderProperty>{ColorProp("_Color", Color(1, 1, 1, 1)),
                                    TextureProp("_MainTex"),
                                    FloatProp("_Alpha", 1.0f)});
    return s;
}

std::shared_ptr<Shader> Shader::MenuDisplay() {
    static const auto s = std::make_shared<Shader>(
        "Eggfield/MenuDisplay", ShaderKind::MenuDisplay,
        std::vector<ShaderProperty>{ColorProp("_Color", Color(1, 1, 1, 1)),
                                    TextureProp("_MainTex"),
                                    FloatProp("_Progress", 1.0f),
                                    FloatProp("_Alpha", 1.0f)});
    return s;
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    // The list calls all three factories before the first comparison, so even a failed lookup
    // creates every built-in shader. Case matters, and an unknown name gives null.
    for (const auto& s : {Lit(), Unlit(), MenuDisplay()})
        if (s->name() == name) return s;
    return nullptr;
}

}  // namespace engine
