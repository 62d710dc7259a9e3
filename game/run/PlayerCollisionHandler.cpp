#include "game/run/PlayerCollisionHandler.h"

#include <exception>
#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/base/CustomLogger.h"
#include "game/base/FoundOrLogged.h"
#include "game/run/GameSessionManager.h"
#include "game/presentation/EggHatchingManager.h"
#include "game/services/GameTelemetryController.h"

namespace game {

namespace {
constexpr const char* kCaller = "PlayerCollisionHandler";

// An exception ends only its own stage; it goes to crash reporting.
void Stage(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        if (GameTelemetryController::Instance) GameTelemetryController::Instance->CrashReportLogException(e.what());
        CustomLogger::Log(kCaller, std::string("Exception at the end of the run: ") + e.what());
    } catch (...) {
        if (GameTelemetryController::Instance) GameTelemetryController::Instance->CrashReportLogException("unknown exception");
        CustomLogger::Log(kCaller, "Unknown exception at the end of the run.");
    }
}
}  // namespace

void PlayerCollisionHandler::Start() {
    collisionAnimator = GetComponent<engine::Animator>();
    meshRenderer = GetComponent<engine::MeshRenderer>();
}

void PlayerCollisionHandler::OnCollisionEnter(const engine::Collision&) {
    if (hasCollided) return;
    hasCollided = true;

    // Storing the score, staging the crash and stopping the run are guarded each on its own, so
    // a fault in the first two can never leave the run going.
    Stage([&] {
        if (auto* animator = FoundOrLogged(collisionAnimator.get(), kCaller, "Animator")) animator->SetTrigger("Collision");
    });
    Stage([&] {
        if (auto* session = FoundOrLogged(GameSessionManager::Instance.get(), kCaller, "GameSessionManager")) session->SaveScore();
    });
    Stage([&] {
        engine::Vector3 scale(1.0f);
        if (engine::Transform* parent = transform()->parent()) scale = parent->localScale();
        else CustomLogger::Log(kCaller, "Parent transform not found. Default scale will be used.");
        const engine::Vector3 base = playerBasePos ? playerBasePos->transform()->position() : transform()->position();
        if (auto* hatching = FoundOrLogged(EggHatchingManager::Instance.get(), kCaller, "EggHatchingManager"))
            hatching->HandleEggCollision(base, scale, transform()->rotation());
        if (auto* renderer = FoundOrLogged(meshRenderer.get(), kCaller, "MeshRenderer")) renderer->SetEnabled(false);
    });
    Stage([&] {
        if (!GameSessionManager::Instance) return;
        GameSessionManager::Instance->OnPlayerDie();
    });
}

}  // namespace game
