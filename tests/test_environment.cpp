// Linked into every test program: the tests run without a display or a sound card, and
// LeakSanitizer checks every program at exit, quiet only about what the system's libraries
// keep until then (tests/sanitizer/lsan.supp).
#include <cstdlib>

extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0 suppressions=\"" QV_SOURCE_DIR "/tests/sanitizer/lsan.supp\"";
}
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
