// Building a data-file tree and writing it: the exact bytes, and what a save does to
// the file already on disk.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>

#include "datafiles/data_file.h"
#include "platform/files.h"
#include "platform/seams.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace {

// The path is split at "::": the last part names the entry and the parts before it name groups,
// which are created on the way. Group a holds no entry of its own, so an empty line stands where
// its entries would be, and each closing brace is followed by another empty line.
TEST(DataFileWrite, DeepPathOnANewFileWritesEveryLevel) {
  Ref<TVKTFile> file = NewDataFile();
  file->setFloat("a::b::c", 5, 0);
  EXPECT_EQ(file->saveText(),
            "a {\n"
            "\n"
            "\tb {\n"
            "\t\tc = 5\n"
            "\t}\n"
            "\n"
            "}\n"
            "\n");
  std::vector<std::string> order;
  for (const Ref<TVKTGroup>& g : file->_grupa->_listaGrup) order.push_back(g->_id);
  // Only a hangs directly under the root; b must be found inside a, not beside it.
  EXPECT_EQ(order, std::vector<std::string>{"a"});
}

TEST(DataFileWrite, NumbersAndStringsAreWrittenByTheirKind) {
  Ref<TVKTFile> file = NewDataFile();
  file->setFloat("opt::whole", 5, 0);
  // Nine significant digits are enough to bring a float back exactly, hence 0.300000012 for 0.3f.
  file->setFloat("opt::fraction", 0.3f, 0);
  file->setFloat("opt::far", 2, 2);           // a new entry grown to index 2
  file->setString("opt::name", "Tilda, the brave", 0);
  file->setString("opt::blank", "", 0);
  // Starting at index 1 pads index 0 with an empty string, as a number entry is padded with 0.
  file->setString("opt::pair", "x", 1);
  // The entry is found whatever the letter case and keeps its first spelling, so -7 joins whole as
  // its second value.
  file->setFloat("OPT::WHOLE", -7, 1);        // same entry, other letter case
  EXPECT_EQ(file->saveText(),
            "opt {\n"
            "\twhole = 5, -7\n"
            "\tfraction = 0.300000012\n"
            "\tfar = 0, 0, 2\n"
            "\tname = \"Tilda, the brave\"\n"
            "\tblank = \"\"\n"
            "\tpair = \"\", \"x\"\n"
            "}\n"
            "\n");
}

TEST(DataFileWrite, TextSetOnANumberEntryStaysANumber) {
  // The entry keeps its kind, so a text that is not a number is written as 0.
  struct Case {
    const char* text;
    // Only the leading number of the text counts: "12abc" gives 12, while "abc" and "" have none
    // and give 0.
    const char* written;
  } cases[] = {{"7", "7"}, {"2.5", "2.5"}, {"abc", "0"}, {"", "0"}, {"12abc", "12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Ref<TVKTFile> file = NewDataFile();
    file->setFloat("g::n", 1, 0);
    file->setString("g::n", c.text, 0);
    EXPECT_EQ(file->_grupa->getGroup("g")->getEntry("n")->_type, VKT_TYPE_NUMBER);
    EXPECT_EQ(file->saveText(), std::string("g {\n\tn = ") + c.written + "\n}\n\n");
  }
}

// The kind set first wins here too: 5 becomes quoted text with its trailing zeros, "5.00000000",
// where a number entry would write a plain 5.
TEST(DataFileWrite, NumberSetOnAStringEntryStaysAString) {
  Ref<TVKTFile> file = NewDataFile();
  file->setString("g::s", "x", 0);
  file->setFloat("g::s", 5, 0);
  EXPECT_EQ(file->saveText(), "g {\n\ts = \"5.00000000\"\n}\n\n");
}

TEST(DataFileWrite, RootEntriesAreNeverWrittenAndGroupsNestByTabs) {
  Ref<TVKTFile> file = NewDataFile();
  // Without "::" the entry sits in the root group. It can be read back from memory, but the
  // written text leaves it out, so a save loses it.
  file->setFloat("loose", 1, 0);
  file->setFloat("p::n", 1, 0);
  file->setFloat("p::q::n", 2, 0);
  file->setFloat("p::r::n", 3, 0);
  EXPECT_FLOAT_EQ(file->getFloat("loose", 0), 1.0f);
  EXPECT_EQ(file->saveText(),
            "p {\n"
            "\tn = 1\n"
            "\tq {\n"
            "\t\tn = 2\n"
            "\t}\n"
            "\n"
            "\tr {\n"
            "\t\tn = 3\n"
            "\t}\n"
            "\n"
            "}\n"
            "\n");
}

// A negative index is refused before anything appears in the written text, and reading at one
// gives an empty string.
TEST(DataFileWrite, NegativeIndexChangesNothing) {
  Ref<TVKTFile> file = NewDataFile();
  file->setFloat("g::n", 1, -1);
  file->setString("g::s", "x", -3);
  EXPECT_EQ(file->saveText(), "");
  EXPECT_EQ(file->getString("g::n", -1), "");
}

using test_support::ReadBytes;
using test_support::WriteBytes;

TEST(DataFileSave, RoundTripKeepsEveryValue) {
  test_support::TempFolder dir;
  struct Case {
    const char* what;
    const char* name;
    bool wide;  // a character above 255 makes the file UTF-16
  } cases[] = {{"Latin-1 only", "Zoë", false}, {"a character above 255", "Łucja", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = dir.path() + "/profile.dat";
    Ref<TVKTFile> out = NewDataFile();
    out->setString("profile::name", c.name, 0);
    // 16777216 is 2 to the power 24. Written with six significant digits it would come back as
    // 16777200, too far off for the float comparison below.
    out->setFloat("profile::cash", 16777216.0f, 0);
    out->setFloat("profile::level", 12, 0);
    // Only index 1 is set, so index 0 must come back as the padding 0.
    out->setFloat("profile::speed", 0.3f, 1);
    // The comma lies inside quotes and must not split the text into two values.
    out->setString("profile::tags", "a,b", 0);
    out->save(path);

    std::string bytes = ReadBytes(path);
    // Searching backwards from position 0 tests whether the bytes begin with FF FE, the UTF-16
    // little-endian mark.
    EXPECT_EQ(bytes.rfind("\xFF\xFE", 0) == 0, c.wide);

    // Loading reports its problems on standard output, so an empty capture shows the file was read
    // without complaint.
    testing::internal::CaptureStdout();
    Ref<TVKTFile> in = LoadDataFile(path);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(in->getString("profile::name", 0), c.name);
    EXPECT_FLOAT_EQ(in->getFloat("profile::cash", 0), 16777216.0f);
    EXPECT_FLOAT_EQ(in->getFloat("profile::level", 0), 12.0f);
    EXPECT_FLOAT_EQ(in->getFloat("profile::speed", 0), 0.0f);
    EXPECT_FLOAT_EQ(in->getFloat("profile::speed", 1), 0.3f);
    EXPECT_EQ(in->getString("profile::tags", 0), "a,b");
  }
}

TEST(DataFileSave, SaveReplacesTheWholeFile) {
  test_support::TempFolder dir;
  std::string path = dir.path() + "/settings.txt";
  // The old content is far longer than the new text, so any tail left behind would show in the
  // comparison.
  WriteBytes(path, std::string(5000, 'x'));
  Ref<TVKTFile> file = NewDataFile();
  file->setFloat("settings::music", 1, 0);
  file->save(path);
  EXPECT_EQ(ReadBytes(path), "settings {\n\tmusic = 1\n}\n\n");
}

// A save that fails says so and leaves the old file whole; the game goes on.
TEST(DataFileSave, AFailedSaveLeavesThePreviousFileWholeAndGivesFalse) {
  test_support::TempFolder dir;
  std::string path = dir.path() + "/profile.dat";
  const std::string before = "profile {\n\tname = \"Tilda\"\n}\n\n";
  WriteBytes(path, before);

  Ref<TVKTFile> file = NewDataFile();
  // The 200 entries make 2703 bytes ("level0" alone takes a line of 12), well past the limit of
  // 1024 set below.
  for (int i = 0; i < 200; ++i) file->setFloat("profile::level" + std::to_string(i), 1, 0);

  // Let the disk "fill up" after a few bytes: every write past the limit fails.
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  // By default SIGXFSZ kills the process. Ignored, it lets the write fail with an error the save
  // can report.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered, so the process may raise it again afterwards without
  // privileges.
  small.rlim_cur = 1024;  // room for the captured standard error, not for the file
  setrlimit(RLIMIT_FSIZE, &small);
  seam::CaptureEndProgram(true);
  testing::internal::CaptureStderr();
  // Starts as true so that the later check passes only if save really returned false.
  bool saved = true;
  EXPECT_NO_THROW(saved = file->save(path));
  const std::string err = testing::internal::GetCapturedStderr();
  seam::CaptureEndProgram(false);
  // The limit covers the whole process, so it is lifted before the checks, which may print, and
  // before the second save.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(saved);
  EXPECT_EQ(err, "Cannot write file " + path + ": File too large\n");
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(test_support::ListFolder(dir.path()), "profile.dat");  // no half-written copy
  testing::internal::CaptureStdout();
  EXPECT_EQ(LoadDataFile(path)->getString("profile::name", 0), "Tilda");
  testing::internal::GetCapturedStdout();

  // The same tree can be saved again once there is room: a failed save does not spoil it.
  EXPECT_TRUE(file->save(path));
  EXPECT_EQ(ReadBytes(path), file->saveText());
}

TEST(DataFileSave, SavingIntoAMissingFolderOrOntoAFolderGivesFalse) {
  test_support::TempFolder dir;
  // Here settings.txt is a folder with a file in it, so the second path below, spelled with a
  // small "data", names something that cannot be replaced by a file.
  WriteBytes(dir.path() + "/Data/settings.txt/inner", "kept");
  Ref<TVKTFile> file = NewDataFile();
  file->setFloat("g::n", 1, 0);
  seam::CaptureEndProgram(true);
  for (std::string path : {dir.path() + "/no/such/folder/x.txt", dir.path() + "/data/settings.txt"}) {
    SCOPED_TRACE(path);
    testing::internal::CaptureStderr();
    bool saved = true;
    EXPECT_NO_THROW(saved = file->save(path));
    // Only the start of the message is compared, since the system's reason can differ between the
    // two paths.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot write file"), std::string::npos);
    EXPECT_FALSE(saved);
  }
  seam::CaptureEndProgram(false);
  EXPECT_EQ(ReadBytes(dir.path() + "/Data/settings.txt/inner"), "kept");
  EXPECT_EQ(test_support::ListFolder(dir.path() + "/Data"), "settings.txt");
}

TEST(DataFileLoad, MissingFileOrAFolderReadsEmptyWithTheMessage) {
  test_support::TempFolder dir;
  for (std::string path : {dir.path() + "/nothing.txt", dir.path()}) {
    SCOPED_TRACE(path);
    testing::internal::CaptureStdout();
    Ref<TVKTFile> file = LoadDataFile(path);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Napotkano problem : Nie znaleziono pliku : " + path + "\n");
    // Even a failed load gives a usable file with an empty root group, so callers can read
    // defaults without a null check.
    ASSERT_TRUE(file);
    EXPECT_EQ(file->_path, path);
    EXPECT_EQ(file->getString("a::b", 0), "");
    EXPECT_TRUE(file->_grupa->_listaGrup.IsEmpty());
  }
}

TEST(DataFileLoad, AFileThatRefusesToBeReadReadsEmptyInsteadOfEndingTheGame) {
  // A regular file whose reading fails even for root: the start of this process's memory.
  const std::string refused = "/proc/self/mem";
  // Makes sure the path passes as a regular file; otherwise the test would only repeat the
  // missing-file case.
  ASSERT_EQ(GetPathKind(refused), 1);
  seam::CaptureEndProgram(true);
  testing::internal::CaptureStdout();
  Ref<TVKTFile> file = LoadDataFile(refused);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Napotkano problem : Nie znaleziono pliku : " + refused + "\n");
  seam::CaptureEndProgram(false);
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->_grupa->_listaGrup.IsEmpty());
}

TEST(DataFileLoad, ByteOrderMarksAndLetterCaseOfThePathAreHonoured) {
  test_support::TempFolder dir;
  // "g {\n\tk = \"é\"\n}\n" in UTF-16 LE with its mark, saved under another case.
  std::string text = "g {\n\tk = \"\xE9\"\n}\n";
  std::string utf16 = "\xFF\xFE";
  for (char ch : text) {
    utf16 += ch;
    // Each character here is below 256, so its UTF-16 unit is its own byte followed by a zero: E9
    // becomes E9 00.
    utf16 += '\0';
  }
  WriteBytes(dir.path() + "/Level.TXT", utf16);
  testing::internal::CaptureStdout();
  Ref<TVKTFile> file = LoadDataFile(dir.path() + "/level.txt");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // Group and entry names also match in any letter case, and the single unit E9 comes back as
  // UTF-8 text.
  EXPECT_EQ(file->getString("G::K", 0), "é");
}

}  // namespace
