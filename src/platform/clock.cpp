// The millisecond clock: monotonic, with an origin that differs from run to run so that
// the generator, seeded from it at start, deals new boards every run.
#include "platform/clock.h"

#include <cerrno>
#include <cstdint>
#include <ctime>

#include "platform/internal.h"
#include "platform/seams.h"

namespace {

int64_t MonotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Taken once, as early as the first call (and at latest during static start-up below).
// The wall-clock part below 2^30 ms (about 12 days) leaves the int's other half as room,
// so the clock stays positive for at least 12 days of running.
struct Origin {
  int64_t startMs = MonotonicMs();
  int64_t offsetMs = [] {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return (int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000) % (int64_t(1) << 30);
  }();
};

const Origin& TheOrigin() {
  static const Origin origin;
  return origin;
}

[[maybe_unused]] const Origin& pinnedAtStart = TheOrigin();

}  // namespace

int GetMillisecondClock() {
  if (platform_internal::VirtualClockOn()) return platform_internal::VirtualClockNow();
  const Origin& o = TheOrigin();
  return static_cast<int>(MonotonicMs() - o.startMs + o.offsetMs);
}

// Under the virtual clock a sleep is time passing, not waiting.
void SleepMilliseconds(int ms) {
  if (ms <= 0) return;
  if (platform_internal::VirtualClockOn()) {
    seam::AdvanceClock(ms);
    return;
  }
  timespec want{ms / 1000, long(ms % 1000) * 1000000};
  timespec left{};
  while (nanosleep(&want, &left) != 0 && errno == EINTR) want = left;
}
