// The shipped campaign levels, read by the game's own reader: every one fits between the
// panels and the power-up bar, opens without a run of three, leaves a move, lets new chips
// reach every cell and has something to clear that can be cleared. The checks are proved
// on small boards that break each rule.
#include <set>

#include "board_fixture.h"
#include "datafiles/content_paths.h"

namespace board_test {
namespace {

// The first and last campaign levels: ten chapters from level 1 to level 105.
constexpr int kFirstLevel = 1;
constexpr int kLastLevel = 105;
// The board stands below the panels and the clock and above the power-up bar.
constexpr int kBoardTop = 80;
constexpr int kBoardBottom = 655;

bool IsCell(const TLevel& level, int r, int c) {
  return r >= 0 && c >= 0 && r < level.rows && c < level.cols && level.tile[r][c]->id != TILE_HOLE;
}

int ChipId(const TLevel& level, int r, int c) {
  const Ref<TChip>& chip = level.tile[r][c]->chip;
  return chip ? chip->id : 0;
}

bool Movable(const TLevel& level, int r, int c) {
  if (!IsCell(level, r, c)) return false;
  const TTile& t = *level.tile[r][c];
  return t.chip && !t.chest && !t.chain && !t.chip->isSpecialChip();
}

// A run of three or more through (r, c) as the game finds one: alike ids, no chest on
// the way; a chained chip continues a run.
bool RunThrough(const TLevel& level, int r, int c) {
  if (!IsCell(level, r, c) || level.tile[r][c]->chest || !ChipId(level, r, c)) return false;
  const int id = ChipId(level, r, c);
  auto joins = [&](int rr, int cc) { return IsCell(level, rr, cc) && !level.tile[rr][cc]->chest && ChipId(level, rr, cc) == id; };
  for (auto [dr, dc] : {std::pair{1, 0}, std::pair{0, 1}}) {
    int n = 1;
    for (int s : {1, -1})
      for (int k = 1; joins(r + s * dr * k, c + s * dc * k); ++k) ++n;
    if (n >= 3) return true;
  }
  return false;
}

int CountMoves(const TLevel& level) {
  int moves = 0;
  for (int r = 0; r < level.rows; ++r)
    for (int c = 0; c < level.cols; ++c)
      for (auto [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
        const int r2 = r + dr, c2 = c + dc;
        if (!Movable(level, r, c) || !Movable(level, r2, c2)) continue;
        std::swap(level.tile[r][c]->chip, level.tile[r2][c2]->chip);
        moves += RunThrough(level, r, c) || RunThrough(level, r2, c2);
        std::swap(level.tile[r][c]->chip, level.tile[r2][c2]->chip);
      }
  return moves;
}

// The cells new chips reach: a creator, straight down from a fed cell, or down a slope
// from a fed cell beside a column that a hole closes above.
std::set<std::pair<int, int>> FedCells(const TLevel& level) {
  std::set<std::pair<int, int>> fed;
  for (int r = 0; r < level.rows; ++r)
    for (int c = 0; c < level.cols; ++c) {
      if (!IsCell(level, r, c)) continue;
      bool reached = level.tile[r][c]->isCreator || fed.count({r - 1, c});
      if (!reached && r > 0) {
        int k = r - 1;
        while (k >= 0 && IsCell(level, k, c)) --k;
        reached = k >= 0 && (fed.count({r - 1, c - 1}) || fed.count({r - 1, c + 1}));
      }
      if (reached) fed.insert({r, c});
    }
  return fed;
}

// Every rule a campaign level keeps that this level breaks, in words.
std::vector<std::string> LevelFaults(const TLevel& level) {
  std::vector<std::string> faults;
  auto at = [](int r, int c) { return " at row " + IntToString(r) + ", column " + IntToString(c); };
  if (level.rows < 3 || level.cols < 3 || level.drawY - TILE_SIZE / 2 < kBoardTop ||
      level.drawY + level.height - TILE_SIZE / 2 > kBoardBottom || level.drawX - TILE_SIZE / 2 < 0 ||
      level.drawX + level.width - TILE_SIZE / 2 > 1024)
    faults.push_back("the board does not fit");
  if (level.availableChips->Count() == 0) faults.push_back("no chip kinds");
  for (const Ref<TChip>& chip : *level.availableChips)
    if (chip->id > 100) faults.push_back("the refill makes chip " + IntToString(chip->id));
  if (level.maxTime <= 0 || level.time != level.maxTime) faults.push_back("the clock does not start full");
  int layered = 0, specials = 0;
  const std::set<std::pair<int, int>> fed = FedCells(level);
  for (int r = 0; r < level.rows; ++r)
    for (int c = 0; c < level.cols; ++c) {
      if (!IsCell(level, r, c)) continue;
      const int id = ChipId(level, r, c);
      layered += level.tile[r][c]->id > TILE_PLAIN;
      if (!id) faults.push_back("an empty cell" + at(r, c));
      if (!fed.count({r, c})) faults.push_back("no chip can reach the cell" + at(r, c));
      for (auto [dr, dc] : {std::pair{1, 0}, std::pair{0, 1}})
        if (id && IsCell(level, r + 2 * dr, c + 2 * dc) && IsCell(level, r + dr, c + dc) &&
            ChipId(level, r + dr, c + dc) == id && ChipId(level, r + 2 * dr, c + 2 * dc) == id)
          faults.push_back("a run of three" + at(r, c));
      if (id > 200) {
        ++specials;
        for (int k = r + 1; IsCell(level, k, c); ++k)
          if (level.tile[k][c]->isCreator) faults.push_back("a special chip held up by a creator" + at(r, c));
      }
    }
  if (!layered && !specials) faults.push_back("nothing to clear");
  if (CountMoves(level) == 0) faults.push_back("no move");
  return faults;
}

class CampaignLevels : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    std::filesystem::current_path(std::filesystem::path(QV_CONTENT_DIR).parent_path());
  }
  static Ref<TLevel> Fed(Ref<TLevel> level) {
    for (int c = 0; c < level->cols; ++c)
      if (IsCell(*level, 0, c)) {
        level->tile[0][c]->isCreator = 1;
        level->creators->AddLast(level->tile[0][c]);
      }
    return level;
  }
};

std::string Joined(const std::vector<std::string>& faults) {
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  return all;
}

TEST_F(CampaignLevels, TheChecksCatchABrokenLevel) {
  struct Case {
    const char* what;
    Ref<TLevel> level;
    std::string fault;  // empty: the board keeps every rule
  };
  const std::vector<Case> cases = {
      {"a sound board", Fed(Board({"111", "121", "111"}, {"123", "213", "132"})), ""},
      {"three alike in a row", Fed(Board({"111", "121", "111"}, {"111", "232", "323"})), "a run of three at row 0"},
      {"three alike in a column", Fed(Board({"111", "121", "111"}, {"123", "132", "121"})), "a run of three at row 0, column 0"},
      {"no swap makes a run", Fed(Board({"111", "121", "111"}, {"123", "231", "312"})), "no move"},
      {"the only move is chained", Fed(Board({"111", "121", "111"}, {"123", "213", "132"}, {"000", "100", "010"})),
       "no move"},
      {"nothing to clear", Fed(Board({"111", "111", "111"}, {"123", "213", "132"})), "nothing to clear"},
      {"no creator", Board({"111", "121", "111"}, {"123", "213", "132"}), "no chip can reach the cell at row 0"},
      {"cells under holes with nothing beside", Fed(Board({"111", "121", "000", "111"}, {"123", "213", "...", "121"})),
       "no chip can reach the cell at row 3, column 0"},
      {"an empty cell", Fed(Board({"111", "121", "111"}, {"123", "2.3", "132"})), "an empty cell at row 1, column 1"},
      {"a special chip over a creator",
       [] {
         Ref<TLevel> level = Board({"111", "111", "111"}, {"S23", "213", "132"});
         level->tile[1][0]->isCreator = 1;
         level->creators->AddLast(level->tile[1][0]);
         for (int c : {0, 1, 2}) level->tile[0][c]->isCreator = 1;
         return level;
       }(),
       "a special chip held up by a creator"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    k.level->time = k.level->maxTime = 60;
    const std::string faults = Joined(LevelFaults(*k.level));
    if (k.fault.empty())
      EXPECT_EQ(faults, "");
    else
      EXPECT_NE(faults.find(k.fault), std::string::npos) << faults;
  }
}

TEST_F(CampaignLevels, EveryLevelOpensPlayableAndWinnable) {
  LoadChipPrototypes();
  for (int n = kFirstLevel; n <= kLastLevel; ++n) {
    SCOPED_TRACE("level " + IntToString(n));
    const std::string path = dataRoot + "data/levels/level-" + IntToString(n) + ".txt";
    ASSERT_TRUE(std::filesystem::exists(path));
    testing::internal::CaptureStdout();
    Ref<TLevel> level = LoadLevel(path);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // nothing clamped, every kind known
    EXPECT_EQ(Joined(LevelFaults(*level)), "");
  }
  // The campaign ends after its last chapter.
  EXPECT_FALSE(std::filesystem::exists(dataRoot + "data/levels/level-" + IntToString(kLastLevel + 1) + ".txt"));
}

// The campaign's boards stand where they always have: centred on (512, 396), each cell
// 48 points from the next. Only a board taller than any of them is ever moved.
TEST_F(CampaignLevels, EveryBoardStandsCentredCellForCell) {
  LoadChipPrototypes();
  for (int n = kFirstLevel; n <= kLastLevel; ++n) {
    SCOPED_TRACE("level " + IntToString(n));
    testing::internal::CaptureStdout();
    Ref<TLevel> level = LoadLevel(dataRoot + "data/levels/level-" + IntToString(n) + ".txt");
    testing::internal::GetCapturedStdout();
    ASSERT_GT(level->rows, 0);
    int moved = 0;
    for (int r = 0; r < level->rows; ++r)
      for (int c = 0; c < level->cols; ++c) {
        const TTile& t = *level->tile[r][c];
        moved += t.drawX != 512 - 24 * level->cols + 24 + 48 * c || t.drawY != 396 - 24 * level->rows + 24 + 48 * r;
      }
    EXPECT_EQ(moved, 0);
  }
}

}  // namespace
}  // namespace board_test
