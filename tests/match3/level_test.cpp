// Level files: what a file reads as (geometry, time, layered cells, chip kinds), a changed
// board saved and read back, damaged files, and the refill's random kinds.
#include <fstream>
#include <map>

#include "board_fixture.h"

namespace board_test {
namespace {

// Reads level texts with a few chip prototypes registered, so each test can tell a kind the
// program knows from one it does not.
class Levels : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    // A cell whose chip id has no prototype is left empty, so a test that needs another kind, such
    // as 201, has to register it before it reads the level.
    for (int id : {1, 2, 3, 4}) Kind(id);
  }
  // Reads the text; the output the reader printed goes to `out`.
  Ref<TLevel> Read(const std::string& text, std::string* out = nullptr) {
    // The output is captured and collected even when the caller does not ask for it: googletest
    // allows one stdout capture at a time, so one left open would abort the next Read.
    testing::internal::CaptureStdout();
    Ref<TLevel> level = FromText(text);
    const std::string printed = testing::internal::GetCapturedStdout();
    if (out) *out = printed;
    return level;
  }
};

// A level of that size whose every cell has the kind given for its row (all 1 without).
std::string LevelText(int rows, int cols, const std::string& data, const std::vector<int>& rowKinds = {}) {
  // The text ends in the closing brace of the level and a newline. The damaged-file rows rely on
  // this when they insert a further section at size() - 2, just before that brace.
  std::string text = "level {\n data {\n  size = " + std::to_string(rows) + ", " + std::to_string(cols) + "\n" + data +
                     " }\n tile {\n";
  for (int r = 0; r < rows; ++r) {
    text += "  row" + std::to_string(r) + " = ";
    // Rows past the end of rowKinds get kind 1, so {2, 2, 2, 3, 3} on five rows makes each cell
    // layered and no list makes none.
    for (int c = 0; c < cols; ++c)
      text += (c ? ", " : "") + std::to_string(r < static_cast<int>(rowKinds.size()) ? rowKinds[r] : 1);
    text += "\n";
  }
  return text + " }\n}\n";
}

// The place follows from the size: drawX is 536 - 24 * cols and drawY is 420 - 24 * rows, with 48
// pixels a cell. Nine by nine gives 320 and 204, and 432 each way; an empty level keeps 536 and
// 420.
TEST_F(Levels, FileReadsAsTheLevel) {
  struct Row {
    const char* what;
    std::string text;
    int rows, cols, drawX, drawY, width, height;
    int time, maxTime, tilesAtStart;
    std::vector<int> available;
    // Compared whole, so a row that leaves it out expects the reader to print nothing.
    const char* output = "";
  };
  // Without a time line both values are 600. A time of 0 takes the limit (0, 90 reads as 90, 90)
  // and a limit of 0 becomes 600. Cells of kind 2 and 3 count once each towards tilesAtStart
  // unless the file gives the number itself.
  const std::vector<Row> rows = {
      {"9 by 9", LevelText(9, 9, "  time = 45, 90\n"), 9, 9, 320, 204, 432, 432, 45, 90, 0, {}},
      {"odd sizes", LevelText(5, 7, ""), 5, 7, 368, 300, 336, 240, 600, 600, 0, {}},
      {"time 0 with a limit", LevelText(2, 2, "  time = 0, 90\n"), 2, 2, 488, 372, 96, 96, 90, 90, 0, {}},
      {"time without a limit", LevelText(2, 2, "  time = 30, 0\n"), 2, 2, 488, 372, 96, 96, 30, 600, 0, {}},
      {"layered cells counted", LevelText(5, 1, "", {2, 2, 2, 3, 3}), 5, 1, 512, 300, 48, 240, 600, 600, 5, {}},
      {"layered count given", LevelText(2, 1, "  tilesAtStart = 9\n", {3, 3}), 2, 1, 512, 372, 48, 96, 600, 600, 9, {}},
      {"a kind twice", LevelText(1, 1, "  availableChips = \"1 2 1\"\n"), 1, 1, 512, 396, 48, 48, 600, 600, 0, {1, 2, 1}},
      {"an unknown kind", LevelText(1, 1, "  availableChips = \"3 77 4\"\n"), 1, 1, 512, 396, 48, 48, 600, 600, 0, {3, 4},
       "Nie ma chipsa: 77 tab: 77\n"},
      {"two blanks and a trailing one", LevelText(1, 1, "  availableChips = \"1  2 \"\n"), 1, 1, 512, 396, 48, 48, 600,
       600, 0, {1, 2}, "Nie ma chipsa: 0 tab: \n"},
      {"missing file", "", 0, 0, 536, 420, 0, 0, 600, 600, 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string out;
    Ref<TLevel> level = Read(row.text, &out);
    EXPECT_EQ(level->rows, row.rows);
    EXPECT_EQ(level->cols, row.cols);
    EXPECT_EQ(level->drawX, row.drawX);
    EXPECT_EQ(level->drawY, row.drawY);
    EXPECT_EQ(level->width, row.width);
    EXPECT_EQ(level->height, row.height);
    EXPECT_EQ(level->time, row.time);
    EXPECT_EQ(level->maxTime, row.maxTime);
    EXPECT_EQ(level->tilesAtStart, row.tilesAtStart);
    // Order and repeats are compared too: a kind listed twice must stay twice, since that is what
    // makes the refill draw it more often.
    std::vector<int> ids;
    for (const Ref<TChip>& chip : *level->availableChips) ids.push_back(chip->id);
    EXPECT_EQ(ids, row.available);
    EXPECT_EQ(out, row.output);
  }
  Ref<TLevel> nine = Read(LevelText(9, 9, ""));
  // A cell's drawX and drawY are its centre, and the level's are those of its first cell: 320 + 8
  // * 48 = 704 and 204 + 8 * 48 = 588.
  EXPECT_EQ(nine->TileAt(8, 8)->drawX, 704);
  EXPECT_EQ(nine->TileAt(8, 8)->drawY, 588);
}

// Every size the format allows stands on the 1366x768 screen: centred as a campaign
// board is when it fits so, the tallest lifted just enough, never above the top.
TEST_F(Levels, EveryBoardTheFormatAllowsStandsOnTheScreen) {
  int lifted = 0;
  for (int rows = 1; rows <= LEVEL_MAX_ROWS; ++rows)
    for (int cols = 1; cols <= LEVEL_MAX_COLS; ++cols) {
      SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(cols));
      Ref<TLevel> level = Read(LevelText(rows, cols, ""));
      ASSERT_EQ(level->rows, rows);
      // The positions are centres of 48-pixel cells, so the edges of the board lie 24 pixels
      // further out.
      const int top = level->TileAt(0, 0)->drawY - 24, bottom = level->TileAt(rows - 1, 0)->drawY + 24;
      const int left = level->TileAt(0, 0)->drawX - 24, right = level->TileAt(0, cols - 1)->drawX + 24;
      EXPECT_GE(top, 0);
      EXPECT_LE(bottom, 768);
      // The canvas is 1024 wide and the screen 1366, which leaves 171 pixels on either side that a
      // wide board may use.
      EXPECT_GE(left, -171);
      EXPECT_LE(right, 1024 + 171);
      EXPECT_EQ(level->drawX, 536 - 24 * cols);
      const int centred = 420 - 24 * rows;
      // Fifteen rows centre at 60 and end at 756, which fits. Sixteen centre at 36 and would end
      // at 780, so they are lifted by 12 to a drawY of 24.
      if (centred - 24 + 48 * rows <= 768) {
        EXPECT_EQ(level->drawY, centred);
      } else {
        ++lifted;
        EXPECT_EQ(bottom, 768) << "lifted no further than it must";
      }
    }
  EXPECT_EQ(lifted, LEVEL_MAX_COLS) << "only the tallest boards";
  Ref<TLevel> largest = Read(LevelText(LEVEL_MAX_ROWS, LEVEL_MAX_COLS, ""));
  EXPECT_EQ(largest->drawX, 32);
  EXPECT_EQ(largest->drawY, 24);
}

// Has every section the tests change or switch off. res1 and res2 are left out and read as 0, and
// cell (1, 2) has kind 0 and no chip. FlagsOffIgnoreTheirRows searches for the two flag lines word
// for word, so their spelling and spacing matter.
const char* kBoard = R"(level {
 data {
  availableChips = "1 2 3"
  toCollect = "0 0 0"
  size = 3, 3
  background = "gfx/backgrounds/background-2.jpg"
  time = 40, 120
  res0 = 5
  res3 = 7
 }
 tile {
  row0 = 1, 1, 1
  row1 = 3, 2, 0
  row2 = 1, 1, 1
 }
 chips {
  row0 = 1, 2, 3
  row1 = 2, 201, 0
  row2 = 3, 1, 2
 }
 chains {
  isChain = 1
  row0 = 0, 0, 2
  row1 = 1, 0, 0
  row2 = 0, 0, 0
 }
 chests {
  isChests = 1
  row0 = 0, 1, 0
  row1 = 0, 0, 0
  row2 = 0, 0, 1
 }
 creators {
  i = 3
  c1 = 0, 0
  c2 = 0, 1
  c3 = 0, 2
 }
}
)";

TEST_F(Levels, ChangedBoardSavesAndReadsBackAsItStands) {
  // Has to come before the read, or the chip 201 in the middle would be missing from both boards
  // and its saving would go untested.
  Kind(201);
  Ref<TLevel> level = Read(kBoard);
  ASSERT_EQ(level->rows, 3);
  EXPECT_EQ(level->creators->Count(), 3);
  EXPECT_EQ(level->TileAt(0, 2)->isCreator, 1);
  EXPECT_EQ(level->tilesAtStart, 2);
  // Play changes it: a layer cleared, a chest broken, a link gone, a chip out, one changed.
  level->TileAt(1, 0)->id = 2;
  level->TileAt(0, 1)->chest = 0;
  level->TileAt(0, 2)->chain = 1;
  level->TileAt(2, 0)->PutChip(nullptr);
  // Kind 4 is not among the level's availableChips: a chip on the board must survive saving even
  // when the refill could not have dealt it.
  level->TileAt(2, 1)->chip->ChangeMe(FindChipPrototype(4));
  level->time = 12;
  // Fills an entry the file did not name, so the list read back is 5, 3, 0, 7.
  level->res[1] = 3;
  level->Save(folder.Path("level.txt"));

  Ref<TLevel> back = LoadLevel(folder.Path("level.txt"));
  ASSERT_EQ(back->rows, 3);
  ASSERT_EQ(back->cols, 3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      const Ref<TTile> a = level->TileAt(r, c), b = back->TileAt(r, c);
      SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
      EXPECT_EQ(b->id, a->id);
      EXPECT_EQ(b->chain, a->chain);
      EXPECT_EQ(b->chest, a->chest);
      EXPECT_EQ(b->isCreator, a->isCreator);
      // An empty cell compares as 0, the id the file uses for no chip, which also keeps the
      // emptied cell (2, 0) from being dereferenced.
      EXPECT_EQ(b->chip ? b->chip->id : 0, a->chip ? a->chip->id : 0);
    }
  EXPECT_EQ(back->time, 12);
  EXPECT_EQ(back->maxTime, 120);
  EXPECT_EQ(back->tilesAtStart, 2);
  EXPECT_EQ(back->res, (std::array<int, 4>{5, 3, 0, 7}));
  EXPECT_EQ(back->backgroundUrl, "gfx/backgrounds/background-2.jpg");
  EXPECT_EQ(back->availableChips->Count(), 3);

  // Saves the copy that was read back, not the first level, so a value lost on either trip shows
  // up in the text.
  const std::string saved = back->SaveToDataFile()->saveText();
  EXPECT_NE(saved.find("availableChips = \"1 2 3\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("toCollect = \"0 0 0\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("time = 12, 120"), std::string::npos) << saved;
  EXPECT_NE(saved.find("isChain = 1"), std::string::npos) << saved;
}

TEST_F(Levels, FlagsOffIgnoreTheirRows) {
  std::string text = kBoard;
  // The 11 and 12 are the lengths of the texts searched for. If one were not found, replace would
  // throw on the position npos instead of leaving the flag on unnoticed.
  text.replace(text.find("isChain = 1"), 11, "isChain = 0");
  text.replace(text.find("isChests = 1"), 12, "isChests = 0");
  Ref<TLevel> level = Read(text);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(level->TileAt(r, c)->chain, 0);
      EXPECT_EQ(level->TileAt(r, c)->chest, 0);
    }
  EXPECT_EQ(level->TileAt(1, 1)->chip, nullptr);  // 201 has no prototype here
}

// The literal is split after \x7f because the E that follows is a hex digit and would be taken
// into the escape. It holds zero bytes, so the string is built below from its size and not from
// the pointer alone.
const char kBinary[] = "\x7f" "ELF\x02\x01{\x00\xff}size = 9, 9\x00";

TEST_F(Levels, DamagedFilesLoadToAPlayableBoardOrNoLevel) {
  struct Row {
    const char* what;
    std::string text;
    int rows, cols;
    const char* output;  // part of what is printed
  };
  // Sizes are brought into 0 to 16 rows and 0 to 21 columns, cell kinds into 0 to 3, links to at
  // most 2, and creators to 336, which is 16 * 21. The truncated text stops right after its first
  // tile row, with the size already given, and still yields no board.
  const std::vector<Row> rows = {
      {"negative size", "level {\n data {\n  size = -3, 4\n }\n}\n", 0, 0, "size -3, 4 is taken as 0, 4"},
      {"zero columns", "level {\n data {\n  size = 5, 0\n }\n}\n", 0, 0, ""},
      {"larger than the canvas", "level {\n data {\n  size = 1e9, 40\n }\n}\n", 16, 21, "is taken as 16, 21"},
      {"kind above the pictures", LevelText(1, 2, "", {9}), 1, 2, "cell kind 9 at row 0, column 0 is taken as 3"},
      {"negative kind", LevelText(1, 1, "", {-2}), 1, 1, "cell kind -2 at row 0, column 0 is taken as 0"},
      {"three links", LevelText(1, 1, "").replace(LevelText(1, 1, "").size() - 2, 0, " chains {\n  isChain = 1\n  row0 = 5\n }\n"),
       1, 1, "chain 5 at row 0, column 0 is taken as 2"},
      {"creator outside", LevelText(2, 2, "").replace(LevelText(2, 2, "").size() - 2, 0, " creators {\n  i = 2\n  c1 = 7, 7\n  c2 = 1, 1\n }\n"),
       2, 2, "creator 1 at row 7, column 7 lies outside the grid"},
      {"absurd creator count", LevelText(1, 1, "").replace(LevelText(1, 1, "").size() - 2, 0, " creators {\n  i = 3e9\n }\n"),
       1, 1, "only the first 336 are read"},
      {"truncated", LevelText(3, 3, "").substr(0, 60), 0, 0, ""},
      {"binary", std::string(kBinary, sizeof kBinary - 1), 0, 0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string out;
    Ref<TLevel> level = Read(row.text, &out);
    EXPECT_EQ(level->rows, row.rows);
    EXPECT_EQ(level->cols, row.cols);
    EXPECT_NE(out.find(row.output), std::string::npos) << out;
    // Every cell is there and has a picture to draw.
    for (int r = 0; r < level->rows; ++r)
      for (int c = 0; c < level->cols; ++c) {
        ASSERT_TRUE(level->TileAt(r, c));
        EXPECT_LE(level->TileAt(r, c)->id, TILE_MAX_KIND);
        EXPECT_LE(level->TileAt(r, c)->chain, TILE_MAX_CHAIN);
        level->TileAt(r, c)->draw();
        level->TileAt(r, c)->_drawChain();
      }
    // A creator that was kept must be the grid's own cell, not a second object with the same
    // position.
    for (const Ref<TTile>& t : *level->creators) EXPECT_EQ(level->TileAt(t->r, t->c), t);
  }
}

TEST_F(Levels, RandomKindsFollowTheListAndAnEmptyListGivesNothing) {
  Ref<TLevel> level = Read(LevelText(1, 1, "  availableChips = \"1 1 2\"\n"));
  std::map<int, int> drawn;
  for (int i = 0; i < 3000; ++i) {
    Ref<TChip> chip = level->GetRandomChip();
    ASSERT_TRUE(chip);
    EXPECT_EQ(level->availableChips->Contains(chip), 0);  // a new copy each time
    ++drawn[chip->id];
  }
  EXPECT_EQ(drawn.size(), 2u);
  // Two of the three list entries are kind 1. Over 3000 draws the share's standard deviation is
  // about 0.009, so 0.03 leaves room for chance but not for an even split between the two kinds.
  EXPECT_NEAR(drawn[1] / 3000.0, 2.0 / 3, 0.03);

  Ref<TLevel> none = Read(LevelText(1, 1, ""));
  // Whoever refills a cell has to expect null here.
  EXPECT_EQ(none->GetRandomChip(), nullptr);
}

TEST_F(Levels, AllChipsRowByRowAndShineReset) {
  Ref<TLevel> level = Board({"111", "101"}, {"12.", "3.1"});
  std::vector<int> ids;
  Ref<TList<TChip>> all = level->GetAllChipsList();
  for (const Ref<TChip>& chip : *all) ids.push_back(chip->id);
  // The two cells without a chip are skipped, not listed as null.
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 1}));
  level->TileAt(0, 0)->blaskTime = 5;
  level->ResetBlask();
  EXPECT_EQ(level->TileAt(0, 0)->blaskTime, 0);
  EXPECT_EQ(level->blaskTime, 104000);
  level->time = 150;
  level->maxTime = 600;
  // 150 of 600 seconds is a quarter.
  EXPECT_FLOAT_EQ(level->CountTimePer(), 0.25f);
}

}  // namespace
}  // namespace board_test
