/*
 * A touch scores if it passes both the layer mask and the tag check. The score, the effect and the
 * spawner are then handled in turn, each skipped on its own if its manager is absent, and the
 * pick-up is switched off in any case.
 */
#include "game/run/TriggerScore.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/base/CustomLogger.h"
#include "game/base/FoundOrLogged.h"
#include "game/run/GameSessionManager.h"
#include "game/playfield/ScorePowerupSpawner.h"
#include "game/presentation/PlayerYolkParticleSystemManager.h"

namespace game {

void TriggerScore::OnTriggerEnter(engine::Collider& other) {
    if (!triggerLayerMask.Contains(other.gameObject()->layer()) || !other.CompareTag("Player")) return;
    // The session goes through FoundOrLogged, while the two lookups below are skipped silently
    // when their instance is missing.
    if (auto* session = FoundOrLogged(GameSessionManager::Instance.get(), "TriggerScore", "GameSessionManager"))
        session->AddScore(scoreValue);
    if (PlayerYolkParticleSystemManager::Instance) PlayerYolkParticleSystemManager::Instance->PlayScoreEffect();
    // The spawner is told while the object is still active.
    if (ScorePowerupSpawner::Instance) ScorePowerupSpawner::Instance->RemoveFromActive(gameObject());
    gameObject()->SetActive(false);
}

engine::Routine TriggerScore::ShrinkAndRemove() {
    const engine::Vector3 start = transform()->localScale();
    const float duration = 0.3f;
    float t = 0.0f;
    while (t < duration) {
        transform()->SetLocalScale(start * (1.0f - t / duration));
        t += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    gameObject()->SetActive(false);
    if (ScorePowerupSpawner::Instance) ScorePowerupSpawner::Instance->RemoveFromActive(gameObject());
}

}  // namespace game
