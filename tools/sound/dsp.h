// The sound generator's building blocks: a stereo buffer, filters, envelopes, the
// instruments of the game's folk band, a room reverb, and the WAV and Ogg writers.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/description.h"

namespace snd {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

struct Buffer {
  std::vector<float> l, r;
  explicit Buffer(size_t n = 0) : l(n, 0.f), r(n, 0.f) {}
  size_t size() const { return l.size(); }
  void resize(size_t n) {
    l.resize(n, 0.f);
    r.resize(n, 0.f);
  }
  // Adds a mono signal at a sample offset with a gain and a pan (-1 left .. 1 right).
  void mix(const std::vector<float>& mono, long at, double gain, double pan = 0);
  void mix(const Buffer& other, long at, double gain);
};

inline double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }
inline size_t Samples(double seconds) { return size_t(std::max(0.0, seconds) * kRate); }

// Biquad filters (RBJ cookbook), for shaping noise and tone.
class Biquad {
 public:
  static Biquad LowPass(double hz, double q = 0.707);
  static Biquad HighPass(double hz, double q = 0.707);
  static Biquad BandPass(double hz, double q);
  double run(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
  void retune(const Biquad& o) { b0 = o.b0, b1 = o.b1, b2 = o.b2, a1 = o.a1, a2 = o.a2; }

 private:
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// Attack, then exponential decay to silence over `decay` seconds (-60 dB), with a
// soft release at the very end so nothing stops with a click.
double Envelope(double t, double attack, double decay, double length);

// Instruments, each rendered as a mono note.
std::vector<float> Pluck(double hz, double seconds, double brightness, art::Rng& rng);
std::vector<float> Flute(double hz, double seconds, double breath, art::Rng& rng);
std::vector<float> PadVoice(double hz, double seconds, double attack, double cutoff, art::Rng& rng);
std::vector<float> Bass(double hz, double seconds);
std::vector<float> FrameDrum(double hz, double seconds, art::Rng& rng);
std::vector<float> Shaker(double seconds, art::Rng& rng);
// A struck body: partials at freq × ratio, each with its own decay (seconds) and gain.
std::vector<float> Modal(double hz, const std::vector<double>& ratios, const std::vector<double>& decays,
                         const std::vector<double>& gains, double seconds, double glide = 1);

// A stereo room (comb and all-pass network), `mix` 0..1 of wet signal.
void Reverb(Buffer& b, double mix, double room, double damp);

// The loop point: whatever rings past `length` is folded onto the start, so the end
// runs on into the beginning without a seam.
void FoldTail(Buffer& b, size_t length);
// For continuous textures: the last `overlap` samples are cross-faded into the start.
void CrossfadeLoop(Buffer& b, size_t length, size_t overlap);

// Fades the last `seconds` to silence, so a cut never clicks.
void FadeOut(Buffer& b, double seconds);

// Peak to `peak`, with a gentle saturation above it.
void Normalize(Buffer& b, double peak);

bool WriteWav(const std::string& path, const Buffer& b, bool stereo);
bool WriteOgg(const std::string& path, const Buffer& b, double quality);

}  // namespace snd
