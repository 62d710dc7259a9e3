#include "engine/ui/UiDrawList.h"

namespace engine {

void UiDrawList::Append(bool world, const UiMeshBuilder& mesh, const Matrix4& matrix, const Color& factor,
                        const std::shared_ptr<Texture>& texture, const std::shared_ptr<Material>& material, bool clip,
                        const Rect& clipRect, int layer) {
    if (mesh.indices.empty()) return;
    std::vector<UiDrawBatch>& batches = world ? worldBatches : screenBatches;
    const bool merge = !batches.empty() && batches.back().texture == texture && batches.back().material == material &&
                       batches.back().clip == clip && (!clip || batches.back().clipRect == clipRect) &&
                       batches.back().layer == layer &&
                       batches.back().firstIndex + batches.back().indexCount == indices.size();
    if (!merge) {
        UiDrawBatch batch;
        batch.texture = texture;
        batch.material = material;
        batch.clip = clip;
        batch.clipRect = clipRect;
        batch.layer = layer;
        batch.firstIndex = static_cast<std::uint32_t>(indices.size());
        batches.push_back(batch);
    }
    const std::uint32_t base = static_cast<std::uint32_t>(vertices.size());
    for (const UiVertex& v : mesh.vertices) {
        UiVertex out = v;
        out.position = Vector3(matrix * Vector4(v.position, 1.0f));
        out.color = Color(v.color.r * factor.r, v.color.g * factor.g, v.color.b * factor.b, v.color.a * factor.a);
        vertices.push_back(out);
    }
    for (std::uint32_t i : mesh.indices) indices.push_back(base + i);
    batches.back().indexCount += static_cast<std::uint32_t>(mesh.indices.size());
}

} // namespace engine
