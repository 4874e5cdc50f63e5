// String splitting helpers shared by the data-file, layout-script and atlas readers
// and the text layout, with a few small text helpers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Cuts the text at every separator: empty parts between separators are kept, an empty
// last part is dropped ("a::" gives a; "" gives nothing). With an open text given, a
// character equal to it opens a zone and one equal to the close text ends it (both
// dropped); no separator is recognised inside a zone. An empty separator cuts nothing.
std::vector<std::string> Split(std::string_view text, std::string_view separator,
                               std::string_view open = "", std::string_view close = "");
// Like Split, but no separator is recognised between double quotes, which stay in the
// parts.
std::vector<std::string> SplitOutsideQuotes(std::string_view text, std::string_view separator,
                                            std::string_view open = "",
                                            std::string_view close = "");
// The text cut at every "\n", and at every blank.
std::vector<std::string> SplitLines(std::string_view text);
std::vector<std::string> SplitWords(std::string_view text);
std::vector<std::string> SplitWordsToArray(std::string_view text);

// 1 when every character is a digit 0 to 9 (also for the empty text), else 0.
int IsDigitsOnly(std::string_view text);
// The texts between an open character and the next close one. Quote mode 0 ignores
// double quotes, mode 1 makes delimiters between double quotes count for nothing, any
// other mode gives nothing. Delimiters and double quotes are never part of a result.
std::vector<std::string> ExtractDelimited(std::string_view text, int open, int close,
                                          int quoteMode);
// The characters outside the delimited parts (delimiters and double quotes dropped).
std::string RemoveDelimited(std::string_view text, int open, int close, int quoteMode);
// The elements that are not blank, unchanged and in order.
std::vector<std::string> DropBlankStrings(const std::vector<std::string>& texts);
// In the current font: the text without its last character and with ".." when it is
// at least the width wide, else the text unchanged.
std::string ClipTextEnd(const std::string& text, int width);
// Drops characters from the front (and always the last one) until ".." and the rest
// fit the width; draws that at (x, y) and returns it ("" when nothing fits).
std::string DrawClippedText(const std::string& text, float x, float y, int width);
