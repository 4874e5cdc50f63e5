// Files: names found in any letter case, text encodings in both directions, saves that
// never leave a half-written file, and the end of the program when a file cannot be read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/seams.h"
#include "support/environment_guard.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace {

using test_support::ListFolder;
using test_support::ReadBytes;
using test_support::WriteBytes;

// Runs the file functions on real files and checks what is left on disk: bytes, names, permission
// bits and leftovers. Tests build their paths with Path(), prepare files with WriteBytes and
// compare through ReadBytes and ListFolder, so a fault shared by the reader and the writer under
// test can't hide itself. SetUp makes the end of the program arrive as a seam::ProgramEnded
// exception, which EndsTheProgram catches and turns into a value. Umask, resource limits, signals,
// environment and working folder belong to the whole process, so a test that changes one has to
// put it back for those that follow.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override { seam::CaptureEndProgram(true); }
  // GoogleTest calls this even after a failed ASSERT has left the test body, so seam state set
  // halfway through a test is still reset.
  void TearDown() override { seam::ResetAll(); }

  std::string Path(const std::string& relative) const { return dir.Path(relative); }

  // Members are destroyed in reverse order, so the working folder guard goes before the temporary
  // folder. Keep this order: tests move the working folder into dir.
  test_support::TempFolder dir;
  test_support::CurrentFolderGuard keepWorkingFolder;
};

// The message the program ends with, or nullopt when it did not end.
template <class F>
std::optional<std::string> EndsTheProgram(F&& f, std::string* stderrText = nullptr) {
  // The capture starts before f and is collected after the catch, so it is closed whether f
  // returns or ends the program. GoogleTest allows one stderr capture at a time, so f must not
  // start its own.
  testing::internal::CaptureStderr();
  std::optional<std::string> why;
  try {
    f();
  } catch (const seam::ProgramEnded& e) {
    EXPECT_EQ(e.exitCode, 1);
    why = e.what();
  }
  std::string err = testing::internal::GetCapturedStderr();
  if (stderrText) *stderrText = err;
  return why;
}

mode_t ModeOf(const std::string& path) {
  struct stat st;
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  // The mask drops the file type bits and keeps the permission bits, so a regular file with mode
  // 0100644 compares equal to 0644.
  return st.st_mode & 07777;
}

TEST_F(FilesTest, NamesAreFoundInAnyLetterCase) {
  WriteBytes(Path("Data/Settings.txt"), "x=1");
  // The expected kinds are 1 for a file, 2 for a folder and 0 for nothing there, also when a
  // folder in the middle of the path is missing.
  EXPECT_EQ(GetPathKind(Path("data/settings.txt")), 1);
  EXPECT_EQ(GetPathKind(Path("DATA")), 2);
  EXPECT_EQ(GetPathKind(Path("data/nothing.txt")), 0);
  EXPECT_EQ(GetPathKind(Path("nothing/settings.txt")), 0);
  EXPECT_EQ(ReadTextFile(Path("dAtA/SETTINGS.TXT")), "x=1");
  EXPECT_EQ(ResolvePath(Path("data/settings.txt")), Path("Data/Settings.txt"));
  // Spelling is corrected as far as the path exists: "data" becomes "Data", while "missing/y.txt"
  // stays as given. A path that leads nowhere still resolves, which saving a new file relies on.
  EXPECT_EQ(ResolvePath(Path("data/missing/y.txt")), Path("Data/missing/y.txt"));
  EXPECT_EQ(ResolvePath(Path("data//settings.txt/")), Path("Data/Settings.txt/"));

  ASSERT_EQ(SetCurrentFolder(Path("DATA")), 1);
  EXPECT_EQ(GetCurrentFolder(), Path("Data"));
  ASSERT_EQ(SetCurrentFolder(dir.path()), 1);
  // A relative path stays relative, and "." and ".." are kept in place while the names around them
  // are still matched.
  EXPECT_EQ(ResolvePath("data/settings.txt"), "Data/Settings.txt");
  EXPECT_EQ(ResolvePath("./data/../DATA/x.txt"), "./Data/../Data/x.txt");
  EXPECT_EQ(GetPathKind("data/Settings.TXT"), 1);
  EXPECT_EQ(SetCurrentFolder("no such folder"), 0);
}

TEST_F(FilesTest, LettersBeyondAsciiAndSeveralVariants) {
  // The literal is split after \x89 because the "b" that follows is a hex digit and would be read
  // as part of the escape.
  WriteBytes(Path("\xC3\x89" "b\xC3\xA8" "ne/f.txt"), "latin");  // Ébène
  EXPECT_EQ(ReadTextFile(Path("\xC3\xA9" "B\xC3\x88" "NE/F.TXT")), "latin");
  // Two folders differ only in case: the choice does not depend on listing order.
  WriteBytes(Path("abc/x"), "1");
  WriteBytes(Path("ABC/x"), "2");
  // "Abc" matches neither folder exactly. "ABC" is expected although it was made second; it comes
  // first in byte order, 'B' being 0x42 and 'b' 0x62.
  EXPECT_EQ(ResolvePath(Path("Abc/x")), Path("ABC/x"));
}

TEST_F(FilesTest, ANewFileOrFolderKeepsTheSpellingOfTheFoldersThatExist) {
  WriteBytes(Path("Data/Settings.txt"), "old");
  WriteTextFile(Path("data/new.txt"), "n");
  WriteTextFile(Path("DATA/settings.TXT"), "replaced");
  // A single entry proves that writing through "data" and "DATA" made no second folder beside
  // "Data".
  EXPECT_EQ(ListFolder(dir.path()), "Data");
  EXPECT_EQ(ListFolder(Path("Data")), "Settings.txt new.txt");
  EXPECT_EQ(ReadBytes(Path("Data/Settings.txt")), "replaced");

  EXPECT_EQ(MakeFolder(Path("data")), 1);  // the existing "Data"
  EXPECT_EQ(MakeFolder(Path("data/Profiles")), 1);
  EXPECT_EQ(MakeFolder(Path("DATA/profiles")), 1);
  EXPECT_EQ(ListFolder(Path("Data")), "Profiles Settings.txt new.txt");
  EXPECT_EQ(MakeFolder(Path("one/two")), 0);  // one level at a time
  EXPECT_EQ(MakeFolder(Path("data/new.txt")), 0);
  // The refused "one/two" must not leave its first level behind.
  EXPECT_EQ(GetPathKind(Path("one")), 0);
}

TEST_F(FilesTest, NewFoldersAndFilesTakeTheDefaultPermissions) {
  // New folders start from 0777 and files from 0666, less the umask: 022 gives 0755 and 0644, 077
  // gives 0700 and 0600. A save that kept the 0600 of a private temporary file would pass the
  // second half but fail this one.
  mode_t saved = umask(022);
  ASSERT_EQ(MakeFolder(Path("shared"), 0), 1);
  WriteTextFile(Path("shared/settings.txt"), "a");
  EXPECT_EQ(ModeOf(Path("shared")), 0755u);
  EXPECT_EQ(ModeOf(Path("shared/settings.txt")), 0644u);
  umask(077);
  ASSERT_EQ(MakeFolder(Path("private")), 1);
  WriteTextFile(Path("private/settings.txt"), "a");
  EXPECT_EQ(ModeOf(Path("private")), 0700u);
  EXPECT_EQ(ModeOf(Path("private/settings.txt")), 0600u);
  umask(saved);
}

TEST_F(FilesTest, AWritableFolderIsAnExistingFolderThatTakesNewFiles) {
  WriteBytes(Path("Data/Settings.txt"), "x=1");
  EXPECT_TRUE(IsWritableFolder(Path("data")));  // found in any letter case
  EXPECT_FALSE(IsWritableFolder(Path("Data/Settings.txt")));
  EXPECT_FALSE(IsWritableFolder(Path("missing")));
  ASSERT_EQ(chmod(Path("Data").c_str(), 0500), 0);
  // The superuser writes anywhere, so only an ordinary user sees the folder refused.
  if (geteuid() != 0) EXPECT_FALSE(IsWritableFolder(Path("Data")));
  // Without write permission on the folder, an ordinary user could not delete Settings.txt when
  // the temporary folder is cleared away.
  chmod(Path("Data").c_str(), 0700);
}

TEST_F(FilesTest, PathsAreFoldedAndCutAsText) {
  ASSERT_EQ(SetCurrentFolder(dir.path()), 1);
  const std::string parent = std::filesystem::path(dir.path()).parent_path().string();
  const struct {
    const char* path;
    std::string absolute;
  } rows[] = {
      {"a/./b/../c", dir.path() + "/a/c"}, {"", dir.path()},     {".", dir.path()},
      {"..", parent},                      {"/x/../../y/", "/y"}, {"/", "/"},
      {"//a//b", "/a/b"},
  };
  // Nothing named here has to exist, as the work is on the text alone. In "/x/../../y/" the first
  // ".." removes x, the second finds nothing above the root and is dropped, and "/y" remains.
  for (const auto& row : rows) EXPECT_EQ(GetAbsolutePath(row.path), row.absolute) << row.path;

  const struct {
    const char* path;
    const char* folder;
    const char* stripped;
    const char* extension;
  } cuts[] = {
      {"gfx/gui/menu.png", "gfx/gui", "gfx/gui/menu", "png"},
      {"x.tar.gz", "", "x.tar", "gz"},
      {"a.b/c", "a.b", "a.b/c", ""},
      {"/c", "", "/c", ""},
      {"a/b/", "a/b", "a/b/", ""},
      {"name.", "", "name", ""},
  };
  // Only a dot in the last name starts an extension, so "a.b/c" has none. "name." loses its dot
  // although its extension is empty, and the folder of "/c" is empty, not "/".
  for (const auto& c : cuts) {
    EXPECT_EQ(GetPathFolder(c.path), c.folder) << c.path;
    EXPECT_EQ(StripPathExtension(c.path), c.stripped) << c.path;
    EXPECT_EQ(GetPathExtension(c.path), c.extension) << c.path;
  }
}

TEST_F(FilesTest, ReadingHonoursByteOrderMarks) {
  // Texts holding zero bytes are built with an explicit length, since a plain literal would stop
  // at the first zero. The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. An
  // unpaired surrogate becomes U+FFFD, and an odd last byte is dropped.
  const struct {
    const char* name;
    std::string bytes;
    std::string text;
  } rows[] = {
      // A, é, €, 😀 (U+1F600 = D83D DE00)
      {"utf16le", std::string("\xFF\xFE" "A\0\xE9\0\xAC\x20\x3D\xD8\x00\xDE", 12),
       "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"utf16be", std::string("\xFE\xFF\0A\0\xE9\x20\xAC\xD8\x3D\xDE\x00", 12),
       "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"utf8", "\xEF\xBB\xBF" "A\xC3\xA9\xE2\x82\xAC", "A\xC3\xA9\xE2\x82\xAC"},
      {"utf8 stray byte", "\xEF\xBB\xBF" "caf\xE9", "caf\xC3\xA9"},
      {"latin1", "A\xE9\xFF", "A\xC3\xA9\xC3\xBF"},
      {"lone surrogate", std::string("\xFF\xFE\x00\xD8" "A\0", 6), "\xEF\xBF\xBD" "A"},
      {"odd length", std::string("\xFF\xFE" "A\0B", 5), "A"},
      {"empty", "", ""},
      {"lines", "a\r\nb\n", "a\r\nb\n"},
  };
  for (const auto& row : rows) {
    WriteBytes(Path("t.txt"), row.bytes);
    EXPECT_EQ(ReadTextFile(Path("t.txt")), row.text) << row.name;
  }
  WriteBytes(Path("b.txt"), std::string("\xFF\xFE" "A\0", 4));
  // The byte reader gives marks no meaning: FF, FE, 41 and 00 become four characters, and the
  // first two take two bytes each in UTF-8, six bytes in all.
  EXPECT_EQ(ReadByteTextFile(Path("b.txt")), std::string("\xC3\xBF\xC3\xBE" "A\0", 6));
}

TEST_F(FilesTest, WritingUsesOneBytePerCharacterOrUtf16) {
  // One character above 255 turns the whole file into UTF-16, low byte first after the mark:
  // U+0104 is stored as 04 01. Text that fits in single bytes gets no mark.
  const struct {
    const char* name;
    std::string text;
    std::string bytes;
  } rows[] = {
      {"latin1", "Caf\xC3\xA9 \xC3\xBF!", "Caf\xE9 \xFF!"},
      {"above 255", "A\xC4\x84", std::string("\xFF\xFE" "A\0\x04\x01", 6)},
      {"above U+FFFF", "\xF0\x9F\x98\x80", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6)},
      // One-byte text that would read back as a byte-order mark goes out as UTF-16.
      {"starts like a mark", "\xC3\xBF\xC3\xBEx", std::string("\xFF\xFE\xFF\0\xFE\0x\0", 8)},
      {"empty", "", ""},
  };
  for (const auto& row : rows) {
    WriteTextFile(Path("w.txt"), row.text);
    EXPECT_EQ(ReadBytes(Path("w.txt")), row.bytes) << row.name;
    EXPECT_EQ(ReadTextFile(Path("w.txt")), row.text) << row.name;
  }
  // Text that begins like the UTF-8 mark survives too.
  WriteTextFile(Path("m.txt"), "\xC3\xAF\xC2\xBB\xC2\xBFname");
  // These characters are U+00EF, U+00BB and U+00BF. Stored as single bytes they would be EF BB BF,
  // and reading would swallow them as a mark. Only the round trip is checked, not the bytes
  // chosen.
  EXPECT_EQ(ReadTextFile(Path("m.txt")), "\xC3\xAF\xC2\xBB\xC2\xBFname");
}

// A save cut short (here by the file-size limit, as a full disk would) leaves the old
// file whole and no temporary file behind.
TEST_F(FilesTest, AnInterruptedSaveLeavesTheOldFileWhole) {
  const std::string old(100, 'o');
  WriteBytes(Path("Profiles/profile.dat"), old);

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ kills the process. Ignored, it lets the write past the limit fail with
  // EFBIG, whose message is the "too large" looked for below.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, because an ordinary process may not raise a hard limit again.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

  const std::string big(100000, 'n');
  bool written = WriteFileAtomic(Path("profiles/PROFILE.dat"), big);
  std::string err;
  auto why = EndsTheProgram([&] { WriteTextFile(Path("Profiles/profile.dat"), big); }, &err);

  // The limit and the handler go back before the first check of the results, since a failed ASSERT
  // leaves the function at once.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  ASSERT_TRUE(why.has_value());
  EXPECT_NE(err.find(Path("Profiles/profile.dat")), std::string::npos) << err;
  EXPECT_NE(err.find("too large"), std::string::npos) << err;
  EXPECT_EQ(ReadBytes(Path("Profiles/profile.dat")), old);
  EXPECT_EQ(ListFolder(Path("Profiles")), "profile.dat");

  // The same save succeeds without the limit, so the limit was what stopped it.
  EXPECT_TRUE(WriteFileAtomic(Path("Profiles/profile.dat"), big));
  EXPECT_EQ(ReadBytes(Path("Profiles/profile.dat")), big);
}

TEST_F(FilesTest, AFailedRenameRemovesTheTemporaryFile) {
  WriteBytes(Path("box/inner.txt"), "keep");
  // A file can't be renamed over a folder, so this save fails at its last step, with the temporary
  // file already written. In the next one there is no folder to hold a temporary file.
  EXPECT_FALSE(WriteFileAtomic(Path("box"), "x"));
  EXPECT_FALSE(WriteFileAtomic(Path("no/such/x.txt"), "x"));
  EXPECT_EQ(ListFolder(dir.path()), "box");
  EXPECT_EQ(ListFolder(Path("box")), "inner.txt");
}

TEST_F(FilesTest, ASaveReplacesASymbolicLinkInsteadOfWritingThroughIt) {
  WriteBytes(Path("elsewhere.txt"), "not yours");
  ASSERT_EQ(symlink(Path("elsewhere.txt").c_str(), Path("settings.txt").c_str()), 0);
  ASSERT_TRUE(WriteFileAtomic(Path("settings.txt"), "mine"));
  EXPECT_EQ(ReadBytes(Path("elsewhere.txt")), "not yours");
  // Renaming onto a link replaces the link itself, whereas opening it for writing would have
  // changed elsewhere.txt.
  EXPECT_FALSE(std::filesystem::is_symlink(Path("settings.txt")));
  EXPECT_EQ(ReadBytes(Path("settings.txt")), "mine");
}

// A killed save leaves its temporary file behind; the next save of that file removes it,
// and keeps the temporary file of a save still running elsewhere.
TEST_F(FilesTest, AKilledSaveLeavesTheOldFileWholeAndTheNextSaveClearsWhatItLeft) {
  const std::string old = "settings {\n\tratio = 1\n}\n\n";
  WriteBytes(Path("Data/settings.txt"), old);
  // Another game still saving (its writer alive), and another file's leftovers.
  const std::string running = ".settings.txt." + std::to_string(getppid()) + "-7.tmp";
  WriteBytes(Path("Data/" + running), "half");
  // This number is above the highest process id Linux gives out, so no writer is alive. The file
  // must stay all the same, because it belongs to profile.dat and not to the file being saved.
  WriteBytes(Path("Data/.profile.dat.999999999-1.tmp"), "other file");

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The file-size limit kills the writer in the middle of its write, as a kill would.
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    // An ignored signal stays ignored across fork, so the default action is set again to make sure
    // the write is fatal.
    signal(SIGXFSZ, SIG_DFL);
    rlimit small{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &small);
    WriteFileAtomic(Path("data/settings.txt"), std::string(100000, 'n'));
    // Reached only if the write did not kill the child. _exit keeps the copy of the test program
    // from running on, and the normal exit fails the WIFSIGNALED check.
    _exit(0);
  }
  int status = 0;
  // Waiting also reaps the child. Until then its process id would still exist, and its leftover
  // could pass for that of a running save.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;

  const std::string left = ".settings.txt." + std::to_string(child) + "-";
  std::string listing = ListFolder(Path("Data"));
  EXPECT_NE(listing.find(left), std::string::npos) << listing;
  EXPECT_EQ(ReadBytes(Path("Data/settings.txt")), old);

  ASSERT_TRUE(WriteFileAtomic(Path("data/settings.txt"), "new"));
  EXPECT_EQ(ReadBytes(Path("Data/settings.txt")), "new");
  EXPECT_EQ(ListFolder(Path("Data")), ".profile.dat.999999999-1.tmp " + running + " settings.txt");
}

TEST_F(FilesTest, ASaveKeepsTheOldFilesPermissions) {
  // The umask can be read only by setting it, so it is set and put back at once.
  const mode_t mask = umask(022);
  umask(mask);
  struct Case {
    const char* name;
    mode_t before;  // 0: no old file
    mode_t after;
  };
  // With a umask of 022 a newly made file could not get 0660, so the old mode has to be carried
  // over. The 0400 file can be replaced because a rename needs write permission on the folder, not
  // on the file.
  for (const Case& c : {Case{"private.txt", 0600, 0600}, Case{"group.txt", 0660, 0660},
                        Case{"readonly.txt", 0400, 0400},
                        Case{"new.txt", 0, mode_t(0666 & ~mask)}}) {
    SCOPED_TRACE(c.name);
    if (c.before) {
      WriteBytes(Path(c.name), "old");
      ASSERT_EQ(chmod(Path(c.name).c_str(), c.before), 0);
    }
    ASSERT_TRUE(WriteFileAtomic(Path(c.name), "new"));
    EXPECT_EQ(ReadBytes(Path(c.name)), "new");
    EXPECT_EQ(ModeOf(Path(c.name)), c.after);
    ASSERT_TRUE(TryWriteTextFile(Path(c.name), "again"));
    EXPECT_EQ(ModeOf(Path(c.name)), c.after);
  }
}

// Only regular files are read: a FIFO would block the start-up and /dev/zero never
// ends; a file longer than any the game writes reads as refused, not into memory.
TEST_F(FilesTest, OnlyRegularFilesOfASaneSizeAreRead) {
  ASSERT_EQ(mkfifo(Path("fifo.txt").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", Path("zero.txt").c_str()), 0);
  {
    int fd = open(Path("huge.txt").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, off_t(kMaxTextFileBytes) + 1), 0);  // sparse: costs no disk
    close(fd);
  }
  WriteBytes(Path("folder/x"), "x");
  WriteBytes(Path("fine.txt"), "fine");
  alarm(20);  // a read that waits for ever ends the test instead of hanging it
  // "FIFO.TXT" reaches the same pipe through the letter case search, so the check must apply to
  // the file found, not to the name given.
  for (const char* name : {"fifo.txt", "zero.txt", "huge.txt", "folder", "FIFO.TXT"}) {
    SCOPED_TRACE(name);
    std::string text = "stale";
    EXPECT_FALSE(TryReadTextFile(Path(name), text));
    std::string bytes;
    if (std::string(name) != "huge.txt") {
      EXPECT_FALSE(ReadBinaryFile(Path(name), bytes));
    }
    EXPECT_TRUE(EndsTheProgram([&] { ReadTextFile(Path(name)); }));
  }
  std::string err;
  EXPECT_TRUE(EndsTheProgram([&] { ReadByteTextFile(Path("fifo.txt")); }, &err));
  EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
  EXPECT_TRUE(EndsTheProgram([&] { ReadTextFile(Path("huge.txt")); }, &err));
  EXPECT_NE(err.find("File too large"), std::string::npos) << err;
  // A pending alarm would kill whichever later test is running when the 20 seconds are up.
  alarm(0);
  std::string text;
  EXPECT_TRUE(TryReadTextFile(Path("fine.txt"), text));
  EXPECT_EQ(text, "fine");
}

TEST_F(FilesTest, AWholeFileThatCannotBeOpenedEndsTheProgram) {
  const std::string missing = Path("txt/en/name.txt");
  std::string err;
  EXPECT_TRUE(EndsTheProgram([&] { ReadTextFile(missing); }, &err));
  EXPECT_NE(err.find(missing), std::string::npos) << err;
  EXPECT_NE(err.find("No such file or directory"), std::string::npos) << err;

  EXPECT_TRUE(EndsTheProgram([&] { ReadByteTextFile(missing); }));
  EXPECT_TRUE(EndsTheProgram([&] { ReadTextFile(dir.path()); }, &err));
  EXPECT_NE(err.find("Is a directory"), std::string::npos) << err;
  EXPECT_TRUE(EndsTheProgram([&] { WriteTextFile(Path("no/such/folder/x.txt"), "x"); }, &err));
  EXPECT_NE(err.find(Path("no/such/folder/x.txt")), std::string::npos) << err;

  // The loaders ask instead.
  std::string bytes = "stale";
  // Two checks in one: the inner one sees the reader return false, the outer one that the program
  // did not end. The stale text must be gone too, so a caller can't take old contents for the
  // file's.
  EXPECT_FALSE(EndsTheProgram([&] { EXPECT_FALSE(ReadBinaryFile(missing, bytes)); }, &err));
  EXPECT_EQ(err, "");
  EXPECT_EQ(bytes, "");
}

TEST_F(FilesTest, TheUsersDataFolder) {
  test_support::EnvironmentGuard xdg("XDG_DATA_HOME"), home("HOME");
  setenv("XDG_DATA_HOME", Path("xdg").c_str(), 1);
  EXPECT_EQ(GetCommonAppDataFolder(), Path("xdg"));

  // A relative XDG_DATA_HOME is not to be used; a fresh home gets its folder made.
  setenv("XDG_DATA_HOME", "relative/data", 1);
  setenv("HOME", Path("home").c_str(), 1);
  EXPECT_EQ(GetCommonAppDataFolder(), Path("home/.local/share"));
  EXPECT_EQ(GetPathKind(Path("home/.local/share")), 2);
  // The new folder must give nothing to group or others, whatever the umask.
  EXPECT_EQ(ModeOf(Path("home/.local")) & 077, 0u);

  unsetenv("XDG_DATA_HOME");
  // A slash at the end of HOME must not show up doubled in the result.
  setenv("HOME", (Path("home") + "/").c_str(), 1);
  EXPECT_EQ(GetCommonAppDataFolder(), Path("home/.local/share"));

  // The folder set through the seam wins over the environment.
  seam::SetCommonAppDataFolder(Path("tests"));
  EXPECT_EQ(GetCommonAppDataFolder(), Path("tests"));
  seam::SetCommonAppDataFolder("");
  EXPECT_EQ(GetCommonAppDataFolder(), Path("home/.local/share"));
}

}  // namespace
