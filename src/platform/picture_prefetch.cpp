// The decoded-ahead pictures. The picture loading reads a file, then hands its bytes to
// DecodePicture, which asks here first: by the path this thread read last, checked
// against the bytes the worker read.
#include "platform/picture_prefetch.h"

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

#include "platform/files.h"
#include "platform/render_internal.h"

namespace platform_internal {

bool DecodeFreshPicture(const std::string& bytes, Pixels& out, std::string& why);

thread_local std::string lastPathRead;

void NoteFileRead(const std::string& path) { lastPathRead = path; }

}  // namespace platform_internal

namespace {

struct Ahead {
  std::string path;
  enum State { Waiting, Decoding, Done } state = Waiting;
  std::string bytes;
  bool ok = false;
  platform_internal::Pixels pixels;
  std::string why;
};

std::mutex lock;
std::condition_variable changed;
// A list keeps each element where it is while a worker decodes it without the lock.
std::list<Ahead> pictures;
std::vector<std::thread> workers;

// A worker: the next waiting picture, until none waits.
void Work() {
  std::unique_lock<std::mutex> held(lock);
  for (;;) {
    auto next = std::find_if(pictures.begin(), pictures.end(),
                             [](const Ahead& a) { return a.state == Ahead::Waiting; });
    if (next == pictures.end()) return;
    next->state = Ahead::Decoding;
    const std::string path = next->path;
    held.unlock();
    std::string bytes, why;
    platform_internal::Pixels pixels;
    bool ok = ReadBinaryFile(path, bytes);
    if (ok) ok = platform_internal::DecodeFreshPicture(bytes, pixels, why);
    held.lock();
    next->bytes = std::move(bytes);
    next->ok = ok;
    next->pixels = std::move(pixels);
    next->why = std::move(why);
    next->state = Ahead::Done;
    changed.notify_all();
  }
}

void JoinWorkers() {
  for (std::thread& t : workers) t.join();
  workers.clear();
}

// A thread still joinable at exit would end the program.
struct JoinAtExit {
  ~JoinAtExit() { JoinWorkers(); }
} joinAtExit;

}  // namespace

void PrefetchPictures(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  // Workers of an earlier call end once nothing waits.
  JoinWorkers();
  {
    std::lock_guard<std::mutex> held(lock);
    for (const std::string& path : paths) {
      pictures.emplace_back();
      pictures.back().path = path;
    }
  }
  const size_t count = std::min<size_t>(3, paths.size());
  for (size_t i = 0; i < count; ++i) workers.emplace_back(Work);
}

void ForgetPrefetchedPictures() {
  JoinWorkers();
  std::lock_guard<std::mutex> held(lock);
  pictures.clear();
}

namespace platform_internal {

// The picture of the file this thread read last, when it was named ahead: taken out once
// decoded (waiting for its worker), with its result in ok. False when it was not named
// or no worker has started on it yet (the caller then decodes it itself), or when the
// file held other bytes for the worker.
bool TakePrefetchedPicture(const std::string& bytes, Pixels& out, std::string& why, bool& ok) {
  std::unique_lock<std::mutex> held(lock);
  if (pictures.empty() || lastPathRead.empty()) return false;
  auto it = std::find_if(pictures.begin(), pictures.end(),
                         [](const Ahead& a) { return a.path == lastPathRead; });
  if (it == pictures.end()) return false;
  if (it->state == Ahead::Waiting) {
    pictures.erase(it);
    return false;
  }
  changed.wait(held, [&] { return it->state == Ahead::Done; });
  const bool same = it->bytes == bytes;
  if (same) {
    ok = it->ok;
    out = std::move(it->pixels);
    why = std::move(it->why);
  }
  pictures.erase(it);
  return same;
}

}  // namespace platform_internal
