// The bot's eyes and hand: the board read from the game screen's cells, the worth of
// every swap a player could make there, and the pointer moves that make the chosen one.
#include "bot.h"

#include <algorithm>
#include <set>
#include <utility>

#include "app/virtual_canvas.h"
#include "match3/chip.h"
#include "match3/level.h"
#include "match3/main_game.h"
#include "match3/tile.h"
#include "platform/clock.h"
#include "platform/seams.h"
#include "profiles/profile.h"
#include "profiles/tutorial_tip.h"

namespace bot {

namespace {

constexpr int kDynamite = 101;
constexpr int kBomb = 102;

bool IsPowerUp(int chip) { return chip > 100 && chip < 200; }
bool IsSpecial(int chip) { return chip > 200; }

// The reach the upgrade levels give (the research shop sells them).
int Reach(int upgrade, const int (&table)[3]) { return upgrade >= 0 && upgrade <= 2 ? table[upgrade] : table[0]; }

// A chip the player can take hold of and swap.
bool Swappable(const Cell& cell) {
  return cell.kind != 0 && cell.chip != 0 && cell.idle && cell.chest == 0 && cell.chain == 0 &&
         !IsSpecial(cell.chip);
}

// A chip that takes part in runs: chained chips do, chips under chests do not.
bool Matchable(const Cell& cell) { return cell.chip != 0 && cell.chest == 0 && !IsSpecial(cell.chip); }

// The run through (r, c) on the board as it would be: the cell's chip and both
// qualifying runs, each cell once (an L or a T is one match). The partner cell holds the
// other chip of the swap, which no run passes through while the swap is checked.
std::vector<std::pair<int, int>> RunsThrough(const Board& b, int r, int c, std::pair<int, int> partner) {
  std::vector<std::pair<int, int>> found;
  const Cell& self = b.at(r, c);
  if (!Matchable(self)) return found;
  const int dirs[2][2][2] = {{{1, 0}, {-1, 0}}, {{0, -1}, {0, 1}}};
  for (const auto& axis : dirs) {
    std::vector<std::pair<int, int>> run{{r, c}};
    for (const auto& d : axis)
      for (int rr = r + d[0], cc = c + d[1]; b.inside(rr, cc); rr += d[0], cc += d[1]) {
        const Cell& next = b.at(rr, cc);
        if (!Matchable(next) || next.chip != self.chip || std::pair{rr, cc} == partner) break;
        run.push_back({rr, cc});
      }
    if (run.size() > 2)
      for (const auto& at : run)
        if (std::find(found.begin(), found.end(), at) == found.end()) found.push_back(at);
  }
  return found;
}

// What the goal gains from hits on these cells (matched chips, or cells a power-up chip
// blasts), and bigger matches a little more.
int Worth(const Board& b, const std::vector<std::pair<int, int>>& hits, bool blast) {
  int worth = 0;
  std::set<std::pair<int, int>> chests;
  std::vector<bool> cleared(b.cells.size(), false);
  for (const auto& [r, c] : hits) {
    const Cell& cell = b.at(r, c);
    worth += 10;
    if (blast && cell.chest != 0) {
      chests.insert({r, c});
      continue;
    }
    if (cell.chain != 0) {
      worth += cell.kind >= 2 ? 60 : 25;  // a link less; the chip stays
    } else {
      if (cell.kind >= 2) worth += 100;  // a layer cleared
      cleared[static_cast<size_t>(r * b.cols + c)] = true;
    }
    const int nb[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    for (const auto& d : nb)
      if (b.inside(r + d[0], c + d[1]) && b.at(r + d[0], c + d[1]).chest != 0) chests.insert({r + d[0], c + d[1]});
  }
  for (const auto& [r, c] : chests) worth += b.at(r, c).kind >= 2 ? 90 : 35;
  // A layered cell out of reach gets a new chip when the chips under it go, and new
  // neighbours when those beside it do: worth a little, so the last layers get done.
  for (int r = 0; r < b.rows; ++r)
    for (int c = 0; c < b.cols; ++c) {
      if (b.at(r, c).kind < 2 || std::find(hits.begin(), hits.end(), std::pair{r, c}) != hits.end()) continue;
      int near = 0;
      for (const auto& [hr, hc] : hits) {
        if (hc == c && hr > r) near = std::max(near, 20);
        else if (std::abs(hr - r) + std::abs(hc - c) <= 2) near = std::max(near, 10);
      }
      worth += near;
    }
  // A special chip comes down by the chips cleared below it in its column.
  for (int r = 0; r < b.rows; ++r)
    for (int c = 0; c < b.cols; ++c) {
      if (!IsSpecial(b.at(r, c).chip)) continue;
      for (int below = r + 1; below < b.rows; ++below)
        if (cleared[static_cast<size_t>(below * b.cols + c)]) worth += 70;
    }
  return worth;
}

// The cells a power-up chip's blast reaches from (r, c).
std::vector<std::pair<int, int>> Blast(const Board& b, int chip, int r, int c) {
  std::vector<std::pair<int, int>> cells;
  auto add = [&](int rr, int cc) {
    if (b.inside(rr, cc) && b.at(rr, cc).kind != 0) cells.push_back({rr, cc});
  };
  if (chip == kDynamite) {
    add(r, c);
    for (int k = 1; k <= b.dynamiteArm; ++k) {
      add(r - k, c);
      add(r + k, c);
      add(r, c - k);
      add(r, c + k);
    }
  } else if (chip == kBomb) {
    const int R = b.bombRadius;
    for (int rr = r - R; rr <= r + R; ++rr)
      for (int cc = c - R; cc <= c + R; ++cc)
        if (R <= 1 || !(std::abs(rr - r) == R && std::abs(cc - c) == R)) add(rr, cc);
  }
  return cells;
}

// The board once the hit cells have done what hits do and the chips above have dropped
// straight into the cells emptied; what the creator cells bring is unknown, so their cells
// stay empty. Special chips that reach the bottom or a hole leave; they are counted.
Board AfterHits(const Board& before, const std::vector<std::pair<int, int>>& hits, bool blast, int& specialsOut) {
  Board b = before;
  const int nb[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
  for (const auto& [r, c] : hits) {
    Cell& cell = b.at(r, c);
    if (blast && cell.chest != 0) {
      cell.chest = 0;
      continue;
    }
    for (const auto& d : nb)
      if (b.inside(r + d[0], c + d[1])) b.at(r + d[0], c + d[1]).chest = 0;
    if (cell.chain != 0) {
      --cell.chain;
      continue;
    }
    if (cell.kind >= 2) --cell.kind;
    cell.chip = 0;
  }
  for (bool moved = true; moved;) {
    moved = false;
    for (int r = b.rows - 1; r >= 0; --r)
      for (int c = 0; c < b.cols; ++c) {
        Cell& cell = b.at(r, c);
        if (cell.chip == 0 || cell.chest != 0 || cell.chain != 0) continue;
        const bool edge = r + 1 >= b.rows || b.at(r + 1, c).kind == 0;
        if (IsSpecial(cell.chip) && edge) {
          cell.chip = 0;
          ++specialsOut;
          moved = true;
        } else if (!edge && b.at(r + 1, c).chip == 0) {
          b.at(r + 1, c).chip = cell.chip;
          cell.chip = 0;
          moved = true;
        }
      }
  }
  return b;
}

// Every run of three or more on the board, each cell once.
std::vector<std::pair<int, int>> AllRuns(const Board& b) {
  std::vector<std::pair<int, int>> found;
  std::vector<bool> seen(b.cells.size(), false);
  auto take = [&](int r, int c) {
    if (!seen[static_cast<size_t>(r * b.cols + c)]) {
      seen[static_cast<size_t>(r * b.cols + c)] = true;
      found.push_back({r, c});
    }
  };
  for (int r = 0; r < b.rows; ++r)
    for (int c = 0; c < b.cols; ++c) {
      const Cell& cell = b.at(r, c);
      if (!Matchable(cell)) continue;
      for (const auto& [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
        int n = 1;
        while (b.inside(r + n * dr, c + n * dc) && Matchable(b.at(r + n * dr, c + n * dc)) &&
               b.at(r + n * dr, c + n * dc).chip == cell.chip)
          ++n;
        if (n > 2)
          for (int k = 0; k < n; ++k) take(r + k * dr, c + k * dc);
      }
    }
  return found;
}

struct Outcome {
  int worth = 0;  // 0: the swap does nothing
  Board after;    // the board as it is expected to settle
};

// Swapping (r1, c1) with (r2, c2): what it is worth, with the cascades the chips on view
// make as they drop, and the board it leaves.
Outcome Swap(const Board& board, int r1, int c1, int r2, int c2) {
  Outcome out;
  Board b = board;
  std::swap(b.at(r1, c1).chip, b.at(r2, c2).chip);
  const int chip1 = b.at(r2, c2).chip, chip2 = b.at(r1, c1).chip;
  std::vector<std::pair<int, int>> hits;
  bool blast = false;
  int bonus = 0;
  if (IsPowerUp(chip1) || IsPowerUp(chip2)) {
    // Fired at once in its new cell, whatever matches; it is spent, so it has to earn it.
    blast = true;
    bonus = -60;
    if (IsPowerUp(chip1))
      for (const auto& at : Blast(b, chip1, r2, c2)) hits.push_back(at);
    if (IsPowerUp(chip2))
      for (const auto& at : Blast(b, chip2, r1, c1))
        if (std::find(hits.begin(), hits.end(), at) == hits.end()) hits.push_back(at);
  } else {
    // The first chip now lies in the second cell and the other way round.
    const auto l1 = RunsThrough(b, r2, c2, {r1, c1}), l2 = RunsThrough(b, r1, c1, {r2, c2});
    if (l1.empty() && l2.empty()) return out;
    for (const auto* run : {&l1, &l2}) {
      const std::pair<int, int> moved = run == &l1 ? std::pair{r2, c2} : std::pair{r1, c1};
      int added = 0;
      for (const auto& at : *run)
        if (std::find(hits.begin(), hits.end(), at) == hits.end()) {
          hits.push_back(at);
          ++added;
        }
      // Five or more leave a power-up chip where the moved chip stands.
      if (added > 4) {
        hits.erase(std::remove(hits.begin(), hits.end(), moved), hits.end());
        bonus += 60;
      }
    }
  }
  int worth = Worth(b, hits, blast) + bonus;
  int specialsOut = 0;
  out.after = AfterHits(b, hits, blast, specialsOut);
  // The cascades of the chips on view count a little less: the new chips may differ.
  for (int round = 0; round < 3; ++round) {
    const auto more = AllRuns(out.after);
    if (more.empty()) break;
    worth += Worth(out.after, more, false) * 3 / 4;
    out.after = AfterHits(out.after, more, false, specialsOut);
  }
  out.worth = std::max(1, worth + 150 * specialsOut);
  return out;
}

}  // namespace

bool SameCells(const Move& a, const Move& b) {
  return (a.r1 == b.r1 && a.c1 == b.c1 && a.r2 == b.r2 && a.c2 == b.c2) ||
         (a.r1 == b.r2 && a.c1 == b.c2 && a.r2 == b.r1 && a.c2 == b.c1);
}

Board SeeBoard(const TMainGame& game) {
  Board b;
  const Ref<TLevel>& level = game.level;
  if (!level) return b;
  b.rows = level->rows;
  b.cols = level->cols;
  b.cells.resize(static_cast<size_t>(b.rows * b.cols));
  for (int r = 0; r < b.rows; ++r)
    for (int c = 0; c < b.cols; ++c) {
      Ref<TTile> tile = level->TileAt(r, c);
      if (!tile) continue;
      Cell& cell = b.at(r, c);
      cell.kind = tile->id;
      cell.chest = tile->chest;
      cell.chain = tile->chain;
      if (tile->chip) {
        cell.chip = tile->chip->id;
        cell.idle = tile->chip->state == CHIP_IDLE && tile->chip->isFree() != 0;
      }
    }
  if (currentProfile) {
    static const int arms[3] = {1, 4, 50}, radii[3] = {1, 2, 3};
    b.dynamiteArm = Reach(currentProfile->powerUpLevel[0], arms);
    b.bombRadius = Reach(currentProfile->powerUpLevel[1], radii);
  }
  return b;
}

Board BoardFromText(const std::vector<std::string>& kinds, const std::vector<std::string>& chips,
                    const std::vector<std::string>& chests, const std::vector<std::string>& chains) {
  Board b;
  b.rows = static_cast<int>(kinds.size());
  b.cols = b.rows ? static_cast<int>(kinds[0].size()) : 0;
  b.cells.resize(static_cast<size_t>(b.rows * b.cols));
  auto digit = [](const std::vector<std::string>& rows, int r, int c) {
    return r < static_cast<int>(rows.size()) && c < static_cast<int>(rows[r].size()) ? rows[r][c] - '0' : 0;
  };
  for (int r = 0; r < b.rows; ++r)
    for (int c = 0; c < b.cols; ++c) {
      Cell& cell = b.at(r, c);
      cell.kind = digit(kinds, r, c);
      const char ch = r < static_cast<int>(chips.size()) && c < static_cast<int>(chips[r].size()) ? chips[r][c] : '.';
      cell.chip = ch == '.' ? 0 : ch == 'D' ? kDynamite : ch == 'B' ? kBomb : ch == 'S' ? 201 : ch - '0';
      cell.chest = digit(chests, r, c);
      cell.chain = digit(chains, r, c);
    }
  return b;
}

std::vector<Move> FindMoves(const Board& board) {
  std::vector<Move> moves;
  for (int r = 0; r < board.rows; ++r)
    for (int c = 0; c < board.cols; ++c) {
      if (!Swappable(board.at(r, c))) continue;
      for (const auto& [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
        const int r2 = r + dr, c2 = c + dc;
        if (!board.inside(r2, c2) || !Swappable(board.at(r2, c2))) continue;
        if (const int worth = Swap(board, r, c, r2, c2).worth; worth > 0) moves.push_back({r, c, r2, c2, worth});
      }
    }
  return moves;
}

std::optional<Move> ChooseMove(const Board& board, std::mt19937& rng, const std::vector<Move>& avoid) {
  std::vector<Move> moves = FindMoves(board);
  moves.erase(std::remove_if(moves.begin(), moves.end(),
                             [&](const Move& m) {
                               for (const Move& a : avoid)
                                 if (SameCells(m, a)) return true;
                               return false;
                             }),
              moves.end());
  if (moves.empty()) return std::nullopt;
  // A look one move further on the likeliest few: what the board they leave offers next
  // counts half.
  std::sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.value > b.value; });
  for (size_t i = 0; i < moves.size() && i < 8; ++i) {
    const Board next = Swap(board, moves[i].r1, moves[i].c1, moves[i].r2, moves[i].c2).after;
    int best = 0;
    for (const Move& m : FindMoves(next)) best = std::max(best, m.value);
    moves[i].value += best / 2;
  }
  // Lower moves shake more of the board loose: a slight lean toward them among equals.
  auto lean = [](const Move& m) { return m.value * 16 + std::max(m.r1, m.r2); };
  int best = 0;
  for (const Move& m : moves) best = std::max(best, lean(m));
  std::vector<Move> top;
  for (const Move& m : moves)
    if (lean(m) == best) top.push_back(m);
  Move pick = top[std::uniform_int_distribution<size_t>(0, top.size() - 1)(rng)];
  // Either cell may be pressed first.
  if (std::uniform_int_distribution<int>(0, 1)(rng) == 1) {
    std::swap(pick.r1, pick.r2);
    std::swap(pick.c1, pick.c2);
  }
  return pick;
}

bool BoardSettled(const TMainGame& game) {
  if (!game.level || (game.pairsList && !game.pairsList->IsEmpty())) return false;
  bool still = true;
  const_cast<TMainGame&>(game).EachCell([&](const Ref<TTile>& cell) {
    if (cell->chip && cell->chip->state != CHIP_IDLE) still = false;
  });
  return still;
}

// ---- the hand ----

Player::Player(unsigned seed, Pace pace) : rng_(seed * 2654435761u + 12345u), pace_(pace) {}

namespace {

// The pointer on a canvas point: half a point in, so the truncated position is the one meant.
void PointAt(float x, float y) { seam::MoveMouse(x + 0.5f + static_cast<float>(canvasOffsetX), y + 0.5f); }

}  // namespace

void Player::QueueClick(float x, float y) {
  steps_.push_back([x, y] { PointAt(x, y); });
  steps_.push_back([] { seam::PushMouseButton(1, true); });
  steps_.push_back([] { seam::PushMouseButton(1, false); });
}

void Player::QueueMove(const TMainGame& game, const Move& move) {
  Ref<TTile> a = game.level->TileAt(move.r1, move.c1), b = game.level->TileAt(move.r2, move.c2);
  const float ax = static_cast<float>(a->drawX), ay = static_cast<float>(a->drawY);
  if (std::bernoulli_distribution(pace_.dragShare)(rng_)) {
    // Pressed on the first chip and pulled most of a cell toward the other.
    const float dx = static_cast<float>(b->drawX - a->drawX) * 0.5f, dy = static_cast<float>(b->drawY - a->drawY) * 0.5f;
    steps_.push_back([ax, ay] { PointAt(ax, ay); });
    steps_.push_back([] { seam::PushMouseButton(1, true); });
    steps_.push_back([ax, ay, dx, dy] { PointAt(ax + dx * 0.5f, ay + dy * 0.5f); });
    steps_.push_back([ax, ay, dx, dy] { PointAt(ax + dx, ay + dy); });
    steps_.push_back([] { seam::PushMouseButton(1, false); });
  } else {
    QueueClick(ax, ay);
    QueueClick(static_cast<float>(b->drawX), static_cast<float>(b->drawY));
  }
}

void Player::Frame(TMainGame& game) {
  if (!steps_.empty()) {
    auto step = std::move(steps_.front());
    steps_.pop_front();
    step();
    return;
  }
  const int now = GetMillisecondClock();
  // A tip that closes on a click gets one once it is fully up (the game keeps that click
  // from the board); while it rises, a press would go to it, so the bot waits.
  if (currentTip && tipScreen == &game && currentTip->a > 0 && (currentTip->typExit == 101 || currentTip->typExit == 1)) {
    if (currentTip->a >= 1) {
      QueueClick(512, 40);
      ++tipsClosed_;
    }
    return;
  }
  const bool playing = game.state == GAME_NORMAL && !(game.fade == 1 && game.dFade == 1);
  if (!playing || !BoardSettled(game)) {
    settledSince_ = -1;
    if (playing) {
      if (unsettledSince_ < 0) unsettledSince_ = now;
      longestUnsettled_ = std::max(longestUnsettled_, now - unsettledSince_);
    }
    return;
  }
  unsettledSince_ = -1;
  if (settledSince_ < 0) {
    settledSince_ = now;
    thinkUntil_ = now + std::uniform_int_distribution<int>(pace_.thinkMinMs, pace_.thinkMaxMs)(rng_);
  }
  if (now < thinkUntil_) return;
  if (level_.lock() != game.level) {
    level_ = game.level;
    tried_.reset();
    futile_.clear();
    powerUpChipsDud_ = false;
  }
  Board board = SeeBoard(game);
  std::vector<int> chips(board.cells.size());
  for (size_t i = 0; i < chips.size(); ++i) chips[i] = board.cells[i].chip;
  // A move that changed nothing (the chips only swapped, or came back) is not made again
  // on that board, nor the swap back.
  if (tried_) {
    std::vector<int> swapped = tried_->chips;
    std::swap(swapped[static_cast<size_t>(tried_->move.r1 * board.cols + tried_->move.c1)],
              swapped[static_cast<size_t>(tried_->move.r2 * board.cols + tried_->move.c2)]);
    if (chips == tried_->chips || chips == swapped) {
      futile_.push_back(*tried_);
      futile_.push_back({chips, tried_->move});
      const Move& m = tried_->move;
      if (IsPowerUp(swapped[static_cast<size_t>(m.r1 * board.cols + m.c1)]) ||
          IsPowerUp(swapped[static_cast<size_t>(m.r2 * board.cols + m.c2)]))
        powerUpChipsDud_ = true;
    }
    tried_.reset();
  }
  // Power-up chips that did not go off when swapped are left where they lie: such a swap
  // only moves the chips, and the game looks for no match after it.
  if (powerUpChipsDud_)
    for (Cell& cell : board.cells)
      if (IsPowerUp(cell.chip)) cell.idle = false;
  std::vector<Move> avoid;
  for (const Tried& f : futile_)
    if (f.chips == chips) avoid.push_back(f.move);
  std::optional<Move> move = ChooseMove(board, rng_, avoid);
  if (!move) {
    // Nothing to do but look again a moment later (the game shuffles a board without moves).
    ++noMove_;
    thinkUntil_ = now + 1000;
    return;
  }
  QueueMove(game, *move);
  tried_ = Tried{chips, *move};
  ++moves_;
  settledSince_ = -1;
}

}  // namespace bot
