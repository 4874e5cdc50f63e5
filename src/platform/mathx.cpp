// Degree trigonometry and the small numeric helpers.
#include "platform/mathx.h"

#include <climits>
#include <cmath>
#include <numbers>

namespace {
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
}

// Whole multiples of 90 degrees give exact values (pi/180 is not exact, so std::sin(pi)
// is 1.2e-16, not 0): eased animations end on exact equality with their target.
namespace {
// The quarter turn 0..3 that a whole multiple of 90 degrees lands on, else -1 (NaN and
// infinities too, whose remainder is NaN).
int QuarterTurn(double degrees) {
  if (std::fmod(degrees, 90.0) != 0.0) return -1;
  int q = static_cast<int>(std::fmod(degrees, 360.0) / 90.0);  // -3..3, exact
  return (q + 4) % 4;
}
}  // namespace

double SinDegrees(double degrees) {
  static constexpr double kSin[4] = {0, 1, 0, -1};
  int q = QuarterTurn(degrees);
  return q >= 0 ? kSin[q] : std::sin(degrees * kRadiansPerDegree);
}
double CosDegrees(double degrees) {
  static constexpr double kCos[4] = {1, 0, -1, 0};
  int q = QuarterTurn(degrees);
  return q >= 0 ? kCos[q] : std::cos(degrees * kRadiansPerDegree);
}
double ArcTan2Degrees(double y, double x) { return std::atan2(y, x) / kRadiansPerDegree; }
double SquareRoot(double value) { return std::sqrt(value); }
double CeilDouble(double value) { return std::ceil(value); }
// The one int without a positive counterpart clamps instead of overflowing.
int AbsInt(int value) { return value == INT_MIN ? INT_MAX : (value < 0 ? -value : value); }
float AbsFloat(float value) { return std::fabs(value); }
