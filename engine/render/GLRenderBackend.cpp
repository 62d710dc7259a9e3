/*
 * Draws views with OpenGL 3.3. DrawView renders a shadow map if one is needed, binds and clears
 * the target, then draws opaque items followed by transparent ones. Meshes, textures and render
 * targets get GL copies on first use, stored by id and renewed when their version or size differs,
 * until a Forget method or the destructor drops them. BeginFrame comes before the views, as it
 * supplies the screen size and zeroes the counters that EndFrame publishes. The GL context must be
 * current from construction to destruction.
 */
#include "engine/render/GLRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/TexelRows.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// The sources carry no #version line because Link puts it in front, together with the defines.
// vShadow drops w without dividing by it, so the shadow matrix has to leave w at 1, as an
// orthographic light projection does.
const char* kMeshVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform mat4 uShadowMat;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
out vec3 vShadow;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    gl_Position = uViewProj * world;
    vNormal = uNormalMat * aNormal;
    vColor = aColor;
    vUV = aUV;
    vShadow = (uShadowMat * world).xyz;
}
)";

// SHADOWS picks the lookup at compile time: 0 none, 1 a single comparison, otherwise the mean of a
// 3 by 3 block. The depth bias grows as light grazes the surface, from 0.0015 facing it to nearly
// 0.0045 edge-on, to keep a surface from shadowing itself. Points outside the map count as lit.
// Fog blends by distance from the camera: with a range of 10 to 30, a point 20 away is half fog.
const char* kLitFS = R"(
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;
in vec3 vShadow;
in vec3 vWorld;
uniform vec3 uFogColor;
uniform vec2 uFogRange;   // start, end; no fog while end <= start
uniform vec3 uCameraPos;
uniform vec4 uColor;
uniform float uAlpha;
uniform float uEmission;
uniform vec3 uLightDir;    // towards the light
uniform vec3 uLightColor;  // colour times intensity; black when there is no light
uniform vec3 uAmbient;
uniform sampler2D uMainTex;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform int uReceive;
out vec4 fragColor;
float ShadowFactor(float ndl) {
#if SHADOWS == 0
    return 1.0;
#else
    if (uReceive == 0 || ndl <= 0.0) return 1.0;
    if (vShadow.x <= 0.0 || vShadow.x >= 1.0 || vShadow.y <= 0.0 || vShadow.y >= 1.0 || vShadow.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - ndl);
    vec3 p = vec3(vShadow.xy, vShadow.z - bias);
#if SHADOWS == 1
    float lit = texture(uShadowMap, p);
#else
    float lit = 0.0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            lit += texture(uShadowMap, p + vec3(float(dx), float(dy), 0.0) * uShadowTexel);
    lit /= 9.0;
#endif
    return mix(1.0, lit, uShadowStrength);
#endif
}
void main() {
    vec4 base = uColor * vColor * texture(uMainTex, vUV);
    vec3 n = normalize(vNormal);
    float ndl = max(dot(n, uLightDir), 0.0);
    vec3 lit = base.rgb * (uAmbient + uLightColor * ndl * ShadowFactor(ndl) + vec3(uEmission));
    float fog = uFogRange.y > uFogRange.x ? smoothstep(uFogRange.x, uFogRange.y, distance(vWorld, uCameraPos)) : 0.0;
    fragColor = vec4(mix(lit, uFogColor, fog), base.a * uAlpha);
}
)";

// Pairs with kMeshVS and leaves the normal, shadow and world outputs unread. It declares no light
// or fog uniforms, so their locations are -1 and DrawItems skips them.
const char* kUnlitFS = R"(
in vec4 vColor;
in vec2 vUV;
uniform vec4 uColor;
uniform float uAlpha;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor * texture(uMainTex, vUV);
    fragColor = vec4(base.rgb, base.a * uAlpha);
}
)";

// The menu camera's picture: shown whole at progress 1, and as a circle from the centre that
// shrinks to nothing as progress goes to 0.
const char* kMenuDisplayFS = R"(
in vec4 vColor;
in vec2 vUV;
uniform vec4 uColor;
uniform float uAlpha;
uniform float uProgress;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor * texture(uMainTex, vUV);
    float p = clamp(uProgress, 0.0, 1.0);
    float d = length(vUV - vec2(0.5)) / 0.7072;
    float r = p * 1.06;
    float reveal = p >= 1.0 ? 1.0 : (p <= 0.0 ? 0.0 : 1.0 - smoothstep(r - 0.06, r, d));
    fragColor = vec4(base.rgb, base.a * uAlpha * reveal);
}
)";

// Position sits at location 0 as in kMeshVS, so the shadow pass can use the same vertex arrays as
// the visible pass.
const char* kDepthVS = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPos, 1.0)); }
)";

// Writes no colour; the depth value comes from rasterisation alone.
const char* kDepthFS = R"(
void main() {}
)";

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Returns 0 on failure, with the shader object already deleted and the driver's message in log,
// cut to the buffer's size. On success the caller owns the shader.
unsigned Compile(GLenum type, const std::string& src, std::string& log) {
    const unsigned s = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint okFlag = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &okFlag);
    if (!okFlag) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof(buf), nullptr, buf);
        log = buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Clear colours and such as GL floats.
void SetColor(int loc, const Color& c) {
    // A program without this uniform has location -1.
    if (loc >= 0) glUniform4f(loc, c.r, c.g, c.b, c.a);
}

}  // namespace

GLRenderBackend::GLRenderBackend() {
    // One lit source becomes three programs, and the index in lit_ is the SHADOWS value.
    // ProgramFor depends on that match when it indexes by the light's shadow mode.
    for (int i = 0; i < 3; ++i) {
        lit_[i].vs = kMeshVS;
        lit_[i].fs = kLitFS;
        lit_[i].defines = "#define SHADOWS " + std::to_string(i) + "\n";
    }
    unlit_.vs = menuDisplay_.vs = kMeshVS;
    unlit_.fs = kUnlitFS;
    menuDisplay_.fs = kMenuDisplayFS;
    depthOnly_.vs = kDepthVS;
    depthOnly_.fs = kDepthFS;
    // Programs build when first drawn with (a frame uses a few of them, and each costs the
    // driver time and memory); the interface's, which every frame draws, builds now so that a
    // driver that cannot build ours is known at start.
    ok_ = Linked(unlit_) != nullptr;
    if (!ok_) {
        Debug::LogError("Renderer: " + error_);
        return;
    }
    // A white texture stands in for a missing "_MainTex".
    glGenTextures(1, &whiteTex_);
    glBindTexture(GL_TEXTURE_2D, whiteTex_);
    // Multiplying by white leaves the material and vertex colours as they are, so untextured
    // materials need no shader of their own.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps. With level 0 alone the texture would be
    // incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    // Storage is reserved without data; RenderShadowMap clears it before drawing casters.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Compare mode is what makes a sampler2DShadow lookup return the share of texels that pass
    // instead of a depth. With LEQUAL, a fragment no farther from the light than the stored depth
    // is lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // The framebuffer has depth only, so colour drawing and reading are switched off; desktop GL
    // may otherwise call it incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Debug::LogWarning("Renderer: shadow framebuffer incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// GL ignores the name 0 in these delete calls, so a render target made without a depth buffer
// needs no test.
GLRenderBackend::~GLRenderBackend() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.tex);
    for (auto& [id, t] : targets_) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    for (Program* p : {&lit_[0], &lit_[1], &lit_[2], &unlit_, &menuDisplay_, &depthOnly_})
        if (p->id) glDeleteProgram(p->id);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (whiteTex_) glDeleteTextures(1, &whiteTex_);
}

// Compiles both stages, links them and looks up the uniforms. On failure error_ says which stage
// broke, p.id stays 0 and the shader objects made so far are released.
bool GLRenderBackend::Link(Program& p) {
    const std::string head = "#version 330 core\n" + p.defines;
    std::string log;
    const unsigned v = Compile(GL_VERTEX_SHADER, head + p.vs, log);
    if (!v) {
        error_ = "vertex shader: " + log;
        return false;
    }
    const unsigned f = Compile(GL_FRAGMENT_SHADER, head + p.fs, log);
    if (!f) {
        glDeleteShader(v);
        error_ = "fragment shader: " + log;
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    // Deleting an attached shader only marks it; GL frees it once the program goes.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint linked = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &linked);
    if (!linked) {
        char buf[2048];
        glGetProgramInfoLog(p.id, sizeof(buf), nullptr, buf);
        error_ = std::string("link: ") + buf;
        glDeleteProgram(p.id);
        p.id = 0;
        return false;
    }
    // A uniform that a shader lacks or never uses yields -1, which DrawItems tests before setting
    // most values.
    auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    p.uModel = loc("uModel");
    p.uViewProj = loc("uViewProj");
    p.uNormalMat = loc("uNormalMat");
    p.uShadowMat = loc("uShadowMat");
    p.uColor = loc("uColor");
    p.uAlpha = loc("uAlpha");
    p.uProgress = loc("uProgress");
    p.uEmission = loc("uEmission");
    p.uLightDir = loc("uLightDir");
    p.uLightColor = loc("uLightColor");
    p.uAmbient = loc("uAmbient");
    p.uShadowStrength = loc("uShadowStrength");
    p.uMainTex = loc("uMainTex");
    p.uShadowMap = loc("uShadowMap");
    p.uReceive = loc("uReceive");
    p.uShadowTexel = loc("uShadowTexel");
    p.uFogColor = loc("uFogColor");
    p.uFogRange = loc("uFogRange");
    p.uCameraPos = loc("uCameraPos");
    glUseProgram(p.id);
    // Sampler units are program state and need setting once: colour on unit 0, shadow map on unit
    // 1. Left at the default 0, two samplers of different types would share a unit, which GL
    // rejects when drawing.
    if (p.uMainTex >= 0) glUniform1i(p.uMainTex, 0);
    if (p.uShadowMap >= 0) glUniform1i(p.uShadowMap, 1);
    glUseProgram(0);
    return true;
}

// Links on first request and remembers the attempt, so a broken program logs one error and then
// keeps returning null, and callers skip their draws.
const GLRenderBackend::Program* GLRenderBackend::Linked(Program& p) {
    if (!p.tried) {
        p.tried = true;
        // The program in use stays bound across the link.
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        if (!Link(p)) Debug::LogError("Renderer: " + error_);
        glUseProgram(static_cast<GLuint>(current));
    }
    return p.id ? &p : nullptr;
}

// Returns the mesh's GL buffers, filling them anew when its version has moved on. Null means there
// is nothing to draw: no vertices or no triangles.
const GLRenderBackend::GpuMesh* GLRenderBackend::Upload(const Mesh& mesh) {
    if (mesh.vertexCount() == 0 || mesh.triangles().empty()) return nullptr;
    GpuMesh& g = meshes_[mesh.id()];
    // The vertex array shows that the buffers exist; the version alone would not tell a new entry
    // from an uploaded one.
    if (g.vao && g.version == mesh.version()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    const auto& pos = mesh.vertices();
    const auto& nrm = mesh.normals();
    const auto& col = mesh.colors();
    const auto& uv = mesh.uv();
    // Reused between uploads: particle meshes change every frame.
    std::vector<Vertex>& verts = uploadScratch_;
    verts.resize(pos.size());
    for (std::size_t i = 0; i < pos.size(); ++i) {
        Vertex& v = verts[i];
        std::memcpy(v.pos, &pos[i], sizeof(v.pos));
        // Normals, colours and texture coordinates may be shorter than the positions. The gaps get
        // an upward normal, the default Color and (0, 0), so each vertex is complete in the
        // interleaved buffer.
        const Vector3 n = i < nrm.size() ? nrm[i] : Vector3(0, 1, 0);
        std::memcpy(v.normal, &n, sizeof(v.normal));
        const Color c = i < col.size() ? col[i] : Color();
        v.color[0] = ToByte(c.r);
        v.color[1] = ToByte(c.g);
        v.color[2] = ToByte(c.b);
        v.color[3] = ToByte(c.a);
        const Vector2 t = i < uv.size() ? uv[i] : Vector2(0.0f);
        v.uv[0] = t.x;
        v.uv[1] = t.y;
    }
    // The vertex array is bound first because it records the element buffer and the attribute
    // layout set below. Drawing later needs just this one binding.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STATIC_DRAW);
    // The scratch is kept for the small meshes that change every frame, not for a large one
    // uploaded once (an animal's mesh would keep megabytes).
    if (verts.capacity() > kKeptScratchVertices) std::vector<Vertex>().swap(verts);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles().size() * sizeof(std::uint32_t)),
                 mesh.triangles().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    // Normalised bytes reach the shader as 0..1, so 255 reads as 1.0. Four bytes per colour take a
    // quarter of the space of four floats.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // Unbinding keeps a later element buffer binding from being recorded in this mesh's vertex
    // array.
    glBindVertexArray(0);
    g.version = mesh.version();
    return &g;
}

namespace {
// A texture without a CPU copy: the rows it changed (all of them into new storage), a band at a
// time, so that no whole copy is ever made.
void UploadRows(int& storedWidth, int& storedHeight, const Texture2D& texture, TexelRows& rows) {
    // Expects the texture bound to the active unit and the unpack alignment set to 1, both of
    // which TextureFor does. The stored size is passed by reference so that it records what
    // storage now exists.
    const int w = texture.width(), h = texture.height();
    // Coverage is kept in one channel, read as white with that alpha.
    const bool coverage = rows.CoverageOnly();
    const GLenum format = coverage ? GL_RED : GL_RGBA;
    int first = 0, last = h;
    if (storedWidth != w || storedHeight != h) {
        // A new size gets fresh storage with undefined contents, so first and last keep their full
        // range of 0 to h and every row is written.
        glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, w, h, 0, format, GL_UNSIGNED_BYTE, nullptr);
        if (coverage) {
            // Red, green and blue read as 1 and alpha comes from the single channel, so the
            // shaders need no special case for coverage textures.
            const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        }
        storedWidth = w;
        storedHeight = h;
    } else {
        rows.ChangedRows(first, last);
    }
    constexpr int kBand = 64;
    const std::size_t rowBytes = static_cast<std::size_t>(w) * (coverage ? 1 : 4);
    std::vector<std::uint8_t> band;
    // The end row is exclusive. A full upload of 150 rows goes in bands 0 to 64, 64 to 128 and 128
    // to 150, and the buffer never holds more than 64 rows.
    for (int y = std::max(first, 0); y < std::min(last, h); y += kBand) {
        const int end = std::min({y + kBand, last, h});
        band.resize(rowBytes * static_cast<std::size_t>(end - y));
        rows.WriteRows(y, end, band.data());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, w, end - y, format, GL_UNSIGNED_BYTE, band.data());
    }
    // Comes after the last band, since the changed range has to stay known until its rows have
    // been written.
    rows.RowsTaken();
}
}  // namespace

// Returns the GL name to sample, uploading first if the version differs. Null and zero-sized
// textures give white, and a render texture gives its colour attachment. Those paths need not
// leave the result bound, which is why DrawItems binds the name it gets back.
unsigned GLRenderBackend::TextureFor(const Texture* texture) {
    if (!texture || texture->width() == 0 || texture->height() == 0) return whiteTex_;
    if (texture->isRenderTexture()) {
        GpuTarget* t = TargetFor(static_cast<const RenderTexture*>(texture));
        return t ? t->color : whiteTex_;
    }
    const auto* t2d = static_cast<const Texture2D*>(texture);
    GpuTexture& g = textures_[texture->id()];
    if (!g.tex) glGenTextures(1, &g.tex);
    glBindTexture(GL_TEXTURE_2D, g.tex);
    if (g.version != texture->version()) {
        // Rows are packed without padding. At GL's default alignment of 4, a one-channel texture 5
        // texels wide would be read as 8 bytes per row and come out skewed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (TexelRows* rows = t2d->texelRows())
            UploadRows(g.width, g.height, *t2d, *rows);
        else if (t2d->isReadable())
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2d->width(), t2d->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t2d->pixels().data());
        // Recording the version is what stops the upload from repeating at every draw.
        g.version = texture->version();
        t2d->OnUploaded();
    }
    // Sampler state follows the texture's fields every use; they may change without an Apply.
    const GLint filter = texture->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture->wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return g.tex;
}

// Finds or builds the framebuffer for a render texture, and reallocates its storage when the size
// has changed. Building ends with framebuffer 0 bound, so callers bind the result themselves after
// the call.
GLRenderBackend::GpuTarget* GLRenderBackend::TargetFor(const RenderTexture* rt) {
    if (!rt || rt->width() <= 0 || rt->height() <= 0) return nullptr;
    GpuTarget& t = targets_[rt->id()];
    // Size is the sole test here, so a changed depth setting takes effect only together with a new
    // size.
    if (t.fbo && t.width == rt->width() && t.height == rt->height()) return &t;
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.color);
    }
    t.width = rt->width();
    t.height = rt->height();
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    // Without depth bits no renderbuffer is attached, and depth testing then has no effect on this
    // target. A request above 16 gets 24 bits, a lower one 16.
    if (rt->depth() > 0) {
        if (!t.depth) glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, rt->depth() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, t.width, t.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogWarning("Renderer: render texture \"" + rt->name + "\" framebuffer incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const_cast<RenderTexture*>(rt)->MarkCreated();
    return &t;
}

// The size is kept because DrawView compares viewports with it and ReadPixels checks its bounds
// against it.
void GLRenderBackend::BeginFrame(int screenWidth, int screenHeight) {
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
    current_ = FrameStats{};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLRenderBackend::EndFrame() {
    // Copying at the end keeps last_ at the figures of a finished frame while the next one counts
    // up in current_.
    last_ = current_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws the casters' depth as seen from the light and hands back the matrix that takes world
// positions into the map. It leaves its own framebuffer and viewport bound, so DrawView must call
// it before setting up the visible target.
void GLRenderBackend::RenderShadowMap(const ViewSetup& view, const LightSetup& light, const ViewItems& items, Matrix4& shadowMatrix,
                                      float& texel) {
    const ShadowFit fit = ShadowFit::Compute(view, light.direction, kShadowMapSize);
    shadowMatrix = fit.shadowMatrix;
    texel = fit.texel;
    const Matrix4& lightViewProj = fit.lightViewProj;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    // Clearing obeys the scissor box and the depth mask, so both are reset before glClear;
    // leftovers could keep old depths in the map.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Both sides of a triangle write depth, so open or single-sided meshes cast shadows whichever
    // way they face the light.
    glDisable(GL_CULL_FACE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, more on steep slopes. With the
    // shader's bias this keeps lit surfaces from showing stripes of their own shadow.
    glPolygonOffset(1.5f, 3.0f);
    const Program* depth = Linked(depthOnly_);
    if (!depth) {
        glDisable(GL_POLYGON_OFFSET_FILL);
        return;
    }
    glUseProgram(depth->id);
    glUniformMatrix4fv(depth->uViewProj, 1, GL_FALSE, &lightViewProj[0][0]);
    for (const auto& item : items.shadowCasters) {
        // A caster with no mesh or a submesh index out of range is passed over, which also
        // protects the lookup below.
        if (!item.mesh || item.subMesh < 0 || item.subMesh >= item.mesh->subMeshCount()) continue;
        const GpuMesh* g = Upload(*item.mesh);
        if (!g) continue;
        const auto& sm = item.mesh->subMeshes()[item.subMesh];
        if (sm.indexCount == 0) continue;
        glUniformMatrix4fv(depth->uModel, 1, GL_FALSE, &item.model[0][0]);
        glBindVertexArray(g->vao);
        // The last argument is a byte offset into the bound element buffer: indexStart 6 becomes
        // 24 with 4-byte indices.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(sm.indexStart) * sizeof(std::uint32_t)));
        ++current_.shadowDrawCalls;
        current_.shadowTriangles += static_cast<int>(sm.indexCount / 3);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
}

// Only lit materials depend on the shadow mode; the other two kinds have a single program each.
// Null means that the program failed to link.
const GLRenderBackend::Program* GLRenderBackend::ProgramFor(const Material& m, LightShadows shadows) {
    switch (m.shader()->kind()) {
        case ShaderKind::Unlit: return Linked(unlit_);
        case ShaderKind::MenuDisplay: return Linked(menuDisplay_);
        case ShaderKind::Lit: break;
    }
    return Linked(lit_[static_cast<int>(shadows)]);
}

// Draws the items in the order given without sorting them, so transparent items must arrive in the
// order they should blend. The target, viewport, depth test and shadow map are set up beforehand
// by DrawView.
void GLRenderBackend::DrawItems(const ViewSetup& view, const LightSetup& light, LightShadows shadows, const Matrix4& shadowMatrix,
                                float texel, const DrawItem* items, std::size_t count, bool transparent) {
    if (count == 0) return;
    if (transparent) {
        glEnable(GL_BLEND);
        // Destination alpha gathers coverage, so a picture drawn over an opaque clear stays opaque.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent items are still tested against opaque depth but write none, so one does not
        // cut away another drawn after it.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    const Matrix4 viewProj = view.projection * view.view;
    // The light's direction is the way it travels, while the shader wants the way back to it. It
    // must not be zero, as normalising would then give NaN.
    const Vector3 toLight = -glm::normalize(light.direction);
    const Vector3 lightColor = light.enabled ? Vector3(light.color.r, light.color.g, light.color.b) * light.intensity : Vector3(0.0f);
    // Values shared by the whole view are sent only when the program changes, so runs of items
    // with the same program are cheaper. Starting at null makes every call send them afresh, which
    // matters because uniforms persist in a program between views.
    const Program* bound = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        const DrawItem& item = items[i];
        if (!item.mesh || !item.material || item.subMesh < 0 || item.subMesh >= item.mesh->subMeshCount()) continue;
        const auto& sm = item.mesh->subMeshes()[item.subMesh];
        if (sm.indexCount == 0) continue;
        const GpuMesh* g = Upload(*item.mesh);
        if (!g) continue;
        const Material& m = *item.material;
        const Program* linked = ProgramFor(m, shadows);
        if (!linked) continue;
        const Program& p = *linked;
        if (bound != &p) {
            bound = &p;
            glUseProgram(p.id);
            glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, &viewProj[0][0]);
            if (p.uShadowMat >= 0) glUniformMatrix4fv(p.uShadowMat, 1, GL_FALSE, &shadowMatrix[0][0]);
            if (p.uLightDir >= 0) glUniform3f(p.uLightDir, toLight.x, toLight.y, toLight.z);
            if (p.uLightColor >= 0) glUniform3f(p.uLightColor, lightColor.x, lightColor.y, lightColor.z);
            if (p.uAmbient >= 0) glUniform3f(p.uAmbient, light.ambient.r, light.ambient.g, light.ambient.b);
            if (p.uShadowStrength >= 0) glUniform1f(p.uShadowStrength, light.shadowStrength);
            if (p.uShadowTexel >= 0) glUniform1f(p.uShadowTexel, 1.0f / kShadowMapSize);
            if (p.uFogColor >= 0) glUniform3f(p.uFogColor, view.background.r, view.background.g, view.background.b);
            if (p.uFogRange >= 0) glUniform2f(p.uFogRange, view.fogStart, view.fogEnd);
            if (p.uCameraPos >= 0) glUniform3f(p.uCameraPos, view.position.x, view.position.y, view.position.z);
            (void)texel;
        }
        glUniformMatrix4fv(p.uModel, 1, GL_FALSE, &item.model[0][0]);
        if (p.uNormalMat >= 0) {
            // The inverse transpose keeps normals perpendicular under uneven scale. Stretching x
            // by 2 scales the normal's x by 0.5, and the fragment shader restores its length. The
            // plain model matrix would tilt the normals.
            const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(item.model)));
            glUniformMatrix3fv(p.uNormalMat, 1, GL_FALSE, &nm[0][0]);
        }
        const Material::DrawValues& values = m.drawValues();
        SetColor(p.uColor, values.color);
        if (p.uAlpha >= 0) glUniform1f(p.uAlpha, values.alpha);
        if (p.uProgress >= 0) glUniform1f(p.uProgress, values.progress);
        if (p.uEmission >= 0) glUniform1f(p.uEmission, values.emission);
        if (p.uReceive >= 0) glUniform1i(p.uReceive, item.receiveShadows ? 1 : 0);
        // TextureFor binds and sets parameters on the active unit, so unit 0 is selected first;
        // otherwise it could displace the shadow map on unit 1.
        glActiveTexture(GL_TEXTURE0);
        const unsigned texId = TextureFor(values.mainTexture);
        glBindTexture(GL_TEXTURE_2D, texId);
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(sm.indexStart) * sizeof(std::uint32_t)));
        ++current_.drawCalls;
        current_.triangles += static_cast<int>(sm.indexCount / 3);
    }
    glBindVertexArray(0);
}

// Runs the shadow pass, target setup, clear, opaque items and transparent items in that order.
// Opaque depth has to be in place before the transparent items are tested against it.
void GLRenderBackend::DrawView(const ViewSetup& view, const LightSetup& light, const ViewItems& items) {
    if (!ok_) return;
    ++current_.views;
    LightShadows shadows = light.enabled ? light.shadows : LightShadows::None;
    Matrix4 shadowMatrix(1.0f);
    float texel = 0.0f;
    if (shadows != LightShadows::None && !items.shadowCasters.empty()) {
        RenderShadowMap(view, light, items, shadowMatrix, texel);
    } else {
        // With no casters the light is treated as shadowless, so lit items use the variant without
        // a map lookup and a map left from another view is not read.
        shadows = LightShadows::None;
    }

    int targetW = screenWidth_, targetH = screenHeight_;
    if (view.target) {
        // Done after the shadow pass, which binds its own framebuffer, and before the viewport is
        // set for this view.
        GpuTarget* t = TargetFor(view.target);
        if (!t) return;
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        targetW = t->width;
        targetH = t->height;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    const PixelRect& vp = view.viewport;
    if (vp.width <= 0 || vp.height <= 0) return;
    glViewport(vp.x, vp.y, vp.width, vp.height);
    // Only the camera's own rectangle is cleared.
    const bool partial = vp.x > 0 || vp.y > 0 || vp.x + vp.width < targetW || vp.y + vp.height < targetH;
    if (partial) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp.x, vp.y, vp.width, vp.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    GLbitfield clear = 0;
    if (view.clearColor) {
        glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (view.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
    // glClear also obeys the write masks. With depth writes off, the old depths would survive the
    // clear.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (clear) glClear(clear);

    if (view.depthTest) {
        glEnable(GL_DEPTH_TEST);
        // LEQUAL lets a later item at exactly the same depth draw over an earlier one, where LESS
        // would reject it.
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    if (view.cullBackFaces) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Front faces wind clockwise in the engine's frame; the z flip at the camera keeps the
        // winding as seen on screen, so GL sees them clockwise too.
        glFrontFace(GL_CW);
    } else {
        glDisable(GL_CULL_FACE);
    }
    // Unit 1 is the one Link gave to uShadowMap. The map stays bound here while DrawItems changes
    // textures on unit 0.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    // In compare mode, nearest gives one pass-or-fail answer and so a hard edge, while linear lets
    // the driver blend neighbouring comparisons.
    const GLint filter = shadows == LightShadows::Hard ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    DrawItems(view, light, shadows, shadowMatrix, texel, items.opaque.data(), items.opaque.size(), false);
    DrawItems(view, light, shadows, shadowMatrix, texel, items.transparent.data(), items.transparent.size(), true);
    // Depth writes, blending and the scissor go back to plain values so that the next view or pass
    // does not inherit them.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

// Copies a rectangle as tightly packed RGBA bytes, bottom row first as GL delivers it. It returns
// false for an empty or out-of-bounds rectangle, before rgba is touched, and for a GL error during
// the read.
bool GLRenderBackend::ReadPixels(const RenderTexture* source, int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || x < 0 || y < 0) return false;
    if (source) {
        GpuTarget* t = TargetFor(source);
        if (!t || x + width > t->width || y + height > t->height) return false;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    } else {
        if (x + width > screenWidth_ || y + height > screenHeight_) return false;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        // Reads the back buffer, so the call belongs before the buffers are swapped; its contents
        // are undefined afterwards.
        glReadBuffer(GL_BACK);
    }
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    // Drains errors left by earlier calls, so that the check at the end speaks for this read
    // alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The screen is opaque whatever its alpha channel gathered.
    if (!source)
        for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

// Frees the GL copy of one mesh; an id that was never uploaded is ignored. Should the mesh be
// drawn again, Upload simply builds a new copy.
void GLRenderBackend::ForgetMesh(std::uint64_t id) {
    auto it = meshes_.find(id);
    if (it == meshes_.end()) return;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ebo);
    meshes_.erase(it);
}

// Plain textures and render textures are stored in separate maps, and the id does not say which
// kind it names, so both are searched.
void GLRenderBackend::ForgetTexture(std::uint64_t id) {
    if (auto it = textures_.find(id); it != textures_.end()) {
        glDeleteTextures(1, &it->second.tex);
        textures_.erase(it);
    }
    if (auto it = targets_.find(id); it != targets_.end()) {
        glDeleteFramebuffers(1, &it->second.fbo);
        glDeleteTextures(1, &it->second.color);
        if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
        targets_.erase(it);
    }
}

}  // namespace engine
