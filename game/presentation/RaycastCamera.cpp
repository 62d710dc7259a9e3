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
        if (!InNewHits(o)) newHits_.push_back(o);

        if (auto pending = restoreRoutines_.find(o); pending != restoreRoutines_.end()) {
            StopCoroutine(pending->second);
            restoreRoutines_.erase(pending);
        }

        auto timer = std::find_if(hitTimers_.begin(), hitTimers_.end(), [o](const Tracked& t) { return t.object == o; });
        if (timer == hitTimers_.end()) {
            hitTimers_.push_back({o, dt});
            timer = hitTimers_.end() - 1;
        } else {
            timer->seconds += dt;
        }
        if (timer->seconds >= hitThreshold && !IsTransparent(o)) StartFade(o, targetTransparency, fadeDuration);
    }

    // Only an unbroken stay in the line counts towards the threshold.
    std::erase_if(hitTimers_, [this](const Tracked& t) { return !InNewHits(t.object); });

    std::erase_if(currentlyTransparent_, [](const engine::Ref<engine::GameObject>& o) { return !o; });
    transparentScratch_.assign(currentlyTransparent_.begin(), currentlyTransparent_.end());
    for (const auto& ref : transparentScratch_) {
        engine::GameObject* o = ref.get();
        if (!o || InNewHits(o) || IsFading(o) || IsRestorePending(o)) continue;
        engine::RoutineHandle handle = StartCoroutine(RestoreRoutine(ref));
        if (handle.IsRunning()) restoreRoutines_[o] = handle;
    }
}

float RaycastCamera::HitTime(const engine::GameObject* o) const {
    for (const Tracked& t : hitTimers_)
        if (t.object == o) return t.seconds;
    return -1.0f;
}

bool RaycastCamera::IsTransparent(const engine::GameObject* o) const {
    return std::any_of(currentlyTransparent_.begin(), currentlyTransparent_.end(),
                       [o](const engine::Ref<engine::GameObject>& r) { return r.get() == o; });
}

bool RaycastCamera::IsFading(const engine::GameObject* o) const {
    auto it = fadeRoutines_.find(o);
    return it != fadeRoutines_.end() && it->second.IsRunning();
}

bool RaycastCamera::IsRestorePending(const engine::GameObject* o) const {
    auto it = restoreRoutines_.find(o);
    return it != restoreRoutines_.end() && it->second.IsRunning();
}

bool RaycastCamera::InNewHits(Key o) const { return std::find(newHits_.begin(), newHits_.end(), o) != newHits_.end(); }

bool RaycastCamera::HasTimer(Key o) const { return HitTime(o) >= 0.0f; }

void RaycastCamera::StartFade(engine::GameObject* o, float alpha, float duration) {
    if (auto running = fadeRoutines_.find(o); running != fadeRoutines_.end()) {
        StopCoroutine(running->second);
        fadeRoutines_.erase(running);
    }
    engine::RoutineHandle handle = StartCoroutine(FadeRoutine(engine::Ref<engine::GameObject>(o), alpha, duration));
    // A fade that ended within its first step leaves nothing behind.
    if (handle.IsRunning()) fadeRoutines_[o] = handle;
}

const std::vector<engine::Ref<engine::Renderer>>& RaycastCamera::RenderersOf(engine::GameObject* o) {
    auto it = cachedRenderers_.find(o);
    if (it == cachedRenderers_.end()) {
        std::vector<engine::Ref<engine::Renderer>> list;
        for (engine::Renderer* r : o->GetComponentsInChildren<engine::Renderer>()) list.emplace_back(r);
        it = cachedRenderers_.emplace(o, std::move(list)).first;
    }
    return it->second;
}

engine::Routine RaycastCamera::FadeRoutine(engine::Ref<engine::GameObject> o, float alpha, float duration) {
    engine::GameObject* object = o.get();
    if (!object) co_return;
    const Key key = object;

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
        while (elapsed < duration) {
            const float value = start + (alpha - start) * std::clamp(elapsed / duration, 0.0f, 1.0f);
            for (const auto& m : materials) m->SetFloat(kAlpha, value);
            elapsed += engine::Time::deltaTime();
            co_await engine::NextFrame{};
        }
        // Shadow-only materials keep the last step's value.
        for (const auto& m : materials)
            if (m->name.find("onlyShadow") == std::string::npos) m->SetFloat(kAlpha, alpha);
    }

    fadeRoutines_.erase(key);
    if (std::fabs(alpha - 1.0f) < 1e-5f)
        std::erase_if(currentlyTransparent_, [key](const engine::Ref<engine::GameObject>& r) { return !r || r.get() == key; });
}

engine::Routine RaycastCamera::RestoreRoutine(engine::Ref<engine::GameObject> o) {
    const Key key = o.get();
    co_await engine::WaitForSeconds{restoreDelay};
    if (engine::GameObject* object = o.get(); object && !HasTimer(object)) StartFade(object, 1.0f, restoreDuration);
    restoreRoutines_.erase(key);
}

}  // namespace game
