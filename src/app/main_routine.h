// The program's spine: the main routine that creates every process-wide object, the
// start-up sequence, the common save and the window icon.
#pragma once

#include <string>

// The program's entry (runs the main routine once).
void ProgramEntry();
void ProgramMain();
// The main routine's steps before the start-up: the frame timer, the mouse, the audio
// manager, the marker flags, the title and the screen objects.
void CreateGameObjects();
// InitGame's steps before the loading screen: user folders, seed, pointer, settings and
// display, the profile list, the side frames and the window icon.
void StartUpToLoading();
void InitGame();
[[noreturn]] void RunMainLoop();
void EndGame();
// Writes the settings and every profile.
void SaveAll();
void SetWindowIcon();
