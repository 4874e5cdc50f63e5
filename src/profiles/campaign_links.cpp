// The campaign's links to the screens around it, at their start.
#include "profiles/campaign_links.h"

#include "app/main_routine.h"

TCampaignLinks campaignLinks;

namespace {

TCampaignLinks StartLinks() {
  TCampaignLinks links;
  links.loadLevel = [](const std::string&) { return Ref<TLevel>(); };
  links.levelRows = [](const Ref<TLevel>&) { return 0; };
  links.saveLevel = [](const Ref<TLevel>&, const std::string&) {};
  links.setGameLevel = [](const Ref<TLevel>&) {};
  links.loadStory = [](int) {};
  links.setGnomeLevel = [](const std::string&) {};
  links.clearResourcePanels = [] {};
  links.saveAll = [] { SaveAll(); };
  return links;
}

// Set before any code runs, so a step taken before a reset still finds every link.
const bool linksSet = (campaignLinks = StartLinks(), true);

}  // namespace

void ResetCampaignLinks() {
  (void)linksSet;
  campaignLinks = StartLinks();
}
