// Files and folders: one resolver that finds names in any letter case (the game and its
// content name "/data" and "Data", "popup" and "popUp" as the same), text decoding and
// encoding, and whole-file writes that never leave a half-written file behind.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core.h"
#include "platform/internal.h"
#include "platform/strings.h"

namespace {

bool NameExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The names between the "/"s, without empty ones.
std::vector<std::string> PathParts(const std::string& path) {
  std::vector<std::string> parts;
  size_t begin = 0;
  while (begin <= path.size()) {
    size_t end = path.find('/', begin);
    if (end == std::string::npos) end = path.size();
    if (end > begin) parts.push_back(path.substr(begin, end - begin));
    begin = end + 1;
  }
  return parts;
}

// base "" is the current folder.
std::string JoinPath(const std::string& base, const std::string& name) {
  if (base.empty()) return name;
  if (base.back() == '/') return base + name;
  return base + "/" + name;
}

// The entry of `folder` that is `name` in another letter case; "" when there is none.
// When several are, the smallest in byte order wins, so the choice never depends on
// the order the folder lists them in.
std::string FindCaseVariant(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return "";
  const std::string key = UpperCaseText(name);
  std::string best;
  while (dirent* entry = readdir(dir)) {
    std::string candidate = entry->d_name;
    if (candidate == "." || candidate == "..") continue;
    if (UpperCaseText(candidate) == key && (best.empty() || candidate < best))
      best = candidate;
  }
  closedir(dir);
  return best;
}

// ReadWhole's error for a name that is neither a regular file nor a folder.
constexpr int kNotRegularFile = -1;

// Reads the whole file; 0 or the error number. Only a regular file is read: a FIFO in
// its place would block the open, and a device (a link to /dev/zero) would never end;
// neither is ever opened. A file longer than `limit` bytes is refused (EFBIG).
int ReadWhole(const std::string& path, std::string& bytes, size_t limit) {
  bytes.clear();
  std::string real = ResolvePath(path);
  struct stat st;
  if (stat(real.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return kNotRegularFile;
  // Non-blocking, should a FIFO take the file's place between the look and the open.
  int fd = open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno;
  int err = 0;
  if (fstat(fd, &st) != 0) err = errno;
  else if (S_ISDIR(st.st_mode)) err = EISDIR;
  else if (!S_ISREG(st.st_mode)) err = kNotRegularFile;
  else if (static_cast<unsigned long long>(st.st_size) > limit) err = EFBIG;
  char buffer[65536];
  while (!err) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    // A file still growing while it is read is held to the same limit.
    if (size_t(n) > limit - bytes.size()) err = EFBIG;
    else bytes.append(buffer, size_t(n));
  }
  close(fd);
  if (err) bytes.clear();
  return err;
}

int WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += size_t(n);
  }
  return 0;
}

// The temporary file a save of `name` writes first: ".<name>.<pid>-<serial>.tmp".
std::string TemporaryPrefix(const std::string& name) { return "." + name.substr(0, 200) + "."; }

// Temporary files of earlier saves of `name` whose writer is gone (killed, or the power
// cut mid-save) are removed; a save still running in another process keeps its own.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  const std::string prefix = TemporaryPrefix(name);
  const std::string suffix = ".tmp";
  std::vector<std::string> stale;
  while (dirent* entry = readdir(dir)) {
    std::string candidate = entry->d_name;
    if (candidate.size() <= prefix.size() + suffix.size() || !StartsWith(candidate, prefix) ||
        candidate.compare(candidate.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    std::string middle =
        candidate.substr(prefix.size(), candidate.size() - prefix.size() - suffix.size());
    size_t dash = middle.find('-');
    auto digits = [](const std::string& text) {
      return !text.empty() && text.size() < 10 &&
             text.find_first_not_of("0123456789") == std::string::npos;
    };
    if (dash == std::string::npos || !digits(middle.substr(0, dash)) ||
        !digits(middle.substr(dash + 1)))
      continue;
    pid_t writer = static_cast<pid_t>(std::stol(middle.substr(0, dash)));
    // This process saves one file at a time, so its own name here is from an earlier
    // process that had the same number.
    bool gone = writer == getpid() || (kill(writer, 0) != 0 && errno == ESRCH);
    if (gone) stale.push_back(candidate);
  }
  closedir(dir);
  for (const std::string& entry : stale) unlink((folder + entry).c_str());
}

// The new contents go to a fresh file beside the target, which then replaces the target
// in one rename: a crash or a full disk leaves either the old file or the new one,
// never a mix. A symbolic link at the target is replaced itself, never followed. The
// new file keeps the old one's permissions.
int WriteWholeAtomic(const std::string& path, const std::string& bytes) {
  std::string real = ResolvePath(path);
  if (real.empty()) return ENOENT;
  if (real.back() == '/') return EISDIR;
  size_t slash = real.rfind('/');
  std::string folder = slash == std::string::npos ? "" : real.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? real : real.substr(slash + 1);

  // First, so that what they held is free again on a full disk.
  RemoveStaleTemporaries(folder, name);
  struct stat old;
  bool keepMode = lstat(real.c_str(), &old) == 0 && S_ISREG(old.st_mode);

  static unsigned serial = 0;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = folder + TemporaryPrefix(name) + std::to_string(getpid()) + "-" +
           std::to_string(++serial) + ".tmp";
    // Never readable by more than the old file was, not even while it is written.
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
              keepMode ? (old.st_mode & 0666) : 0666);
    if (fd < 0 && errno != EEXIST) return errno;
  }
  if (fd < 0) return EEXIST;

  // A file system without permissions refuses this; the save goes on all the same.
  if (keepMode) (void)fchmod(fd, old.st_mode & 07777);
  int err = WriteAll(fd, bytes);
  if (!err && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && !err) err = errno;
  if (!err && rename(temp.c_str(), real.c_str()) != 0) err = errno;
  if (err) {
    unlink(temp.c_str());
    return err;
  }
  // Make the rename itself durable.
  int dirFd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return 0;
}

std::string FileErrorText(const char* action, const std::string& path, int err) {
  return std::string("Cannot ") + action + " file " + path + ": " +
         (err == kNotRegularFile ? "not a regular file" : std::strerror(err));
}

[[noreturn]] void FileError(const char* action, const std::string& path, int err) {
  EndProgramWithError(FileErrorText(action, path, err));
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) AppendUtf8(out, c);
  return out;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  auto unit = [&](size_t i) {
    unsigned a = static_cast<unsigned char>(bytes[i]);
    unsigned b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    unsigned u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      unsigned low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, int(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
        i += 2;
        continue;
      }
    }
    AppendUtf8(out, int(u));  // a lone surrogate becomes U+FFFD there
  }
  return out;
}

bool StartsWithBytes(std::string_view bytes, std::string_view mark) {
  return bytes.substr(0, mark.size()) == mark;
}

constexpr std::string_view kUtf16Le = "\xFF\xFE";
constexpr std::string_view kUtf16Be = "\xFE\xFF";
constexpr std::string_view kUtf8 = "\xEF\xBB\xBF";

bool StartsWithMark(std::string_view bytes) {
  return StartsWithBytes(bytes, kUtf16Le) || StartsWithBytes(bytes, kUtf16Be) ||
         StartsWithBytes(bytes, kUtf8);
}

std::string EncodeText(const std::string& text) {
  std::vector<int> codes = DecodeUtf8(text);
  bool wide = false;
  std::string bytes;
  bytes.reserve(codes.size());
  for (int c : codes) {
    if (c > 255) {
      wide = true;
      break;
    }
    bytes += static_cast<char>(c);
  }
  // One-byte text that begins like a byte-order mark ("ÿþ...") would read back as
  // another encoding: such text is written as UTF-16 too.
  if (!wide && !StartsWithMark(bytes)) return bytes;
  bytes.assign(kUtf16Le);
  auto put = [&](unsigned u) {
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  };
  for (int c : codes) {
    if (c > 0xFFFF) {
      unsigned v = unsigned(c) - 0x10000;
      put(0xD800 + (v >> 10));
      put(0xDC00 + (v & 0x3FF));
    } else {
      put(unsigned(c));
    }
  }
  return bytes;
}

std::string PasswdHome() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir)
    return "";
  return found->pw_dir;
}

// Each missing level of the user's data folder is made private to the user, as the
// XDG rules ask; the game's own folders inside it get the default permissions.
void MakeFolderTree(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string prefix = path.substr(0, slash);
    if (!NameExists(prefix)) mkdir(prefix.c_str(), 0700);
    if (slash == std::string::npos) break;
  }
}

}  // namespace

std::string ResolvePath(const std::string& path) {
  if (path.empty() || NameExists(path)) return path;
  std::string resolved = path[0] == '/' ? "/" : "";
  bool missing = false;
  for (const std::string& part : PathParts(path)) {
    std::string exact = JoinPath(resolved, part);
    if (missing || part == "." || part == ".." || NameExists(exact)) {
      resolved = exact;
      continue;
    }
    std::string variant = FindCaseVariant(resolved, part);
    if (variant.empty()) {
      resolved = exact;
      missing = true;  // nothing below a missing name can be found either
    } else {
      resolved = JoinPath(resolved, variant);
    }
  }
  if (path.back() == '/' && resolved.back() != '/') resolved += '/';
  return resolved;
}

int GetPathKind(const std::string& path) {
  struct stat st;
  if (path.empty() || stat(ResolvePath(path).c_str(), &st) != 0) return 0;
  return S_ISDIR(st.st_mode) ? 2 : 1;
}

bool IsWritableFolder(const std::string& path) {
  return GetPathKind(path) == 2 && access(ResolvePath(path).c_str(), W_OK | X_OK) == 0;
}

// The mode is not used: folders get the default permissions (0777 less the umask).
int MakeFolder(const std::string& path, int /*mode*/) {
  if (path.empty()) return 0;
  std::string real = ResolvePath(path);
  if (mkdir(real.c_str(), 0777) == 0) return 1;
  struct stat st;
  return errno == EEXIST && stat(real.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

int SetCurrentFolder(const std::string& path) {
  if (path.empty()) return 0;
  return chdir(ResolvePath(path).c_str()) == 0 ? 1 : 0;
}

std::string GetCurrentFolder() {
  std::vector<char> buffer(4096);
  for (;;) {
    if (getcwd(buffer.data(), buffer.size())) return buffer.data();
    if (errno != ERANGE) return "";
    buffer.resize(buffer.size() * 2);
  }
}

std::string GetAbsolutePath(const std::string& path) {
  std::string full = StartsWith(path, "/") ? path : GetCurrentFolder() + "/" + path;
  std::vector<std::string> parts;
  for (std::string& part : PathParts(full)) {
    if (part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(std::move(part));
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

std::string GetPathFolder(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

namespace {
// The position of the dot that starts the last component's extension, or npos.
size_t ExtensionDot(const std::string& path) {
  size_t dot = path.rfind('.');
  size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return std::string::npos;
  return dot;
}
}  // namespace

std::string StripPathExtension(const std::string& path) {
  size_t dot = ExtensionDot(path);
  return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string GetPathExtension(const std::string& path) {
  size_t dot = ExtensionDot(path);
  return dot == std::string::npos ? "" : path.substr(dot + 1);
}

namespace {
std::string DecodeText(std::string_view view) {
  if (StartsWithBytes(view, kUtf16Le)) return Utf16ToUtf8(view.substr(2), false);
  if (StartsWithBytes(view, kUtf16Be)) return Utf16ToUtf8(view.substr(2), true);
  // Stray bytes in a UTF-8 file come back as their Latin-1 characters.
  if (StartsWithBytes(view, kUtf8)) return EncodeUtf8(DecodeUtf8(view.substr(3)));
  return Latin1ToUtf8(view);
}
}  // namespace

std::string ReadTextFile(const std::string& path) {
  std::string bytes;
  if (int err = ReadWhole(path, bytes, kMaxTextFileBytes)) FileError("read", path, err);
  return DecodeText(bytes);
}

bool TryReadTextFile(const std::string& path, std::string& text) {
  std::string bytes;
  if (ReadWhole(path, bytes, kMaxTextFileBytes)) return false;
  text = DecodeText(bytes);
  return true;
}

std::string ReadByteTextFile(const std::string& path) {
  std::string bytes;
  if (int err = ReadWhole(path, bytes, kMaxTextFileBytes)) FileError("read", path, err);
  return Latin1ToUtf8(bytes);
}

std::string ReadFileBytes(const std::string& path) {
  std::string bytes;
  if (int err = ReadWhole(path, bytes, kMaxTextFileBytes)) FileError("read", path, err);
  return bytes;
}

void WriteTextFile(const std::string& path, const std::string& text) {
  if (int err = WriteWholeAtomic(path, EncodeText(text))) FileError("write", path, err);
}

bool TryWriteTextFile(const std::string& path, const std::string& text, std::string* why) {
  int err = WriteWholeAtomic(path, EncodeText(text));
  if (why) *why = err ? FileErrorText("write", path, err) : "";
  return err == 0;
}

namespace platform_internal {
// The picture loading finds a picture decoded ahead by the file it read last.
void NoteFileRead(const std::string& path);
}

bool ReadBinaryFile(const std::string& path, std::string& bytes) {
  platform_internal::NoteFileRead(path);
  return ReadWhole(path, bytes, std::string().max_size()) == 0;
}

bool WriteFileAtomic(const std::string& path, const std::string& bytes) {
  return WriteWholeAtomic(path, bytes) == 0;
}

std::string GetCommonAppDataFolder() {
  const std::string& forced = platform_internal::CommonAppDataOverride();
  if (!forced.empty()) return forced;
  std::string folder;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') {
    folder = xdg;
  } else {
    const char* env = std::getenv("HOME");
    std::string home = env && env[0] == '/' ? env : PasswdHome();
    if (!home.empty()) folder = JoinPath(home, ".local/share");
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // A fresh account may not have the folder yet; the game makes only its own levels
  // below it.
  if (!folder.empty()) MakeFolderTree(folder);
  return folder;
}
