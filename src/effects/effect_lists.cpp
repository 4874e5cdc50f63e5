// The one reset of every effect list.
#include "effects/effect_lists.h"

#include "effects/bombs.h"
#include "effects/captions.h"
#include "effects/debris.h"
#include "effects/fantoms.h"
#include "effects/flying_chips.h"
#include "effects/particles.h"
#include "effects/res_panel.h"
#include "effects/worm.h"

// Each effect module resets its own state; this only calls them in turn, so a new effect module
// needs its call added here.
void ResetEffects() {
  ResetParticles();
  ResetCaptions();
  ResetResPanels();
  ResetDebris();
  ResetFantoms();
  ResetFlyingChips();
  ResetBombs();
  ResetWorm();
}
