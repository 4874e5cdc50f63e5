// The program's entry: the platform's start, then the game's main routine.
#include "app/main_routine.h"
#include "platform/core.h"

int main() {
  PlatformStart();
  ProgramEntry();
  return 0;
}
