// The campaign's screens: their objects, loading rows, main-loop codes and resets.
#include "campaign/joins.h"

#include "app/joins.h"
#include "campaign/map_screen.h"
#include "campaign/research_screen.h"
#include "campaign/story.h"
#include "profiles/campaign_links.h"
#include "profiles/tutorial_tip.h"

void JoinCampaign() {
  JoinScreenObject(ScreenObject::Story, [] {
    story = NewInstance<TStory>();
    // The campaign steps load their stories onto this one screen.
    campaignLinks.loadStory = [](int n) {
      if (story) story->loadStory(n);
    };
    return static_cast<TEkran*>(story.get());
  });
  JoinLoadingRow(LoadingRow::Story, [] { story->setup(); });
  JoinLoadingRow(LoadingRow::StoryTextFont, [] { LoadStoryTextFont(); });
  JoinCode(3, "Story", [] { return story->mainloop(); });
  JoinReset([] { ResetStoryGlobals(); });
  JoinScreenObject(ScreenObject::ResearchScreen, [] {
    researchScreen = NewInstance<TResearchScreen>();
    return static_cast<TEkran*>(researchScreen.get());
  });
  JoinLoadingRow(LoadingRow::ResearchScreen, [] {
    if (researchScreen) researchScreen->setup();
  });
  JoinReset([] { ResetResearchScreen(); });
  JoinScreenObject(ScreenObject::MapScreen, [] {
    mapScreen = NewInstance<TMapScreen>();
    // The tips that speak on the map, and its own click flag their closing reads.
    tutorialLinks.mapScreen = mapScreen.get();
    tutorialLinks.mapClicked = [] { return mapScreen ? mapScreen->pomHit : 0; };
    return static_cast<TEkran*>(mapScreen.get());
  });
  JoinLoadingRow(LoadingRow::MapScreen, [] { mapScreen->setup(); });
  JoinCode(4, "MapScreen", [] { return mapScreen->mainLoop(); });
  JoinReset([] { ResetMapScreen(); });
}
