// Degree trigonometry and the small numeric helpers.
#include "platform/mathx.h"

#include <climits>
#include <cmath>
#include <numbers>

namespace {
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
}

double SinDegrees(double degrees) { return std::sin(degrees * kRadiansPerDegree); }
double CosDegrees(double degrees) { return std::cos(degrees * kRadiansPerDegree); }
double ArcTan2Degrees(double y, double x) { return std::atan2(y, x) / kRadiansPerDegree; }
double SquareRoot(double value) { return std::sqrt(value); }
double CeilDouble(double value) { return std::ceil(value); }
// The one int without a positive counterpart clamps instead of overflowing.
int AbsInt(int value) { return value == INT_MIN ? INT_MAX : (value < 0 ? -value : value); }
float AbsFloat(float value) { return std::fabs(value); }
