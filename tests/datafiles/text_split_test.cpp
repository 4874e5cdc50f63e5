// The splitting helpers every reader shares, and the small text helpers beside them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/text_split.h"
#include "platform/font.h"
#include "platform/seams.h"

namespace {

using Parts = std::vector<std::string>;

// One row for the tables that drive Split and SplitOutsideQuotes: the text, where to cut it, and
// the parts expected in order. A row that leaves out open and close passes empty strings, which
// means no protecting pair. The later tests use tables of their own for delimited parts and for
// clipping, where the result depends on measured widths.
struct SplitCase {
  const char* text;
  const char* separator;
  Parts parts;
  const char* open = "";
  const char* close = "";
};

TEST(Split, CutsAtEverySeparator) {
  // Empty parts at the start or in the middle are kept, but an empty part at the very end is
  // dropped: "::" gives one empty part and "" gives none. Separators between open and close do not
  // cut, and those marks vanish from the parts. An open mark never closed protects the rest of the
  // text; with an empty close it protects nothing, yet is still removed.
  const SplitCase cases[] = {
      {"a::b", "::", {"a", "b"}},
      {"a::::b", "::", {"a", "", "b"}},
      {"a::", "::", {"a"}},
      {"::a", "::", {"", "a"}},
      {"::", "::", {""}},
      {"", "::", {}},
      {"a:b", "::", {"a:b"}},
      {"a:::b", "::", {"a", ":b"}},
      {"k = v = w", "=", {"k ", " v ", " w"}},
      {"\"a,b\",c", ",", {"\"a", "b\"", "c"}},
      {"été|ünï", "|", {"été", "ünï"}},
      {"abc", "", {"abc"}},
      {"a(b,c),d", ",", {"ab,c", "d"}, "(", ")"},
      {"a(b,c,d", ",", {"ab,c,d"}, "(", ")"},
      {"a(b,c),d", ",", {"ab", "c)", "d"}, "(", ""},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text) + " at " + testing::PrintToString(c.separator));
    EXPECT_EQ(Split(c.text, c.separator, c.open, c.close), c.parts);
  }
}

TEST(Split, OutsideQuotesKeepsQuotedSeparatorsAndTheQuotes) {
  // Unlike Split with a protecting pair, the quotes stay in the parts. A quote that is never
  // closed keeps the rest of the text in one part.
  const SplitCase cases[] = {
      {"\"a,b\",c", ",", {"\"a,b\"", "c"}},
      {" \"x\", \"y, z\"", ",", {" \"x\"", " \"y, z\""}},
      {"a,,b,", ",", {"a", "", "b"}},
      {"\"open, never closed", ",", {"\"open, never closed"}},
      {"\"\",\"\"", ",", {"\"\"", "\"\""}},
      {"", ",", {}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(SplitOutsideQuotes(c.text, c.separator), c.parts);
  }
}

TEST(Split, LinesAndWords) {
  EXPECT_EQ(SplitLines("a\n\nb\n"), (Parts{"a", "", "b"}));
  // Only the line feed cuts, so the carriage return of a CRLF file stays at the end of the line.
  EXPECT_EQ(SplitLines("a\r\nb"), (Parts{"a\r", "b"}));
  // Each single space is a separator: two in a row leave an empty word between them, while one at
  // the end adds nothing.
  EXPECT_EQ(SplitWords("one  two three "), (Parts{"one", "", "two", "three"}));
  EXPECT_EQ(SplitWords(" lead"), (Parts{"", "lead"}));
  EXPECT_EQ(SplitWordsToArray("a b"), (Parts{"a", "b"}));
  EXPECT_EQ(SplitWords(""), Parts{});
}

TEST(TextHelpers, DigitsOnlyAndBlankStrings) {
  // An empty text holds no character that is not a digit, so it passes; callers that need a number
  // must check for it themselves.
  EXPECT_EQ(IsDigitsOnly(""), 1);
  EXPECT_EQ(IsDigitsOnly("0123456789"), 1);
  EXPECT_EQ(IsDigitsOnly("12a"), 0);
  EXPECT_EQ(IsDigitsOnly("-1"), 0);
  EXPECT_EQ(IsDigitsOnly("１"), 0);  // a full-width digit is no digit
  // A string counts as blank when it holds only white space; the others keep their outer blanks,
  // as " b " shows.
  EXPECT_EQ(DropBlankStrings({"a", "", " \t", " b ", "\r\n"}), (Parts{"a", " b "}));
}

TEST(TextHelpers, DelimitedPartsByQuoteMode) {
  struct Case {
    const char* text;
    int quoteMode;
    Parts found;
    const char* rest;
  } cases[] = {
      {"a[b]c[d]e", 0, {"b", "d"}, "ace"},
      {"[x]\"[y]\"[z]", 0, {"x", "y", "z"}, ""},
      {"[x]\"[y]\"[z]", 1, {"x", "z"}, "[y]"},
      {"[a\"]\"b]", 1, {"a]b"}, ""},
      {"[]", 0, {""}, ""},
      {"a[b", 0, {}, "ab"},
      {"[é]ü", 0, {"é"}, "ü"},
      {"[x]y", 2, {}, "[x]y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text) + " mode " + std::to_string(c.quoteMode));
    EXPECT_EQ(ExtractDelimited(c.text, '[', ']', c.quoteMode), c.found);
    EXPECT_EQ(RemoveDelimited(c.text, '[', ']', c.quoteMode), c.rest);
  }
  // The delimiters are character codes, not bytes: both marks take two bytes in UTF-8 and are
  // still found whole.
  EXPECT_EQ(ExtractDelimited("«a»b«c»", 0xAB, 0xBB, 0), (Parts{"a", "c"}));
}

// Widths come from the built-in font, whatever its glyphs measure.
TEST(TextHelpers, ClippingToAWidth) {
  const int whole = MeasureTextWidth("Reedmarsh");
  ASSERT_GT(whole, 0);
  // The text must be narrower than the width to stay whole; an exact fit is clipped. Clipping
  // takes one character and adds the dots once, whether or not the result fits, as width 0 shows.
  EXPECT_EQ(ClipTextEnd("Reedmarsh", whole + 1), "Reedmarsh");
  EXPECT_EQ(ClipTextEnd("Reedmarsh", whole), "Reedmars..");
  EXPECT_EQ(ClipTextEnd("Reedmarsh", 0), "Reedmars..");

  seam::EnableDrawLog(true);
  struct Case {
    int width;
    const char* shown;
  } cases[] = {
      {MeasureTextWidth("..Reedmars"), "..Reedmars"},      // the last character always goes
      {MeasureTextWidth("..Reedmars") - 1, "..eedmars"},
      {MeasureTextWidth("..s"), "..s"},
      {MeasureTextWidth("..s") - 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // The log keeps growing within the frame, so each case counts from the size it finds.
    size_t before = seam::CurrentFrameLog().size();
    EXPECT_EQ(DrawClippedText("Reedmarsh", 12, 34, c.width), c.shown);
    const auto& log = seam::CurrentFrameLog();
    if (*c.shown) {
      ASSERT_EQ(log.size(), before + 1);
      EXPECT_EQ(log.back().text, c.shown);
      EXPECT_EQ(log.back().x, 12);
      EXPECT_EQ(log.back().y, 34);
    } else {
      EXPECT_EQ(log.size(), before);  // drawing nothing draws nothing
    }
  }
  seam::EnableDrawLog(false);
}

}  // namespace
