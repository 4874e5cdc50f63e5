// Reading data-file text into the group tree: what each shape of text reads as.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/data_file.h"

namespace {

// Pins down how TVKTFile turns text into a tree of groups and entries, including malformed text
// that is still accepted. Read loads a text and returns what was printed meanwhile; the tests then
// query the tree through paths such as "g::k" or walk its lists directly. Most shapes are rows of
// kCases, each a text with several Value lookups, while number conversion, nesting depth and
// listings have tests of their own. Expected strings keep stray blanks on purpose, since the
// reader does not trim them.
struct Value {
  const char* path;
  int index;
  const char* text;  // what getString gives
};

// output is compared exactly, so a row that leaves it out also demands that nothing is printed.
struct ReadCase {
  const char* what;
  const char* text;
  std::vector<Value> values;
  const char* output = "";  // standard output while reading
};

// Reads the text and gives back what the reader printed.
std::string Read(TVKTFile& file, const std::string& text) {
  // The capture covers LoadText alone, so messages from later lookups are not included.
  testing::internal::CaptureStdout();
  file.LoadText(text);
  return testing::internal::GetCapturedStdout();
}

// Both helpers count only the direct children of the root, not what lies deeper in the tree.
int GroupCount(const TVKTFile& f) { return f._grupa->_listaGrup.Count(); }
int EntryCount(const TVKTFile& f) { return f._grupa->_listaWpisow.Count(); }

const std::vector<ReadCase> kCases = {
    {"groups, strings and numbers",
     "options {\n\tname = \"Tilda\"\n\tvolume = 0.75, -2, 7\n\tsub {\n\t\tx = 3\n\t}\n}\n",
     {{"options::name", 0, "Tilda"},
      {"options::volume", 0, " 0.75"},
      {"options::volume", 1, " -2"},
      {"options::volume", 2, " 7"},
      {"options::volume", 3, ""},
      {"options::sub::x", 0, " 3"},
      {"options::name", 1, ""},
      {"options::name", -1, ""},
      {"options::missing", 0, ""},
      {"nowhere::name", 0, ""}}},
    {"entries outside every group are found by one-part paths",
     "top = 5\nlabel = \"free\"\ng {\n\tk = 1\n}\n",
     {{"top", 0, " 5"}, {"LABEL", 0, "free"}, {"g::k", 0, " 1"}}},
    {"letter case is ignored and the first match wins",
     "Grid {\n\tSize = 1\n\tsize = 2\n}\ngrid {\n\tsize = 3\n\tonly = 4\n}\n",
     {{"GRID::SIZE", 0, " 1"}, {"grid::size", 0, " 1"}, {"grid::only", 0, ""}}},
    {"CRLF line ends read as LF",
     "g {\r\n\tname = \"Ann\"\r\n\tn = 3, 4\r\n}\r\n",
     {{"g::name", 0, "Ann"}, {"g::n", 1, " 4"}}},
    {"a stray line joins the next group's name",
     "x\ny {\n\tk = 1\n}\n",
     {{"xy::k", 0, " 1"}, {"y::k", 0, ""}}},
    {"blanks between a stray line and the group name stay",
     "x \n\ty {\n\tk = 1\n}\n",
     {{"x \ty::k", 0, " 1"}}},
    {"a stray line joins the next entry's id",
     "g {\nstray\n\tk = 1\n}\n",
     {{"g::stray\tk", 0, " 1"}, {"g::k", 0, ""}}},
    {"a comma between quotes does not split",
     "g {\n\tk = \"a,b\", \"c\"\n}\n",
     {{"g::k", 0, "a,b"}, {"g::k", 1, "c"}, {"g::k", 2, ""}}},
    {"a value starting with a dot is a string and loses characters",
     "g {\n\tk = .25\n\th = .5\n}\n",
     {{"g::k", 0, "2"}, {"g::h", 0, ""}}},
    {"a string not in the writer's shape loses characters",
     "g {\n\tk=\"abc\"\n}\n",
     {{"g::k", 0, "bc"}}},
    {"whatever follows a second equals sign is lost",
     "g {\n\tk = 1 = 2\n}\n",
     {{"g::k", 0, " 1 "}, {"g::k", 1, ""}}},
    {"an empty value reads as nothing",
     "g {\n\tk =\n\th = \n}\n",
     {{"g::k", 0, ""}, {"g::h", 0, ""}}},
    {"the last line without a line end is lost",
     "a = 1\nb = 2",
     {{"a", 0, " 1"}, {"b", 0, ""}}},
    {"a file ending in a closing brace reads fully",
     "g {\n\tk = 1\n}\nh {\n\tk = 2\n}",
     {{"g::k", 0, " 1"}, {"h::k", 0, " 2"}}},
    {"text after the root's stray closing brace is ignored",
     "g {\n\tk = 1\n}\n}\nlate = 1\n{\n",
     {{"g::k", 0, " 1"}, {"late", 0, ""}}},
    {"characters above 255 in names and values",
     "Łąka {\n\tżółw = \"Zoë Ł\"\n}\n",
     {{"Łąka::żółw", 0, "Zoë Ł"}}},
    {"unbalanced braces give an empty tree and the brace message",
     "g {\n\tk = 1\n\th {\n}\n",
     {{"g::k", 0, ""}},
     "Napotkano problem : Blad nawiasow klamrowych! \"{\" - 2 \"}\" - 1\n"},
    {"braces between quotes are not counted",
     "g {\n\tk = \"{\"\n}\n}\n",
     {{"g::k", 0, ""}},
     "Napotkano problem : Blad nawiasow klamrowych! \"{\" - 1 \"}\" - 2\n"},
    {"a quoted brace passes the count and still closes its group",
     "g {\n\tk = \"}\"\n\tm = 1\n}\n",
     {{"g::k", 0, ""}, {"g::m", 0, ""}}},
};

TEST(DataFileRead, EachShapeOfTextReadsAsExpected) {
  for (const ReadCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // A new file for each row, so no groups or entries carry over from the row before.
    TVKTFile file;
    EXPECT_EQ(Read(file, c.text), c.output);
    for (const Value& v : c.values)
      EXPECT_EQ(file.getString(v.path, v.index), v.text) << v.path << " [" << v.index << "]";
  }
}

TEST(DataFileRead, NumbersReadPastTheirBlankAndMissingValuesReadZero) {
  TVKTFile file;
  // Index 2 has no blank before it, index 3 is not a number and index 4 lies past the end; the
  // last two both read 0. A quoted "9" still converts to 9.
  Read(file, "g {\n\tn = 5, -2.5,7, x\n\ts = \"9\"\n}\n");
  EXPECT_FLOAT_EQ(file.getFloat("g::n", 0), 5.0f);
  EXPECT_FLOAT_EQ(file.getFloat("g::n", 1), -2.5f);
  EXPECT_FLOAT_EQ(file.getFloat("g::n", 2), 7.0f);
  EXPECT_FLOAT_EQ(file.getFloat("g::n", 3), 0.0f);
  EXPECT_FLOAT_EQ(file.getFloat("g::n", 4), 0.0f);
  EXPECT_FLOAT_EQ(file.getFloat("g::s", 0), 9.0f);
  EXPECT_FLOAT_EQ(file.getFloat("missing::n", 0), 0.0f);
}

// The first value settles the type of the whole list: a starts with a minus sign and is a number
// entry although its second value is quoted, while b starts with a quote and is a string entry
// although its second value is 2. A leading plus sign does not make a number.
TEST(DataFileRead, KindIsDecidedByTheFirstCharacterOfTheValue) {
  TVKTFile file;
  Read(file, "g {\n\ta = -1, \"x\"\n\tb = \"1\", 2\n\tc = +3\n}\n");
  Ref<TVKTGroup> g = file._grupa->getGroup("g");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->getEntry("a")->_type, VKT_TYPE_NUMBER);
  EXPECT_EQ(file.getString("g::a", 1), " \"x\"");  // numbers keep their raw text
  EXPECT_EQ(g->getEntry("b")->_type, VKT_TYPE_STRING);
  EXPECT_EQ(file.getString("g::b", 1), "");         // " 2" is too short for a string
  EXPECT_EQ(g->getEntry("c")->_type, VKT_TYPE_STRING);
}

TEST(DataFileRead, EmptyOrBlankTextGivesAnEmptyTreeWithoutAMessage) {
  for (const char* text : {"", " \n\t\n  \n", "\r\n\r\n"}) {
    // PrintToString escapes the line ends and tabs, which would otherwise be invisible in the
    // trace.
    SCOPED_TRACE(testing::PrintToString(text));
    TVKTFile file;
    EXPECT_EQ(Read(file, text), "");
    EXPECT_EQ(GroupCount(file), 0);
    EXPECT_EQ(EntryCount(file), 0);
  }
}

TEST(DataFileRead, UnbalancedBracesLeaveTheTreeEmpty) {
  TVKTFile file;
  // Group a is complete, yet it is dropped too: two opening braces against one closing reject the
  // whole text, not just the open group.
  Read(file, "a {\n\tk = 1\n}\nb {\n\tk = 2\n");
  EXPECT_EQ(GroupCount(file), 0);
  EXPECT_EQ(EntryCount(file), 0);
  // The root's id tells a rejected text from a read one: it stays empty here, while a successful
  // read names it MAINGROUP.
  EXPECT_EQ(file._grupa->_id, "");
}

TEST(DataFileRead, GroupsAndEntriesKeepFileOrderAndTheRootIsMaingroup) {
  TVKTFile file;
  Read(file, "b {\n\tz = 1\n\ty = 2\n}\na {\n}\nc {\n\tinner {\n\t}\n}\n");
  EXPECT_EQ(file._grupa->_id, "MAINGROUP");
  std::vector<std::string> names;
  for (const Ref<TVKTGroup>& g : file._grupa->_listaGrup) names.push_back(g->_id);
  EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "c"}));
  std::vector<std::string> ids;
  for (const Ref<TVKTEntry>& e : file._grupa->getGroup("b")->_listaWpisow) ids.push_back(e->_id);
  EXPECT_EQ(ids, (std::vector<std::string>{"z", "y"}));
  EXPECT_TRUE(file._grupa->getGroup("c")->getGroup("inner"));
}

// The added line end matters because a last line without one is lost, as a row of kCases shows;
// here that would be the closing brace.
TEST(DataFileRead, TextEndingInABraceGetsALineEnd) {
  TVKTFile file;
  Read(file, "g {\n\tk = 1\n}");
  EXPECT_EQ(file._txt, "g {\n\tk = 1\n}\n");
}

// Returns the text and the path to its innermost entry in one string, split by a bar that occurs
// in neither. Nested(2) ends in "|g::g::k".
std::string Nested(int depth) {
  std::string text, path;
  for (int i = 0; i < depth; ++i) {
    text += "g {\n";
    path += "g::";
  }
  text += "k = 1\n";
  for (int i = 0; i < depth; ++i) text += "}\n";
  return text + "|" + path + "k";
}

TEST(DataFileRead, NestingDeeperThanTheCapReadsAsEmptyWithAMessage) {
  // The cap itself must still read in full and one more must not. The last depth is far beyond
  // both and has to end in the same message.
  for (int depth : {VKT_MAX_GROUP_DEPTH, VKT_MAX_GROUP_DEPTH + 1, 100000}) {
    SCOPED_TRACE(depth);
    std::string both = Nested(depth);
    // Everything before the bar is the text to read; everything after it is the path to look up.
    size_t bar = both.find('|');
    TVKTFile file;
    std::string out = Read(file, both.substr(0, bar));
    if (depth <= VKT_MAX_GROUP_DEPTH) {
      EXPECT_EQ(out, "");
      EXPECT_EQ(file.getString(both.substr(bar + 1)), " 1");
    } else {
      EXPECT_EQ(out, "Napotkano problem : Zbyt gleboko zagniezdzone grupy! - 64\n");
      EXPECT_EQ(GroupCount(file), 0);
    }
  }
}

// In the expected listing, a group without entries of its own prints a blank line in their place:
// MAINGROUP and h do, g does not. Strings get their quotes back, and numbers are shown without a
// doubled blank.
TEST(DataFileListing, PrintAllListsTheTreeAndTheDumpFlagItsGroup) {
  TVKTFile file;
  Read(file, "g {\n\tk = 1\n\ts = \"a\", \"b\"\n\th {\n\t}\n}\n");
  testing::internal::CaptureStdout();
  file.printAll();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "MAINGROUP{\n"
            "\n"
            "\tg{\n"
            "\t\tk = 1\n"
            "\t\ts = \"a\", \"b\"\n"
            "\t\th{\n"
            "\n"
            "\t\t}\n"
            "\t}\n"
            "}\n");

  // The third argument prints the group the path leads to, even though entry x does not exist in
  // h. A path whose group is missing prints nothing, so only h appears.
  testing::internal::CaptureStdout();
  EXPECT_FLOAT_EQ(file.getFloat("g::h::x", 0, 1), 0.0f);
  EXPECT_FLOAT_EQ(file.getFloat("nowhere::x", 0, 1), 0.0f);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "h{\n\n}\n");
}

TEST(DataFileHelpers, MyTrimTrimsAndTurnsStarsIntoZeros) {
  TVKTFile file;
  // Blanks and the tab go from both ends, leaving 1*2*, and each star then becomes a 0.
  EXPECT_EQ(file.myTrim("  1*2* \t"), "1020");
}

}  // namespace
