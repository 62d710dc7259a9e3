#include "game/run/PlayerCollisionHandler.h"

#include <exception>
#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/base/CustomLogger.h"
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
        if (collisionAnimator) collisionAnimator->SetTrigger("Collision");
        else CustomLogger::Log(kCaller, "Animator not found.");
    });
    Stage([&] {
        if (GameSessionManager::Instance) GameSessionManager::Instance->SaveScore();
        else CustomLogger::Log(kCaller, "GameSessionManager not found.");
    });
    Stage([&] {
        engine::Vector3 scale(1.0f);
        if (engine::Transform* parent = transform()->parent()) scale = parent->localScale();
        else CustomLogger::Log(kCaller, "Parent transform not found. Default scale will be used.");
        const engine::Vector3 base = playerBasePos ? playerBasePos->transform()->position() : transform()->position();
        if (EggHatchingManager::Instance)
            EggHatchingManager::Instance->HandleEggCollision(base, scale, transform()->rotation());
        else
            CustomLogger::Log(kCaller, "EggHatchingManager not found.");
        if (meshRenderer) meshRenderer->SetEnabled(false);
        else CustomLogger::Log(kCaller, "MeshRenderer not found.");
    });
    Stage([&] {
        if (!GameSessionManager::Instance) return;
        GameSessionManager::Instance->OnPlayerDie();
    });
}

}  // namespace game
