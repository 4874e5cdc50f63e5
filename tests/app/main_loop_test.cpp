// The top-level screen switch: a code that names no screen or step is reported and ends
// the program, never a silent hang.
#include <gtest/gtest.h>

#include "support/game/game_fixture.h"
#include "app/control.h"
#include "app/globals.h"
#include "platform/seams.h"

namespace {

struct CodeCase {
  int code;
  const char* lastScreen;
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << "code " << c.code << " after " << c.lastScreen; }

class MainLoopCodes : public testing::TestWithParam<CodeCase> {};

TEST_P(MainLoopCodes, CodeWithoutScreenIsReportedAndEndsTheProgram) {
  test::Game game(test::BlankContent());
  nextScreen = GetParam().code;
  lastScreenName = GetParam().lastScreen;
  testing::internal::CaptureStdout();
  EXPECT_THROW(Control::mainloop(), seam::ProgramEnded);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(std::string("zwrocono wartosc 0 z ekranu ") + GetParam().lastScreen + "\n"),
            std::string::npos)
      << out;
  ASSERT_EQ(seam::Notifications().size(), 1u);
  EXPECT_EQ(seam::Notifications()[0],
            std::string("Some bug with screen changing - lastScreen:") + GetParam().lastScreen);
  EXPECT_EQ(seam::FramesPresented(), 0);
}

// 0 from a screen, and codes no screen answers to (one can come from a story file).
INSTANTIATE_TEST_SUITE_P(Codes, MainLoopCodes,
                         testing::Values(CodeCase{0, "Story"}, CodeCase{0, ""},
                                         CodeCase{77, "Story"}, CodeCase{-5, "MapScreen"}));

}  // namespace
