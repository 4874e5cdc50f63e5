// The folders above app join in one place, so the game and its tests start alike. A new
// folder adds its one join function here (say "match3/joins.h" with JoinMatch3()).
#include "game_joins.h"

#include "campaign/joins.h"
#include "effects/joins.h"
#include "match3/joins.h"
#include "menus/joins.h"
#include "minigame/joins.h"
#include "profiles/joins.h"

void JoinGame() {
  // The board, the effects, the profiles, the menus, the campaign and the mini-game join
  // here as they land; their rows, codes and screens have fixed places, so the order of
  // these calls only orders the saves and the resets.
  JoinMatch3();
  JoinEffects();
  JoinProfiles();
  JoinMenus();
  JoinCampaign();
  JoinMinigame();
}
