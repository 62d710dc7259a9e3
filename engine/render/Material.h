#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Types.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

// A shader and its named parameters. Materials are shared assets held by shared_ptr; a renderer
// that hands out its "own" materials gives copies (see Renderer::materials()).
class Material {
public:
    static constexpr int kQueueGeometry = 2000;
    static constexpr int kQueueTransparent = 3000;
    static constexpr int kQueueOverlay = 4000;

    explicit Material(std::shared_ptr<Shader> shader, std::string name = "Material");
    // A copy carries every parameter but is a separate asset.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    std::string name;

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader);

    // True when the shader declares the parameter or it was set on this material.
    bool HasProperty(std::string_view name) const;

    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);

    // "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    // -1 means: geometry queue, or transparent while the material is see-through.
    int renderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue) { renderQueue_ = queue; ++version_; }
    int EffectiveQueue() const;
    // Drawn blended, after the opaque geometry, back to front.
    bool IsTransparent() const { return EffectiveQueue() >= kQueueTransparent - 500; }
    // The opacity the shader ends up with: "_Alpha" times the colour's alpha.
    float EffectiveAlpha() const;

    // The values the back ends read every draw, refreshed when the material changes.
    struct DrawValues {
        Color color;
        float alpha = 1.0f, progress = 0.0f, emission = 0.0f;
        int queue = kQueueGeometry;
        const Texture* mainTexture = nullptr;
        // Leaves every pixel as it was (the menu display at progress 0): not drawn at all.
        bool drawsNothing = false;
    };
    const DrawValues& drawValues() const;

    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& textures() const { return textures_; }

private:
    std::shared_ptr<Shader> shader_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    int renderQueue_ = -1;
    mutable DrawValues drawValues_;
    mutable std::uint64_t drawValuesVersion_ = 0;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
