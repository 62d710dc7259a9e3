#include "game/run/SmoothSwipeRotation.h"

#include <cmath>

#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "game/base/CustomLogger.h"
#include "game/progression/SaveManager.h"
#include "game/base/UICameraBlocker.h"

namespace game {

namespace {
constexpr const char* kCaller = "SmoothSwipeRotation";
}

void SmoothSwipeRotation::Awake() {
    if (engine::ClaimSingletonIfEmpty(Instance, this)) SteeringControls::Instance = this;
}

void SmoothSwipeRotation::Start() {
    engine::Input::EnableTouchTracking();
    initialYRotation = targetYRotation = transform()->eulerAngles().y;
    if (SaveManager::Instance) useGyro = SaveManager::Instance->currentSaveData.settings.useGyro;
    engine::Gyroscope* gyro = engine::Input::gyroscope();
    gyroAvailable = gyro != nullptr;
    if (gyro) {
        gyro->Enable();
        gyro->EnableAttitude();
        CustomLogger::Log(kCaller, "Gyroscope found and enabled.");
    } else {
        CustomLogger::Log(kCaller, "No gyroscope on this device.");
    }
}

// A press that began while steering was off must not turn the rig by the distance it travelled.
void SmoothSwipeRotation::OnEnable() {
    lastTouchPos.reset();
    lastMousePos.reset();
}

void SmoothSwipeRotation::Update() {
    if (engine::Time::timeScale() == 0.0f) {
        // Input of a frozen frame is lost; so is the position it would be measured from.
        lastTouchPos.reset();
        lastMousePos.reset();
        return;
    }
    const float dt = engine::Time::deltaTime();
    if (useMouse && engine::Input::mousePresent())
        ApplyMouse();
    else if (gyroAvailable && useGyro)
        ApplyGyro(dt);
    else
        ApplyTouch();

    engine::Transform* rig = transform();
    const engine::Vector3 euler = rig->eulerAngles();
    const float c = euler.y;
    const float y = engine::Mathf::SmoothDampAngle(c, targetYRotation, currentYVelocity, smoothTime, dt);
    rig->SetEulerAngles(engine::Vector3(euler.x, y, euler.z));

    if (shouldRotateEggModel && eggModel) {
        engine::Transform* egg = eggModel->transform();
        const engine::Vector3 local = egg->localEulerAngles();
        const float lean = engine::Mathf::SmoothDampAngle(local.y, (y - c) * eggRotationMultiplier, eggModelYVelocity,
                                                          eggSmoothTime, dt);
        egg->SetLocalEulerAngles(engine::Vector3(local.x, lean, local.z));
    }
}

void SmoothSwipeRotation::ApplyPointer(bool pressed, const engine::Vector2& position,
                                       std::optional<engine::Vector2>& last) {
    if (!pressed) {
        last.reset();
        return;
    }
    if (last) {
        const float dx = position.x - last->x;
        if (std::fabs(dx) > minDelta) direction = dx >= 0.0f ? 1 : -1;
        const float turn = kDegreesPerPixel * dx;
        if (std::isfinite(turn)) targetYRotation += turn;
    }
    last = position;
}

void SmoothSwipeRotation::ApplyTouch() {
    if (UICameraBlocker::IsPointerOverUI || !engine::Input::touchscreenPresent()) return;
    const engine::TouchState& touch = engine::Input::primaryTouch();
    ApplyPointer(touch.isPressed, touch.position, lastTouchPos);
}

void SmoothSwipeRotation::ApplyMouse() {
    if (UICameraBlocker::IsPointerOverUI) return;
    ApplyPointer(engine::Input::GetMouseButton(0), engine::Input::mousePosition(), lastMousePos);
}

void SmoothSwipeRotation::ApplyGyro(float dt) {
    engine::Gyroscope* gyro = engine::Input::gyroscope();
    if (!gyro) return;
    float r = gyro->angularVelocity().y;
    if (std::isnan(r)) r = 0.0f;
    const float turn = dt * gyroMultiplier * r;
    if (std::isfinite(turn)) targetYRotation += turn;
}

void SmoothSwipeRotation::ResetRotation() {
    targetYRotation = initialYRotation;
    currentYVelocity = 0.0f;
    eggModelYVelocity = 0.0f;
    lastTouchPos.reset();
    lastMousePos.reset();
    engine::Transform* rig = transform();
    const engine::Vector3 euler = rig->eulerAngles();
    rig->SetEulerAngles(engine::Vector3(euler.x, initialYRotation, euler.z));
    if (eggModel) {
        engine::Transform* egg = eggModel->transform();
        const engine::Vector3 local = egg->localEulerAngles();
        egg->SetLocalEulerAngles(engine::Vector3(local.x, 0.0f, local.z));
    }
}

void SmoothSwipeRotation::SetUseGyroSaved(bool value) {
    useGyro = value;
    if (SaveManager::Instance) {
        SaveManager::Instance->currentSaveData.settings.useGyro = value;
        SaveManager::Instance->SaveGame();
    }
}

void SmoothSwipeRotation::UseSwipe() { SetUseGyroSaved(false); }

void SmoothSwipeRotation::UseGyro() { SetUseGyroSaved(true); }

}  // namespace game
