// Power-up slots.
#include "match3/power_up.h"

int TPowerUp::UnlockMe() {
  unlocked = 1;
  justUnlocked = 1;
  Zatrzas();
  return 0;
}

int TPowerUp::Zatrzas() {
  trzas = 0;
  dTrzas = 1;
  eCount = 2;
  dPosA = 1;
  return 0;
}

Ref<TPowerUp> CreatePowerUp(int n) {
  auto p = NewInstance<TPowerUp>();
  p->n = n;
  return p;
}
