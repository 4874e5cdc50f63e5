// The minimal-standard generator. Boards and shuffles are drawn from it, so the exact
// sequence is fixed here and in random.h.
#include "platform/random.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

constexpr int64_t kModulus = 2147483647;  // 2^31 - 1
constexpr int64_t kMultiplier = 48271;
constexpr int64_t kInitialState = 0x1234;
constexpr int64_t kDrawRange = kModulus - 1;  // values of v

int64_t state = kInitialState;

int64_t Draw() {
  // The product stays below 2^47, so it fits in 64 bits. With a prime modulus a nonzero state
  // never becomes 0. The first draw from 0x1234 gives state 224942860 and returns 224942859.
  state = state * kMultiplier % kModulus;
  return state - 1;
}

}  // namespace

void SetRandomSeed(int seed) {
  int64_t s = int64_t(seed) % kModulus;
  // The remainder keeps the seed's sign: -1 stays -1 here and becomes 2147483646.
  if (s < 0) s += kModulus;
  state = s == 0 ? kInitialState : s;
}

int GetRandomState() { return static_cast<int>(state); }

int RandomInt(int low, int high) {
  if (low > high) std::swap(low, high);
  // Widened before subtracting, since the full int range gives 2^32.
  const int64_t n = int64_t(high) - low + 1;  // 1 .. 2^32
  if (n <= kDrawRange) {
    // For n = 10 the limit is 2147483640, so the six draws from there up are rejected.
    const int64_t limit = kDrawRange - kDrawRange % n;
    int64_t v;
    do v = Draw();
    while (v >= limit);
    return static_cast<int>(low + v % n);
  }
  const uint64_t span = uint64_t(kDrawRange) * uint64_t(kDrawRange);
  const uint64_t limit = span - span % uint64_t(n);
  uint64_t v;
  do v = uint64_t(Draw()) * uint64_t(kDrawRange) + uint64_t(Draw());
  while (v >= limit);
  return static_cast<int>(int64_t(low) + int64_t(v % uint64_t(n)));
}

double RandomDouble(double low, double high) {
  const double u = double(Draw()) / double(kDrawRange);
  const double value = low + u * (high - low);
  // Equal bounds skip the step and return that bound; reversed bounds step up from high toward
  // low.
  if (value == high && low != high) return std::nextafter(high, low);
  return value;
}
