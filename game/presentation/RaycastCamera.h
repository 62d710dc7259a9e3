#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

namespace game {

// On the game camera: an obstacle that stands in the line from the camera towards the target for
// hitThreshold seconds fades to targetTransparency ("_Alpha"); once out of the line it waits
// restoreDelay seconds and fades back to full opacity. Scaled time throughout.
class RaycastCamera : public engine::Component {
public:
    static constexpr int maxHits = 10;

    // The object whose transform the camera must see (a transform handle: the object).
    engine::Ref<engine::GameObject> target;
    float maxDistance = 100.0f;
    float hitThreshold = 0.5f;
    engine::LayerMask obstacleLayer;
    float targetTransparency = 0.3f;
    float fadeDuration = 1.0f;
    float restoreDuration = 1.5f;
    float restoreDelay = 0.5f;

    void Awake() override;
    void Update() override;

    // For tests and tools: seconds the object has been in the line, -1 when it is not.
    float HitTime(const engine::GameObject* o) const;
    bool IsTransparent(const engine::GameObject* o) const;
    bool IsFading(const engine::GameObject* o) const;
    bool IsRestorePending(const engine::GameObject* o) const;
    // Objects whose renderers are cached; destroyed objects leave the cache on the next frame.
    std::size_t CachedRendererCount() const { return cachedRenderers_.size(); }

private:
    // Everything is keyed by instance id, never by address: an obstacle built where a destroyed
    // one lived must not inherit its state or its renderers.
    using Key = std::uint64_t;
    struct Tracked {
        Key object;
        float seconds;
    };
    struct CachedRenderers {
        engine::Ref<engine::GameObject> owner;
        std::vector<engine::Ref<engine::Renderer>> renderers;
    };

    void StartFade(engine::GameObject* o, float alpha, float duration);
    engine::Routine FadeRoutine(engine::Ref<engine::GameObject> o, float alpha, float duration);
    engine::Routine RestoreRoutine(engine::Ref<engine::GameObject> o);
    const std::vector<engine::Ref<engine::Renderer>>& RenderersOf(engine::GameObject* o);
    bool InNewHits(Key o) const;
    bool HasTimer(Key o) const;
    float HitTime(Key o) const;

    std::array<engine::RaycastHit, maxHits> hitBuffer_{};
    std::vector<Tracked> hitTimers_;
    std::vector<Key> newHits_;
    std::vector<engine::Ref<engine::GameObject>> currentlyTransparent_;
    std::vector<engine::Ref<engine::GameObject>> transparentScratch_;
    std::unordered_map<Key, engine::RoutineHandle> fadeRoutines_;
    std::unordered_map<Key, engine::RoutineHandle> restoreRoutines_;
    std::unordered_map<Key, CachedRenderers> cachedRenderers_;
};

}  // namespace game
