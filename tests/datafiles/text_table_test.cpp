// Language text tables: how a file becomes lines in every encoding, line lookup, and
// text references resolved from the current folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "datafiles/content_paths.h"
#include "datafiles/text_table.h"
#include "platform/files.h"
#include "platform/seams.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace {

// Writes small language tables to a temporary folder, loads them with LoadTxtFile and looks lines
// up with GetLine, then goes through TextRef, which does both from one reference string. File
// paths may hold #LANG#, which is replaced by langCode. A line number outside the table gives this
// text instead of an error, while a missing table ends the program.
const char* const kBeyond = "(BEYOND TEXT ARRAY LENGTH!)";

using test_support::WriteBytes;

// The Latin-1 text as UTF-16 with its mark, in either byte order.
std::string Utf16(const std::string& latin1, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  // Each Latin-1 byte is the low half of its UTF-16 unit and the high half is zero, so only the
  // side on which the zero goes differs.
  for (char c : latin1) {
    if (bigEndian) out += '\0';
    out += c;
    if (!bigEndian) out += '\0';
  }
  return out;
}

// A line feed ends a line rather than separating two: "a\nb\n" and "a\nb" both hold two lines,
// "\n" holds one empty line and an empty file none.
TEST(TextTable, LinesAreCutAtEveryLineEnd) {
  test_support::TempFolder dir;
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"an empty line in the middle", "a\n\nb\n", {"a", "", "b"}},
      {"an empty file", "", {}},
      {"only a line end", "\n", {""}},
      {"no line end after the last line", "a\nb", {"a", "b"}},
      {"CRLF keeps the carriage return", "a\r\nb\r\n", {"a\r", "b\r"}},
      {"blanks are kept", " a \n\t\n", {" a ", "\t"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = dir.path() + "/t.txt";
    WriteBytes(path, c.bytes);
    Ref<TTxtFile> table = LoadTxtFile(path);
    EXPECT_EQ(table->txt, c.lines);
    EXPECT_EQ(table->lines(), static_cast<int>(c.lines.size()));
  }
}

TEST(TextTable, TheSameTableReadsAlikeInEveryEncoding) {
  test_support::TempFolder dir;
  // Here é is the single byte E9; whatever the encoding, the loaded lines must hold it as UTF-8,
  // which the expected "café" below is written in.
  const std::string latin1 = "caf\xE9\n\nb\n";
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"one byte per character", latin1},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" "caf\xC3\xA9\n\nb\n"},
      {"UTF-16 LE", Utf16(latin1, false)},
      {"UTF-16 BE", Utf16(latin1, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = dir.path() + "/t.txt";
    WriteBytes(path, c.bytes);
    Ref<TTxtFile> table = LoadTxtFile(path);
    EXPECT_EQ(table->txt, (std::vector<std::string>{"café", "", "b"}));
    EXPECT_EQ(GetLine(table, 1), "café");
    EXPECT_EQ(GetLine(table, 2), "");
    EXPECT_EQ(GetLine(table, 3), "b");
    EXPECT_EQ(GetLine(table, 0), kBeyond);
    EXPECT_EQ(GetLine(table, 4), kBeyond);
    EXPECT_EQ(GetLine(table, -5), kBeyond);
  }
}

TEST(TextTable, LineLookupOnAnEmptyOrMissingTable) {
  EXPECT_EQ(GetLine(NewInstance<TTxtFile>(), 1), kBeyond);
  // A null table is accepted and answered like an empty one.
  EXPECT_EQ(GetLine(nullptr, 1), kBeyond);
}

TEST(TextTable, LanguageMarkerInThePathBecomesTheLanguageCode) {
  test_support::TempFolder dir;
  // The file lies in the folder named by langCode; the load below can reach it only if the marker
  // is replaced.
  WriteBytes(dir.path() + "/txt/" + langCode + "/menu.txt", "Play\nLeave\n");
  WriteBytes(dir.path() + "/plain/menu.txt", "Plain\n");
  EXPECT_EQ(GetLine(LoadTxtFile(dir.path() + "/txt/#LANG#/menu.txt"), 2), "Leave");
  EXPECT_EQ(GetLine(LoadTxtFile(dir.path() + "/plain/menu.txt"), 1), "Plain");
}

TEST(TextTable, ContentPathsAreFixed) {
  EXPECT_EQ(dataRoot, "game/");
  EXPECT_EQ(langCode, "en");
}

TEST(TextTable, MissingTableEndsTheProgram) {
  test_support::TempFolder dir;
  seam::CaptureEndProgram(true);
  // The end of the program comes before any table is returned, so callers of LoadTxtFile get no
  // null to test for.
  EXPECT_THROW(LoadTxtFile(dir.path() + "/txt/#LANG#/none.txt"), seam::ProgramEnded);
  seam::CaptureEndProgram(false);
}

// A layout script's folder is the current folder while the script is read.
class TextRefTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(dir_.path() + "/txt/en/options.txt", "Options\nSound\nMusic\n");
    std::filesystem::create_directories(dir_.path() + "/gfx/gui/options/en");
    // Four levels below the temporary folder, which is why the references in these tests climb
    // with four "../" before going down into txt.
    SetCurrentFolder(dir_.path() + "/gfx/gui/options/en");
  }

  // Members are destroyed in reverse order, so this must stay declared before folderBack_: the
  // guard then leaves the folder first and the removal follows.
  test_support::TempFolder dir_;
  test_support::CurrentFolderGuard folderBack_;  // back before the folder goes
};

TEST_F(TextRefTest, ResolvesRelativeToTheCurrentFolder) {
  // Between the outer characters stand the table's path, a bar and the line number counted from 1.
  EXPECT_EQ(TextRef("[../../../../txt/#LANG#/options.txt|2]"), "Sound");
  EXPECT_EQ(TextRef("[../../../../txt/#LANG#/options.txt|9]"), kBeyond);
  // The first and last characters are dropped whatever they are.
  EXPECT_EQ(TextRef("<../../../../txt/en/options.txt|3>"), "Music");
}

TEST_F(TextRefTest, ReadsTheTableAnewOnEveryCall) {
  const std::string ref = "[../../../../txt/en/options.txt|1]";
  EXPECT_EQ(TextRef(ref), "Options");
  // The file changes between two identical calls, so a table kept from the first call would give
  // "Options" again.
  WriteBytes(dir_.path() + "/txt/en/options.txt", "Choices\n");
  EXPECT_EQ(TextRef(ref), "Choices");
}

TEST_F(TextRefTest, AReferenceWithoutABarComesBackAsWritten) {
  // The outer characters are dropped only when a bar is found. Without one even texts too short to
  // have two outer characters come back untouched.
  for (const char* ref : {"[plain text]", "[]", "[", ""}) {
    SCOPED_TRACE(ref);
    EXPECT_EQ(TextRef(ref), ref);
  }
}

}  // namespace
