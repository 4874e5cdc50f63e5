// The main routine's own reading of the working folder: the window title from its text
// file and the marker files that switch the game's modes.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/game/game_fixture.h"
#include "app/globals.h"
#include "app/main_routine.h"
#include "platform/core.h"

namespace {

// One title file: text is what the test writes to name.txt, title is what ProgramTitle must hold
// once CreateGameObjects has run.
struct TitleCase {
  std::string text;
  std::string title;
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << testing::PrintToString(c.text); }

class WindowTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(WindowTitle, IsTheTitleFileTrimmedOfBlanksAndControlsAtBothEnds) {
  test::GameSetup setup = test::BlankContent();
  // Object creation is held back so that the test can write the title file first and then call
  // CreateGameObjects itself.
  setup.createObjects = false;
  test::Game game(setup);
  test::writeFile(game.workFolder() + "/game/txt/en/name.txt", GetParam().text);
  CreateGameObjects();
  EXPECT_EQ(ProgramTitle, GetParam().title);
  EXPECT_EQ(gameName, "Quorvane");
}

// Trimming stops at the first character it does not strip: \x7f stays, and so does the space
// before it. A line break inside the text survives too.
INSTANTIATE_TEST_SUITE_P(Files, WindowTitle,
                         testing::Values(TitleCase{"Quorvane", "Quorvane"},
                                         TitleCase{"  \tQuorvane\r\n\n", "Quorvane"},
                                         TitleCase{"Quorvane\nThe valley\n", "Quorvane\nThe valley"},
                                         TitleCase{"\x01\x1f Quorvane \x7f", "Quorvane \x7f"},
                                         TitleCase{"", ""}));

TEST(MarkerFiles, AFileOrAFolderOfThatNameSwitchesTheMode) {
  test::GameSetup setup = test::BlankContent();
  setup.createObjects = false;
  test::Game game(setup);
  test::writeFile(game.workFolder() + "/cheats.txt", "");
  std::filesystem::create_directory(game.workFolder() + "/noSounds.txt");
  CreateGameObjects();
  EXPECT_EQ(cheatsFlag, 1);
  // The value tells what was found: 1 for a file, 2 for a folder, 0 for neither. A check for
  // exactly 1 would miss the folder.
  EXPECT_EQ(noSoundsFlag, 2);
  EXPECT_EQ(noTutorialFlag, 0);
}

}  // namespace
