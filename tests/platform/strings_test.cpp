// Strings and numbers: number text that stored files rely on (whatever the locale),
// per-character work on UTF-8, and the letter-case table profile folders are named by.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/mathx.h"
#include "platform/strings.h"

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// Switches the process to a locale that writes "0,5", for as long as it lives.
class CommaLocale {
 public:
  // Installed locales differ between machines, so several names are tried. setlocale returns null
  // for a name it can't set. The decimal point is tested as well, because an accepted name alone
  // doesn't prove that the locale writes a comma.
  CommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8",
                             "it_IT.UTF-8", "es_ES.UTF-8", "nl_NL.UTF-8", "ru_RU.UTF-8"}) {
      if (std::setlocale(LC_ALL, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
        active_ = true;
        return;
      }
    }
    // The last name tried may have been set and then turned down for its decimal point, which
    // leaves that locale in force until this line.
    std::setlocale(LC_ALL, "C");
  }
  // The locale belongs to the whole process, so without this the tests that follow would run under
  // the comma. It sets "C", the state a program starts in, and not whatever was in force before.
  ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
  bool active() const { return active_; }

 private:
  bool active_ = false;
};

struct FloatText {
  float value;
  const char* text;
};

// Trailing zeros are kept, so 5 has eight zeros after the point, while zeros before the first
// non-zero digit don't count. 123456789 has no float of its own: floats are 8 apart there and
// 123456792 is the nearest. The float nearest 1e-4 lies just below it, which tips its text into
// exponent form.
const FloatText kFloatTexts[] = {
    {0.3f, "0.300000012"},  {5.0f, "5.00000000"},     {1e20f, "1.00000002e+20"},
    {1e-7f, "1.00000001e-07"}, {-0.5f, "-0.500000000"}, {0.0f, "0.00000000"},
    {123456789.0f, "123456792."}, {1e-4f, "9.99999975e-05"}, {100.0f, "100.000000"},
};

void ExpectFloatTexts() {
  for (const auto& row : kFloatTexts)
    EXPECT_EQ(FloatToString(row.value), row.text) << "value " << row.value;
}

TEST(FloatToString, NineSignificantDigitsOfTheFloat) { ExpectFloatTexts(); }

TEST(FloatToString, SameTextAndReadingUnderACommaLocale) {
  CommaLocale locale;
  // GTEST_SKIP returns from the test body, so the destructor of `locale` still runs.
  if (!locale.active()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  ExpectFloatTexts();
  EXPECT_EQ(StringToFloat("0.5"), 0.5f);
  EXPECT_EQ(StringToDouble("2.25"), 2.25);
}

// Every finite float written and read back is the same float: settings and profiles
// survive any number of saves.
TEST(FloatToString, ReadsBackToTheSameFloat) {
  // A fixed start and a multiply-and-add step that wraps in unsigned arithmetic give the same
  // 20000 bit patterns on each run, spread over signs and exponents.
  unsigned bits = 0x12345u;
  for (int i = 0; i < 20000; ++i) {
    bits = bits * 1664525u + 1013904223u;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    // NaN is unequal even to itself, and the reader takes the word "inf" as 0, so non-finite
    // patterns can't be compared this way.
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(StringToFloat(FloatToString(value)), value) << FloatToString(value);
  }
}

// Leading blanks, one sign and then digits are read up to the first other character, and no digits
// means 0. So "0x1F" stops at the x and gives 0, and "- 5" gives 0 because a blank may not follow
// the sign. Numbers past either end of int stop at that end instead of wrapping.
TEST(StringToInt, PrefixParsingTable) {
  const struct {
    const char* text;
    int value;
  } rows[] = {
      {"", 0},          {"abc", 0},        {" 5", 5},           {"\t\r\n 42x", 42},
      {"+7", 7},        {"-12", -12},      {"5.9", 5},          {"5.00000000", 5},
      {"-5.9", -5},     {"- 5", 0},        {"1e3", 1},          {"0x1F", 0},
      {"007", 7},       {"2147483647", kIntMax},               {"2147483648", kIntMax},
      {"-2147483648", kIntMin},            {"-2147483649", kIntMin},
      {"99999999999999999999", kIntMax},   {"-99999999999999999999", kIntMin},
  };
  for (const auto& row : rows) EXPECT_EQ(StringToInt(row.text), row.value) << '"' << row.text << '"';
}

// An exponent counts only when digits follow it, so "1e+" is 1. A comma ends the number in any
// locale, and the words "nan" and "inf" read as 0, which strtod would not do.
TEST(StringToFloat, PrefixParsingTable) {
  const struct {
    const char* text;
    double value;
  } rows[] = {
      {"", 0},          {"abc", 0},     {"-", 0},        {".", 0},        {"-.e5", 0},
      {"0.25", 0.25},   {" -2.5e3", -2500}, {"5.", 5},   {".5", 0.5},     {"+4", 4},
      {"1e", 1},        {"1e+", 1},     {"1E2", 100},    {"3.25xyz", 3.25}, {"2e-2", 0.02},
      {"1,5", 1},       {"nan", 0},     {"inf", 0},      {"\x01\x1f 7", 7},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(StringToDouble(row.text), row.value) << '"' << row.text << '"';
    EXPECT_EQ(StringToFloat(row.text), static_cast<float>(row.value)) << '"' << row.text << '"';
  }
  // Read as a float directly, not through a double.
  EXPECT_EQ(StringToFloat("0.300000012"), 0.3f);
  // 1e50 is past the largest float, about 3.4e38, but well within a double, so only the float
  // reading overflows.
  EXPECT_EQ(StringToFloat("1e50"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(StringToDouble("1e50"), 1e50);
}

// Casting NaN or an out-of-range double to int is undefined in C++, so such values have to be
// caught before the cast. 2147483646.9 giving 2147483646 shows that the clamp doesn't start too
// early.
TEST(TruncateToInt, TowardZeroAndDefinedEverywhere) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    int result;
  } rows[] = {
      {2.9, 2},   {-2.9, -2},  {0.0, 0},       {-0.5, 0},        {std::nan(""), 0},
      {1e20, kIntMax},         {-1e20, kIntMin}, {inf, kIntMax},  {-inf, kIntMin},
      {2147483647.5, kIntMax}, {-2147483648.9, kIntMin},          {2147483646.9, 2147483646},
  };
  for (const auto& row : rows) EXPECT_EQ(TruncateToInt(row.value), row.result) << row.value;
}

// Profile folders are named by the codes of the upper-cased name: this table must not
// change once profiles exist.
TEST(UpperCaseText, AsciiAndLatin1LettersOnly) {
  // The letters à to þ sit 32 codes above their capitals. ÷ lies within that span but is no
  // letter, and the capital of ÿ is outside Latin-1, so both stay as they are.
  const struct {
    const char* text;
    const char* upper;
  } rows[] = {
      {"abcxyz ABC 019 _-~", "ABCXYZ ABC 019 _-~"},
      {"àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ", "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ"},
      {"÷ ÿ ß µ ª º", "÷ ÿ ß µ ª º"},
      {"ąłžя€😀", "ąłžя€😀"},
      {"caf\xE9", "CAFÉ"},  // a stray Latin-1 byte is its character
      {"", ""},
  };
  for (const auto& row : rows) EXPECT_EQ(UpperCaseText(row.text), row.upper) << row.text;
  EXPECT_EQ(LowerCaseText("ABCXYZ ÀÉÞ × ß 019"), "abcxyz àéþ × ß 019");
}

TEST(TrimBlanks, RemovesCodesUpTo32AtBothEnds) {
  EXPECT_EQ(TrimBlanks(" \t\r\n x  y \x01\x1f"), "x  y");
  EXPECT_EQ(TrimBlanks("   "), "");
  EXPECT_EQ(TrimBlanks(""), "");
  EXPECT_EQ(TrimBlanks("\xC2\xA0x\xC2\xA0"), "\xC2\xA0x\xC2\xA0");  // no-break space stays
}

// a (1 byte), é (2), € (3), 😀 (4), b (1)
const std::string kMixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" "b";

// Positions count characters, the end is exclusive, and bounds outside the text are pulled in: -3
// acts as 0 and 100 as 5. A start past the end gives an empty string.
TEST(Utf8Text, SlicingNeverSplitsACharacter) {
  ASSERT_EQ(TextLength(kMixed), 5);
  EXPECT_EQ(SliceString(kMixed, 1, 4), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(SliceString(kMixed, -3, 2), "a\xC3\xA9");
  // The literal is split before b because b is a hex digit and would otherwise be taken into the
  // \x80 escape.
  EXPECT_EQ(SliceString(kMixed, 3, 100), "\xF0\x9F\x98\x80" "b");
  EXPECT_EQ(SliceString(kMixed, 4, 2), "");
  const std::vector<int> codes = DecodeUtf8(kMixed);
  // Tries all 21 ranges, empty ones included. Decoding gives one code per character, so a slice
  // that cut through a character would show up as extra codes.
  for (int start = 0; start <= 5; ++start)
    for (int end = start; end <= 5; ++end) {
      std::string slice = SliceString(kMixed, start, end);
      EXPECT_EQ(DecodeUtf8(slice), std::vector<int>(codes.begin() + start, codes.begin() + end))
          << start << ".." << end;
    }
  EXPECT_EQ(FirstCharCode(SliceString(kMixed, 2, 5)), 0x20AC);
  EXPECT_EQ(FirstCharCode(""), -1);
}

// A lead byte whose sequence fails stands alone and doesn't swallow what follows: "\xC3(" is 0xC3
// and then the bracket. TextLength has to count by the same rule as DecodeUtf8, or slice positions
// would drift.
TEST(Utf8Text, MalformedBytesAreOneLatin1CharacterEach) {
  const struct {
    const char* bytes;
    std::vector<int> codes;
  } rows[] = {
      {"\xC3", {0xC3}},
      {"\xC3(", {0xC3, '('}},
      {"\xC0\xAF", {0xC0, 0xAF}},                     // overlong "/"
      {"\xE0\x80\xAF", {0xE0, 0x80, 0xAF}},            // overlong
      {"\xED\xA0\x80", {0xED, 0xA0, 0x80}},            // a surrogate
      {"\xF4\x90\x80\x80", {0xF4, 0x90, 0x80, 0x80}},  // beyond U+10FFFF
      {"\xE2\x82", {0xE2, 0x82}},                      // cut short
      {"\xFF\xFEx", {0xFF, 0xFE, 'x'}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(DecodeUtf8(row.bytes), row.codes) << row.bytes;
    EXPECT_EQ(TextLength(row.bytes), int(row.codes.size())) << row.bytes;
  }
  EXPECT_EQ(FirstCharCode("\xE9t\xE9"), 0xE9);
  // Slicing copies a stray byte as it is, whereas UpperCaseText turns one into proper UTF-8.
  EXPECT_EQ(SliceString("\xE9t\xE9", 1, 3), "t\xE9");
}

// The 0 at the end checks that a zero code is kept as a character and doesn't end the text.
// Surrogates, negatives and codes past 0x10FFFF come out as U+FFFD, whose bytes are EF BF BD.
TEST(Utf8Text, EncodingRoundTripsAndRefusesNonCharacters) {
  const std::vector<int> codes = {'A', 0xE9, 0x20AC, 0x1F600, 0x10FFFF, 0};
  EXPECT_EQ(DecodeUtf8(EncodeUtf8(codes)), codes);
  EXPECT_EQ(CharToString(0x20AC), "\xE2\x82\xAC");
  for (int bad : {0xD800, 0xDFFF, -1, 0x110000})
    EXPECT_EQ(CharToString(bad), "\xEF\xBF\xBD") << bad;
}

// Matches don't overlap: in "aaaa" the pairs at 0 and 2 are replaced, giving "bb". An empty search
// text matches nothing, so the input comes back unchanged.
TEST(ReplaceAll, EveryOccurrenceLeftToRight) {
  EXPECT_EQ(ReplaceAll("aaa", "a", "bb"), "bbbbbb");
  EXPECT_EQ(ReplaceAll("aaaa", "aa", "b"), "bb");
  EXPECT_EQ(ReplaceAll("C:\\x\\y", "\\", "/"), "C:/x/y");
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
  EXPECT_EQ(ReplaceAll("a.b.c", ".", ""), "abc");
}

// Animations stop on exact equality with sin(90°·1), and a scale's wobble of sin(720°·1)
// must come back to exactly 0, so every whole quarter turn is exact, any sign or size.
TEST(MathHelpers, WholeQuarterTurnsAreExact) {
  struct Case {
    double degrees, sin, cos;
  };
  const Case cases[] = {{0, 0, 1},      {90, 1, 0},      {180, 0, -1},  {270, -1, 0},  {360, 0, 1},
                        {720, 0, 1},    {-90, -1, 0},    {-180, 0, -1}, {-270, 1, 0},  {450, 1, 0},
                        {3600090, 1, 0}, {-3599910, 1, 0}};
  // The comparison has no tolerance on purpose: cos of 90 degrees worked out through a rounded pi
  // would be about 6e-17, not 0. 3600090 is 10000 turns plus 90, and -3599910 is the same angle
  // from below.
  for (const Case& c : cases) {
    EXPECT_EQ(SinDegrees(c.degrees), c.sin) << c.degrees;
    EXPECT_EQ(CosDegrees(c.degrees), c.cos) << c.degrees;
  }
  EXPECT_NEAR(SinDegrees(89.999), 1.0, 1e-6);
  // The tolerance is far smaller than the value, so an angle merely close to a quarter turn must
  // not be snapped to it.
  EXPECT_NEAR(CosDegrees(90.001), -1.745e-5, 1e-8);
  EXPECT_TRUE(std::isnan(SinDegrees(std::numeric_limits<double>::infinity())));
}

TEST(MathHelpers, DegreesAndEdgeValues) {
  EXPECT_DOUBLE_EQ(SinDegrees(90), 1.0);
  EXPECT_DOUBLE_EQ(CosDegrees(180), -1.0);
  EXPECT_NEAR(SinDegrees(30), 0.5, 1e-12);
  EXPECT_DOUBLE_EQ(ArcTan2Degrees(1, 1), 45.0);
  EXPECT_DOUBLE_EQ(ArcTan2Degrees(0, -1), 180.0);
  EXPECT_DOUBLE_EQ(ArcTan2Degrees(-1, 0), -90.0);
  EXPECT_EQ(CeilDouble(1.2), 2.0);
  EXPECT_EQ(CeilDouble(-1.2), -1.0);
  EXPECT_EQ(AbsInt(-5), 5);
  // The positive counterpart of kIntMin doesn't fit in an int, so the result stops at kIntMax.
  EXPECT_EQ(AbsInt(kIntMin), kIntMax);
  EXPECT_EQ(AbsFloat(-2.5f), 2.5f);
}

}  // namespace
