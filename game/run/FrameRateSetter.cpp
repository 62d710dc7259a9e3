#include "game/run/FrameRateSetter.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/platform/PlatformBridge.h"
#include "game/base/CustomLogger.h"

namespace game {

namespace {
constexpr const char* kCaller = "FrameRateSetter";
}

bool FrameRateSetter::RunsOnAndroid() {
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}

void FrameRateSetter::Start() { ApplyStartSettings(RunsOnAndroid()); }

void FrameRateSetter::ApplyStartSettings(bool android) {
    SetFrameRate();
    // A rate of zero or less would make the step infinite or negative: the step stays as it is.
    if (targetFrameRate > 0) engine::Time::SetFixedDeltaTime(1.0f / static_cast<float>(targetFrameRate));
    else CustomLogger::Log(kCaller, "targetFrameRate " + std::to_string(targetFrameRate) + " on " + name() +
                                        " is not a rate; the physics step stays.");
    if (!lowMemory_)
        lowMemory_ = engine::PlatformBridge::Current().lowMemory().Subscribe([] { CustomLogger::Log(kCaller, "Low Memory Warning!"); });
    if (android) {
        engine::Application::SetVSyncCount(0);
        engine::Application::SetTargetFrameRate(targetFrameRate);
    }
}

void FrameRateSetter::Update() {
    if (shouldSetFrameRateOnUpdate) SetFrameRate();
}

void FrameRateSetter::SetFrameRate() {
    const engine::RefreshRate rate = engine::PlatformBridge::Current().GetDisplayRefreshRate();
    const float hz = static_cast<float>(rate.Hz());
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    engine::Application::SetTargetFrameRate(static_cast<int>(std::nearbyint(hz)));
}

}  // namespace game
