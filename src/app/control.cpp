// The top-level screen switch.
#include "app/control.h"

#include "app/globals.h"
#include "app/joins.h"
#include "platform/core.h"
#include "platform/dialogs.h"

// 1 the main menu, 2 the game, 3 the story, 4 the map, 8 the mini-game and the campaign
// steps 101, 102, 104 and 105 of the current profile join from where they live.
int Control::runNext() {
  const JoinedCode* joined = FindJoinedCode(nextScreen);
  if (!joined) return 0;
  // A copy: what runs may join codes itself.
  const JoinedCode code = *joined;
  lastScreenName = code.name;
  nextScreen = code.run();
  return nextScreen;
}

void Control::mainloop() {
  for (;;) {
    if (runNext()) continue;
    // Code 0, or a code that names nothing: reported, never a silent hang.
    PrintLine("zwrocono wartosc 0 z ekranu " + lastScreenName);
    ShowNotification("Some bug with screen changing - lastScreen:" + lastScreenName);
    EndProgram();
  }
}
