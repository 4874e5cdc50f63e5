// The one reset of every effect list.
#include "effects/effect_lists.h"

#include "effects/particles.h"

void ResetEffects() { ResetParticles(); }
