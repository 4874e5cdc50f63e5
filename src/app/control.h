// The top-level screen switch: runs one screen or campaign step per result code.
#pragma once

class Control {
 public:
  // Never returns: the program ends through EndProgram.
  [[noreturn]] static void mainloop();
  // Runs what nextScreen names and stores the code it returns; 0 when the code has no
  // screen or step (then nothing ran).
  static int runNext();
};
