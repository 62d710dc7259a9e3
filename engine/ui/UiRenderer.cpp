/*
 * Turns the batches of the interface's draw list into draw items for the scene renderer. The
 * constructor registers two hooks, one for the overlay and one for cameras; both ask the UiSystem
 * for the frame's list and run its batches through Fill. Batch b uses slot b, whose mesh is
 * refilled only when its vertices or indices differ from those of the last fill. The items carry
 * raw pointers, so the slots must keep their meshes and materials alive while the items are in
 * use.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
// Whether the run of count vertices is the one of the last fill, byte for byte (the only floats
// this can tell apart from equal ones are zeros of either sign, which draw alike).
bool SameVertices(const UiVertex* a, std::size_t count, const std::vector<UiVertex>& b) {
    static_assert(sizeof(UiVertex) == 9 * sizeof(float), "no padding between the compared fields");
    return count == b.size() && (count == 0 || std::memcmp(a, b.data(), count * sizeof(UiVertex)) == 0);
}
} // namespace

UiRenderer::UiRenderer(UiSystem& ui) : ui_(ui) {
    // Both hooks capture this, which is why the destructor has to remove them and the class cannot
    // be copied.
    overlayHook_ = SceneRenderer::AddOverlayDrawHook(
        [this](int, int, std::vector<DrawItem>& items) { DrawOverlay(items); });
    cameraHook_ = SceneRenderer::AddCameraDrawHook(
        [this](const Camera& camera, std::vector<DrawItem>& items) { DrawForCamera(camera, items); });
}

UiRenderer::~UiRenderer() {
    SceneRenderer::RemoveOverlayDrawHook(overlayHook_);
    SceneRenderer::RemoveCameraDrawHook(cameraHook_);
}

void UiRenderer::Fill(Slot& slot, const UiDrawList& list, const UiDrawBatch& batch, bool world) {
    // The batch's vertices are one contiguous run of the list's vertices, the one its meshes added
    // when each of them names its first and last vertex.
    std::uint32_t lo = UINT32_MAX, hi = 0;
    if (batch.spanned && batch.indexCount > 0) {
        lo = batch.firstVertex;
        hi = batch.vertexEnd - 1;
    } else {
        // Without a recorded span the lowest and highest vertex have to be found by scanning the
        // indices.
        for (std::uint32_t i = 0; i < batch.indexCount; ++i) {
            const std::uint32_t v = list.indices[batch.firstIndex + i];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    // The mesh gets its own numbering from zero. Indices 10, 11, 12, 12, 13, 10 give lo 10, hi 13
    // and count 4, and are stored as 0, 1, 2, 2, 3, 0. An empty batch has count 0, and its lo of
    // UINT32_MAX is never used as an offset.
    const std::size_t count = batch.indexCount > 0 ? std::size_t{hi} + 1 - lo : 0;
    const UiVertex* run = list.vertices.data() + (count > 0 ? lo : 0);
    const std::uint32_t* batchIndices = list.indices.data() + batch.firstIndex;
    // Most frames draw what the last one did: compare in place before copying anything.
    bool same = SameVertices(run, count, slot.lastVertices) && slot.lastIndices.size() == batch.indexCount;
    const std::size_t indexBytes = std::size_t{batch.indexCount} * sizeof(std::uint32_t);
    const bool sameAsListed = same && slot.lastListIndices.size() == batch.indexCount &&
                              (indexBytes == 0 || std::memcmp(batchIndices, slot.lastListIndices.data(), indexBytes) == 0);
    if (!sameAsListed) {
        // A batch may merely have moved within the list, as when an earlier element gained a quad.
        // Its listed indices then differ while the rebased ones are equal, so the mesh stays and
        // just the listed copy is renewed.
        for (std::uint32_t i = 0; same && i < batch.indexCount; ++i) same = slot.lastIndices[i] == batchIndices[i] - lo;
        slot.lastListIndices.assign(batchIndices, batchIndices + batch.indexCount);
    }

    if (!slot.mesh) slot.mesh = std::make_shared<Mesh>(world ? "InterfaceWorld" : "InterfaceOverlay");
    if (!same) {
        vertices_.assign(run, run + count);
        indices_.resize(batch.indexCount);
        for (std::uint32_t i = 0; i < batch.indexCount; ++i) indices_[i] = batchIndices[i] - lo;
        std::vector<Vector3> positions(vertices_.size());
        std::vector<Vector2> uvs(vertices_.size());
        std::vector<Color> colors(vertices_.size());
        std::vector<Vector3> normals(vertices_.size(), Vector3(0, 0, -1));
        for (size_t i = 0; i < vertices_.size(); ++i) {
            positions[i] = vertices_[i].position;
            uvs[i] = vertices_[i].uv;
            colors[i] = vertices_[i].color;
        }
        slot.mesh->Clear();
        slot.mesh->SetVertices(std::move(positions));
        slot.mesh->SetNormals(std::move(normals));
        slot.mesh->SetUVs(std::move(uvs));
        slot.mesh->SetColors(std::move(colors));
        slot.mesh->SetTriangles(indices_);
        slot.mesh->RecalculateBounds();
        // These copies are what the next fill compares against, so they must change together with
        // the mesh.
        slot.lastVertices = vertices_;
        slot.lastIndices = indices_;
    }
    // A batch with its own material uses it untouched: the texture assignment at the end is for
    // the slot's default material.
    if (batch.material) {
        slot.material = batch.material;
        return;
    }
    // The slot may still hold a material that an earlier batch brought along. One with another
    // shader or a negative queue is replaced before the texture is set.
    if (!slot.material || slot.material->shader() != Shader::Unlit() || slot.material->renderQueue() < 0) {
        slot.material = std::make_shared<Material>(Shader::Unlit(), world ? "InterfaceWorld" : "InterfaceOverlay");
        slot.material->SetRenderQueue(world ? Material::kQueueTransparent : Material::kQueueOverlay);
    }
    // The texture as the material's kept draw values name it, without looking it up by name.
    if (slot.material->drawValues().mainTexture != batch.texture.get()) slot.material->SetMainTexture(batch.texture);
}

void UiRenderer::DrawOverlay(std::vector<DrawItem>& items) {
    const UiDrawList& list = ui_.EnsureDrawList();
    // Slots are added but not removed when the list shrinks, so their meshes can be reused once it
    // grows again.
    if (screenSlots_.size() < list.screenBatches.size()) screenSlots_.resize(list.screenBatches.size());
    for (size_t b = 0; b < list.screenBatches.size(); ++b) {
        Slot& slot = screenSlots_[b];
        Fill(slot, list, list.screenBatches[b], false);
        DrawItem item;
        item.mesh = slot.mesh.get();
        item.material = slot.material.get();
        item.receiveShadows = false;
        // A batch's own material may ask for a lower queue; the overlay queue is the minimum here.
        item.queue = std::max(slot.material->EffectiveQueue(), static_cast<int>(Material::kQueueOverlay));
        // The batch begins with a covering quad, which the default material keeps opaque.
        if (static_cast<int>(b) == list.coverBatch) {
            // Any other shader, or an alpha other than 1, could let what lies beneath show
            // through, so the batch is then not reported as covering the screen.
            const Material::DrawValues& values = slot.material->drawValues();
            item.coversScreen = slot.material->shader() == Shader::Unlit() && values.color.a == 1.0f && values.alpha == 1.0f;
        }
        items.push_back(item);
    }
}

void UiRenderer::DrawForCamera(const Camera& camera, std::vector<DrawItem>& items) {
    const UiDrawList& list = ui_.EnsureDrawList();
    if (worldSlots_.size() < list.worldBatches.size()) worldSlots_.resize(list.worldBatches.size());
    for (size_t b = 0; b < list.worldBatches.size(); ++b) {
        const UiDrawBatch& batch = list.worldBatches[b];
        Slot& slot = worldSlots_[b];
        Fill(slot, list, batch, true);
        // The mask keeps the shift within 0 to 31, so layer 33 tests bit 1. The slot is filled
        // before this test, whether or not this camera sees the layer.
        if (!(camera.cullingMask & (1 << (batch.layer & 31)))) continue;
        DrawItem item;
        item.mesh = slot.mesh.get();
        item.material = slot.material.get();
        item.receiveShadows = false;
        item.queue = slot.material->EffectiveQueue();
        items.push_back(item);
    }
}

} // namespace engine
