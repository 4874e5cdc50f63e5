// The effects' joins with the application frame.
#include "effects/joins.h"

#include "app/joins.h"
#include "effects/captions.h"
#include "effects/effect_lists.h"
#include "effects/particles.h"

void JoinEffects() {
  JoinSharedList(SharedList::ParticleList, [] { particleList = NewList<TParticle>(); });
  JoinSharedList(SharedList::CaptionList, [] { captionList = NewList<TCaption>(); });
  JoinLoadingRow(LoadingRow::CaptionImages, [] { LoadCaptionImages(); });
  JoinLoadingRow(LoadingRow::ParticleImages, [] { LoadParticleImages(); });
  JoinReset([] { ResetEffects(); });
}
