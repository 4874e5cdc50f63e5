// The one reset of every effect list.
#include "effects/effect_lists.h"

#include "effects/captions.h"
#include "effects/particles.h"

void ResetEffects() {
  ResetParticles();
  ResetCaptions();
}
