// Process: the program's title and path, standard output, the end of the program.
#pragma once

#include <string>

// Window title and message-box caption.
extern std::string ProgramTitle;

// Run before the main routine: the working folder becomes the executable's folder.
void PlatformStart();
// The executable's full path with "/" separators.
std::string ProgramFilePath();
std::string ProgramFolder();

// One line on standard output, flushed.
void PrintLine(const std::string& text);
// Ends the program at once (exit code 0): audio and display are closed first.
[[noreturn]] void EndProgram();
// Ends the program after an error: the text on standard error, exit code 1.
[[noreturn]] void EndProgramWithError(const std::string& text);
