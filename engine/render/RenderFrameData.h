#pragma once
#include <cstdint>
#include <span>

#include "engine/math/Types.h"

namespace engine {

class Mesh;
class Material;
class RenderTexture;

enum class LightShadows { None, Hard, Soft };

// A pixel rectangle of a target, origin at the lower left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// One sub-mesh with one material at one pose: the unit both back ends draw.
struct DrawItem {
    DrawItem() = default;
    // Each field written once where the item is made (a list's emplace_back).
    DrawItem(const Mesh* itemMesh, int itemSubMesh, const Material* itemMaterial, const Matrix4& itemModel,
             bool itemReceivesShadows, float itemViewDepth, int itemQueue, std::uint64_t itemOrder)
        : mesh(itemMesh), subMesh(itemSubMesh), material(itemMaterial), model(itemModel), receiveShadows(itemReceivesShadows),
          viewDepth(itemViewDepth), queue(itemQueue), order(itemOrder) {}

    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    Matrix4 model{1.0f};
    bool receiveShadows = true;
    float viewDepth = 0.0f;  // distance along the camera's forward axis, for sorting
    int queue = 2000;
    std::uint64_t order = 0;  // ties in the sort keep this order
    // An overlay item that leaves nothing of what was drawn before it on the screen.
    bool coversScreen = false;
};

// The scene's directional light as one view sees it.
struct LightSetup {
    bool enabled = false;
    Vector3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels, engine frame
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    Color ambient{0.45f, 0.47f, 0.52f, 1.0f};
};

// What one camera renders: matrices already in OpenGL's frame, its target and clear.
struct ViewSetup {
    Matrix4 view{1.0f};        // world to OpenGL eye space (the engine's z forward flipped)
    Matrix4 projection{1.0f};  // OpenGL clip space
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool orthographic = false;
    float fieldOfView = 60.0f;  // vertical, degrees
    float orthographicSize = 5.0f;
    float aspect = 1.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float shadowDistance = 60.0f;
    float fogStart = 0.0f, fogEnd = 0.0f;  // no fog while end <= start
    PixelRect viewport;
    RenderTexture* target = nullptr;  // null: the screen
    bool clearColor = true;
    bool clearDepth = true;
    Color background{0.19f, 0.3f, 0.47f, 1.0f};
    bool depthTest = true;
    bool cullBackFaces = true;  // interface quads may face either way
};

// The items of one view: opaque ones in draw order, transparent ones back to front, and the
// shadow casters of the light (which may include items not drawn, shadows-only renderers).
struct ViewItems {
    std::span<const DrawItem> opaque;
    std::span<const DrawItem> transparent;
    std::span<const DrawItem> shadowCasters;
};

struct FrameStats {
    int views = 0;
    int drawCalls = 0;
    int triangles = 0;
    int shadowDrawCalls = 0;
    int shadowTriangles = 0;
};

}  // namespace engine
