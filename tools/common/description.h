// The art descriptions: the game's own key/value grammar (named groups in braces holding
// `key = value, value` lines), read into a small tree that the generators query.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace art {

struct Entry {
  std::string key;
  std::vector<std::string> values;  // quotes removed
  int line = 0;
};

class Group {
 public:
  std::string name;
  std::string file;  // the description file, for messages
  std::vector<Entry> entries;
  std::vector<Group> groups;

  const Entry* find(const std::string& key) const;
  bool has(const std::string& key) const { return find(key) != nullptr; }
  const Group* group(const std::string& name) const;

  std::string str(const std::string& key, const std::string& fallback = "") const;
  double num(const std::string& key, double fallback = 0, size_t index = 0) const;
  std::vector<double> nums(const std::string& key) const;
  std::vector<double> nums(const std::string& key, std::vector<double> fallback) const;
  // A key that must be there: its absence is a mistake in the description.
  std::string need(const std::string& key) const;
};

struct DescriptionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads a whole description file; every top-level group is one thing to make.
Group ReadDescription(const std::string& path);
Group ParseDescription(const std::string& text, const std::string& path);

// A colour written as r, g, b (0-255) or r, g, b, a.
struct Rgb {
  double r = 0, g = 0, b = 0, a = 1;
};
Rgb ColorOf(const Group& g, const std::string& key, Rgb fallback);

// A small deterministic generator: the same description always makes the same file.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) { next(); }
  uint64_t next() {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    return s_ * 2685821657736338717ull;
  }
  double uniform() { return (next() >> 11) * (1.0 / 9007199254740992.0); }
  double range(double a, double b) { return a + (b - a) * uniform(); }
  int pick(int n) { return n <= 0 ? 0 : int(next() % uint64_t(n)); }

 private:
  uint64_t s_;
};

uint64_t HashText(const std::string& text);

}  // namespace art
