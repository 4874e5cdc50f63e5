// String splitting helpers and the small text helpers beside them.
#include "datafiles/text_split.h"

#include "platform/draw.h"
#include "platform/font.h"
#include "platform/strings.h"

namespace {

// An empty mark never matches. For a separator that means the whole text comes back as one part
// instead of the scan standing still on a zero-length step.
bool At(std::string_view text, size_t i, std::string_view what) {
  return !what.empty() && i + what.size() <= text.size() && text.compare(i, what.size(), what) == 0;
}

// The one scan behind Split and SplitOutsideQuotes. Works on bytes: no byte of a UTF-8
// sequence's tail can start a separator, so a character is never cut in two.
std::vector<std::string> SplitScan(std::string_view text, std::string_view separator,
                                   std::string_view open, std::string_view close,
                                   bool honourQuotes) {
  std::vector<std::string> parts;
  std::string part;
  bool inZone = false;
  bool inQuotes = false;
  size_t i = 0;
  while (i < text.size()) {
    // The quote marks stay in the part; readEntry counts on them when it slices a value out.
    if (honourQuotes && text[i] == '"') {
      inQuotes = !inQuotes;
      part += '"';
      ++i;
      continue;
    }
    // Separators are ignored inside a zone only when both its marks are given. Splitting "a,(b,c)"
    // at commas with "(" and ")" gives "a" and "b,c": the marks themselves are dropped.
    bool separatorCounts = !inQuotes && (!inZone || open.empty() || close.empty());
    if (separatorCounts && At(text, i, separator)) {
      parts.push_back(part);
      part.clear();
      i += separator.size();
      continue;
    }
    if (!open.empty()) {
      // Tested before the close mark, so with the same mark on both sides the first one opens the
      // zone and the next one closes it.
      if (!inZone && At(text, i, open)) {
        inZone = true;
        i += open.size();
        continue;
      }
      if (At(text, i, close)) {
        inZone = false;
        i += close.size();
        continue;
      }
    }
    part += text[i];
    ++i;
  }
  // Empty parts in the middle are kept but an empty last one is not: "a,,b," gives "a", "" and
  // "b".
  if (!part.empty()) parts.push_back(part);
  return parts;
}

}  // namespace

std::vector<std::string> Split(std::string_view text, std::string_view separator,
                               std::string_view open, std::string_view close) {
  return SplitScan(text, separator, open, close, false);
}

std::vector<std::string> SplitOutsideQuotes(std::string_view text, std::string_view separator,
                                            std::string_view open, std::string_view close) {
  return SplitScan(text, separator, open, close, true);
}

std::vector<std::string> SplitLines(std::string_view text) { return Split(text, "\n"); }

std::vector<std::string> SplitWords(std::string_view text) { return Split(text, " "); }

std::vector<std::string> SplitWordsToArray(std::string_view text) { return SplitWords(text); }

// An empty text passes with 1; a sign, a point or a blank gives 0.
int IsDigitsOnly(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return 0;
  return 1;
}

namespace {

// Walks the text once for both delimited helpers: inside parts go to `found`, the
// rest to `outside`. An open character without its close leaves its tail outside.
void ScanDelimited(std::string_view text, int open, int close, int quoteMode,
                   std::vector<std::string>* found, std::string* outside) {
  if (quoteMode != 0 && quoteMode != 1) {
    return;
  }
  bool inQuotes = false;
  bool inPart = false;
  std::string part;
  for (int code : DecodeUtf8(text)) {
    if (code == '"') {
      // Mode 1 makes delimiters inside quotes ordinary text; in both modes the quote marks
      // themselves are dropped.
      if (quoteMode == 1) inQuotes = !inQuotes;
      continue;
    }
    // An open character inside a part is ordinary text, so parts do not nest and the first close
    // character ends one.
    if (!inQuotes && !inPart && code == open) {
      inPart = true;
      part.clear();
      continue;
    }
    if (!inQuotes && inPart && code == close) {
      inPart = false;
      if (found) found->push_back(part);
      continue;
    }
    AppendUtf8(inPart ? part : *outside, code);
  }
  // For "a(b" the text outside becomes "ab": the open character itself was already passed over.
  if (inPart) *outside += part;
}

}  // namespace

std::vector<std::string> ExtractDelimited(std::string_view text, int open, int close,
                                          int quoteMode) {
  std::vector<std::string> found;
  std::string outside;
  ScanDelimited(text, open, close, quoteMode, &found, &outside);
  return found;
}

std::string RemoveDelimited(std::string_view text, int open, int close, int quoteMode) {
  std::string outside;
  // ScanDelimited leaves outside empty for other modes, so the untouched text has to be returned
  // here.
  if (quoteMode != 0 && quoteMode != 1) return std::string(text);
  ScanDelimited(text, open, close, quoteMode, nullptr, &outside);
  return outside;
}

std::vector<std::string> DropBlankStrings(const std::vector<std::string>& texts) {
  std::vector<std::string> kept;
  for (const std::string& t : texts)
    if (!TrimBlanks(t).empty()) kept.push_back(t);
  return kept;
}

std::string ClipTextEnd(const std::string& text, int width) {
  if (MeasureTextWidth(text) < width) return text;
  return SliceString(text, 0, TextLength(text) - 1) + "..";
}

std::string DrawClippedText(const std::string& text, float x, float y, int width) {
  int length = TextLength(text);
  std::string shown;
  // Drops characters from the front until the text fits, so the first candidate that fits is the
  // longest one. When none fits, shown stays empty, and that is what is drawn and returned.
  for (int start = 0; start < length - 1; ++start) {
    std::string candidate = ".." + SliceString(text, start, length - 1);
    if (MeasureTextWidth(candidate) <= width) {
      shown = candidate;
      break;
    }
  }
  DrawTextAt(shown, x, y);
  return shown;
}
