// The game screen in a test: the real start-up on the assembled content, the pixel work
// of drawing skipped (everything drawing advances still runs), boards written as text
// grids, and a level played through mainLoop with the player's input pushed on frames.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/mouse.h"
#include "datafiles/data_file.h"
#include "match3/chip.h"
#include "match3/level.h"
#include "match3/main_game.h"
#include "match3/main_game_joins.h"
#include "match3/pair.h"
#include "match3/tile.h"
#include "platform/seams.h"
#include "platform/strings.h"
#include "profiles/profile.h"
#include "support/game/game_fixture.h"

namespace game_test {

struct Grid {
  // One character per cell. Kinds: '0' hole, '1' plain, '2', '3' layered.
  std::vector<std::string> kinds;
  // '.' no chip, '1' to '8' that chip kind, 'S' the special chip 201, 'D' the dynamite.
  std::vector<std::string> chips;
  // Digits: a chest on the cell.
  std::vector<std::string> chests = {};
  // Creator cells as (row, column).
  std::vector<std::pair<int, int>> creators = {};
  std::string available = "1 2 3";
  int time = 60;
};

inline Ref<TLevel> MakeLevel(const Grid& g) {
  const int rows = static_cast<int>(g.kinds.size());
  const int cols = rows ? static_cast<int>(g.kinds[0].size()) : 0;
  auto row = [](const std::string& cells, auto value) {
    std::string out;
    for (size_t i = 0; i < cells.size(); ++i) out += (i ? ", " : "") + IntToString(value(cells[i]));
    return out;
  };
  auto chipId = [](char ch) { return ch == '.' ? 0 : ch == 'S' ? 201 : ch == 'D' ? 101 : ch - '0'; };
  auto digit = [](char ch) { return ch - '0'; };
  std::string text = "level {\n data {\n  availableChips = \"" + g.available + "\"\n  size = " +
                     IntToString(rows) + ", " + IntToString(cols) + "\n  time = " + IntToString(g.time) + ", " +
                     IntToString(g.time) + "\n }\n tile {\n";
  for (int r = 0; r < rows; ++r) text += "  row" + IntToString(r) + " = " + row(g.kinds[r], digit) + "\n";
  text += " }\n chips {\n";
  for (int r = 0; r < static_cast<int>(g.chips.size()); ++r)
    text += "  row" + IntToString(r) + " = " + row(g.chips[r], chipId) + "\n";
  text += " }\n chains {\n  isChain = 0\n }\n chests {\n  isChests = " + std::string(g.chests.empty() ? "0" : "1") + "\n";
  for (int r = 0; r < static_cast<int>(g.chests.size()); ++r)
    text += "  row" + IntToString(r) + " = " + row(g.chests[r], digit) + "\n";
  text += " }\n creators {\n  i = " + IntToString(static_cast<int>(g.creators.size())) + "\n";
  for (size_t k = 0; k < g.creators.size(); ++k)
    text += "  c" + IntToString(static_cast<int>(k) + 1) + " = " + IntToString(g.creators[k].first) + ", " +
            IntToString(g.creators[k].second) + "\n";
  text += " }\n}\n";
  Ref<TVKTFile> file = NewDataFile();
  file->LoadText(text);
  auto level = NewInstance<TLevel>();
  level->LoadFromDataFile(file);
  return level;
}

// The board with a swap that always matches set aside beyond a column of holes, so
// that the board's own play never leaves it without a move (which would deal it
// again). Adds four chips to each row.
inline Grid AsideAMove(Grid g) {
  for (size_t r = 0; r < g.kinds.size(); ++r) {
    g.kinds[r] += "01111";
    if (r < g.chips.size()) g.chips[r] += r % 2 == 0 ? ".8878" : ".7787";
    if (r < g.chests.size()) g.chests[r] += "00000";
  }
  return g;
}

class GameScreen : public testing::Test {
 protected:
  GameScreen() {
    game.start();
    seam::SkipPixelWork(true);
    if (!currentProfile) currentProfile = NewInstance<TProfile>();
    currentProfile->timed = 0;
    currentProfile->cash = 0;
    realSummary_ = mainGameJoins.levelSummary;
    realLose_ = mainGameJoins.loseLevel;
  }

  // The board as the level to play.
  Ref<TLevel> Use(const Grid& g) {
    Ref<TLevel> level = MakeLevel(g);
    mainGame->SetData(level);
    return level;
  }

  Ref<TTile> Cell(int r, int c) { return mainGame->level->TileAt(r, c); }
  int ChipId(int r, int c) {
    Ref<TTile> t = Cell(r, c);
    return t && t->chip ? t->chip->id : 0;
  }

  // Runs the action `frame` frames after the first frame of play (the cells have flown
  // in) of the next Play.
  void At(int frame, std::function<void()> action) { pending_.push_back({frame, std::move(action)}); }
  // Runs in every frame of the next Play.
  void Each(std::function<void(int frame)> hook) { each_ = std::move(hook); }
  // A click on a cell: the pointer there in `frame`, pressed a frame later, let go a frame
  // after that. Gives the frame after the release.
  int Click(int frame, int r, int c) {
    At(frame, [this, r, c] { PointAt(r, c, 0, 0); });
    At(frame + 1, [] { test::pressLeft(); });
    At(frame + 2, [] { test::releaseLeft(); });
    return frame + 3;
  }
  // A press on a cell held while the pointer moves by (dx, dy), then let go.
  int Drag(int frame, int r, int c, int dx, int dy) {
    At(frame, [this, r, c] { PointAt(r, c, 0, 0); });
    At(frame + 1, [] { test::pressLeft(); });
    At(frame + 2, [this, r, c, dx, dy] { PointAt(r, c, dx, dy); });
    At(frame + 4, [] { test::releaseLeft(); });
    return frame + 5;
  }
  void PointAt(int r, int c, int dx, int dy) {
    Ref<TTile> t = Cell(r, c);
    // Half a point in, so that the truncated position is exactly the one meant.
    test::pointAtCanvas(t->drawX + dx + 0.5f, t->drawY + dy + 0.5f);
  }

  // Plays the level; leaves it through the main menu `frames` frames after play began
  // if it has not ended by then. Gives mainLoop's code.
  int Play(int frames) {
    // A level that ended sooner leaves its actions for a later run to ignore.
    const int run = ++runs_;
    playFrom = 0;
    auto pending = std::move(pending_);
    pending_.clear();
    auto each = std::move(each_);
    each_ = nullptr;
    game.everyFrame([this, run, frames, pending, each](int frame) {
      if (playFrom == 0 && mainGame->state == GAME_NORMAL) {
        playFrom = game.frame();
        for (const auto& [at, action] : pending)
          game.onFrame(at, [this, run, action] {
            if (run == runs_) action();
          });
        game.onFrame(frames, [this, run] {
          if (run == runs_ && !(mainGame->fade == 1 && mainGame->dFade == 1)) mainGame->goMainMenu();
        });
      }
      if (each) each(frame);
    });
    const int code = mainGame->mainLoop();
    game.everyFrame(nullptr);
    // The end screens' answers a test set last for this run only.
    mainGameJoins.levelSummary = realSummary_;
    mainGameJoins.loseLevel = realLose_;
    return code;
  }

  // Every chip on the board sits in the cell that holds it.
  int CountChipsConsistently() {
    int n = 0;
    mainGame->EachCell([&](const Ref<TTile>& cell) {
      if (!cell->chip) return;
      EXPECT_EQ(cell->chip->tile.lock(), cell) << "chip at " << cell->r << "," << cell->c;
      ++n;
    });
    return n;
  }

  test::Game game;
  // The frame in which play began in the last Play.
  int playFrom = 0;

 private:
  int runs_ = 0;
  std::vector<std::pair<int, std::function<void()>>> pending_;
  std::function<void(int)> each_;
  std::function<std::string()> realSummary_, realLose_;
};

}  // namespace game_test
