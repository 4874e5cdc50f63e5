// The program's entry: the platform's start, every folder joined to the application
// frame, then the game's main routine.
#include "app/main_routine.h"
#include "game_joins.h"
#include "platform/core.h"

int main() {
  PlatformStart();
  JoinGame();
  ProgramEntry();
  return 0;
}
