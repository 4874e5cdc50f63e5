// The eased progress every effect animation steps by: a speed times frameDelta a frame,
// stopping exactly on 1.
#pragma once

#include "app/delta_time.h"
#include "platform/mathx.h"

// Forty steps of 0.025 add up to a hair below 1 in floats: within a ten-thousandth (far
// less than any step) counts as there, so a step takes its whole number of frames.
inline bool StepProgress(float& p, float speed) {
  p += speed * frameDelta;
  if (p > 1 - 1e-4f) {
    p = 1;
    return true;
  }
  return false;
}

inline float SinDeg(double degrees) { return static_cast<float>(SinDegrees(degrees)); }
inline float CosDeg(double degrees) { return static_cast<float>(CosDegrees(degrees)); }

// The quadratic curve from `from` through `control` to `to` at t.
inline float CurvePoint(float from, float control, float to, float t) {
  return from + 2 * t * (control - from) + t * t * (to - 2 * control + from);
}
