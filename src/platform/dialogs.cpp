// The system's dialogs: message boxes through SDL, the save dialog through zenity or
// kdialog run from an argument vector (never a shell), and the seams that stand in for both.
#include "platform/dialogs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/core.h"
#include "platform/files.h"
#include "platform/internal.h"
#include "platform/seams.h"

// Shows message boxes and asks the player for a save path, through the real system or from values
// that the seam functions at the bottom place in the variables below. AskFilePath looks for each
// dialog program on PATH, turns the common title, filter and start path into that program's own
// arguments, runs it and takes the chosen path from its standard output. A program that is absent
// or cannot be started passes the turn to the next one, while a cancel ends the search. The seams
// take effect from the next call, because both public functions test their flag first.
extern char** environ;

namespace {

bool captureNotifications = false;
std::vector<std::string> notifications;
// Kept apart from answer because an empty answer has a meaning of its own: the player cancelled.
bool haveAnswer = false;
std::string answer;

// The program's full path when PATH holds an executable of that name, else "".
std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return "";
  std::string dirs = path;
  size_t start = 0;
  // The <= lets an empty last entry be seen: for "/bin:" the second pass starts at 5, the string's
  // size, and yields an empty folder. The step to end + 1 then ends the loop.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    // By POSIX convention an empty PATH entry means the current folder.
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + name;
    // X_OK alone also holds for a folder that may be searched, so the path's kind is tested too.
    if (access(candidate.c_str(), X_OK) == 0 && GetPathKind(candidate) == 1) return candidate;
    start = end + 1;
  }
  return "";
}

// The filter "Text Files:txt;All Files:*" as (name, patterns) pairs: ("Text Files",
// "*.txt"), ("All Files", "*"). Several extensions are split at commas.
struct FilterGroup {
  std::string name;
  std::string patterns;
};

std::vector<FilterGroup> ParseFilter(const std::string& filter) {
  std::vector<FilterGroup> groups;
  size_t start = 0;
  while (start < filter.size()) {
    size_t end = filter.find(';', start);
    if (end == std::string::npos) end = filter.size();
    const std::string part = filter.substr(start, end - start);
    start = end + 1;
    const size_t colon = part.find(':');
    FilterGroup group;
    // A part without a colon serves as both name and extension: "txt" becomes ("txt", "*.txt").
    group.name = colon == std::string::npos ? part : part.substr(0, colon);
    const std::string exts = colon == std::string::npos ? part : part.substr(colon + 1);
    size_t e = 0;
    while (e <= exts.size()) {
      size_t comma = exts.find(',', e);
      if (comma == std::string::npos) comma = exts.size();
      const std::string ext = exts.substr(e, comma - e);
      e = comma + 1;
      // Doubled or trailing commas add nothing: "txt,,log" gives "*.txt *.log".
      if (ext.empty()) continue;
      if (!group.patterns.empty()) group.patterns += " ";
      group.patterns += ext == "*" ? "*" : "*." + ext;
    }
    // A group left without patterns, such as "Empty:", is dropped rather than passed on as a
    // filter.
    if (!group.patterns.empty()) groups.push_back(group);
  }
  return groups;
}

std::vector<std::string> ZenityArguments(const std::string& title, const std::string& filter,
                                         const std::string& initialPath) {
  // Values are joined to their options with "=", so a title or path that begins with a dash stays
  // inside its argument.
  std::vector<std::string> args = {"zenity", "--file-selection", "--save",
                                   "--confirm-overwrite", "--title=" + title};
  if (!initialPath.empty()) args.push_back("--filename=" + initialPath);
  for (const auto& group : ParseFilter(filter))
    args.push_back("--file-filter=" + group.name + " | " + group.patterns);
  return args;
}

std::vector<std::string> KdialogArguments(const std::string& title, const std::string& filter,
                                          const std::string& initialPath) {
  // kdialog takes the start path by position, with the filter after it, so some path must be given
  // even when the caller has none.
  std::string start = initialPath.empty() ? GetCurrentFolder() : initialPath;
  // A start path that looks like an option must still be read as a path.
  if (!start.empty() && start[0] == '-') start = "./" + start;
  std::string filters;
  // All groups go into one argument, a line each, patterns first: "*.txt|Text Files". Zenity has
  // the name first and one option per group.
  for (const auto& group : ParseFilter(filter)) {
    if (!filters.empty()) filters += "\n";
    filters += group.patterns + "|" + group.name;
  }
  std::vector<std::string> args = {"kdialog", "--title=" + title, "--getsavefilename", start};
  if (!filters.empty()) args.push_back(filters);
  return args;
}

enum class DialogRun { NotStarted, Cancelled, Chosen };

// Runs the program with its arguments and keeps what it printed; any status but 0 means
// the player cancelled.
DialogRun RunForOutput(const std::string& program, const std::vector<std::string>& args,
                       std::string& output) {
  int fds[2];
  // Close-on-exec keeps the pipe's own descriptors out of the dialog program. The copy that
  // adddup2 puts on its standard output lacks the flag and stays open.
  if (pipe2(fds, O_CLOEXEC) != 0) return DialogRun::NotStarted;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  // These pointers lead into the strings of args, which must stay unchanged until the spawn
  // returns. The list ends with a null, as exec requires.
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to close before reading, or the read loop would never see the end
  // of the output.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return DialogRun::NotStarted;
  }
  char buffer[4096];
  // Output is drained before waiting: a child blocked on a full pipe would never exit, and waitpid
  // would hang.
  for (;;) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n > 0) {
      output.append(buffer, size_t(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A dialog killed by a signal did not exit normally and so counts as cancelled too.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? DialogRun::Chosen
                                                        : DialogRun::Cancelled;
}

}  // namespace

void ShowNotification(const std::string& text, bool serious) {
  if (captureNotifications) {
    notifications.push_back(text);
    return;
  }
  const Uint32 flags = serious ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  // SDL returns 0 once the box was shown; otherwise the text goes to standard error so that it is
  // not lost.
  if (SDL_ShowSimpleMessageBox(flags, ProgramTitle.c_str(), text.c_str(),
                               platform_internal::Window()) == 0)
    return;
  std::fprintf(stderr, "%s: %s\n", ProgramTitle.c_str(), text.c_str());
  std::fflush(stderr);
}

std::string AskFilePath(const std::string& title, const std::string& filter,
                        const std::string& initialPath) {
  if (haveAnswer) return answer;
  struct Dialog {
    const char* name;
    std::vector<std::string> (*arguments)(const std::string&, const std::string&,
                                          const std::string&);
  };
  // The order is the preference: kdialog is tried only when zenity is absent or fails to start.
  static constexpr Dialog kDialogs[] = {{"zenity", ZenityArguments},
                                        {"kdialog", KdialogArguments}};
  for (const auto& dialog : kDialogs) {
    const std::string program = FindOnPath(dialog.name);
    if (program.empty()) continue;
    std::string output;
    const DialogRun run =
        RunForOutput(program, dialog.arguments(title, filter, initialPath), output);
    if (run == DialogRun::NotStarted) continue;
    if (run == DialogRun::Cancelled) return "";
    // The line end printed after the path is not part of the file name.
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
      output.pop_back();
    return output;
  }
  // With no dialog to ask, the caller's suggested path is taken as the choice; the fixed file
  // serves only when there is no suggestion.
  if (!initialPath.empty()) return initialPath;
  return GetCommonAppDataFolder() + "/play-log.txt";
}

namespace seam {

void CaptureNotifications(bool on) { captureNotifications = on; }
const std::vector<std::string>& Notifications() { return notifications; }
void ClearNotifications() { notifications.clear(); }

// Null brings the real dialogs back; a pointer to an empty string plays a cancelled dialog.
void SetAskFilePathAnswer(const std::string* value) {
  haveAnswer = value != nullptr;
  answer = value ? *value : "";
}

}  // namespace seam
