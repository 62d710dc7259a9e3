/*
 * Values set on a material are stored by name and take precedence over the defaults its shader
 * declares. The setters here advance version_, and drawValues() recomputes its cached set only
 * when that number has moved. The render queue is derived from shader kind and alpha unless one
 * was set explicitly.
 */
#include "engine/render/Material.h"

#include "engine/render/RenderAssetId.h"

namespace engine {

// A null shader becomes Shader::Lit(), since the lookups below dereference shader_ unchecked.
Material::Material(std::shared_ptr<Shader> shader, std::string n)
    : name(std::move(n)), shader_(shader ? std::move(shader) : Shader::Lit()), id_(NextRenderAssetId()) {}

// The copy shares shader and textures by pointer but takes a new id, so the two are told apart.
Material::Material(const Material& o)
    : name(o.name), shader_(o.shader_), floats_(o.floats_), colors_(o.colors_), textures_(o.textures_),
      renderQueue_(o.renderQueue_), id_(NextRenderAssetId()) {}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    // Null keeps the current shader; values already set survive a swap.
    if (shader) shader_ = std::move(shader);
    ++version_;
}

bool Material::HasProperty(std::string_view n) const {
    return shader_->FindProperty(n) || floats_.count(n) || colors_.count(n) || textures_.count(n);
}

float Material::GetFloat(std::string_view n) const {
    if (auto it = floats_.find(n); it != floats_.end()) return it->second;
    // A property declared with another type is skipped and reads as 0.
    if (const auto* p = shader_->FindProperty(n); p && p->type == ShaderPropertyType::Float) return p->defaultFloat;
    return 0.0f;
}

void Material::SetFloat(std::string_view n, float value) {
    if (auto it = floats_.find(n); it != floats_.end()) {
        it->second = value;
    } else {
        floats_.emplace(std::string(n), value);
    }
    ++version_;
}

Color Material::GetColor(std::string_view n) const {
    if (auto it = colors_.find(n); it != colors_.end()) return it->second;
    if (const auto* p = shader_->FindProperty(n); p && p->type == ShaderPropertyType::Color) return p->defaultColor;
    return Color(0, 0, 0, 0);
}

void Material::SetColor(std::string_view n, const Color& value) {
    if (auto it = colors_.find(n); it != colors_.end()) {
        it->second = value;
    } else {
        colors_.emplace(std::string(n), value);
    }
    ++version_;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view n) const {
    if (auto it = textures_.find(n); it != textures_.end()) return it->second;
    return nullptr;
}

void Material::SetTexture(std::string_view n, std::shared_ptr<Texture> texture) {
    if (auto it = textures_.find(n); it != textures_.end()) {
        // A null texture is stored too, so HasProperty still finds the name.
        it->second = std::move(texture);
    } else {
        textures_.emplace(std::string(n), std::move(texture));
    }
    ++version_;
}

float Material::EffectiveAlpha() const {
    const float a = HasProperty("_Alpha") ? GetFloat("_Alpha") : 1.0f;
    // The two alphas multiply: 0.5 and 0.5 give 0.25.
    return a * color().a;
}

// Const, yet it writes the cache, so concurrent calls need outside locking. The returned reference
// shows new values after a later refresh.
const Material::DrawValues& Material::drawValues() const {
    if (drawValuesVersion_ != version_) {
        drawValues_.color = color();
        drawValues_.alpha = HasProperty("_Alpha") ? GetFloat("_Alpha") : 1.0f;
        drawValues_.progress = GetFloat("_Progress");
        drawValues_.emission = GetFloat("_Emission");
        drawValues_.mainTexture = mainTexture().get();
        drawValuesVersion_ = version_;
        drawValues_.queue = EffectiveQueue();
        // Reads the queue and progress filled in above, so it must come after them. An explicit
        // queue more than 500 below kQueueTransparent keeps the item drawn even at zero progress.
        drawValues_.drawsNothing = shader_->kind() == ShaderKind::MenuDisplay && drawValues_.progress <= 0.0f &&
                                   drawValues_.queue >= kQueueTransparent - 500;  // blended: alpha 0 everywhere
    }
    return drawValues_;
}

int Material::EffectiveQueue() const {
    if (renderQueue_ >= 0) return renderQueue_;
    // A fading obstacle turns transparent by its parameter alone; the menu display blends its edge.
    if (shader_->kind() == ShaderKind::MenuDisplay) return kQueueTransparent;
    // The margin keeps rounding from making a solid material transparent: 0.9995 stays geometry,
    // 0.99 does not.
    return EffectiveAlpha() < 0.999f ? kQueueTransparent : kQueueGeometry;
}

}  // namespace engine
