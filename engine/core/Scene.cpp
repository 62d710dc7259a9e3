/*
 * Runs the life of game objects and components, from creation to the freeing of their memory,
 * along with delayed calls and routines. The scene owns its objects through objects_, while the
 * work lists hold plain pointers or Refs to them and their components. A new component is woken
 * and enabled at once, or at the end of the outermost build scope if one is open; enabling puts it
 * in the start queue and the update lists that the Run methods walk. Destroy only queues, and
 * ProcessDestroys later runs the callbacks, marks things dead and frees them last. Callbacks can
 * re-enter the scene almost anywhere, so flags are set before a callback runs and checked again
 * after it.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

// The result is cached in prototype_, so later calls return it without running the builder. The
// holder is inactive, which makes the whole tree under it inactive, and EndBuild therefore leaves
// its components unwoken.
GameObject* Prefab::Prototype(Scene& scene) const {
    if (!prototype_ && build_) {
        Transform* holder = scene.PrototypeRoot();
        scene.BeginBuild();
        GameObject* go = build_(scene, holder);
        scene.EndBuild();
        if (go) go->SetName(name_.empty() ? go->name() : name_);
        prototype_ = go;
    }
    return prototype_.get();
}

Scene::Scene(Engine* engine) : engine_(engine) {}

// Objects marked to survive a reload are destroyed here too, since the loop does not look at that
// mark. Queuing the roots is enough, because DestroyNow takes each subtree with it.
Scene::~Scene() {
    // Every object goes the normal way, so components unsubscribe from anything that outlives them.
    for (const auto& o : objects_)
        if (o->IsAlive() && !o->transform()->parent()) Destroy(o.get());
    ProcessDestroys();
    // ResumeRoutine and StopRoutine clear the handle after destroying it, so a handle that still
    // tests true here is a coroutine frame nobody has released.
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
}

// The returned pointer stays valid until FreeDead, because growing the vector moves the
// unique_ptrs and not the objects. New objects must go at the end: FreeDead searches objects_ by
// rising id.
GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(this, std::move(name)));
    GameObject* go = objects_.back().get();
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

Transform* Scene::PrototypeRoot() {
    if (!prototypeRoot_) {
        GameObject* root = CreateGameObject("__prototypes");
        // The holder is made inactive before anything is put under it, so no component below can
        // wake. It is otherwise an ordinary entry of objects_, which is why the root list and the
        // searches filter it out.
        root->SetActive(false);
        prototypeRoot_ = root;
    }
    return prototypeRoot_->transform();
}

GameObject* Scene::Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab) {
        Debug::LogError("Instantiate: the template is empty.");
        return nullptr;
    }
    // The scope keeps Awake from running on a half-built tree: components the builder adds pile up
    // in pendingAwake_ until EndBuild.
    BeginBuild();
    GameObject* go = prefab.builder()(*this, parent);
    EndBuild();
    return go;
}

GameObject* Scene::Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    if (!prefab) {
        Debug::LogError("Instantiate: the template is empty.");
        return nullptr;
    }
    BeginBuild();
    GameObject* go = prefab.builder()(*this, parent);
    // The pose is set while the scope is still open, so Awake and OnEnable already see the final
    // position and rotation.
    if (go) go->transform()->SetPositionAndRotation(position, rotation);
    EndBuild();
    return go;
}

void Scene::BeginBuild() { ++buildDepth_; }

// Only the outermost scope wakes anything. If a builder instantiates another template, the depth
// goes 1, 2, 1 at the inner end and returns early; the outer end brings it to 0 and wakes both
// trees.
void Scene::EndBuild() {
    if (--buildDepth_ > 0) return;
    buildDepth_ = 0;
    // Creation callbacks in the order the components were added; each followed by its enable.
    while (!pendingAwake_.empty()) {
        // The list is swapped out because Awake may open a build scope of its own, whose EndBuild
        // then handles just the newly added components instead of walking this batch again.
        std::vector<Component*> batch;
        batch.swap(pendingAwake_);
        for (Component* c : batch) {
            // An earlier callback in the batch may have killed this component or activated its
            // object, which would already have woken it; Awake must not run twice.
            if (!c->IsAlive() || c->awoken_) continue;
            if (!c->gameObject()->activeInHierarchy()) continue;  // wakes on first activation
            Awaken(c);
            // All conditions are read again because Awake itself can disable the component,
            // deactivate its object or cause it to be enabled already.
            if (c->IsAlive() && c->enabled_ && c->gameObject()->activeInHierarchy() && !c->enableCalled_) Enable(c);
        }
    }
}

// Outside a build scope the component wakes during this call. On an inactive object nothing is
// recorded, as OnActiveChanged finds it through the object's component list on first activation.
void Scene::OnComponentAttached(Component* c) {
    if (buildDepth_ > 0) {
        pendingAwake_.push_back(c);
        return;
    }
    if (!c->gameObject()->activeInHierarchy()) return;
    Awaken(c);
    if (c->IsAlive() && c->enabled_ && c->gameObject()->activeInHierarchy() && !c->enableCalled_) Enable(c);
}

void Scene::Awaken(Component* c) {
    // The flag goes up before the callback so that an activation triggered from inside Awake does
    // not call Awake again.
    c->awoken_ = true;
    Guarded([&] { c->Awake(); });
}

void Scene::Enable(Component* c) {
    // Set before OnEnable, so a nested change of state sees the component as enabled and can
    // disable it properly.
    c->enableCalled_ = true;
    ++c->gameObject()->componentEnables_;
    ++GameObject::componentEnablesAnywhere_;
    Guarded([&] { c->OnEnable(); });
    // OnEnable may have switched its own component off again; in that case it must not join the
    // lists or the start queue.
    if (!c->IsAlive() || !c->enableCalled_) return;
    // The in-list flag outlives a disable until the next compaction, so switching off and on
    // between two passes reuses the old entry rather than adding a second one that would update
    // twice per frame.
    if (!c->noUpdate_ && !c->inUpdateList_) {
        c->inUpdateList_ = true;
        update_.push_back(c);
    }
    if (!c->noLateUpdate_ && !c->inLateUpdateList_) {
        c->inLateUpdateList_ = true;
        lateUpdate_.push_back(c);
    }
    if (!c->noFixedUpdate_ && !c->inFixedUpdateList_) {
        c->inFixedUpdateList_ = true;
        fixedUpdate_.push_back(c);
    }
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        startQueue_.emplace_back(c);
    }
}

// The component is left in the update lists; RunList skips it and drops it at the end of its next
// pass, so disabling during a pass does not shift the entries being walked.
void Scene::Disable(Component* c) {
    c->enableCalled_ = false;
    Guarded([&] { c->OnDisable(); });
}

void Scene::OnComponentEnabledChanged(Component* c) {
    // A component queued for destruction ignores changes to its enabled state; ProcessDestroys
    // gives it its last OnDisable if it is still enabled.
    if (!c->IsAlive() || c->destroyQueued_) return;
    GameObject* go = c->gameObject();
    // Nothing is lost by returning here: EndBuild and OnActiveChanged read enabled_ when they wake
    // or activate the component.
    if (!go->activeInHierarchy() || !c->awoken_) return;
    if (c->enabled_ && !c->enableCalled_)
        Enable(c);
    else if (!c->enabled_ && c->enableCalled_)
        Disable(c);
}

// Appends parents before their children, depth first, and the callbacks of a subtree follow that
// order.
void Scene::CollectSubtree(GameObject* object, std::vector<GameObject*>& out) {
    out.push_back(object);
    for (Transform* child : object->transform()->children()) CollectSubtree(child->gameObject(), out);
}

void Scene::OnActiveChanged(GameObject* object, bool nowActive) {
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    // Components are gathered as Refs before any callback runs, since a callback may add
    // components, reparent objects or destroy things while the loop below is still going.
    std::vector<Ref<Component>> comps;
    for (GameObject* go : subtree) {
        // Only objects whose own state follows the change (a child that is itself inactive stays out).
        if (go->activeInHierarchy() != nowActive) continue;
        // Routines stop for every component of a deactivated object, including disabled ones, and
        // before the first OnDisable is called. Disabling a single component does not stop its
        // routines.
        if (!nowActive)
            for (const auto& c : go->components_) StopRoutines(c.get());
        for (const auto& c : go->components_) comps.emplace_back(c.get());
    }
    for (const auto& ref : comps) {
        Component* c = ref.get();
        if (!c || c->destroyQueued_) continue;
        if (c->gameObject()->activeInHierarchy() != nowActive) continue;  // changed again by a callback
        if (nowActive) {
            if (!c->awoken_) {
                if (buildDepth_ > 0) continue;  // the build scope wakes it
                Awaken(c);
            }
            if (c->IsAlive() && c->enabled_ && !c->enableCalled_ && c->gameObject()->activeInHierarchy()) Enable(c);
        } else if (c->enableCalled_) {
            Disable(c);
        }
    }
}

void Scene::Destroy(GameObject* object, float delay) {
    if (!object || !object->IsAlive()) return;
    if (delay > 0.0f) {
        // The due time uses scaled time, so a delay of 2 requested at time 10 is due at 12 and
        // stretches when time runs slowly. The object is not flagged as queued yet, so an
        // immediate Destroy can still overtake it.
        delayedDestroys_.push_back({Ref<GameObject>(object), Time::timeAsDouble() + delay});
        return;
    }
    // The flag makes repeated requests harmless: the object enters the queue once, whichever of
    // several delayed or immediate calls comes first.
    if (object->destroyQueued_) return;
    object->destroyQueued_ = true;
    destroyObjects_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || !component->IsAlive() || component->destroyQueued_) return;
    component->destroyQueued_ = true;
    destroyComponents_.emplace_back(component);
}

void Destroy(GameObject* object, float delay) {
    if (object && object->scene()) object->scene()->Destroy(object, delay);
}
void Destroy(Component* component) {
    if (component && component->scene()) component->scene()->Destroy(component);
}

void Scene::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The mark goes on the root because DestroyAllForUnload looks only at objects without a
    // parent. It therefore counts only as long as that root is not placed under another object.
    Transform* root = object->transform()->root();
    root->gameObject()->dontDestroyOnLoad_ = true;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (o->IsAlive() && !o->transform()->parent() && o.get() != prototypeRoot_.get()) roots.push_back(o.get());
    return roots;
}

GameObject* Scene::Find(std::string_view name) const {
    const auto slash = name.find('/');
    if (slash != std::string_view::npos) {
        // For "A/B/C", each active root named A is tried in creation order and asked for "B/C". A
        // root without that path, or with an inactive match, does not end the search.
        for (GameObject* root : GetRootGameObjects()) {
            if (root->name() != name.substr(0, slash) || !root->activeInHierarchy()) continue;
            Transform* t = root->transform()->Find(name.substr(slash + 1));
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    ForEachObject(false, [&](GameObject* o) {
        // ForEachObject cannot be stopped early, so the test on found keeps the first match in
        // creation order.
        if (!found && o->name() == name) found = o;
    });
    return found;
}

GameObject* Scene::FindIncludingInactive(std::string_view name) const {
    GameObject* found = nullptr;
    ForEachObject(true, [&](GameObject* o) {
        if (!found && o->name() == name) found = o;
    });
    return found;
}

void Scene::RunStarts() {
    while (!startQueue_.empty()) {
        // Start may enable further components, which queue up in the emptied startQueue_; the
        // outer loop starts them within this same call.
        std::vector<Ref<Component>> batch;
        batch.swap(startQueue_);
        for (const auto& ref : batch) {
            Component* c = ref.get();
            if (!c) continue;
            // Cleared even when Start is skipped, so a component that was disabled in the meantime
            // can be queued again by its next Enable.
            c->startQueued_ = false;
            // A component whose object is already queued for destruction (a losing singleton) never starts.
            if (c->started_ || !c->enableCalled_ || c->destroyQueued_ || c->gameObject()->IsDestroyQueued()) continue;
            c->started_ = true;
            Guarded([&] { c->Start(); });
        }
    }
}

namespace {
// Calls fn on every component of list that is enabled and started; drops entries whose class
// does not define the callback, and compacts away dead or disabled ones after the pass.
template <class Fn, class NoFlag, class InFlag>
void RunList(std::vector<Component*>& list, Fn fn, NoFlag no, InFlag in) {
    // The count is fixed up front and entries are read by index because fn may append to the list
    // and reallocate it. Components added during the pass wait for the next one.
    const std::size_t n = list.size();
    bool compact = false;
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c) continue;
        if (!c->IsAlive() || !c->isActiveAndEnabled()) {
            compact = true;
            continue;
        }
        fn(c);
        if (c->IsAlive() && no(c)) compact = true;
    }
    if (!compact) return;
    std::size_t w = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c && c->IsAlive() && c->isActiveAndEnabled() && !no(c)) {
            list[w++] = c;
        } else if (c && c->IsAlive()) {
            // Lowering the flag lets a later Enable add the component again. Without it, a
            // component dropped while disabled would never update after being re-enabled.
            in(c) = false;
        }
    }
    list.resize(w);
}
}  // namespace

// A component can be in the list before its Start has run, for instance when enabled by another
// component's callback. The started_ test skips it, but it keeps its place in the list.
void Scene::RunUpdate() {
    RunList(
        update_, [](Component* c) { if (c->started_) Guarded([&] { c->Update(); }); },
        [](Component* c) { return c->noUpdate_; }, [](Component* c) -> bool& { return c->inUpdateList_; });
}

void Scene::RunLateUpdate() {
    RunList(
        lateUpdate_, [](Component* c) { if (c->started_) Guarded([&] { c->LateUpdate(); }); },
        [](Component* c) { return c->noLateUpdate_; }, [](Component* c) -> bool& { return c->inLateUpdateList_; });
}

void Scene::RunFixedUpdate() {
    RunList(
        fixedUpdate_, [](Component* c) { if (c->started_) Guarded([&] { c->FixedUpdate(); }); },
        [](Component* c) { return c->noFixedUpdate_; },
        [](Component* c) -> bool& { return c->inFixedUpdateList_; });
}

void Scene::ScheduleInvoke(Component* c, std::string_view method, float delay, float rate) {
    const Invokable* found = nullptr;
    // If several entries share the name, the last one wins. The scheduled call keeps a pointer to
    // the entry, so the storage behind Invokables() must outlive it.
    for (const Invokable& inv : c->Invokables())
        if (inv.name == method) found = &inv;
    if (!found) {
        Debug::LogError("Trying to Invoke method: " + c->GetTypeName() + "." + std::string(method) +
                        " couldn't be called.");
        return;
    }
    if (rate == 0.0f) rate = -1.0f;  // a repeat rate of 0 would fire every frame: treat as a single call
    invokes_.push_back({c, c->AliveFlag(), found, Time::timeAsDouble() + std::max(0.0f, delay), rate,
                        ++invokeOrder_});
}

// Only marks the entries, since this may be called from a method RunInvokes is running; RunInvokes
// erases them at the end of its pass. With all set, the method name is ignored.
void Scene::CancelInvokes(Component* c, std::string_view method, bool all) {
    for (auto& e : invokes_)
        if (e.target == c && (all || e.method->name == method)) e.cancelled = true;
}

bool Scene::HasInvoke(const Component* c, std::string_view method, bool any) const {
    for (const auto& e : invokes_)
        if (!e.cancelled && *e.alive && e.target == c && (any || e.method->name == method)) return true;
    return false;
}

void Scene::RunInvokes() {
    if (invokes_.empty()) return;
    const double now = Time::timeAsDouble();
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < invokes_.size(); ++i)
        if (!invokes_[i].cancelled && *invokes_[i].alive && invokes_[i].due <= now) due.push_back(i);
    // Calls run by due time, not by when they were scheduled; the order number breaks ties in
    // favour of the earlier request.
    std::sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
        const auto& x = invokes_[a];
        const auto& y = invokes_[b];
        return x.due != y.due ? x.due < y.due : x.order < y.order;
    });
    // Entries are addressed by order number: a call may schedule more and grow the vector.
    std::vector<std::uint64_t> orders;
    for (std::size_t i : due) orders.push_back(invokes_[i].order);
    for (std::uint64_t order : orders) {
        auto it = std::find_if(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) { return e.order == order; });
        // Checked again because a call made earlier in this pass may have cancelled this one.
        if (it == invokes_.end() || it->cancelled || !*it->alive) continue;
        // Target and method are copied out and the entry is updated before the call, because the
        // method may schedule more and invalidate the iterator. It also means a repeating method
        // can cancel itself.
        Component* target = it->target;
        const Invokable* method = it->method;
        // The next time counts from the due time, not from now, so lateness does not add up: due
        // at 1.0 with rate 0.5 and run at 1.2, the next call is at 1.5. After a long frame the
        // missed calls are made up one per pass.
        if (it->rate > 0.0f)
            it->due += it->rate;
        else
            it->cancelled = true;
        Guarded([&] { method->call(*target); });
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [](const InvokeEntry& e) { return e.cancelled || !*e.alive; }),
                   invokes_.end());
}

// Takes the coroutine out of routine, so from here on this scene must destroy the handle. The body
// runs up to its first suspension before this returns, and the returned state may therefore
// already be done.
std::shared_ptr<RoutineState> Scene::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return nullptr;
    if (!owner->gameObject()->activeInHierarchy()) {
        Debug::LogWarning("Coroutine couldn't be started because the game object '" + owner->name() +
                          "' is inactive!");
        h.destroy();
        return nullptr;
    }
    auto state = std::make_shared<RoutineState>();
    state->owner = owner;
    state->ownerAlive = owner->AliveFlag();
    state->handle = h;
    h.promise().state = state.get();
    // Registered before the first resume, so that StopRoutines can find the routine if its own
    // body deactivates or stops its owner.
    routines_.push_back(state);
    ResumeRoutine(*state);
    return state;
}

void Scene::ResumeRoutine(RoutineState& s) {
    // The old wait is cleared before resuming, so a wait from the last suspension cannot be taken
    // for the new one.
    s.wait = RoutineWait::None;
    s.running = true;
    s.handle.resume();
    s.running = false;
    // The exception was stored in the promise; it is rethrown here only to log it by type, and the
    // routine then counts as finished.
    if (s.handle.promise().error) {
        try {
            std::rethrow_exception(s.handle.promise().error);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogException("unknown exception in a routine", Debug::CaptureStackTrace());
        }
        s.done = true;
    }
    if (s.handle.done() || s.stopRequested) s.done = true;
    // The frame is destroyed only after resume has returned. The state object stays, so holders of
    // it and routines waiting on it can still read done.
    if (s.done && s.handle) {
        s.handle.destroy();
        s.handle = {};
    }
}

void Scene::StopRoutine(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->done) return;
    // A running coroutine cannot have its frame destroyed beneath it. The request is noted, and
    // ResumeRoutine ends the routine once control comes back.
    if (s->running) {
        s->stopRequested = true;  // destroyed when it next suspends
        return;
    }
    s->done = true;
    if (s->handle) {
        s->handle.destroy();
        s->handle = {};
    }
}

void Scene::StopRoutines(Component* owner) {
    for (auto& r : routines_)
        if (r->owner == owner) StopRoutine(r);
}

void Scene::RunRoutines() {
    const std::int64_t frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    const double real = Time::unscaledTimeAsDouble();
    // Routines started during the pass lie beyond n and have already run their first stretch in
    // StartRoutine, so they wait for the next pass.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A copy of the shared pointer, not a reference: resuming may start another routine and
        // reallocate routines_.
        auto s = routines_[i];
        if (s->done || s->running) continue;
        if (!*s->ownerAlive) {
            StopRoutine(s);
            continue;
        }
        if (s->suspendFrame >= frame) continue;  // suspended during this frame
        bool ready = false;
        switch (s->wait) {
            case RoutineWait::None:
            case RoutineWait::Frame: ready = true; break;
            case RoutineWait::Scaled: ready = now >= s->until; break;
            case RoutineWait::Realtime: ready = real >= s->until; break;
            // A missing condition is never ready, so such a routine stays suspended until it is
            // stopped or its owner dies.
            case RoutineWait::Until: {
                Guarded([&] { ready = s->condition && s->condition(); });
                break;
            }
            case RoutineWait::Routine: {
                // A routine whose state is already gone counts as finished; otherwise the waiting
                // one would hang for good.
                auto other = s->waitingFor.lock();
                ready = !other || other->done;
                break;
            }
        }
        // done is tested again because the condition is foreign code and may have stopped this
        // very routine, leaving no handle to resume.
        if (ready && !s->done) ResumeRoutine(*s);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& r) { return r->done; }),
                    routines_.end());
}

void Scene::DestroyNow(GameObject* object, Dead& dead) {
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    // Disable callbacks first (as a deactivation would), then destroy callbacks.
    for (GameObject* go : subtree) {
        for (const auto& c : go->components_) {
            if (!c->IsAlive()) continue;
            StopRoutines(c.get());
            CancelInvokes(c.get(), {}, true);
            if (c->enableCalled_) Disable(c.get());
        }
    }
    for (GameObject* go : subtree) {
        for (const auto& c : go->components_) {
            if (!c->IsAlive()) continue;
            // A component that never woke gets no OnDestroy, so the callback always has an Awake
            // to pair with.
            if (c->awoken_) Guarded([&] { c->OnDestroy(); });
            c->MarkDead();
            dead.components.push_back(c.get());
        }
        go->MarkDead();
        dead.objects.push_back(go);
        dead.holders.push_back(go);
    }
    object->TouchTree();
    // Detaching removes the object from a surviving parent's child list. If that parent is also
    // queued and comes later, its subtree no longer contains this object, which keeps it from
    // being recorded as dead twice.
    object->transform()->DetachFromParent();
    for (GameObject* go : subtree) {
        go->transform()->parent_ = nullptr;
        go->transform()->children_.clear();
    }
}

void Scene::ProcessDestroys() {
    const double now = Time::timeAsDouble();
    for (auto& d : delayedDestroys_) {
        if (d.object && d.due <= now) {
            // Called without a delay, so this adds to destroyObjects_ and leaves the vector being
            // walked unchanged.
            Destroy(d.object.get());
            d.object.reset();
        }
    }
    delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                          [](const DelayedDestroy& d) { return !d.object; }),
                           delayedDestroys_.end());
    if (destroyObjects_.empty() && destroyComponents_.empty()) return;
    Dead dead;
    // Destroy callbacks may queue more, so both queues are drained until empty. Memory is freed
    // only after the loop, which keeps the raw pointers collected in dead valid throughout.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(destroyComponents_);
        for (const auto& ref : comps) {
            Component* c = ref.get();
            if (!c) continue;
            StopRoutines(c);
            CancelInvokes(c, {}, true);
            if (c->enableCalled_) Disable(c);
            if (c->awoken_) Guarded([&] { c->OnDestroy(); });
            c->MarkDead();
            c->gameObject()->TouchTree();
            dead.components.push_back(c);
            dead.holders.push_back(c->gameObject());
        }
        std::vector<Ref<GameObject>> objs;
        objs.swap(destroyObjects_);
        for (const auto& ref : objs)
            if (GameObject* go = ref.get()) DestroyNow(go, dead);
    }
    FreeDead(dead);
}

void Scene::FreeDead(Dead& dead) {
    // Drop raw pointers to the dead before their memory goes. A list holds a component only while
    // its flag is up, so lists that held none of the dead are left alone.
    auto& dc = dead.components;
    // Sorted by address purely for the binary search in isDead; the order of destruction is no
    // longer needed.
    std::sort(dc.begin(), dc.end());
    auto isDead = [&](Component* c) { return c && std::binary_search(dc.begin(), dc.end(), c); };
    bool inUpdate = false, inLate = false, inFixed = false;
    for (Component* c : dc) {
        inUpdate |= c->inUpdateList_;
        inLate |= c->inLateUpdateList_;
        inFixed |= c->inFixedUpdateList_;
    }
    for (auto [list, held] : {std::pair{&update_, inUpdate}, {&lateUpdate_, inLate}, {&fixedUpdate_, inFixed}})
        if (held) list->erase(std::remove_if(list->begin(), list->end(), isDead), list->end());
    pendingAwake_.erase(std::remove_if(pendingAwake_.begin(), pendingAwake_.end(), isDead), pendingAwake_.end());

    // Free what died: components first, then objects, each in creation order. Objects are created
    // at the end of objects_ and never move but to close a gap, so their ids rise along it.
    auto byId = [](const GameObject* a, const GameObject* b) { return a->GetInstanceID() < b->GetInstanceID(); };
    auto& holders = dead.holders;
    std::sort(holders.begin(), holders.end(), byId);
    // An object that lost two components is listed twice, and a dead one may also appear for a
    // component destroyed before it; sorting puts the duplicates side by side.
    holders.erase(std::unique(holders.begin(), holders.end()), holders.end());
    for (GameObject* o : holders) {
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return !c->IsAlive(); }), cs.end());
    }
    // If only components died, objects_ has no gaps to close, and at.front() below would have
    // nothing to return.
    if (dead.objects.empty()) return;
    std::sort(dead.objects.begin(), dead.objects.end(), byId);
    // Each is found by its id (a few objects read instead of all), then the gaps close in one pass.
    const auto idLess = [](const std::unique_ptr<GameObject>& o, std::uint64_t id) { return o->GetInstanceID() < id; };
    std::vector<std::size_t> at;
    at.reserve(dead.objects.size());
    for (GameObject* go : dead.objects)
        at.push_back(static_cast<std::size_t>(
            std::lower_bound(objects_.begin(), objects_.end(), go->GetInstanceID(), idLess) - objects_.begin()));
    // All positions are looked up before the first reset, because the search reads ids through the
    // pointers and would hit a null one. With ids 1, 4, 7, 9, 12 and 4 and 9 dead, at is {1, 3},
    // and closing the gaps from index 1 leaves 1, 7, 12.
    for (std::size_t i : at) objects_[i].reset();
    objects_.erase(std::remove(objects_.begin() + static_cast<std::ptrdiff_t>(at.front()), objects_.end(), nullptr),
                   objects_.end());
}

// Children are skipped because they share the fate of their root. The work is done before this
// returns, so it must not be called while something still walks the objects or lists of the scene.
void Scene::DestroyAllForUnload() {
    for (const auto& o : objects_) {
        if (!o->IsAlive() || o->transform()->parent()) continue;
        if (o->dontDestroyOnLoad_) continue;
        Destroy(o.get());
    }
    ProcessDestroys();
    // The prototype holder is normally destroyed with the other roots, so the reference is dropped
    // and PrototypeRoot makes a new holder when next asked.
    prototypeRoot_.reset();
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), [](const auto& r) { return !r; }),
                      startQueue_.end());
}

}  // namespace engine
