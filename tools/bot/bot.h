// The player bot: plays a level on the real game screen as a player does. It looks at the
// board as it is shown (never at the chips to come), waits for it to settle, thinks for a
// moment, and makes its move with the pointer: two clicks or a drag, pushed as input for
// the frames to come. It goes for what the level's goal needs first (layered cells,
// chests, chains, special chips to bring down), then for bigger matches; it never uses
// the power-up bar.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/object.h"

class TLevel;
class TMainGame;

namespace bot {

// One cell as the player sees it.
struct Cell {
  int kind = 0;   // 0 hole, 1 plain, 2 and 3 layered
  int chest = 0;  // a chest covers it
  int chain = 0;  // chain links on its chip
  int chip = 0;   // the chip's kind, 0 for none
  bool idle = true;  // the chip lies still in its cell
};

struct Board {
  int rows = 0, cols = 0;
  std::vector<Cell> cells;
  // The reach of the power-up chips with the player's upgrades.
  int dynamiteArm = 1, bombRadius = 1;

  Cell& at(int r, int c) { return cells[static_cast<size_t>(r * cols + c)]; }
  const Cell& at(int r, int c) const { return cells[static_cast<size_t>(r * cols + c)]; }
  bool inside(int r, int c) const { return r >= 0 && r < rows && c >= 0 && c < cols; }
};

// The board of the game screen's level as it is shown now.
Board SeeBoard(const TMainGame& game);

// A board from text rows (one character per cell), for tests and quick looks: kinds '0'
// to '3'; chips '.' none, '1' to '8' a kind, 'D' dynamite, 'B' bomb, 'S' a special chip;
// chests and chains as digits (rows may be left out).
Board BoardFromText(const std::vector<std::string>& kinds, const std::vector<std::string>& chips,
                    const std::vector<std::string>& chests = {}, const std::vector<std::string>& chains = {});

struct Move {
  int r1 = 0, c1 = 0, r2 = 0, c2 = 0;  // the cell pressed first, then its neighbour
  int value = 0;
};

// Every swap the board allows that matches or fires a power-up chip, with its worth.
std::vector<Move> FindMoves(const Board& board);
// The move a player would make: the worthiest, ties broken at random, leaving out the
// swaps of the same cells as those to avoid; none when the board shows no move.
std::optional<Move> ChooseMove(const Board& board, std::mt19937& rng, const std::vector<Move>& avoid = {});
// The two moves swap the same two cells.
bool SameCells(const Move& a, const Move& b);

// How quickly the bot plays.
struct Pace {
  // Think time after the board has settled, in milliseconds of the game's clock.
  int thinkMinMs = 900;
  int thinkMaxMs = 2100;
  // Of the moves, this share is made by dragging, the rest by two clicks.
  double dragShare = 0.3;
};

// Drives the running game screen, one presented frame at a time.
class Player {
 public:
  explicit Player(unsigned seed, Pace pace = {});

  // Call once for every presented frame while the game screen runs (from a frame hook):
  // it looks at the screen and pushes what the pointer does before the next frame.
  // Outside the normal state of play it only closes a tutorial tip that waits for a click.
  void Frame(TMainGame& game);

  int moves() const { return moves_; }
  // Tutorial tips closed with a click.
  int tipsClosed() const { return tipsClosed_; }
  // How often a settled board showed no move at all.
  int waitsWithoutMove() const { return noMove_; }
  // The longest run of the game's clock, in ms, in which the board never settled.
  int longestUnsettledMs() const { return longestUnsettled_; }

 private:
  void QueueMove(const TMainGame& game, const Move& move);
  void QueueClick(float x, float y);

  struct Tried {
    std::vector<int> chips;  // the chip kinds of the board, cell by cell
    Move move;
  };

  std::mt19937 rng_;
  Pace pace_;
  // What the bot learnt holds for one level's board: another level (another size) starts
  // with none of it.
  WeakRef<TLevel> level_;
  std::optional<Tried> tried_;   // the last move and the board it was made on
  std::vector<Tried> futile_;    // moves that changed nothing on their board
  bool powerUpChipsDud_ = false;  // a power-up chip swapped did not go off
  std::deque<std::function<void()>> steps_;  // one per frame
  int settledSince_ = -1;
  int thinkUntil_ = 0;
  int unsettledSince_ = -1;
  int longestUnsettled_ = 0;
  int moves_ = 0;
  int noMove_ = 0;
  int tipsClosed_ = 0;
};

// True when nothing on the board moves: no swap runs and every chip lies still.
bool BoardSettled(const TMainGame& game);

// What became of one play.
struct Result {
  bool won = false;
  int timeLeft = 0;  // seconds on the level's clock at the end
  int moves = 0;
  int frames = 0;
  // What the goal still wanted at the end: layers on layered cells, and special chips.
  int layersLeft = 0;
  int specialsLeft = 0;
  int tipsClosed = 0;
  // How often the settled board showed the bot no move (it looked again a second later).
  int waitsWithoutMove = 0;
  // Empty when the play ran as the game's rules say; otherwise what went wrong
  // (a chip out of its cell, a board that never settles, no end in time, a crash).
  std::string fault;
};

struct PlayOptions {
  int seed = 1;
  bool timed = true;
  // The campaign level's number, as the profile's current level (its tips and its stage
  // go by it); 0 for a level outside the campaign.
  int levelId = 0;
  Pace pace;
};

// The whole game started headless (virtual clock, no pixel work, no sound card) in
// temporary folders, ready to play levels one after another; the tutorial tips show only
// when asked for. One per process: the game lives in process-wide objects.
class Session {
 public:
  explicit Session(bool tips = false);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Plays a level file, or a level already read, from its opening to its end.
  Result Play(const std::string& levelFile, const PlayOptions& options);
  Result Play(const Ref<TLevel>& level, const PlayOptions& options);

 private:
  struct Game;
  Game* game_;
};

// The campaign level file with that number, in the given folder of level files (empty:
// the assembled content's).
std::string LevelPath(int number, const std::string& folder = "");

}  // namespace bot
