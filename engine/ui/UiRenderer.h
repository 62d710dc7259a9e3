#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/RenderFrameData.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class UiSystem;

// Hands the interface's draw list to the scene renderer: screen batches as overlay items drawn
// after every camera, world batches as transparent items of the cameras that see their layer.
// Each batch becomes a mesh and an unlit material (texture times vertex colour), kept from frame
// to frame and refreshed only when the batch changed.
class UiRenderer {
public:
    explicit UiRenderer(UiSystem& ui);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void DrawOverlay(std::vector<DrawItem>& items);
    void DrawForCamera(const Camera& camera, std::vector<DrawItem>& items);

private:
    struct Slot {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
        std::vector<UiVertex> lastVertices;
        std::vector<std::uint32_t> lastIndices;
        // The last batch's indices as the list held them (the same ones name the same lowest vertex).
        std::vector<std::uint32_t> lastListIndices;
    };
    void Fill(Slot& slot, const UiDrawList& list, const UiDrawBatch& batch, bool world);

    UiSystem& ui_;
    EventToken overlayHook_ = 0;
    EventToken cameraHook_ = 0;
    std::vector<Slot> screenSlots_;
    std::vector<Slot> worldSlots_;
    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

} // namespace engine
