// The random generator: its exact sequence (boards and shuffles are replayed from it),
// seeds that would lock it, and ranges that stay in bounds and uniform.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include "platform/random.h"

namespace {

constexpr long long kModulus = 2147483647;

// state = state * 48271 mod (2^31 - 1), from 0x1234 = 4660:
//   4660 * 48271 = 224942860
//   224942860 * 48271 mod 2147483647 = 539475828, and so on.
const std::vector<int> kFirstStates = {224942860, 539475828, 650989866,
                                       1951098782, 1446483090, 2049422479};

// Taken before any test draws (the generator's state needs no start-up code).
const int kStateAtStart = GetRandomState();

TEST(RandomGenerator, FirstStatesFromTheInitialState) {
  ASSERT_EQ(kStateAtStart, 0x1234);
  SetRandomSeed(0x1234);
  long long byHand = 0x1234;
  for (int expected : kFirstStates) {
    byHand = byHand * 48271 % kModulus;
    ASSERT_EQ(byHand, expected);
    RandomInt(0, 0);
    EXPECT_EQ(GetRandomState(), expected);
  }
}

// A die: with n = 6, (2^31 - 2) is a multiple of 6, so no draw is thrown away and each
// roll is 1 + (state - 1) mod 6.
TEST(RandomGenerator, DiceFromTheInitialState) {
  SetRandomSeed(0x1234);
  std::vector<int> rolls;
  for (size_t i = 0; i < kFirstStates.size(); ++i) rolls.push_back(RandomInt(1, 6));
  EXPECT_EQ(rolls, (std::vector<int>{4, 6, 6, 2, 6, 1}));
}

TEST(RandomGenerator, SeedsThatWouldLockItStartFromTheInitialState) {
  for (int seed : {0, INT_MAX, -INT_MAX}) {
    SetRandomSeed(seed);
    EXPECT_EQ(GetRandomState(), 0x1234) << seed;
    RandomInt(0, 0);
    EXPECT_EQ(GetRandomState(), kFirstStates[0]) << seed;
  }
  const struct {
    int seed;
    int state;
  } rows[] = {{1, 1}, {5, 5}, {-1, 2147483646}, {INT_MIN, 2147483646}, {-5, 2147483642}};
  for (const auto& row : rows) {
    SetRandomSeed(row.seed);
    EXPECT_EQ(GetRandomState(), row.state) << row.seed;
    for (int i = 0; i < 1000; ++i) {
      RandomInt(0, 1);
      ASSERT_GT(GetRandomState(), 0) << row.seed;
    }
  }
}

TEST(RandomInt, BoundsInEitherOrderStayInRange) {
  const struct {
    int a, b;
  } ranges[] = {{1, 6}, {6, 1}, {-3, 3}, {5, 5}, {-10, -20}, {INT_MAX - 1, INT_MAX},
                {INT_MIN, INT_MIN + 2}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}};
  SetRandomSeed(987654);
  for (const auto& r : ranges) {
    const int lo = std::min(r.a, r.b), hi = std::max(r.a, r.b);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
      int v = RandomInt(r.a, r.b);
      ASSERT_GE(v, lo) << r.a << ".." << r.b;
      ASSERT_LE(v, hi) << r.a << ".." << r.b;
      seen.insert(v);
    }
    const long long size = (long long)hi - lo + 1;
    if (size <= 10) {
      EXPECT_EQ((long long)seen.size(), size) << r.a << ".." << r.b;
    }
  }
}

TEST(RandomInt, SwappedBoundsGiveTheSameDraws) {
  SetRandomSeed(4242);
  std::vector<int> forward;
  for (int i = 0; i < 50; ++i) forward.push_back(RandomInt(-7, 30));
  SetRandomSeed(4242);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(RandomInt(30, -7), forward[size_t(i)]);
}

// A range of 1.5 * 2^30 values: taking the draw modulo n without throwing draws away
// would make the lowest third twice as likely as the rest.
TEST(RandomInt, UniformEvenWhenTheRangeDoesNotDivideTheDraws) {
  SetRandomSeed(13579);
  const int n = 1610612736;
  int low = 0, negative = 0;
  const int draws = 30000;
  for (int i = 0; i < draws; ++i) {
    if (RandomInt(0, n - 1) < n / 3) ++low;
    if (RandomInt(INT_MIN, INT_MAX) < 0) ++negative;
  }
  EXPECT_NEAR(double(low) / draws, 1.0 / 3, 0.02);
  EXPECT_NEAR(double(negative) / draws, 0.5, 0.02);

  int counts[10] = {};
  for (int i = 0; i < 100000; ++i) ++counts[RandomInt(0, 9)];
  for (int c : counts) EXPECT_NEAR(c, 10000, 600);
}

TEST(RandomDouble, HalfOpenRange) {
  SetRandomSeed(2024);
  double smallest = 1, largest = 0;
  for (int i = 0; i < 100000; ++i) {
    double v = RandomDouble(0, 1);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 1);
    smallest = std::min(smallest, v);
    largest = std::max(largest, v);
    double w = RandomDouble(5, -5);
    ASSERT_LE(w, 5);
    ASSERT_GT(w, -5);
  }
  EXPECT_LT(smallest, 0.001);
  EXPECT_GT(largest, 0.999);
  EXPECT_EQ(RandomDouble(3, 3), 3);
}

// The seed whose next state is the largest (2^31 - 2): (v / (2^31 - 2)) is then as close
// to 1 as it gets, and 1e9 + that rounds to 1e9 + 1 in a double.
TEST(RandomDouble, TheLargestDrawStillStaysBelowHigh) {
  SetRandomSeed(247665088);
  double v = RandomDouble(1e9, 1e9 + 1);
  EXPECT_EQ(GetRandomState(), 2147483646);
  EXPECT_LT(v, 1e9 + 1);
  EXPECT_GT(v, 1e9 + 0.999);
}

}  // namespace
