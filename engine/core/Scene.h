#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Engine;
struct RoutineState;

// A function that builds an object tree under a parent; instantiating a template calls it.
using TemplateFn = std::function<GameObject*(Scene& scene, Transform* parent)>;

// An object template: a builder plus a prototype, built once and kept inactive outside the live
// scene, so that code can read a template's renderers and settings without instantiating it.
class Prefab {
public:
    Prefab() = default;
    Prefab(std::string name, TemplateFn build) : name_(std::move(name)), build_(std::move(build)) {}
    const std::string& name() const { return name_; }
    explicit operator bool() const { return static_cast<bool>(build_); }
    const TemplateFn& builder() const { return build_; }
    // The inactive prototype in the given scene (built on first use).
    GameObject* Prototype(Scene& scene) const;

private:
    std::string name_;
    TemplateFn build_;
    mutable Ref<GameObject> prototype_;
};

// The objects of the running scene, their lifecycle, delayed calls and routines.
class Scene {
public:
    explicit Scene(Engine* engine);
    ~Scene();

    Engine* engine() const { return engine_; }

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Builds a template under parent (creation callbacks run after it is complete).
    GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);

    // Deferred to the end of the frame (or after delay seconds of scaled time).
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component);
    // Kept across a reload.
    void DontDestroyOnLoad(GameObject* object);

    // Root objects in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;
    // First active object with this name (or a '/' path from a root).
    GameObject* Find(std::string_view name) const;
    // Any object with this name, active or not.
    GameObject* FindIncludingInactive(std::string_view name) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // A construction scope: creation callbacks of components added inside it wait for its end,
    // so the builder can set field values first, as authored data would have them.
    void BeginBuild();
    void EndBuild();
    bool IsBuilding() const { return buildDepth_ > 0; }

    std::size_t ObjectCount() const { return objects_.size(); }
    // The hidden holder of template prototypes (inactive, never part of play).
    Transform* PrototypeRoot();

    // Destroys every object except those kept across a reload (immediately).
    void DestroyAllForUnload();

private:
    // The engine steps the frame; components, objects and routines report their lifecycle here.
    friend class Engine;
    friend class Component;
    friend class GameObject;
    friend class Routine;

    // Frame steps.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunInvokes();
    void RunRoutines();
    void ProcessDestroys();

    // Component side.
    void OnComponentAttached(Component* c);
    void OnActiveChanged(GameObject* object, bool nowActive);
    void OnComponentEnabledChanged(Component* c);
    void ScheduleInvoke(Component* c, std::string_view method, float delay, float rate);
    void CancelInvokes(Component* c, std::string_view method, bool all);
    bool HasInvoke(const Component* c, std::string_view method, bool any) const;
    std::shared_ptr<RoutineState> StartRoutine(Component* owner, Routine routine);
    void StopRoutine(const std::shared_ptr<RoutineState>& state);
    void StopRoutines(Component* owner);

    struct InvokeEntry {
        Component* target;
        std::shared_ptr<bool> alive;
        const Invokable* method;
        double due;
        float rate;  // < 0 for a one-shot call
        std::uint64_t order;
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        double due;
    };

    void Awaken(Component* c);
    void Enable(Component* c);
    void Disable(Component* c);
    void ResumeRoutine(RoutineState& s);
    // What one ProcessDestroys pass killed: only these are looked for afterwards, so that freeing
    // a few objects does not read every object and component of the scene.
    struct Dead {
        std::vector<GameObject*> objects;
        std::vector<GameObject*> holders;  // objects that lost a component, dead ones included
        std::vector<Component*> components;
    };
    void DestroyNow(GameObject* object, Dead& dead);
    void FreeDead(Dead& dead);
    void CollectSubtree(GameObject* object, std::vector<GameObject*>& out);
    template <class F> void ForEachObject(bool includeInactive, F&& f) const;

    Engine* engine_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> pendingAwake_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Component*> update_, lateUpdate_, fixedUpdate_;
    std::vector<InvokeEntry> invokes_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::uint64_t invokeOrder_ = 0;
    int buildDepth_ = 0;
    Ref<GameObject> prototypeRoot_;
};

template <class F>
void Scene::ForEachObject(bool includeInactive, F&& f) const {
    for (const auto& o : objects_) {
        if (!o->IsAlive() || o->IsDestroyQueued()) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (o->dontDestroyOnLoad_ == false && prototypeRoot_ && o->transform()->IsChildOf(prototypeRoot_->transform()))
            continue;
        f(o.get());
    }
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject(includeInactive, [&](GameObject* o) {
        if (found) return;
        for (const auto& c : o->components()) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) {
                found = t;
                return;
            }
        }
    });
    return found;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachObject(includeInactive, [&](GameObject* o) {
        for (const auto& c : o->components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) out.push_back(t);
    });
    return out;
}

// Destroy helpers in the engine's usual spelling.
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component);

}  // namespace engine
