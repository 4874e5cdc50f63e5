// The displacement a swap gives its two chips while it runs.
#include "match3/pair.h"

#include "platform/mathx.h"

namespace {
float Sin(double degrees) { return static_cast<float>(SinDegrees(degrees)); }
}  // namespace

float TM3Pair::GetXVector(const Ref<TChip>& chip) {
  const float s = Sin(90 * p);
  if (chip && chip == chip1) return s * vx1;
  if (chip && chip == chip2) return s * vx2;
  return 0;
}

float TM3Pair::GetYVector(const Ref<TChip>& chip) {
  const float s = Sin(90 * p);
  if (chip && chip == chip1) return s * vy1;
  if (chip && chip == chip2) return s * vy2;
  return 0;
}
