/*
 * Runs the interface each frame: layout, hit tests, pointer events, text entry and the draw list.
 * Collect walks every canvas that sorts on its own into a unit, syncing rects on the way and
 * listing the graphics in draw order with their clip, group effect and rect. RaycastAll reads
 * those lists from the top down, and BuildDrawList reads them from the bottom up. What the walk
 * learns about objects and components is cached in the unit and compared with the live tree before
 * it is used again. ProcessPointer keeps press, hover and drag state in data_, which the handlers
 * receive.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphTexture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/WorldText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// A dead or disabled component does not count, so FindHandler passes over its object and goes on
// to the parents.
template <class H>
bool HasHandler(const GameObject* object) {
    for (const auto& c : object->components()) {
        if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
        if (dynamic_cast<H*>(c.get())) return true;
    }
    return false;
}

// The first object from `object` up through its parents with an enabled handler of kind H.
template <class H>
GameObject* FindHandler(GameObject* object) {
    for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        if (HasHandler<H>(t->gameObject())) return t->gameObject();
    }
    return nullptr;
}

// Calls f on every enabled handler of kind H on the object (a snapshot: handlers may change the
// object's components). Returns whether there was one.
template <class H, class F>
bool Execute(GameObject* object, F&& f) {
    if (!object || !object->IsAlive()) return false;
    std::vector<Ref<Component>> handlers;
    for (const auto& c : object->components()) {
        if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
        if (dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
    }
    for (const auto& h : handlers) {
        // An earlier handler in this loop may have destroyed or disabled this one since the
        // snapshot was taken. The result of Execute still counts it, as it tells whether handlers
        // were found and not whether they ran.
        if (!h || !h->isActiveAndEnabled()) continue;
        Guarded([&] { f(*dynamic_cast<H*>(h.get())); });
    }
    return !handlers.empty();
}

// Takes the bounding box of the four corners, so a rotated element yields an upright rectangle
// larger than itself.
Rect ScreenRectOf(const RectTransform& rt) {
    Vector3 corners[4];
    rt.GetWorldCorners(corners);
    Vector2 lo(corners[0]), hi(corners[0]);
    for (const Vector3& c : corners) {
        lo = glm::min(lo, Vector2(c));
        hi = glm::max(hi, Vector2(c));
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

// Rectangles that do not meet give zero size, not a negative one: for x ranges 0 to 10 and 20 to
// 30, x0 is 20, x1 is 10 and the width becomes 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// All four edges count as inside, so a point on the border shared by two elements hits both, and
// the draw order decides which comes first.
bool Inside(const Rect& r, const Vector2& p) { return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax(); }

} // namespace

UiSystem::UiSystem() : renderer_(std::make_unique<UiRenderer>(*this)) {}
UiSystem::~UiSystem() = default;

const UiDrawList& UiSystem::EnsureDrawList() {
    // Keyed by frame count, so the overlay hook, the camera hooks and OnRender share one build per
    // frame. Changes made after that build show in the next frame.
    if (builtFrame_ != Time::frameCount()) BuildDrawList();
    return drawList_;
}

UiSystem* UiSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<UiSystem>() : nullptr;
}

bool UiSystem::IsPointerOverUI() {
    const UiSystem* ui = Current();
    return ui && ui->IsPointerOverGameObject();
}

bool UiSystem::IsPointerOverGameObject() const { return static_cast<bool>(data_.pointerEnter); }

// Only the latest state is kept: several calls between two frames leave the last one to be
// processed.
void UiSystem::SetPointerState(const PointerState& state) {
    pending_ = state;
    hasPending_ = true;
}

void UiSystem::OnFrameStart() {
    if (!hasPending_) return;
    // The pending flag stays set, so a frame without new input processes the same state again.
    // Such a repeat is neither a press nor a release and has no movement, but it does renew the
    // hover of a held pointer.
    ProcessPointer(pending_);
}

void UiSystem::OnRender() { EnsureDrawList(); }

// Units hold raw pointers to canvases, graphics and components, so they have to go with the scene.
// Hover, press and selection are dropped without calling exit, up or deselect handlers.
void UiSystem::OnSceneUnload() {
    data_ = PointerEventData{};
    hovered_.clear();
    selected_.reset();
    pressed_ = false;
    units_.clear();
    unitCount_ = 0;
    drawList_.Clear();
}

Vector2 UiSystem::ToScreen(const PointerState& state) const {
    // A pointer measured on a window of another size than the drawable (high-density screens).
    Vector2 p = state.position;
    // With a window 800 wide and a drawable 1600 wide, x 400 becomes 800. A state without a window
    // size is taken to be in drawable pixels already, which also avoids dividing by zero.
    if (state.screenWidth > 0 && state.screenHeight > 0) {
        p.x *= static_cast<float>(Screen::width()) / static_cast<float>(state.screenWidth);
        p.y *= static_cast<float>(Screen::height()) / static_cast<float>(state.screenHeight);
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// Layout and the element lists

void UiSystem::UpdateLayout() { Collect(); }

// Rebuilds the element lists from the live canvases and then sorts the units. The unit slots and
// their caches survive from call to call; unitCount_ tells how many are in use, and slots past it
// hold old data that must not be read.
void UiSystem::Collect() {
    unitCount_ = 0;
    const int w = Screen::width(), h = Screen::height();
    Canvas::ActiveCanvases(canvases_);
    for (Canvas* canvas : canvases_) {
        // A canvas sorted by another one gets no unit here; its elements are picked up by the walk
        // of the canvas that sorts it.
        if (canvas->sortingCanvas() != canvas) continue;
        if (canvas->isRootCanvas()) canvas->PlaceOnScreen(w, h);
        // Slots are matched to canvases by position. If the order of active canvases changes,
        // StillClean fails for the slots concerned and they are learned again.
        if (unitCount_ == units_.size()) units_.emplace_back();
        Unit& unit = units_[unitCount_++];
        GameObject* object = canvas->gameObject();
        const GameObject* root = object->transform()->root()->gameObject();
        unit.clean = StillClean(unit, *canvas, *root);
        if (!unit.clean) {
            unit.canvas = canvas;
            unit.canvasId = canvas->GetInstanceID();
            unit.root = root;
            unit.rootId = root->GetInstanceID();
            unit.rootVersion = root->treeVersion();
            const Transform* parent = object->transform()->parent();
            LearnAbove(unit, parent ? parent->gameObject() : nullptr);
        }
        unit.world = canvas->rootCanvas()->renderMode == Canvas::RenderMode::WorldSpace;
        unit.sortingOrder = canvas->sortingOrder;
        unit.order = canvas->registrationOrder();
        unit.layer = object->layer();
        unit.elements.clear();
        unit.cursor = 0;
        CanvasGroup::Effect effect;
        // Groups above the canvas are folded in first, since the walk starts at the canvas object
        // and would miss them.
        for (const CanvasGroup* group : unit.parentGroups) group->Fold(effect);
        const Rect parentRect = unit.parentRect ? unit.parentRect->rect() : Rect();
        // Recorded before the walk, so a layout edit made during it or later changes the count and
        // tells BuildDrawList not to rely on the rects stored in the elements.
        unit.layoutEdits = RectTransform::LayoutEdits();
        Traverse(object, unit, effect, false, Rect(), unit.parentRect ? &parentRect : nullptr, nullptr);
        // Whatever the walk did not reach this time is gone from the unit.
        if (unit.cursor < unit.nodes.size()) {
            // Components lie in the same order as their nodes, so everything from the first
            // unreached node's components onwards belongs to unreached nodes.
            unit.components.resize(unit.nodes[unit.cursor].firstComponent);
            unit.nodes.resize(unit.cursor);
        }
        // NodeFor may have cleared the flag during the walk, so this also covers units that looked
        // clean at the start. The positions found here are the ones StillClean checks next time.
        if (!unit.clean) {
            unit.canvasComponents.clear();
            for (std::size_t i = 0; i < unit.components.size(); ++i)
                if (unit.components[i].kind == Kind::Canvas && unit.components[i].alive)
                    unit.canvasComponents.push_back(static_cast<std::uint32_t>(i));
        }
    }
    const auto before = [this](std::size_t ia, std::size_t ib) {
        const Unit& a = units_[ia];
        const Unit& b = units_[ib];
        if (a.world != b.world) return a.world;  // world canvases before the overlay
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.order < b.order;
    };
    // A stable insertion sort: a handful of units, mostly in order already, and no buffer.
    drawOrder_.resize(unitCount_);
    for (std::size_t i = 0; i < unitCount_; ++i) {
        std::size_t j = i;
        // The comparison is strict, so units that tie stay in collection order. Sorting orders 0,
        // 5, 3 for units 0, 1, 2 of one kind give the draw order 0, 2, 1.
        while (j > 0 && before(i, drawOrder_[j - 1])) {
            drawOrder_[j] = drawOrder_[j - 1];
            --j;
        }
        drawOrder_[j] = i;
    }
}

// Decides whether the cached nodes can be taken without comparing their components. Instance ids
// are compared beside the addresses because a new object may get the address of a destroyed one.
// The cached canvas pointers below are followed only after the root and its tree version have
// matched.
bool UiSystem::StillClean(const Unit& unit, const Canvas& canvas, const GameObject& root) {
    if (unit.canvas != &canvas || unit.canvasId != canvas.GetInstanceID() || unit.root != &root ||
        unit.rootId != root.GetInstanceID() || unit.rootVersion != root.treeVersion() || unit.nodes.empty())
        return false;
    // A change of overrideSorting can move a nested canvas into or out of this unit, so it is
    // checked for each live canvas the unit holds.
    for (std::uint32_t i : unit.canvasComponents) {
        const CachedComponent& k = unit.components[i];
        if (static_cast<const Canvas*>(k.component)->overrideSorting != k.overrideSorting) return false;
    }
    return true;
}

void UiSystem::LearnAbove(Unit& unit, const GameObject* parent) {
    unit.parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    // As CanvasGroup::Resolve: the enabled groups of the top-most object first.
    unit.parentGroups.clear();
    // Collected from the bottom up, with each object's components backwards, then reversed as a
    // whole. A parent with groups p1, p2 under an object with g1 is gathered as p2, p1, g1 and
    // ends as g1, p1, p2.
    for (const Transform* t = parent ? parent->transform() : nullptr; t; t = t->parent()) {
        const auto& components = t->gameObject()->components();
        for (auto it = components.rbegin(); it != components.rend(); ++it) {
            const auto* group = dynamic_cast<const CanvasGroup*>(it->get());
            if (group && group->IsAlive() && group->enabled()) unit.parentGroups.push_back(group);
        }
    }
    std::reverse(unit.parentGroups.begin(), unit.parentGroups.end());
}

// Compares a cached node with the live object, component by component and in order. Ids and alive
// and enabled flags count too, as the walk acts on the cached flags without asking the component
// again.
bool UiSystem::Matches(const Node& node, const Unit& unit, const GameObject& object) {
    if (node.object != &object || node.id != object.GetInstanceID() || node.activeSelf != object.activeSelf()) return false;
    if (!node.activeSelf) return true;  // nothing below an inactive object is walked
    const auto& live = object.components();
    if (live.size() != node.componentCount) return false;
    for (std::size_t i = 0; i < live.size(); ++i) {
        const Component* c = live[i].get();
        const CachedComponent& k = unit.components[node.firstComponent + i];
        if (c != k.component || c->GetInstanceID() != k.id || c->IsAlive() != k.alive || c->enabled() != k.enabled)
            return false;
        if (k.kind == Kind::Canvas && static_cast<const Canvas*>(c)->overrideSorting != k.overrideSorting) return false;
    }
    return true;
}

// Returns what is known about the object at the walk's current position, learning it if needed.
// Nodes are stored in walk order, parents before children, and the cursor moves one node per call.
// The reference is valid until the next node is learned.
const UiSystem::Node& UiSystem::NodeFor(GameObject* object, Unit& unit) {
    const std::size_t at = unit.cursor++;
    if (at < unit.nodes.size()) {
        // A listener called by the walk may change the tree: then each node is compared again.
        if (unit.clean && unit.nodes[at].object == object && unit.root->treeVersion() == unit.rootVersion)
            return unit.nodes[at];
        unit.clean = false;
        if (Matches(unit.nodes[at], unit, *object)) return unit.nodes[at];
        // One mismatch drops this node and all after it. With A, B, C, D cached and X now
        // following B, A and B are kept, C and D go, and X, C and D are learned in turn.
        unit.components.resize(unit.nodes[at].firstComponent);
        unit.nodes.resize(at);
    }
    // Learn the object: the same questions the components would be asked one by one.
    Node node{object, object->GetInstanceID(), object->activeSelf(), false, false, nullptr,
              static_cast<std::uint32_t>(unit.components.size()), 0};
    // An inactive object is stored with no components, so Matches has just its identity and flag
    // to compare.
    if (node.activeSelf) {
        const Canvas* firstCanvas = nullptr;
        for (const auto& owned : object->components()) {
            Component* c = owned.get();
            CachedComponent k{c, c->GetInstanceID(), Kind::Other, c->IsAlive(), c->enabled(), false};
            // Each component gets one kind, the first that fits, and the walk later switches on it
            // without further casts.
            if (dynamic_cast<Graphic*>(c)) k.kind = Kind::Graphic;
            else if (dynamic_cast<Selectable*>(c)) k.kind = Kind::Selectable;
            else if (dynamic_cast<RectMask2D*>(c)) k.kind = Kind::Mask;
            else if (dynamic_cast<CanvasGroup*>(c)) k.kind = Kind::Group;
            else if (auto* canvas = dynamic_cast<Canvas*>(c)) {
                k.kind = Kind::Canvas;
                k.overrideSorting = canvas->overrideSorting;
                if (!firstCanvas && k.alive) firstCanvas = canvas;
            } else if (auto* rt = dynamic_cast<RectTransform*>(c)) {
                k.kind = Kind::Rect;
                if (!node.rect && k.alive) node.rect = rt;
            }
            if (k.kind == Kind::Group && k.alive && k.enabled) node.hasGroups = true;
            unit.components.push_back(k);
        }
        node.componentCount = static_cast<std::uint32_t>(unit.components.size() - node.firstComponent);
        // An enabled canvas that overrides sorting gets a unit of its own, so the walk must stop
        // there or its elements would be listed twice. The unit's own canvas object is exempt, as
        // the walk would otherwise end at its first node.
        node.ownUnit = object != unit.canvas->gameObject() && firstCanvas && firstCanvas->enabled() &&
                       firstCanvas->overrideSorting;
    }
    unit.nodes.push_back(node);
    return unit.nodes.back();
}

// Walks the tree depth first and lists graphics parents before children, which is their draw
// order. Effect and clip are passed by value, so what one branch adds does not reach its siblings.
void UiSystem::Traverse(GameObject* object, Unit& unit, CanvasGroup::Effect effect, bool clip, Rect clipRect,
                        const Rect* parentRect, Canvas* nearestCanvas) {
    // A copy: the walk below may learn new nodes and move the unit's node list.
    const Node node = NodeFor(object, unit);
    if (!node.activeSelf || node.ownUnit) return;
    const CachedComponent* first = unit.components.data() + node.firstComponent;
    if (node.hasGroups) {
        for (std::uint32_t i = 0; i < node.componentCount; ++i) {
            const CachedComponent& k = first[i];
            if (k.kind != Kind::Group || !k.alive || !k.enabled) continue;
            static_cast<const CanvasGroup*>(k.component)->Fold(effect);
        }
    }
    Rect own;
    // The layout is synced from the top down: the rect returned here becomes the parent rect of
    // the children, so it has to be known before they are visited.
    if (node.rect) own = node.rect->SyncLayoutIn(parentRect);
    bool masks = false;
    // As GetComponentInParent<Canvas>(true): the first live canvas, enabled or not.
    for (std::uint32_t i = 0; i < node.componentCount; ++i) {
        const CachedComponent& k = unit.components[node.firstComponent + i];
        if (k.kind != Kind::Canvas || !k.alive) continue;
        nearestCanvas = static_cast<Canvas*>(k.component);
        break;
    }
    for (std::uint32_t i = 0; i < node.componentCount; ++i) {
        // The handlers below may add components: read the unit's list afresh.
        const CachedComponent& k = unit.components[node.firstComponent + i];
        if (!k.alive || !k.enabled) continue;
        switch (k.kind) {
            case Kind::Graphic:
                // The element takes the clip as it came from above, so a mask on this same object
                // cuts its children but not its own graphic.
                unit.elements.push_back(Element{static_cast<Graphic*>(k.component), nearestCanvas, effect, clip, clipRect,
                                                node.rect != nullptr, own});
                break;
            // effect holds the groups of this object and its parents, as CanvasGroup::Resolve would.
            case Kind::Selectable: static_cast<Selectable*>(k.component)->ApplyTint(effect.interactable); break;
            case Kind::Mask: masks = true; break;
            default: break;
        }
    }
    // Nested masks narrow the clip to their overlap. Masks in world-space units are not applied,
    // as their corners are not screen coordinates.
    if (masks && node.rect && !unit.world) {
        const Rect screen = ScreenRectOf(*node.rect);
        clipRect = clip ? Intersect(clipRect, screen) : screen;
        clip = true;
    }
    for (Transform* child : object->transform()->children())
        Traverse(child->gameObject(), unit, effect, clip, clipRect, node.rect ? &own : nullptr, nearestCanvas);
}

// ---------------------------------------------------------------------------------------------
// Hit tests

void UiSystem::RaycastAll(const Vector2& screenPoint, std::vector<UiRaycastResult>& results) {
    // Collects again first, so a hit test sees the present layout even if the frame's draw list is
    // already built. Overlay hits come before world hits, and the front result is the top-most
    // one.
    results.clear();
    Collect();
    // Elements hold plain pointers and flags from the walk, and listeners called during it may
    // have changed the graphic since, so its state is asked again here.
    auto accepts = [](const Element& e) {
        return e.graphic->IsAlive() && e.graphic->isActiveAndEnabled() && e.graphic->raycastTarget &&
               e.effect.blocksRaycasts;
    };
    // Screen-space units, top-most first.
    for (std::size_t u = unitCount_; u-- > 0;) {
        const Unit& unit = units_[drawOrder_[u]];
        if (unit.world) continue;
        // Later elements are drawn over earlier ones, so both the units and their elements are
        // read backwards to meet the top-most first.
        for (auto it = unit.elements.rbegin(); it != unit.elements.rend(); ++it) {
            if (!accepts(*it)) continue;
            if (it->clip && !Inside(it->clipRect, screenPoint)) continue;
            const RectTransform* rt = it->graphic->rectTransform();
            if (!rt) continue;
            Vector2 local;
            if (!RectTransform::ScreenPointToLocalPointInRectangle(*rt, screenPoint, local)) continue;
            if (!Inside(rt->rect(), local) || !it->graphic->IsRaycastLocationValid(local)) continue;
            results.push_back(UiRaycastResult{it->graphic->gameObject(), it->graphic, unit.canvas, 0.0f});
        }
    }
    // World-space units below the overlay, nearest first.
    const std::size_t firstWorld = results.size();
    for (std::size_t u = unitCount_; u-- > 0;) {
        const Unit& unit = units_[drawOrder_[u]];
        if (!unit.world) continue;
        Ray ray;
        if (!unit.canvas->ScreenPointToRay(screenPoint, ray)) continue;
        for (auto it = unit.elements.rbegin(); it != unit.elements.rend(); ++it) {
            if (!accepts(*it)) continue;
            const RectTransform* rt = it->graphic->rectTransform();
            if (!rt) continue;
            Vector2 local;
            float distance = 0;
            if (!RectTransform::RayToLocalPoint(*rt, ray, local, &distance)) continue;
            if (!Inside(rt->rect(), local) || !it->graphic->IsRaycastLocationValid(local)) continue;
            results.push_back(UiRaycastResult{it->graphic->gameObject(), it->graphic, unit.canvas, distance});
        }
    }
    // Only the world part is sorted, leaving the overlay hits in front. Being stable, the sort
    // keeps graphics at the same distance in top-most-first order.
    std::stable_sort(results.begin() + static_cast<std::ptrdiff_t>(firstWorld), results.end(),
                     [](const UiRaycastResult& a, const UiRaycastResult& b) { return a.distance < b.distance; });
}

GameObject* UiSystem::RaycastTop(const Vector2& screenPoint) {
    // The hits stay in hits_, from which ProcessPointer then reads the canvas of the top one.
    RaycastAll(screenPoint, hits_);
    return hits_.empty() ? nullptr : hits_.front().gameObject.get();
}

// ---------------------------------------------------------------------------------------------
// Pointer events

void UiSystem::HandleEnterExit(GameObject* newEnter) {
    GameObject* old = data_.pointerEnter.get();
    // With no new element, or when the old one is gone, everything still hovered gets its exit.
    // This is how the parents of a destroyed element are told that the pointer left.
    if (!newEnter || !old) {
        for (auto it = hovered_.rbegin(); it != hovered_.rend(); ++it)
            if (*it) Execute<IPointerExitHandler>(it->get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data_); });
        hovered_.clear();
        data_.pointerEnter.reset();
        if (!newEnter) return;
    }
    if (old == newEnter) return;
    // Leave up to the common ancestor, enter from it down to the new element.
    const Transform* common = nullptr;
    if (old) {
        for (const Transform* a = old->transform(); a && !common; a = a->parent())
            for (const Transform* b = newEnter->transform(); b; b = b->parent())
                if (a == b) {
                    common = a;
                    break;
                }
        // With A holding B and D, and B holding C, a move from C to D sends exit to C and B and
        // enter to D. A is the common ancestor and hears nothing, as the pointer never left it.
        for (Transform* t = old->transform(); t && t != common; t = t->parent()) {
            GameObject* o = t->gameObject();
            Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(data_); });
            std::erase_if(hovered_, [o](const Ref<GameObject>& r) { return !r || r.get() == o; });
        }
    }
    // Set after the exits and before the enters, so exit handlers still find the old element in
    // the data and enter handlers find the new one.
    data_.pointerEnter = newEnter;
    std::vector<GameObject*> entered;
    for (Transform* t = newEnter->transform(); t && t != common; t = t->parent()) entered.push_back(t->gameObject());
    for (GameObject* o : entered) {
        Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
        hovered_.emplace_back(o);
    }
}

void UiSystem::SetSelectedGameObject(GameObject* object) {
    if (selected_.get() == object) return;
    GameObject* old = selected_.get();
    // The new selection is stored before the old object is told, so a deselect handler that asks
    // for the selection or changes it works on the new state.
    selected_ = object;
    if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
}

// Handles one pointer state as a press, a release or a held move, told apart by comparing its
// pressed flag with that of the previous call. Press and release return early, so drags are
// handled only in later calls while the pointer stays down.
void UiSystem::ProcessPointer(const PointerState& state) {
    const Vector2 position = ToScreen(state);
    const bool pressedNow = state.pressed && !pressed_;
    const bool releasedNow = !state.pressed && pressed_;
    data_.pointerId = state.pointerId;
    // A new touch may land far from the last one, so a press starts with no movement instead of a
    // jump across the screen.
    data_.delta = pressedNow ? Vector2(0.0f) : position - data_.position;
    data_.position = position;
    pressed_ = state.pressed;
    data_.used = false;

    // A touch is over the interface only while it lasts.
    GameObject* current = (state.pressed || releasedNow) ? RaycastTop(position) : nullptr;
    data_.currentRaycast = current;
    // Without a raycast in this call hits_ still holds older results, hence the test of current.
    data_.currentCanvas = hits_.empty() || !current ? nullptr : hits_.front().canvas;

    if (pressedNow) {
        data_.eligibleForClick = true;
        data_.dragging = false;
        data_.useDragThreshold = true;
        data_.pressPosition = position;
        data_.pressCanvas = data_.currentCanvas;
        HandleEnterExit(current);
        // The selection moves to the nearest object up the tree that handles deselection. Pressing
        // anything else, or nothing, clears it, so the old field loses its focus.
        SetSelectedGameObject(FindHandler<IDeselectHandler>(current));
        GameObject* press = nullptr;
        if (GameObject* down = FindHandler<IPointerDownHandler>(current)) {
            Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
            press = down;
        } else {
            // With no down handler the click handler stands as the pressed object, so that it can
            // still receive the up event.
            press = FindHandler<IPointerClickHandler>(current);
        }
        data_.pointerPress = press;
        data_.rawPointerPress = current;
        data_.pointerClick = FindHandler<IPointerClickHandler>(current);
        data_.pointerDrag = FindHandler<IDragHandler>(current);
        if (data_.pointerDrag)
            Execute<IInitializePotentialDragHandler>(data_.pointerDrag.get(), [&](IInitializePotentialDragHandler& h) {
                h.OnInitializePotentialDrag(data_);
            });
        return;
    }

    if (releasedNow) {
        Execute<IPointerUpHandler>(data_.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        GameObject* clickHandler = FindHandler<IPointerClickHandler>(current);
        // The click goes through only if the handler found under the release is the one found at
        // the press. The element hit may differ: pressing a button's label and releasing on its
        // icon is still a click.
        if (data_.pointerClick && data_.pointerClick.get() == clickHandler && data_.eligibleForClick) {
            const float now = Time::unscaledTime();
            // Clicks at 1.0, 1.2 and 1.6 seconds count 1, 2 and 1 again, as the last gap of 0.4 is
            // too long.
            data_.clickCount = (now - data_.clickTime < 0.3f) ? data_.clickCount + 1 : 1;
            data_.clickTime = now;
            Execute<IPointerClickHandler>(clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
        }
        // The end of a drag comes after up and click, and while dragging is still set, so those
        // handlers can tell that a drag was going on.
        if (data_.pointerDrag && data_.dragging)
            Execute<IEndDragHandler>(data_.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
        data_.eligibleForClick = false;
        data_.dragging = false;
        data_.pointerPress.reset();
        data_.rawPointerPress.reset();
        data_.pointerClick.reset();
        data_.pointerDrag.reset();
        HandleEnterExit(nullptr);
        return;
    }

    if (!state.pressed) return;
    HandleEnterExit(current);
    const bool moving = data_.delta != Vector2(0.0f);
    if (data_.pointerDrag && !data_.dragging && moving) {
        const Vector2 travel = position - data_.pressPosition;
        // Squared lengths are compared, which saves a root. With a threshold of 10, a travel of
        // (6, 8) gives 100 against 100 and starts the drag. Travel is measured from the press
        // position, so slow movement adds up over frames.
        if (!data_.useDragThreshold || glm::dot(travel, travel) >= pixelDragThreshold * pixelDragThreshold) {
            Execute<IBeginDragHandler>(data_.pointerDrag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
            data_.dragging = true;
        }
    }
    if (data_.dragging && moving && data_.pointerDrag) {
        // A drag takes the press away from a different element: it gets its up and no click.
        if (data_.pointerPress && data_.pointerPress != data_.pointerDrag) {
            Execute<IPointerUpHandler>(data_.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
            data_.eligibleForClick = false;
            data_.pointerPress.reset();
            data_.rawPointerPress.reset();
        }
        Execute<IDragHandler>(data_.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(data_); });
    }
}

// ---------------------------------------------------------------------------------------------
// Text entry

void UiSystem::FeedText(std::string_view utf8) {
    // Text is dropped when nothing is selected, the selected object is gone or it has no
    // InputField.
    if (GameObject* s = selected_.get())
        if (auto* field = s->GetComponent<InputField>()) field->InsertText(utf8);
}

void UiSystem::FeedKey(UiKey key) {
    if (GameObject* s = selected_.get())
        if (auto* field = s->GetComponent<InputField>()) field->HandleKey(key);
}

// ---------------------------------------------------------------------------------------------
// Drawing

namespace {
template <class T>
bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
// The overload for vectors compares their contents; the general one would compare the vector
// objects themselves, whose pointers differ even for equal data.
template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}
} // namespace

// Tells whether the transformed vertices and spans kept from an earlier build still apply. A mesh
// kept by its graphic is judged by its version number alone, while one built afresh is compared
// with the stored copy. The clip rectangle counts only when clipping is on.
bool UiSystem::Drawn::Holds(const Graphic& g, const UiMeshBuilder* keptMesh, std::uint64_t version,
                            const UiMeshBuilder& mesh, const Matrix4& m, const Color& f, bool c, const Rect& r) const {
    static_assert(sizeof(UiVertex) == 9 * sizeof(float) && sizeof(Matrix4) == 16 * sizeof(float) &&
                      sizeof(Color) == 4 * sizeof(float) && sizeof(Rect) == 4 * sizeof(float),
                  "no padding between the compared fields");
    return graphic == &g && id == g.GetInstanceID() && clip == c && (!c || SameBytes(clipRect, r)) &&
           SameBytes(matrix, m) && SameBytes(factor, f) && kept == (keptMesh != nullptr) &&
           (keptMesh ? meshVersion == version
                     : SameBytes(local.vertices, mesh.vertices) && SameBytes(local.indices, mesh.indices));
}

void UiSystem::BuildDrawList() {
    // Set before any work, so a listener that asks for the draw list during this build gets the
    // list as it stands and does not start a second build.
    builtFrame_ = Time::frameCount();
    Collect();
    drawList_.Clear();
    drawList_.screenWidth = Screen::width();
    drawList_.screenHeight = Screen::height();
    for (std::size_t u = 0; u < unitCount_; ++u) {
        Unit& unit = units_[drawOrder_[u]];
        // Kept results are paired with elements by position. When an element is inserted, those
        // after it fail Holds once and are transformed again.
        if (unit.drawn.size() < unit.elements.size()) unit.drawn.resize(unit.elements.size());
        for (std::size_t i = 0; i < unit.elements.size(); ++i) {
            const Element& e = unit.elements[i];
            Graphic* g = e.graphic;
            if (!g->IsAlive() || !g->isActiveAndEnabled()) continue;
            // Group alpha 0.5, multiplier 1 and tint alpha 0.8 give 0.4. At zero the element is
            // skipped before any mesh is built.
            const float alpha = e.effect.alpha * g->alphaMultiplier * g->tint.a;
            if (alpha <= 0.0f) continue;
            mesh_.Clear();
            // If the layout was edited after this unit's walk began, the stored rect may be out of
            // date, so the graphic is given none.
            const bool rectHolds = e.hasRect && RectTransform::LayoutEdits() == unit.layoutEdits;
            // Elements that keep their triangles hand them over as they are; the rest fill mesh_.
            const UiMeshBuilder* kept = nullptr;
            std::uint64_t version = 0;
            Guarded([&] {
                const Rect* rect = rectHolds ? &e.rect : nullptr;
                kept = g->KeptMeshInCanvas(e.canvas, rect, version);
                if (!kept) g->PopulateMeshInCanvas(mesh_, e.canvas, rect);
            });
            const UiMeshBuilder& mesh = kept ? *kept : mesh_;
            const Color factor(g->tint.r, g->tint.g, g->tint.b, alpha);
            const Matrix4& matrix = g->gameObject()->transform()->localToWorldMatrix();
            Drawn& d = unit.drawn[i];
            if (!d.Holds(*g, kept, version, mesh, matrix, factor, e.clip, e.clipRect)) {
                d.graphic = g;
                d.id = g->GetInstanceID();
                d.matrix = matrix;
                d.factor = factor;
                d.clip = e.clip;
                d.clipRect = e.clipRect;
                d.kept = kept != nullptr;
                d.meshVersion = version;
                if (kept) {
                    // The version number stands for a kept mesh, so no copy is needed and an old
                    // one is emptied.
                    d.local.Clear();
                } else {
                    d.local.vertices = mesh.vertices;
                    d.local.indices = mesh.indices;
                }
                UiDrawList::Transform(mesh, matrix, factor, e.clip, e.clipRect, d.transformed);
                d.spans = UiDrawList::Spans(mesh.indices, mesh.vertices.size());
            }
            // Texture, material and layer are read anew in every build and are not part of Holds,
            // so changing them needs no new transform.
            drawList_.AppendTransformed(unit.world, mesh, matrix, factor, d.transformed, d.spans, g->mainTexture(),
                                        g->material, e.clip, e.clipRect, g->gameObject()->layer());
        }
    }
    // World texts belong to no unit: they are appended after all of them, unclipped and in white,
    // and their meshes are built again each time.
    WorldText::ActiveTexts(worldTexts_);
    for (WorldText* text : worldTexts_) {
        mesh_.Clear();
        Guarded([&] { text->PopulateMesh(mesh_); });
        drawList_.Append(true, mesh_, text->gameObject()->transform()->localToWorldMatrix(), Color(1, 1, 1, 1),
                         GlyphTexture::Shared(), nullptr, false, Rect(), text->gameObject()->layer());
    }
}

} // namespace engine
