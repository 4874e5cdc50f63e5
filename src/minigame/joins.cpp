// The mini-game's screens, their loading rows and their resets.
#include "minigame/joins.h"

#include "app/joins.h"
#include "minigame/gnom_summary.h"

void JoinMinigame() {
  JoinScreenObject(ScreenObject::GnomSummary, [] {
    gnomSummary = NewInstance<TGnomSummary>();
    return static_cast<TEkran*>(gnomSummary.get());
  });
  JoinLoadingRow(LoadingRow::GnomSummary, [] { gnomSummary->setup(); });
  JoinReset([] { ResetGnomSummaryGlobals(); });
}
