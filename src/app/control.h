// The top-level screen switch: runs one screen or campaign step per result code.
#pragma once

class Control {
 public:
  // Never returns: the program ends through EndProgram.
  [[noreturn]] static void mainloop();
  // Runs the screen or step joined to nextScreen (app/joins.h), storing its name in
  // lastScreenName and the code it returns in nextScreen, and gives that code; 0 when it
  // returned 0 or when nothing joined the code (then nothing ran).
  static int runNext();
};
