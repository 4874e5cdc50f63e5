// The campaign's links to the screens around it, at their start.
#include "profiles/campaign_links.h"

#include "app/main_routine.h"
#include "match3/level.h"

namespace {

TCampaignLinks StartLinks() {
  TCampaignLinks links;
  links.loadLevel = [](const std::string& path) { return LoadLevel(path); };
  links.levelRows = [](const Ref<TLevel>& level) { return level ? level->rows : 0; };
  links.saveLevel = [](const Ref<TLevel>& level, const std::string& path) {
    if (level) level->Save(path);
  };
  links.setGameLevel = [](const Ref<TLevel>&) {};
  links.loadStory = [](int) {};
  links.setGnomeLevel = [](const std::string&) {};
  links.clearResourcePanels = [] {};
  links.saveAll = [] { SaveAll(); };
  return links;
}

}  // namespace

TCampaignLinks campaignLinks = StartLinks();

void ResetCampaignLinks() { campaignLinks = StartLinks(); }
