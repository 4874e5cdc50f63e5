// What the campaign steps hand to the screens around them: the level files and the board
// (read, row count, write), the game screen, the story screen, the mini-game, the game's
// resource panels and the common save. The level links read and write the board's level
// files; each screen fills its own link when it joins, and tests put fakes in their place.
// Until a screen joins, its link does nothing.
#pragma once

#include <functional>
#include <string>

#include "platform/object.h"

class TLevel;

struct TCampaignLinks {
  // The level a level file holds (LoadLevel); Null when there is none.
  std::function<Ref<TLevel>(const std::string& path)> loadLevel;
  // The level's rows: a level of 0 rows is no level.
  std::function<int(const Ref<TLevel>&)> levelRows;
  // Writes the level in the level-file format (TLevel.Save).
  std::function<void(const Ref<TLevel>&, const std::string& path)> saveLevel;
  // Hands the level to the game screen (TMainGame.SetData).
  std::function<void(const Ref<TLevel>&)> setGameLevel;
  // Loads story n on the story screen (TStory.loadStory).
  std::function<void(int story)> loadStory;
  // Reads the mini-game level file and hands it to the mini-game (LoadGnomeLevel,
  // TGnomGame.SetLevel).
  std::function<void(const std::string& path)> setGnomeLevel;
  // The game screen's four resource panels show and aim at 0.
  std::function<void()> clearResourcePanels;
  // Writes the settings and every profile (SaveAll).
  std::function<void()> saveAll;
};

extern TCampaignLinks campaignLinks;

// Every link back to its start.
void ResetCampaignLinks();
