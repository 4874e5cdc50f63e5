// The effects' joins with the application frame.
#include "effects/joins.h"

#include "app/joins.h"
#include "effects/captions.h"
#include "effects/debris.h"
#include "effects/effect_lists.h"
#include "effects/fantoms.h"
#include "effects/particles.h"
#include "effects/res_panel.h"
#include "match3/board_joins.h"

void JoinEffects() {
  JoinSharedList(SharedList::FantomList, [] { fantomList = NewList<TFantom>(); });
  JoinSharedList(SharedList::FlyingChestList, [] { flyingChestList = NewList<TFlyingChest>(); });
  JoinSharedList(SharedList::ParticleList, [] { particleList = NewList<TParticle>(); });
  JoinSharedList(SharedList::CaptionList, [] { captionList = NewList<TCaption>(); });
  JoinSharedList(SharedList::FlyerList, [] {
    flyerList = NewList<TFlyer>();
    boardJoins.CreateResourceFlyer = [](const Ref<TChip>& chip, int x, int y) { CreateResourceFlyer(chip, x, y); };
  });
  JoinSharedList(SharedList::DebrisList, [] {
    debrisList = NewList<TOdpadek>();
    boardJoins.CreateDebris = [](const Ref<TChip>& chip, int x, int y, int delay) { CreateDebris(chip, x, y, delay); };
    boardJoins.FireworkBlast = [](float x, float y) { FireworkBlast(x, y); };
  });
  // The panels' pictures and fonts belong to the game screen's set-up, in its row.
  JoinLoadingRow(LoadingRow::MainGame, [] { LoadResPanelImages(); });
  JoinLoadingRow(LoadingRow::FireworkImages, [] { LoadFireworkImages(); });
  JoinLoadingRow(LoadingRow::CaptionImages, [] { LoadCaptionImages(); });
  JoinLoadingRow(LoadingRow::ParticleImages, [] { LoadParticleImages(); });
  JoinReset([] { ResetEffects(); });
}
