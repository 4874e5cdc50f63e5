// Linked into every test program: the tests run without a display or a sound card, and
// LeakSanitizer stays quiet about what SDL and its drivers keep until exit.
#include <cstdlib>

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

namespace {
struct TestEnvironment {
  TestEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The same renderer on every machine, so pixel checks mean the same everywhere.
    setenv("SDL_RENDER_DRIVER", "software", 0);
  }
} testEnvironment;
}  // namespace
