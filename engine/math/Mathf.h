#pragma once
#include <cmath>

// Scalar helpers with the engine's exact semantics (angles in degrees).
namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
float Lerp(float a, float b, float t);  // t clamped to 0..1
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value);
float Repeat(float t, float length);
float DeltaAngle(float current, float target);
float MoveTowards(float current, float target, float maxDelta);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
// Angle smoothing without a speed limit: the target is brought to within 180 degrees of the
// current angle, then critically damped; the result never overshoots the target.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime);
bool Approximately(float a, float b);
float Sign(float f);  // 1 for f >= 0, else -1

}  // namespace engine::Mathf
