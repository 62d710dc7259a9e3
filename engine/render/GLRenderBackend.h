#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class Material;
class Mesh;
class Texture;

// OpenGL 3.3 core through libepoxy. Needs a current context (see Window) for its whole life.
// Meshes and textures are uploaded on first use and again when their version changes; render
// textures get a framebuffer with a colour texture and a depth buffer.
class GLRenderBackend : public RenderBackend {
public:
    GLRenderBackend();
    ~GLRenderBackend() override;

    // False when the interface's shader would not build (the error says why). The other
    // programs are built when first drawn with; one that fails then logs why and draws nothing.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    std::string_view name() const override { return "gl33"; }
    bool drawsPixels() const override { return true; }
    void BeginFrame(int screenWidth, int screenHeight) override;
    void DrawView(const ViewSetup& view, const LightSetup& light, const ViewItems& items) override;
    void EndFrame() override;
    bool ReadPixels(const RenderTexture* source, int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) override;
    void ForgetMesh(std::uint64_t id) override;
    void ForgetTexture(std::uint64_t id) override;

    static constexpr int kShadowMapSize = 1024;

private:
    struct Program {
        const char* vs = nullptr;
        const char* fs = nullptr;
        std::string defines;
        bool tried = false;  // linked, or failed to, already
        unsigned id = 0;
        int uModel = -1, uViewProj = -1, uNormalMat = -1, uShadowMat = -1, uColor = -1, uAlpha = -1, uProgress = -1,
            uEmission = -1, uLightDir = -1, uLightColor = -1, uAmbient = -1, uShadowStrength = -1, uMainTex = -1,
            uShadowMap = -1, uReceive = -1, uLit = -1, uShadowTexel = -1, uFogColor = -1, uFogRange = -1,
            uCameraPos = -1;
    };
    struct Vertex {
        float pos[3];
        float normal[3];
        std::uint8_t color[4];
        float uv[2];
    };
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        std::uint64_t version = 0;
    };
    struct GpuTexture {
        unsigned tex = 0;
        std::uint64_t version = 0;
        int width = 0, height = 0;  // of a texture without a CPU copy, once its storage is made
    };
    struct GpuTarget {
        unsigned fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };

    bool Link(Program& p);
    // The program linked, on its first use; null when it does not build.
    const Program* Linked(Program& p);
    const GpuMesh* Upload(const Mesh& mesh);
    unsigned TextureFor(const Texture* texture);
    GpuTarget* TargetFor(const RenderTexture* rt);
    void RenderShadowMap(const ViewSetup& view, const LightSetup& light, const ViewItems& items, Matrix4& shadowMatrix,
                         float& texel);
    void DrawItems(const ViewSetup& view, const LightSetup& light, LightShadows shadows, const Matrix4& shadowMatrix, float texel,
                   const DrawItem* items, std::size_t count, bool transparent);
    const Program* ProgramFor(const Material& m, LightShadows shadows);

    bool ok_ = false;
    std::string error_;
    Program lit_[3];  // by shadow mode
    Program unlit_, menuDisplay_, depthOnly_;
    unsigned shadowFbo_ = 0, shadowTex_ = 0, whiteTex_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    std::unordered_map<std::uint64_t, GpuTarget> targets_;
    static constexpr std::size_t kKeptScratchVertices = 16384;
    std::vector<Vertex> uploadScratch_;
};

}  // namespace engine
