// qv_bot: plays campaign levels with the player bot and says how each fares.
//
//   qv_bot [options] [LEVEL...]
//
// LEVEL is a level number (level-N.txt of the level folder) or a level file's path; with
// none, every level-N.txt of the folder from 1 on is played. Each level is played with
// seeds 1 to --seeds, in worker processes (the game is one per process). For each level
// it prints the wins, the median time left of the won plays and the median moves, and
// exits 1 when a level wins fewer than --need of its plays (or a play went wrong).
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bot.h"

namespace fs = std::filesystem;

namespace {

// One play of one level with one seed. A play is known by its index in the job list alone: workers
// send that index through the pipe, and the final table expects a level's seeds to lie next to
// each other.
struct Job {
  std::string name;  // as printed
  std::string path;
  int seed = 1;
  int levelId = 0;  // the campaign level's number, 0 for a file given by its path
};

struct Options {
  int seeds = 10;
  int need = -1;  // -1: eight in ten
  int jobs = 5;
  bool timed = true;
  bool verbose = false;
  std::string folder;
  std::vector<std::string> levels;
};

void Usage() {
  std::fprintf(stderr,
               "usage: qv_bot [--seeds N] [--need K] [--jobs J] [--relaxed] [--levels DIR] [-v] [LEVEL...]\n"
               "  LEVEL    a level number (DIR/level-N.txt) or a level file; none: every level of DIR\n"
               "  --levels the folder of level files (default: the assembled content's data/levels)\n"
               "  --seeds  plays per level, seeds 1 to N (default 10)\n"
               "  --need   wins a level needs, else the exit code is 1 (default 8 in 10)\n"
               "  --jobs   worker processes (default 5)\n"
               "  --relaxed  play without the clock\n"
               "  -v       one line per play\n");
}

// Accepts whole numbers from 0 to 1000000 and writes out only on success, so a default survives a
// bad value. The test of text[0] is needed because strtol leaves end at the terminator of an empty
// text, which would otherwise pass as 0.
bool ParseInt(const char* text, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!text[0] || *end || v < 0 || v > 1000000) return false;
  out = static_cast<int>(v);
  return true;
}

// Takes its own copy because it sorts. An empty list gives "-", as for the time left of a level
// without a win.
std::string Median(std::vector<int> v) {
  if (v.empty()) return "-";
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  // An even count averages the middle two: 3, 5, 8, 20 gives 6.5. The decimal is printed only when
  // there is a half to show.
  const double m = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
  char text[32];
  std::snprintf(text, sizeof text, m == std::floor(m) ? "%.0f" : "%.1f", m);
  return text;
}

// One play's result as one line through the pipe.
std::string Encode(size_t job, const bot::Result& r) {
  // The fault goes last in the record because it may hold spaces. Its line breaks become spaces,
  // since a newline ends the record.
  std::string fault = r.fault;
  std::replace(fault.begin(), fault.end(), '\n', ' ');
  return std::to_string(job) + " " + (r.won ? "1" : "0") + " " + std::to_string(r.timeLeft) + " " +
         std::to_string(r.moves) + " " + std::to_string(r.frames) + " " + std::to_string(r.layersLeft) + " " +
         std::to_string(r.specialsLeft) + " " + std::to_string(r.waitsWithoutMove) + " " + fault + "\n";
}

// Runs in a child process, with one session for all its plays. Starting at first and advancing by
// the number of workers keeps the shares apart: of 5 workers, worker 1 plays jobs 1, 6, 11 and so
// on.
void Worker(const std::vector<Job>& jobs, int first, int step, const Options& o, int out) {
  bot::Session session;
  for (size_t i = static_cast<size_t>(first); i < jobs.size(); i += static_cast<size_t>(step)) {
    bot::PlayOptions play;
    play.seed = jobs[i].seed;
    play.timed = o.timed;
    play.levelId = jobs[i].levelId;
    const std::string line = Encode(i, session.Play(jobs[i].path, play));
    // A write may take only part of the line, so the loop goes on from the first byte not yet
    // sent.
    for (size_t done = 0; done < line.size();) {
      const ssize_t n = write(out, line.data() + done, line.size() - done);
      // Without the pipe no result can be delivered. The nonzero status is what main later counts
      // as a failed worker.
      if (n <= 0) _exit(3);
      done += static_cast<size_t>(n);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Reads the value after an option and steps i past it, so the loop doesn't take the value for
    // a level. A missing or malformed value ends the program with 2.
    auto number = [&](int& out) {
      if (i + 1 >= argc || !ParseInt(argv[i + 1], out)) {
        Usage();
        std::exit(2);
      }
      ++i;
    };
    if (a == "--seeds") number(o.seeds);
    else if (a == "--need") number(o.need);
    else if (a == "--jobs") number(o.jobs);
    else if (a == "--relaxed") o.timed = false;
    else if (a == "-v") o.verbose = true;
    else if (a == "--levels" && i + 1 < argc) o.folder = fs::absolute(argv[++i]).string();
    else if (a == "-h" || a == "--help") {
      Usage();
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      Usage();
      return 2;
    } else o.levels.push_back(a);
  }
  // Both must be at least 1: the table steps through the jobs by seeds, and the number of workers
  // is taken from jobs.
  if (o.seeds < 1 || o.jobs < 1) {
    Usage();
    return 2;
  }
  // Eight tenths, rounded up: 10 seeds need 8 wins, 3 seeds need 33 / 10 = 3, and 1 seed needs 1.
  // An explicit 0 is kept, because only a negative value means unset.
  const int need = o.need >= 0 ? o.need : (o.seeds * 8 + 9) / 10;

  // The levels, in the order given (or by number).
  struct Level {
    std::string name, path;
    int id = 0;
  };
  std::vector<Level> levels;
  if (o.levels.empty()) {
    // The first missing number ends the list: with levels 1, 2 and 4 in the folder, 1 and 2 are
    // played.
    for (int n = 1; fs::is_regular_file(bot::LevelPath(n, o.folder)); ++n)
      levels.push_back({std::to_string(n), bot::LevelPath(n, o.folder), n});
    if (levels.empty()) {
      std::fprintf(stderr, "qv_bot: no level-1.txt in %s\n", fs::path(bot::LevelPath(1, o.folder)).parent_path().c_str());
      return 2;
    }
  }
  for (const std::string& l : o.levels) {
    int n = 0;
    // "12" is a level number, while "12.txt" fails to parse at the dot and is taken as a path,
    // with id 0.
    if (ParseInt(l.c_str(), n)) levels.push_back({l, bot::LevelPath(n, o.folder), n});
    else levels.push_back({fs::path(l).stem().string(), fs::absolute(l).string(), 0});
  }
  std::vector<Job> jobs;
  for (const Level& level : levels)
    for (int s = 1; s <= o.seeds; ++s) jobs.push_back({level.name, level.path, s, level.id});

  // Workers take every J-th play, so each level's plays spread over all of them.
  const int workers = std::min<int>(o.jobs, static_cast<int>(jobs.size()));
  std::vector<int> pipes;
  std::vector<pid_t> pids;
  // Flushed before forking, since each child would otherwise inherit a copy of the buffered output
  // and could print it again.
  std::fflush(nullptr);
  for (int w = 0; w < workers; ++w) {
    int fd[2];
    if (pipe(fd) != 0) return 2;
    const pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
      // The game's own lines on standard output would only clutter the table.
      if (const int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, 1);
      close(fd[0]);
      // The child also inherits the read ends of the earlier workers' pipes, which belong to the
      // parent alone.
      for (int other : pipes) close(other);
      Worker(jobs, w, workers, o, fd[1]);
      close(fd[1]);
      std::fflush(nullptr);
      _exit(0);
    }
    // The parent must drop its write end: a read reports the end only when no writer is left, so
    // the collecting loop would otherwise wait forever. Doing it before the next fork also keeps
    // it out of later children.
    close(fd[1]);
    pipes.push_back(fd[0]);
    pids.push_back(pid);
  }

  std::vector<bot::Result> results(jobs.size());
  std::vector<bool> got(jobs.size(), false);
  // Bytes received from each pipe that do not yet form a whole line.
  std::vector<std::string> partial(pipes.size());
  std::vector<bool> open(pipes.size(), true);
  for (size_t openCount = pipes.size(); openCount > 0;) {
    // Rebuilt each round from the pipes still open; which leads from a place in fds back to the
    // pipe's index.
    std::vector<pollfd> fds;
    std::vector<size_t> which;
    for (size_t k = 0; k < pipes.size(); ++k)
      if (open[k]) {
        fds.push_back({pipes[k], POLLIN, 0});
        which.push_back(k);
      }
    // A failed poll, for instance one interrupted by a signal, is tried again.
    if (poll(fds.data(), fds.size(), -1) < 0) continue;
    for (size_t f = 0; f < fds.size(); ++f) {
      // A hangup may come with bytes still waiting, so it leads to a read too, and the pipe is
      // closed only when that read brings nothing.
      if (!(fds[f].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const size_t k = which[f];
      char buf[4096];
      const ssize_t n = read(pipes[k], buf, sizeof buf);
      if (n <= 0) {
        open[k] = false;
        close(pipes[k]);
        --openCount;
        continue;
      }
      partial[k].append(buf, static_cast<size_t>(n));
      // One read can bring several lines or stop inside one. Whole lines are taken off the front,
      // and the rest waits for the next read.
      for (size_t nl; (nl = partial[k].find('\n')) != std::string::npos;) {
        std::istringstream line(partial[k].substr(0, nl));
        partial[k].erase(0, nl + 1);
        size_t job = 0;
        int won = 0;
        bot::Result r;
        line >> job >> won >> r.timeLeft >> r.moves >> r.frames >> r.layersLeft >> r.specialsLeft >> r.waitsWithoutMove;
        // Skipping the blank first keeps it out of the fault text; an empty fault stays empty.
        std::getline(line >> std::ws, r.fault);
        if (job >= jobs.size()) continue;
        r.won = won != 0;
        results[job] = r;
        got[job] = true;
        if (o.verbose)
          std::printf("%s seed %d: %s, %d s left, %d moves, %d layers and %d special chips left, %d s without a move%s%s\n",
                      jobs[job].name.c_str(), jobs[job].seed, r.won ? "won" : "lost", r.timeLeft, r.moves,
                      r.layersLeft, r.specialsLeft, r.waitsWithoutMove, r.fault.empty() ? "" : " -- ", r.fault.c_str());
        std::fflush(stdout);
      }
    }
  }
  bool workersFailed = false;
  for (pid_t pid : pids) {
    int status = 0;
    // Waiting comes after the pipes are drained, because a worker blocked on a full pipe would
    // never exit.
    waitpid(pid, &status, 0);
    // Death by a signal counts as well as a nonzero status, and makes the exit code 1 even if
    // every level passed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) workersFailed = true;
  }

  int failing = 0, totalWins = 0;
  std::printf("%-10s %6s %10s %6s\n", "level", "wins", "time left", "moves");
  // Each run of o.seeds jobs is one level, so j stands on its seed 1.
  for (size_t j = 0; j < jobs.size(); j += static_cast<size_t>(o.seeds)) {
    int wins = 0;
    std::vector<int> timeLeft, moves;
    std::vector<std::string> faults;
    for (size_t k = j; k < j + static_cast<size_t>(o.seeds); ++k) {
      // A play without a result adds no win and no moves, but its fault fails the level.
      if (!got[k]) {
        faults.push_back("seed " + std::to_string(jobs[k].seed) + ": the worker ended before this play");
        continue;
      }
      const bot::Result& r = results[k];
      wins += r.won;
      // Time left is gathered from won plays only, moves from every play that reported.
      if (r.won) timeLeft.push_back(r.timeLeft);
      moves.push_back(r.moves);
      if (!r.fault.empty()) faults.push_back("seed " + std::to_string(jobs[k].seed) + ": " + r.fault);
    }
    totalWins += wins;
    const bool bad = wins < need || !faults.empty();
    failing += bad;
    std::printf("%-10s %3d/%-2d %10s %6s%s\n", jobs[j].name.c_str(), wins, o.seeds, Median(timeLeft).c_str(),
                Median(moves).c_str(), wins < need ? ("  << fewer than " + std::to_string(need) + " wins").c_str() : "");
    for (const std::string& f : faults) std::printf("           fault, %s\n", f.c_str());
  }
  std::printf("%zu levels, %d of %zu plays won; %d levels below %d wins or with a fault\n", levels.size(),
              totalWins, jobs.size(), failing, need);
  return failing > 0 || workersFailed ? 1 : 0;
}
