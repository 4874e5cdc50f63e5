// Reader of the art descriptions. Stricter than the game's own reader: a mistake in a
// description stops the build with the file and line, instead of being read silently.
#include "common/description.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace art {

namespace {

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (unsigned char)s[a] <= 32) ++a;
  while (b > a && (unsigned char)s[b - 1] <= 32) --b;
  return s.substr(a, b - a);
}

// Only commas outside quotes split the text, so "a, b", c gives the two values a, b and c. An
// empty last piece is dropped while an empty middle one is kept: 1, 2, gives two values and 1,,2
// gives three.
std::vector<std::string> SplitValues(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false, wasQuoted = false;
  for (char c : text) {
    if (c == '"') {
      // Drops the blanks before the opening quote. The quoted part itself is kept untrimmed, so
      // blanks inside quotes survive.
      if (!quoted && !wasQuoted) cur = Trim(cur);
      quoted = !quoted;
      wasQuoted = true;
    } else if (c == ',' && !quoted) {
      out.push_back(wasQuoted ? cur : Trim(cur));
      cur.clear();
      wasQuoted = false;
    } else if (quoted || !wasQuoted) {
      cur += c;
    }
  }
  // wasQuoted keeps a last value written as an empty pair of quotes, which would otherwise be
  // dropped like a trailing comma.
  if (!Trim(cur).empty() || wasQuoted) out.push_back(wasQuoted ? cur : Trim(cur));
  return out;
}

[[noreturn]] void Fail(const std::string& path, int line, const std::string& what) {
  throw DescriptionError(path + ":" + std::to_string(line) + ": " + what);
}

}  // namespace

// The first of several equal keys wins. The pointer leads into entries and holds only until that
// list changes.
const Entry* Group::find(const std::string& key) const {
  for (const Entry& e : entries)
    if (e.key == key) return &e;
  return nullptr;
}

const Group* Group::group(const std::string& n) const {
  for (const Group& g : groups)
    if (g.name == n) return &g;
  return nullptr;
}

std::string Group::str(const std::string& key, const std::string& fallback) const {
  const Entry* e = find(key);
  return e && !e->values.empty() ? e->values[0] : fallback;
}

double Group::num(const std::string& key, double fallback, size_t index) const {
  const Entry* e = find(key);
  if (!e || index >= e->values.size()) return fallback;
  char* end = nullptr;
  double v = std::strtod(e->values[index].c_str(), &end);
  // strtod leaves end at the start of the text when it finds no number there. A missing key or
  // index has already returned the fallback.
  if (end == e->values[index].c_str())
    Fail(file, e->line, "'" + key + "' needs a number, not '" + e->values[index] + "'");
  return v;
}

std::vector<double> Group::nums(const std::string& key) const {
  std::vector<double> out;
  if (const Entry* e = find(key))
    for (size_t i = 0; i < e->values.size(); ++i) out.push_back(num(key, 0, i));
  return out;
}

// The fallback stands in for a missing key only; a key with nothing after its '=' gives an empty
// list.
std::vector<double> Group::nums(const std::string& key, std::vector<double> fallback) const {
  return has(key) ? nums(key) : fallback;
}

std::string Group::need(const std::string& key) const {
  const Entry* e = find(key);
  if (!e || e->values.empty()) throw DescriptionError(file + ": '" + name + "' needs '" + key + "'");
  return e->values[0];
}

Group ParseDescription(const std::string& text, const std::string& path) {
  Group root;
  root.file = path;
  std::vector<Group*> stack{&root};
  std::string pending;
  int line = 1;
  bool quoted = false;
  // Turns the text gathered so far into an entry of the innermost open group. Blank text is
  // skipped, and the first '=' splits, so a value may itself contain '='.
  auto flushLine = [&] {
    std::string t = Trim(pending);
    pending.clear();
    if (t.empty()) return;
    size_t eq = t.find('=');
    if (eq == std::string::npos) Fail(path, line, "a line without '=': '" + t + "'");
    Entry e;
    e.key = Trim(t.substr(0, eq));
    e.values = SplitValues(t.substr(eq + 1));
    e.line = line;
    stack.back()->entries.push_back(std::move(e));
  };
  for (char c : text) {
    // Quote marks stay in pending because SplitValues needs them later. Braces inside quotes are
    // plain text and open or close nothing.
    if (c == '"') quoted = !quoted;
    if (quoted) {
      if (c == '\n') Fail(path, line, "a line end inside quotes");
      pending += c;
      continue;
    }
    if (c == '{') {
      std::string name = Trim(pending);
      pending.clear();
      if (name.empty()) Fail(path, line, "a group without a name");
      Group g;
      g.name = name;
      g.file = path;
      stack.back()->groups.push_back(std::move(g));
      // The pointers on the stack stay valid because a group's list of children grows only while
      // that group is on top, when none of its children is on the stack.
      stack.push_back(&stack.back()->groups.back());
    } else if (c == '}') {
      // Flushing before the pop puts the entry of a line such as "a = 1 }" into the group being
      // closed.
      flushLine();
      if (stack.size() == 1) Fail(path, line, "a '}' without its '{'");
      stack.pop_back();
    } else if (c == '\n') {
      // The flush comes before the count goes up, so entries and errors carry the number of their
      // own line.
      flushLine();
      ++line;
    } else {
      pending += c;
    }
  }
  flushLine();
  if (stack.size() != 1) Fail(path, line, "'" + stack.back()->name + "' is not closed");
  return root;
}

Group ReadDescription(const std::string& path) {
  // Binary mode passes the bytes on unchanged; the '\r' of a CRLF line end is removed by Trim.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DescriptionError("cannot read " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ParseDescription(ss.str(), path);
}

Rgb ColorOf(const Group& g, const std::string& key, Rgb fallback) {
  std::vector<double> v = g.nums(key);
  if (v.empty()) return fallback;
  // One or two numbers are an error, not a fallback. find cannot return null here, since v holds
  // values of that key.
  if (v.size() < 3) Fail(g.file, g.find(key)->line, "'" + key + "' needs r, g, b");
  return {v[0] / 255.0, v[1] / 255.0, v[2] / 255.0, v.size() > 3 ? v[3] / 255.0 : 1.0};
}

uint64_t HashText(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

}  // namespace art
