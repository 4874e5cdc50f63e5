// Strings and numbers: UTF-8 per character, and number text that reads and writes the
// same whatever locale the process runs in (stored files must not change with it).
#include "platform/strings.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace {

constexpr int kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// One character from text[pos]: its code and its length in bytes. A byte that does not
// start a well-formed sequence is one character of its own (Latin-1), so text that is
// not UTF-8 still has a character per byte.
int NextChar(std::string_view text, size_t pos, int& length) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data()) + pos;
  size_t left = text.size() - pos;
  unsigned char c = s[0];
  length = 1;
  if (c < 0x80) return c;
  int need = 0;
  int code = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    need = 1;
    code = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    need = 2;
    code = c & 0x0F;
    if (c == 0xE0) lo = 0xA0;  // overlong
    if (c == 0xED) hi = 0x9F;  // surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    need = 3;
    code = c & 0x07;
    if (c == 0xF0) lo = 0x90;  // overlong
    if (c == 0xF4) hi = 0x8F;  // above U+10FFFF
  } else {
    return c;
  }
  if (left < size_t(need) + 1) return c;
  if (s[1] < lo || s[1] > hi) return c;
  for (int i = 1; i <= need; ++i) {
    if (!IsContinuation(s[i])) return c;
    code = (code << 6) | (s[i] & 0x3F);
  }
  length = need + 1;
  return code;
}

// The byte offset of character `index`, or the text's size when there are fewer.
size_t ByteOffsetOfChar(std::string_view text, int index) {
  size_t pos = 0;
  for (int i = 0; i < index && pos < text.size(); ++i) {
    int len;
    NextChar(text, pos, len);
    pos += size_t(len);
  }
  return pos;
}

locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return c;
}


// The length of the number at the start of `text` (after the caller skipped blanks):
// sign, digits, and for decimals a fraction and an exponent. 0 when there are no digits.
size_t NumberPrefix(std::string_view text, bool decimal) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (!decimal) return digits ? i : 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (!digits) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t e = i + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    size_t expDigits = 0;
    while (e < text.size() && text[e] >= '0' && text[e] <= '9') ++e, ++expDigits;
    if (expDigits) i = e;
  }
  return i;
}

std::string_view SkipLeadingBlanks(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32) ++i;
  return text.substr(i);
}

int UpperCode(int c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  return c;
}

int LowerCode(int c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return c;
}

template <class Map>
std::string MapChars(std::string_view text, Map map) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    int len;
    int code = NextChar(text, pos, len);
    AppendUtf8(out, map(code));
    pos += size_t(len);
  }
  return out;
}

}  // namespace

std::string IntToString(int value) { return std::to_string(value); }

std::string FloatToString(float value) {
  // printf has no locale argument: switch this thread to the C locale around it.
  char buffer[64];
  locale_t previous = uselocale(CLocale());
  std::snprintf(buffer, sizeof buffer, "%#.9g", static_cast<double>(value));
  uselocale(previous);
  return buffer;
}

int StringToInt(std::string_view text) {
  text = SkipLeadingBlanks(text);
  size_t n = NumberPrefix(text, false);
  if (!n) return 0;
  bool negative = text[0] == '-';
  size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0;
  // Accumulate in the magnitude of the limit on the value's side, so that -2147483648
  // is exact and anything beyond clamps.
  long long limit = negative ? 2147483648LL : 2147483647LL;
  long long magnitude = 0;
  for (; i < n; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude >= limit) {
      magnitude = limit;
      break;
    }
  }
  return static_cast<int>(negative ? -magnitude : magnitude);
}

namespace {
// The decimal at the start of the text, converted by the C library under the C locale;
// a float is read as a float, never rounded twice through a double.
template <class Number, class Convert>
Number ParseDecimal(std::string_view text, Convert convert) {
  text = SkipLeadingBlanks(text);
  size_t n = NumberPrefix(text, true);
  if (!n) return 0;
  std::string number(text.substr(0, n));
  return convert(number.c_str(), nullptr, CLocale());
}
}  // namespace

double StringToDouble(std::string_view text) { return ParseDecimal<double>(text, strtod_l); }
float StringToFloat(std::string_view text) { return ParseDecimal<float>(text, strtof_l); }

int TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

int TextLength(std::string_view text) {
  int count = 0;
  for (size_t pos = 0; pos < text.size(); ++count) {
    int len;
    NextChar(text, pos, len);
    pos += size_t(len);
  }
  return count;
}

std::string SliceString(std::string_view text, int start, int end) {
  if (start < 0) start = 0;
  if (end <= start) return "";
  size_t from = ByteOffsetOfChar(text, start);
  size_t to = from + ByteOffsetOfChar(text.substr(from), end - start);
  return std::string(text.substr(from, to - from));
}

std::string CharToString(int code) {
  std::string out;
  AppendUtf8(out, code);
  return out;
}

int FirstCharCode(std::string_view text) {
  if (text.empty()) return -1;
  int len;
  return NextChar(text, 0, len);
}

std::vector<int> DecodeUtf8(std::string_view text) {
  std::vector<int> codes;
  codes.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    int len;
    codes.push_back(NextChar(text, pos, len));
    pos += size_t(len);
  }
  return codes;
}

std::string EncodeUtf8(const std::vector<int>& codes) {
  std::string out;
  out.reserve(codes.size());
  for (int c : codes) AppendUtf8(out, c);
  return out;
}

// A code that is no character (negative, a lone surrogate, beyond U+10FFFF) becomes
// U+FFFD, so what we write always reads back as the same characters.
void AppendUtf8(std::string& out, int code) {
  if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = kReplacement;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  size_t pos = 0;
  for (;;) {
    size_t hit = text.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

// Bytes of 32 or less are exactly the characters of 32 or less: no UTF-8 sequence
// contains one.
std::string TrimBlanks(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return std::string(text.substr(begin, end - begin));
}

// The result is always well-formed UTF-8 (a stray byte comes back as its Latin-1
// character), so two names that read as the same letters compare equal byte for byte.
std::string UpperCaseText(std::string_view text) { return MapChars(text, UpperCode); }
std::string LowerCaseText(std::string_view text) { return MapChars(text, LowerCode); }

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
