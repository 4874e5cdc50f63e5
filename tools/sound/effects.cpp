// Sound effects from layers: each layer group names a kind of voice (a struck body, a
// plucked string, a tone, shaped noise, the flute) with where it starts and how loud,
// optionally repeated (a rising run of chimes) or scattered (a handful of coins).
#include <algorithm>

#include "sound/sound.h"

namespace snd {

namespace {

// When a group carries both `note` and `freq`, `note` wins. The fallback applies only when neither
// is given.
double FreqOf(const art::Group& g, double fallback) {
  if (g.has("note")) return NoteHz(g.num("note"));
  return g.num("freq", fallback);
}

std::vector<float> Tone(const art::Group& g, double hz, double seconds) {
  size_t n = Samples(seconds);
  std::vector<float> out(n);
  // The glide target is absolute. A pitch factor from `repeat` or `scatter` reaches only `hz`, so
  // such copies start at different pitches and end on the same one. Without a target `to` equals
  // `hz`, and the glide below multiplies by 1.
  double to = g.has("toNote") ? NoteHz(g.num("toNote")) : g.num("to", hz);
  double attack = g.num("attack", 0.005), decay = g.num("decay", seconds);
  // `vibrato` holds a rate in Hz and a depth as a fraction of the frequency: a depth of 0.01
  // swings the pitch by 1% either way.
  double vibRate = g.num("vibrato", 0, 0), vibDepth = g.num("vibrato", 0, 1);
  std::string wave = g.str("wave", "sine");
  double ph = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate, k = t / seconds;
    // The glide is even in pitch, not in Hz: from 400 to 800 it passes about 566 halfway.
    double f = hz * std::pow(to / hz, k) * (1 + vibDepth * std::sin(2 * kPi * vibRate * t));
    // Phase is summed sample by sample because the frequency moves. Computing it as f × t would
    // make the phase jump with each change of f.
    ph += 2 * kPi * f / kRate;
    double s;
    if (wave == "triangle") s = 2 / kPi * std::asin(std::sin(ph));
    else if (wave == "soft") s = std::tanh(2.5 * std::sin(ph)) * 0.8;  // a rounded square
    else if (wave == "reed") s = std::sin(ph) + 0.5 * std::sin(2 * ph) + 0.33 * std::sin(3 * ph) + 0.2 * std::sin(4 * ph);
    else s = std::sin(ph);
    out[i] = float(s * Envelope(t, attack, decay, seconds));
  }
  return out;
}

std::vector<float> Noise(const art::Group& g, double seconds, art::Rng& rng) {
  size_t n = Samples(seconds);
  std::vector<float> out(n);
  std::vector<double> band = g.nums("band", {});
  double q = g.num("q", 1.2);
  double attack = g.num("attack", 0.003), decay = g.num("decay", seconds);
  Biquad f = band.empty() ? Biquad::LowPass(g.num("lowpass", 8000)) : Biquad::BandPass(band[0], q);
  Biquad f2 = Biquad::HighPass(g.num("highpass", 30));
  double from = band.empty() ? 0 : band[0], to = band.size() > 1 ? band[1] : from;
  double grit = g.num("grit", 0);  // crackle: random sparse spikes instead of smooth hiss
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    // The sweep moves the filter about every 0.7 ms. `retune` replaces only the coefficients and
    // keeps the filter's past samples, so the signal carries on through each change. With a single
    // `band` number, `to` equals `from` and the centre stays put.
    if (!band.empty() && i % 32 == 0) f.retune(Biquad::BandPass(from * std::pow(to / from, t / seconds), q));
    double x = rng.range(-1, 1);
    // `grit` is the chance per sample of a spike: 0.01 gives about 441 a second, each up to 6 in
    // size, over hiss lowered to 0.15.
    if (grit > 0) x = rng.uniform() < grit ? rng.range(-1, 1) * 6 : x * 0.15;
    out[i] = float(f2.run(f.run(x)) * Envelope(t, attack, decay, seconds));
  }
  return out;
}

// `hzScale` carries the pitch steps of `repeat` and `scatter`. Noise takes no pitch, so for it
// they change only time, gain and pan.
std::vector<float> Voice(const art::Group& g, double hzScale, art::Rng& rng) {
  std::string type = g.need("type");
  double seconds = g.num("length", 0.3);
  if (type == "modal") {
    std::vector<double> ratios = g.nums("ratios", {1});
    return Modal(FreqOf(g, 800) * hzScale, ratios, g.nums("decays", {seconds * 0.5}), g.nums("gains", {}), seconds,
                 g.num("glide", 1));
  }
  if (type == "pluck") return Pluck(FreqOf(g, 440) * hzScale, seconds, g.num("bright", 0.6), rng);
  if (type == "flute") return Flute(FreqOf(g, 660) * hzScale, seconds, g.num("breath", 0.4), rng);
  if (type == "tone") return Tone(g, FreqOf(g, 440) * hzScale, seconds);
  if (type == "noise") return Noise(g, seconds, rng);
  if (type == "drum") return FrameDrum(FreqOf(g, 90) * hzScale, seconds, rng);
  throw art::DescriptionError(g.file + ": layer '" + g.name + "' has an unknown type '" + type + "'");
}

}  // namespace

Buffer RenderEffect(const art::Group& fx, art::Rng& rng) {
  Buffer out(Samples(fx.num("length", 0.5)));
  for (const art::Group& layer : fx.groups) {
    double at = layer.num("at", 0), gain = layer.num("gain", 1), pan = layer.num("pan", 0);
    // `repeat` is count, spacing in seconds, pitch factor and gain factor, the last two
    // compounding. With 4, 0.1, 1.5, 0.8 the third copy starts 0.2 s in, at 2.25 times the pitch
    // and 0.64 of the gain.
    std::vector<double> rep = layer.nums("repeat", {1, 0, 1, 1});
    int count = int(rep[0]);
    for (int i = 0; i < count; ++i) {
      double when = at + i * (rep.size() > 1 ? rep[1] : 0);
      double pitch = std::pow(rep.size() > 2 ? rep[2] : 1, i), g = gain * std::pow(rep.size() > 3 ? rep[3] : 1, i);
      // `scatter` is count, time window in seconds and detune in semitones. The first copy keeps
      // its exact time, gain and pan, though it is detuned like the rest. Later ones land at
      // random within the window, quieter and panned apart.
      std::vector<double> sc = layer.nums("scatter", {1, 0, 0});
      for (int k = 0; k < int(sc[0]); ++k) {
        double w = when + (k ? rng.range(0, sc.size() > 1 ? sc[1] : 0) : 0);
        double det = sc.size() > 2 ? std::pow(2.0, rng.range(-sc[2], sc[2]) / 12) : 1;
        std::vector<float> v = Voice(layer, pitch * det, rng);
        out.mix(v, long(w * kRate), g * (k ? rng.range(0.5, 0.9) : 1), pan + (k ? rng.range(-0.3, 0.3) : 0));
      }
    }
  }
  out.resize(std::max(out.size(), Samples(fx.num("length", 0.5))));
  if (double mix = fx.num("reverb", 0); mix > 0) {
    // The room for the tail has to be added before the reverb runs, or its ringing would have
    // nowhere to go.
    out.resize(out.size() + Samples(fx.num("tail", 0.4)));
    Reverb(out, mix, fx.num("room", 0.72), 0.4);
  }
  FadeOut(out, 0.02);
  Normalize(out, fx.num("level", 0.7));
  return out;
}

}  // namespace snd
