#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerState.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Canvas;
class Component;
class GameObject;
class RectTransform;
class Graphic;
class WorldText;
class UiRenderer;

struct UiRaycastResult {
    Ref<GameObject> gameObject;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    float distance = 0.0f;  // world-space canvases: along the event ray
};

// The interface's frame work: places the canvases, keeps the rect transforms laid out, turns the
// pointer state it is fed into pointer events (touch rules: elements are entered when the touch
// begins or moves onto them and left when it ends), and builds the draw list for the renderer.
// Add it to the engine before the renderer's system, so the list is built before it is drawn.
class UiSystem : public EngineSystem {
public:
    static UiSystem* Current();

    // The pointer as it is now; taken at the start of the next frame.
    void SetPointerState(const PointerState& state);
    // Processes a pointer state at once (the frame start does this with the latest state).
    void ProcessPointer(const PointerState& state);
    // Text typed and keys pressed go to the focused text field.
    void FeedText(std::string_view utf8);
    void FeedKey(UiKey key);

    // Whether the pointer is (touching) over an element that takes pointer hits.
    bool IsPointerOverGameObject() const;
    // The same for the current engine's interface; false without one.
    static bool IsPointerOverUI();

    // Every element under a screen point that takes hits, top-most first.
    void RaycastAll(const Vector2& screenPoint, std::vector<UiRaycastResult>& results);
    GameObject* RaycastTop(const Vector2& screenPoint);

    GameObject* selectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* object);
    const PointerEventData& pointerEventData() const { return data_; }
    bool pointerPressed() const { return pressed_; }

    // Pixels a press must travel before it becomes a drag.
    float pixelDragThreshold = 10.0f;

    // Places canvases and lays out their elements for the current screen.
    void UpdateLayout();
    void BuildDrawList();
    const UiDrawList& drawList() const { return drawList_; }
    // The list of this frame, built now when it was not yet (the renderer may draw first).
    const UiDrawList& EnsureDrawList();

    UiSystem();
    ~UiSystem() override;

    void OnFrameStart() override;
    void OnRender() override;
    void OnSceneUnload() override;

private:
    struct Element {
        Graphic* graphic;
        Canvas* canvas;  // the nearest above or on it
        CanvasGroup::Effect effect;
        bool clip;
        Rect clipRect;
        bool hasRect;  // its object's RectTransform, whose rectangle the walk found as rect
        Rect rect;
    };
    // What the walk learnt about an object the last time it changed: its components with the
    // state they had then, and what each is to the interface. A node is reused while the live
    // object still matches it (same object, components, enabled flags and activity); from the
    // first one that does not, the rest of the unit is learnt again.
    enum class Kind : std::uint8_t { Other, Graphic, Selectable, Mask, Group, Canvas, Rect };
    struct CachedComponent {
        Component* component;
        std::uint64_t id;
        Kind kind;
        bool alive;
        bool enabled;
        bool overrideSorting;  // canvases
    };
    struct Node {
        GameObject* object;
        std::uint64_t id;
        bool activeSelf;
        bool ownUnit;  // a nested canvas drawn as a unit of its own: the walk stops here
        bool hasGroups;
        RectTransform* rect;
        std::uint32_t firstComponent;
        std::uint32_t componentCount;
    };
    // What the draw list took from an element the last time, and the vertices it made of it: the
    // same inputs, compared byte for byte (the element's kept mesh by its version), make the same
    // vertices.
    struct Drawn {
        const Graphic* graphic = nullptr;
        std::uint64_t id = 0;
        Matrix4 matrix{1.0f};
        Color factor;
        bool clip = false;
        Rect clipRect;
        bool kept = false;  // the mesh was the element's kept one, of meshVersion; else local
        std::uint64_t meshVersion = 0;
        UiMeshBuilder local;
        std::vector<UiVertex> transformed;
        bool spans = false;
        bool Holds(const Graphic& g, const UiMeshBuilder* keptMesh, std::uint64_t version, const UiMeshBuilder& mesh,
                   const Matrix4& m, const Color& f, bool c, const Rect& r) const;
    };
    struct Unit {
        Canvas* canvas = nullptr;
        std::uint64_t canvasId = 0;
        bool world;
        int sortingOrder;
        std::uint64_t order;
        int layer;
        std::vector<Element> elements;
        std::vector<Node> nodes;  // in the walk's order
        std::vector<CachedComponent> components;
        std::size_t cursor = 0;
        // The tree the nodes were learnt from: while its root's tree version stands, every node
        // still matches (only the canvases' sorting switches, being fields, are compared).
        const GameObject* root = nullptr;
        std::uint64_t rootId = 0;
        std::uint64_t rootVersion = 0;
        bool clean = false;
        std::vector<std::uint32_t> canvasComponents;  // indices into components
        // What lies above the canvas, kept with the nodes: the parent's rectangle and groups.
        const RectTransform* parentRect = nullptr;
        std::vector<const CanvasGroup*> parentGroups;  // top-most first
        // RectTransform::LayoutEdits() when the walk began: its rectangles hold while it stands.
        std::uint64_t layoutEdits = 0;
        std::vector<Drawn> drawn;  // by the element's place in the unit
    };

    void Collect();
    void Traverse(GameObject* object, Unit& unit, CanvasGroup::Effect effect, bool clip, Rect clipRect,
                  const Rect* parentRect, Canvas* nearestCanvas);
    const Node& NodeFor(GameObject* object, Unit& unit);
    static bool Matches(const Node& node, const Unit& unit, const GameObject& object);
    static bool StillClean(const Unit& unit, const Canvas& canvas, const GameObject& root);
    static void LearnAbove(Unit& unit, const GameObject* parent);
    void HandleEnterExit(GameObject* newEnter);
    Vector2 ToScreen(const PointerState& state) const;

    std::vector<Unit> units_;  // in the canvases' order, so that each keeps its cache
    std::size_t unitCount_ = 0;
    std::vector<std::size_t> drawOrder_;  // indices of units_, in drawing order
    std::unique_ptr<UiRenderer> renderer_;
    std::int64_t builtFrame_ = -1;
    std::vector<UiRaycastResult> hits_;
    std::vector<Canvas*> canvases_;
    std::vector<WorldText*> worldTexts_;
    UiDrawList drawList_;
    UiMeshBuilder mesh_;
    PointerEventData data_;
    PointerState pending_;
    bool hasPending_ = false;
    bool pressed_ = false;
    std::vector<Ref<GameObject>> hovered_;
    Ref<GameObject> selected_;
};

} // namespace engine
