// Stand-ins for the screens the campaign steps hand their results to: levels are small
// text files ("rows N" and a board line) read and written through the campaign links,
// and every hand-off is recorded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"

class TLevel;

namespace profiles_test {

struct FakeLevel {
  int rows = 0;
  std::string board;
};

// The fake behind a level handle.
FakeLevel& Fake(const Ref<TLevel>& level);
Ref<TLevel> MakeLevel(int rows, const std::string& board);
std::string LevelText(int rows, const std::string& board);

struct Recorded {
  std::vector<int> stories;
  std::vector<std::string> gnomeLevels;
  std::vector<Ref<TLevel>> gameLevels;
  std::vector<std::string> levelsRead;
  int saves = 0;
  int panelClears = 0;
};

// Fills every campaign link with a recording fake; the record lives until the next call.
Recorded& UseFakeCampaign();

// Campaign level files 1..last in the working folder's content (nine rows each).
void WriteCampaignLevels(int last);
void WriteGnomeLevel(int n);

}  // namespace profiles_test
