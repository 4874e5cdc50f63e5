// The menus: their objects, loading rows, main-loop codes and resets.
#include "menus/joins.h"

#include "app/joins.h"
#include "menus/credits.h"

void JoinMenus() {
  JoinScreenObject(ScreenObject::Credits, [] {
    credits = NewInstance<TCredits>();
    return static_cast<TEkran*>(credits.get());
  });
  JoinLoadingRow(LoadingRow::Credits, [] { credits->setup(); });
  JoinCredits([](TEkran* caller) {
    if (credits) credits->mainLoop(caller);
  });
  JoinReset([] { ResetCreditsGlobals(); });
}
