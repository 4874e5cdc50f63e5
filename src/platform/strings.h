// Strings and numbers: UTF-8 text, worked on per Unicode character where the game
// counts characters; locale-free number formatting and parsing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::string IntToString(int value);
// "%#.9g" of the value as a 32-bit float, in the C locale: 0.3 gives "0.300000012",
// 5 gives "5.00000000".
std::string FloatToString(float value);
// Prefix parsers: leading blanks skipped, an optional sign, then digits; 0 when there
// are none. Out-of-range integers clamp. " 5" is 5, "5.9" is 5, "abc" is 0.
int StringToInt(std::string_view text);
float StringToFloat(std::string_view text);
double StringToDouble(std::string_view text);
// Toward zero; NaN gives 0 and out-of-range values clamp to the int range.
int TruncateToInt(double value);

// Per character (Unicode code point), never splitting a UTF-8 sequence.
int TextLength(std::string_view text);
// Characters [start, end) counted from 0, clamped to the text.
std::string SliceString(std::string_view text, int start, int end);
std::string CharToString(int code);
// The first character's code, -1 for the empty text.
int FirstCharCode(std::string_view text);
std::vector<int> DecodeUtf8(std::string_view text);
std::string EncodeUtf8(const std::vector<int>& codes);
void AppendUtf8(std::string& out, int code);

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
// Removes every character of code 32 or less at both ends.
std::string TrimBlanks(std::string_view text);
// ASCII and Latin-1 letters upper-cased; every other character unchanged.
std::string UpperCaseText(std::string_view text);
std::string LowerCaseText(std::string_view text);
bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
