/*
 * Scalar clamping, interpolation, angle wrapping and damped smoothing. The angle functions build
 * on Repeat to find the shorter way round, and the smoothing functions carry their state in the
 * caller's velocity, which must be kept between calls.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <limits>

namespace engine::Mathf {

float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
    // Equal ends would divide by zero below.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // Floor wraps negatives upward: Repeat(-30, 360) is -30 + 360 = 330. The clamp absorbs
    // rounding at either end.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // The result lies above -180 and up to 180: from 350 to 10, Repeat gives 20; from 10 to 350 it
    // gives 340, which becomes -20.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed; the target is then shifted to match, which is why
    // the original is kept for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    // True when the result has passed the target from the side it started on; it then snaps there
    // and the velocity becomes zero.
    if ((originalTarget - current > 0.0f) == (result > originalTarget)) {
        result = originalTarget;
        velocity = (result - originalTarget) / (deltaTime > 0.0f ? deltaTime : 1.0f);
    }
    return result;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    return SmoothDamp(current, target, velocity, smoothTime, std::numeric_limits<float>::infinity(), deltaTime);
}

float SmoothDampAngle(float a, float t, float& v, float smoothTime, float dt) {
    float delta = Repeat(t - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    // The target may leave 0..360: from 350 towards 10 it becomes 370, and the result is not
    // wrapped back.
    const float target = a + delta;
    const float T = std::max(smoothTime, 0.0001f);
    const float omega = 2.0f / T;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float g = a - target;
    const float k = (v + omega * g) * dt;
    v = (v - omega * k) * e;
    float r = target + (g + k) * e;
    const bool passed = (target - a > 0.0f) ? (r > target) : (r <= target);
    if (passed) {
        r = target;
        v = 0.0f;
    }
    return r;
}

bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude, with a floor of 8e-6 so that values near zero
    // can still compare equal.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}

float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

}  // namespace engine::Mathf
