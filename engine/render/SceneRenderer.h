#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/render/CullCells.h"
#include "engine/render/RenderFrameData.h"

namespace engine {

class Camera;
class Mesh;
class Renderer;
class Texture;

// Turns the scene into back-end views on the CPU: culls the enabled renderers against every camera,
// sorts opaque items front to back and transparent ones back to front, gathers the light's
// shadow casters whose shadow can fall into the view, and raises became-visible / became-invisible
// from those same tests, so the callbacks work headless too. A camera that renders into a texture
// is drawn only while something drawn this frame samples that texture.
class SceneRenderer {
public:
    // Extra items a camera draws besides the scene's renderers (world-space interface, effects).
    // Items with a queue of Material::kQueueOverlay or more keep the order they were given in.
    using CameraDrawHook = std::function<void(const Camera& camera, std::vector<DrawItem>& items)>;
    // Screen-space items drawn after every camera, in the order given, in screen pixels (origin
    // lower left), blended, without depth test.
    using OverlayDrawHook = std::function<void(int screenWidth, int screenHeight, std::vector<DrawItem>& items)>;

    static EventToken AddCameraDrawHook(CameraDrawHook hook);
    static void RemoveCameraDrawHook(EventToken token);
    static EventToken AddOverlayDrawHook(OverlayDrawHook hook);
    static void RemoveOverlayDrawHook(EventToken token);

    // One frame: cameras with target textures first, then screen cameras, each by depth; then the
    // overlay; then the visibility callbacks.
    void RenderFrame(int screenWidth, int screenHeight);

    // Renders one camera now (its target or the screen), outside the frame; no visibility change.
    static void RenderNow(Camera& camera);

    static ViewSetup ViewFor(const Camera& camera);
    static LightSetup CurrentLight();
    static bool BoxInFrustum(const Matrix4& viewProjection, const Bounds& box);

    // The six planes of a clip matrix, for testing many boxes against one view.
    struct Frustum {
        explicit Frustum(const Matrix4& viewProjection);
        // False when the box lies wholly behind one plane. The planes are tested four at a time
        // (the last two lanes repeat the first two planes); each lane makes the very sums that
        // testing its plane alone makes, in the same order, so every answer is the same.
        bool Intersects(const Bounds& box) const {
            for (int g = 0; g < 2; ++g) {
                const Lanes r = box.extents.x * ax_[g] + box.extents.y * ay_[g] + box.extents.z * az_[g];
                const Lanes d = nx_[g] * box.center.x + ny_[g] * box.center.y + nz_[g] * box.center.z;
                const Halves h = reinterpret_cast<Halves>(d + w_[g] + r < 0.0f);
                if ((h[0] | h[1]) != 0) return false;
            }
            return true;
        }
        // Whether Intersects is false for every box inside `box`: it lies behind a plane by a
        // margin far above the rounding of the plane sums. Four planes at a time, each lane
        // making the sums of its plane in the order Intersects does.
        bool SurelyOutside(const Bounds& box) const {
            // The sides, bottom and top first: most boxes that lie out, lie out of one of them.
            for (int g = 0; g < 2; ++g) {
                const Lanes r = box.extents.x * ax_[g] + box.extents.y * ay_[g] + box.extents.z * az_[g];
                const Lanes px = nx_[g] * box.center.x, py = ny_[g] * box.center.y, pz = nz_[g] * box.center.z;
                const Lanes value = px + py + pz + w_[g] + r;
                const Lanes size = Abs(px) + Abs(py) + Abs(pz) + Abs(w_[g]) + r;
                const Halves h = reinterpret_cast<Halves>(value < -1e-4f * size);
                if ((h[0] | h[1]) != 0) return true;
            }
            return false;
        }

    private:
        using Lanes = float __attribute__((vector_size(16)));
        using Mask = std::int32_t __attribute__((vector_size(16)));
        using Halves = std::uint64_t __attribute__((vector_size(16)));
        static Lanes Abs(Lanes v) { return reinterpret_cast<Lanes>(reinterpret_cast<Mask>(v) & 0x7fffffff); }
        Lanes nx_[2], ny_[2], nz_[2], ax_[2], ay_[2], az_[2], w_[2];
    };
    // The box that holds a box and every point below it that its shadow along a light can reach
    // down to the ground plane y = 0 (or its own bottom, if lower).
    static Bounds ShadowSweep(const Bounds& box, const Vector3& lightDirection);

    // A renderer just disabled while it was visible: the next frame tells it it no longer is.
    static void NoteDisabled(Renderer& renderer);

    // Cells of renderers wholly out of a view are passed over without testing their members.
    // Off only to compare against testing every renderer.
    static inline bool skipCellsOutOfView = true;
    // Each frame asks only the renderers enabled, moved or given another mesh since the last, and
    // notes the visibility only of those seen now or visible until now. Off only to compare
    // against walking every enabled renderer.
    static inline bool walkOnlyChanged = true;

    // Into drawing order: by queue, then opaque items front to back and transparent ones back to
    // front (overlay queues as given), then by their order.
    static void SortItems(std::vector<DrawItem>& items, bool transparent);

private:
    // A renderer that passed a view's tests, as one number that sorts by its place in the enabled
    // list: that place, then whether it casts and whether it is in view in the two lowest bits.
    using Passed = std::uint64_t;
    static constexpr Passed kInView = 1, kCasts = 2;
    struct View {
        Camera* camera = nullptr;
        ViewSetup setup;
        std::vector<DrawItem> opaque, transparent, casters;
        bool culled = false;
    };

    void GatherCandidates();
    void Cull(View& v, const LightSetup& light, bool trackVisibility);
    void MarkSeen(const Camera& camera);
    void See(Renderer& r);
    static const Bounds& SweptBounds(Renderer& r, const Vector3& toGround);
    static const Bounds& SweptBox(CullCells::Cell& cell, const Vector3& toGround);
    bool ClearedAgain(std::size_t index) const;
    static void NoteSampled(const std::vector<DrawItem>& items, std::vector<const Texture*>& sampled);
    void RaiseVisibilityChanges();

    std::uint64_t frame_ = 0;
    bool coveredBefore_ = false;  // the last frame's overlay covered the screen
    std::vector<Camera*> cameras_;
    std::vector<Passed> passed_;
    std::vector<View> views_;
    std::vector<DrawItem> extra_, overlay_;
    std::vector<const Texture*> sampled_;
    std::vector<std::pair<Ref<Renderer>, bool>> changed_;
    std::vector<Renderer*> seen_;  // this frame's, each once
};

}  // namespace engine
