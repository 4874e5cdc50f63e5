// The game started once, headless, to play level after level on its real game screen.
#include <exception>
#include <filesystem>

#include "bot.h"
#include "match3/chip.h"
#include "match3/level.h"
#include "match3/main_game.h"
#include "match3/main_game_joins.h"
#include "match3/tile.h"
#include "platform/random.h"
#include "platform/seams.h"
#include "platform/strings.h"
#include "profiles/profile.h"
#include "profiles/tutorial_tip.h"
#include "support/game/game_fixture.h"

namespace bot {

namespace {

test::GameSetup Headless(bool tips) {
  test::GameSetup setup = test::WithMarkers(tips ? std::vector<std::string>{} : std::vector<std::string>{"noTutorial.txt"});
  // Each play keeps its own count; the session runs as many frames as its plays need.
  setup.frameCap = 1 << 30;
  return setup;
}

// A chip that is not in the cell it believes it is in, or "" when every one is.
std::string ChipOutOfItsCell(TMainGame& game) {
  std::string fault;
  game.EachCell([&](const Ref<TTile>& cell) {
    if (fault.empty() && cell->chip && cell->chip->tile.lock() != cell)
      fault = "the chip in cell " + IntToString(cell->r) + "," + IntToString(cell->c) + " belongs to another cell";
  });
  return fault;
}

}  // namespace

struct Session::Game {
  explicit Game(bool withTips) : game(Headless(withTips)), tips(withTips) {}
  test::Game game;
  bool tips;
};

Session::Session(bool tips) : game_(new Game(tips)) {
  game_->game.start();
  seam::SkipPixelWork(true);
  if (!currentProfile) currentProfile = NewInstance<TProfile>();
}

Session::~Session() { delete game_; }

Result Session::Play(const std::string& levelFile, const PlayOptions& options) {
  if (!std::filesystem::is_regular_file(levelFile)) {
    Result missing;
    missing.fault = "no level file " + levelFile;
    return missing;
  }
  Ref<TLevel> level = LoadLevel(levelFile);
  if (!level || level->rows == 0) {
    Result empty;
    empty.fault = "the level file " + levelFile + " holds no board";
    return empty;
  }
  return Play(level, options);
}

Result Session::Play(const Ref<TLevel>& level, const PlayOptions& options) {
  Result result;
  currentProfile->timed = options.timed ? 1 : 0;
  currentProfile->questLevelId = options.levelId;
  // Every play meets the tips as a new campaign does.
  if (game_->tips) currentProfile->tips = CopyTutorialTips();
  SetRandomSeed(options.seed);
  Player player(static_cast<unsigned>(options.seed), options.pace);

  // The end screens answer at once: the bot only wants to know how the level ended.
  const auto realSummary = mainGameJoins.levelSummary, realLose = mainGameJoins.loseLevel;
  mainGameJoins.levelSummary = [&] {
    result.won = true;
    result.timeLeft = mainGame->level ? mainGame->level->time : 0;
    return std::string("NEXT");
  };
  mainGameJoins.loseLevel = [&] {
    result.timeLeft = mainGame->level ? mainGame->level->time : 0;
    return std::string("RESTART");
  };
  mainGame->SetData(level);

  // Time enough for the clock to run out, and for the opening and the win around it; a
  // relaxed play has no clock, so twenty minutes of play stand for "never ends".
  const int frameLimit = ((options.timed ? std::max(level->time, 0) : 1200) + 60) * 1000 / 16;
  bool overTime = false;
  seam::OnEveryFrame([&](int) {
    ++result.frames;
    if (mainGame->fade == 1 && mainGame->dFade == 1) return;
    player.Frame(*mainGame);
    if (result.fault.empty() && result.frames % 30 == 0) result.fault = ChipOutOfItsCell(*mainGame);
    if (result.frames > frameLimit && !overTime) {
      overTime = true;
      mainGame->goMainMenu();
    }
  });
  try {
    mainGame->mainLoop();
  } catch (const std::exception& e) {
    result.fault = std::string("the game stopped: ") + e.what();
  }
  seam::OnEveryFrame(nullptr);
  seam::PushMouseButton(1, false);
  mainGameJoins.levelSummary = realSummary;
  mainGameJoins.loseLevel = realLose;

  if (result.fault.empty()) result.fault = ChipOutOfItsCell(*mainGame);
  if (result.fault.empty() && overTime)
    result.fault = options.timed ? "the level did not end when its clock ran out" : "the level did not end";
  if (result.fault.empty() && player.longestUnsettledMs() > 30000)
    result.fault = "the board did not settle for " + IntToString(player.longestUnsettledMs() / 1000) + " s";
  result.moves = player.moves();
  result.tipsClosed = player.tipsClosed();
  result.waitsWithoutMove = player.waitsWithoutMove();
  mainGame->EachCell([&](const Ref<TTile>& cell) {
    if (cell->id > TILE_PLAIN) result.layersLeft += cell->id - TILE_PLAIN;
    if (cell->chip && cell->chip->isSpecialChip()) ++result.specialsLeft;
  });
  return result;
}

std::string LevelPath(int number, const std::string& folder) {
  const std::string dir = folder.empty() ? std::string(QV_CONTENT_DIR) + "/data/levels" : folder;
  return dir + "/level-" + IntToString(number) + ".txt";
}

}  // namespace bot
