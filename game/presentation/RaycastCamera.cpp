/*
 * Casts a ray each frame from the camera through the target and keeps a timer for each obstacle
 * hit. A timer that reaches the threshold starts FadeRoutine, which lists the obstacle in
 * currentlyTransparent_. Once a listed obstacle is out of the line and no longer fading, Update
 * starts RestoreRoutine, which waits and then fades it back through the same FadeRoutine; that
 * fade ends by taking it off the list. The routines erase their own map entries when they finish,
 * so a handle is stored only if its routine is still running after the start.
 */
#include "game/presentation/RaycastCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

namespace {
constexpr const char* kAlpha = "_Alpha";
}

void RaycastCamera::Awake() {
    hitTimers_.reserve(maxHits);
    newHits_.reserve(maxHits);
}

void RaycastCamera::Update() {
    engine::GameObject* goalObject = target.get();
    if (!goalObject) return;
    const engine::Transform* goal = goalObject->transform();
    const float dt = engine::Time::deltaTime();
    newHits_.clear();

    // The ray runs its full length past the target: what stands behind the player counts too.
    const engine::Vector3 origin = transform()->position();
    const engine::Ray ray(origin, goal->position() - origin);
    const int count = engine::Physics::RaycastNonAlloc(ray, hitBuffer_, maxDistance, obstacleLayer.value);

    for (int i = 0; i < count; ++i) {
        if (!hitBuffer_[i].collider) continue;
        engine::GameObject* o = hitBuffer_[i].collider->gameObject();
        const Key id = o->GetInstanceID();
        // An object with several colliders can be hit more than once by one ray; its id is listed
        // once.
        if (!InNewHits(id)) newHits_.push_back(id);

        // Back in the line before the restore delay ran out: the obstacle stays transparent and
        // the wait starts afresh when it next leaves.
        if (auto pending = restoreRoutines_.find(id); pending != restoreRoutines_.end()) {
            StopCoroutine(pending->second);
            restoreRoutines_.erase(pending);
        }

        auto timer = std::find_if(hitTimers_.begin(), hitTimers_.end(), [id](const Tracked& t) { return t.object == id; });
        if (timer == hitTimers_.end()) {
            // The first frame in the line counts in full. With hitThreshold 0.5 and frames of 0.25
            // s, the second hit in a row brings the timer to 0.5 and starts the fade.
            hitTimers_.push_back({id, dt});
            timer = hitTimers_.end() - 1;
        } else {
            timer->seconds += dt;
        }
        // FadeRoutine lists the object before its first wait, so this test keeps later frames from
        // starting the same fade again.
        if (timer->seconds >= hitThreshold && !IsTransparent(o)) StartFade(o, targetTransparency, fadeDuration);
    }

    // Only an unbroken stay in the line counts towards the threshold.
    std::erase_if(hitTimers_, [this](const Tracked& t) { return !InNewHits(t.object); });

    std::erase_if(currentlyTransparent_, [](const engine::Ref<engine::GameObject>& o) { return !o; });
    // The loop walks a copy because the routines it starts can lead to FadeRoutine erasing from
    // currentlyTransparent_, which would invalidate the iterators.
    transparentScratch_.assign(currentlyTransparent_.begin(), currentlyTransparent_.end());
    for (const auto& ref : transparentScratch_) {
        engine::GameObject* o = ref.get();
        // An obstacle that leaves during its fade-out finishes that fade first; the restore starts
        // on a later frame, when IsFading is false.
        if (!o || InNewHits(o->GetInstanceID()) || IsFading(o) || IsRestorePending(o)) continue;
        engine::RoutineHandle handle = StartCoroutine(RestoreRoutine(ref));
        if (handle.IsRunning()) restoreRoutines_[o->GetInstanceID()] = handle;
    }

    // Obstacles are destroyed and rebuilt at every play-again: forget the ones that are gone.
    std::erase_if(cachedRenderers_, [](const auto& entry) { return !entry.second.owner; });
}

// Timers are sums of frame times and so not negative, which leaves -1 free to mean "not in the
// line"; HasTimer relies on this.
float RaycastCamera::HitTime(Key o) const {
    for (const Tracked& t : hitTimers_)
        if (t.object == o) return t.seconds;
    return -1.0f;
}

float RaycastCamera::HitTime(const engine::GameObject* o) const { return o ? HitTime(o->GetInstanceID()) : -1.0f; }

bool RaycastCamera::IsTransparent(const engine::GameObject* o) const {
    return std::any_of(currentlyTransparent_.begin(), currentlyTransparent_.end(),
                       [o](const engine::Ref<engine::GameObject>& r) { return r.get() == o; });
}

bool RaycastCamera::IsFading(const engine::GameObject* o) const {
    if (!o) return false;
    auto it = fadeRoutines_.find(o->GetInstanceID());
    return it != fadeRoutines_.end() && it->second.IsRunning();
}

bool RaycastCamera::IsRestorePending(const engine::GameObject* o) const {
    if (!o) return false;
    auto it = restoreRoutines_.find(o->GetInstanceID());
    return it != restoreRoutines_.end() && it->second.IsRunning();
}

bool RaycastCamera::InNewHits(Key o) const { return std::find(newHits_.begin(), newHits_.end(), o) != newHits_.end(); }

bool RaycastCamera::HasTimer(Key o) const { return HitTime(o) >= 0.0f; }

// Replaces a fade already running on the object, so two routines never write its alpha at once.
// The new fade reads the current alpha as its start, so there is no jump.
void RaycastCamera::StartFade(engine::GameObject* o, float alpha, float duration) {
    const Key id = o->GetInstanceID();
    if (auto running = fadeRoutines_.find(id); running != fadeRoutines_.end()) {
        StopCoroutine(running->second);
        fadeRoutines_.erase(running);
    }
    engine::RoutineHandle handle = StartCoroutine(FadeRoutine(engine::Ref<engine::GameObject>(o), alpha, duration));
    // A fade that ended within its first step leaves nothing behind.
    if (handle.IsRunning()) fadeRoutines_[id] = handle;
}

// Filled on the first request and not refreshed, so renderers added to the object later are not
// faded. The returned reference points into the map entry, which Update erases once the owner is
// gone; do not hold it across frames.
const std::vector<engine::Ref<engine::Renderer>>& RaycastCamera::RenderersOf(engine::GameObject* o) {
    auto it = cachedRenderers_.find(o->GetInstanceID());
    if (it == cachedRenderers_.end()) {
        CachedRenderers entry{engine::Ref<engine::GameObject>(o), {}};
        for (engine::Renderer* r : o->GetComponentsInChildren<engine::Renderer>()) entry.renderers.emplace_back(r);
        it = cachedRenderers_.emplace(o->GetInstanceID(), std::move(entry)).first;
    }
    return it->second.renderers;
}

// Fades in either direction. The material pointers are gathered before the first wait, so the loop
// keeps them alive even if the object is destroyed midway.
engine::Routine RaycastCamera::FadeRoutine(engine::Ref<engine::GameObject> o, float alpha, float duration) {
    engine::GameObject* object = o.get();
    if (!object) co_return;
    const Key key = object->GetInstanceID();

    // The renderers' own copies, so one obstacle's fade never shows on another sharing the asset.
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (const auto& renderer : RenderersOf(object))
        if (renderer)
            for (const auto& m : renderer->materials())
                if (m) materials.push_back(m);
    if (!IsTransparent(object)) currentlyTransparent_.emplace_back(object);

    if (!materials.empty()) {
        // Everything moves together from the first material's value.
        const float start = materials.front()->GetFloat(kAlpha);
        float elapsed = 0.0f;
        // A duration of 0 skips the loop and goes straight to the final value, so the division
        // never sees a zero.
        while (elapsed < duration) {
            // From 1 to 0.3 over 1 s, the value at 0.5 s is 1 - 0.7 * 0.5 = 0.65.
            const float value = start + (alpha - start) * std::clamp(elapsed / duration, 0.0f, 1.0f);
            for (const auto& m : materials) m->SetFloat(kAlpha, value);
            elapsed += engine::Time::deltaTime();
            co_await engine::NextFrame{};
        }
        // Shadow-only materials keep the last step's value.
        for (const auto& m : materials)
            if (m->name.find("onlyShadow") == std::string::npos) m->SetFloat(kAlpha, alpha);
    }

    // Uses the id taken at the start, as the object may be gone by now.
    fadeRoutines_.erase(key);
    // Only a fade to full opacity takes the object off the list. After a fade to
    // targetTransparency it stays there, which is what lets Update find it and restore it.
    if (std::fabs(alpha - 1.0f) < 1e-5f)
        std::erase_if(currentlyTransparent_,
                      [key](const engine::Ref<engine::GameObject>& r) { return !r || r->GetInstanceID() == key; });
}

engine::Routine RaycastCamera::RestoreRoutine(engine::Ref<engine::GameObject> o) {
    const Key key = o ? o->GetInstanceID() : 0;
    co_await engine::WaitForSeconds{restoreDelay};
    // A timer means the object is in the line again, so it is not faded back.
    if (engine::GameObject* object = o.get(); object && !HasTimer(key)) StartFade(object, 1.0f, restoreDuration);
    restoreRoutines_.erase(key);
}

}  // namespace game
