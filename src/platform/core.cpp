// The process: where the executable lives, standard output, and the end of the program.
#include "platform/core.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/display.h"
#include "platform/files.h"
#include "platform/internal.h"
#include "platform/seams.h"
#include "platform/strings.h"

std::string ProgramTitle;

std::string ProgramFilePath() {
  std::string path(256, '\0');
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return "";
    if (size_t(n) < path.size()) {
      path.resize(size_t(n));
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::string ProgramFolder() {
  std::string path = ProgramFilePath();
  std::string folder = GetPathFolder(path);
  return folder.empty() && StartsWith(path, "/") ? "/" : folder;
}

// The content folder "game/" and the marker files sit beside the executable, wherever
// it was started from.
void PlatformStart() {
  std::string folder = ProgramFolder();
  if (!folder.empty() && chdir(folder.c_str()) != 0)
    std::perror(("cannot enter " + folder).c_str());
}

void PrintLine(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

namespace {

[[noreturn]] void EndWith(int code, const std::string& why) {
  if (platform_internal::EndProgramCaptured()) throw seam::ProgramEnded(code, why);
  platform_internal::ShutdownAudio();
  CloseDisplay();
  SDL_Quit();
  std::exit(code);
}

}  // namespace

void EndProgram() { EndWith(0, ""); }

void EndProgramWithError(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  EndWith(1, text);
}
