// Ambient loops of the chapters, made from shaped noise: beds that run all through the
// loop (wind, a stream, waves, the rumble of fire) and events scattered over it (birds,
// crackles, pebbles, a mill's creak, distant bells). Every modulation turns a whole
// number of times per loop and every event wraps around, so the loop has no seam.
#include <algorithm>

#include "sound/sound.h"

namespace snd {

namespace {

// A noise bed through a swept band, its level and band moving with slow gusts.
void Bed(Buffer& bed, const art::Group& g, double length, art::Rng& rng) {
  size_t n = bed.size();
  std::string type = g.str("type");
  double gain = g.num("gain", 0.3);
  double centre = g.num("band", type == "water" ? 1800 : type == "fire" ? 180 : 500);
  double q = g.num("q", type == "whistle" ? 9 : 0.8);
  // The angle k turns once per loop, so a whole number of gusts brings level and band back to the
  // same state after `length` seconds. CrossfadeLoop can then blend the overlap without a jump in
  // loudness.
  int gusts = std::max(1, int(g.num("gusts", 3)));
  double depth = g.num("depth", 0.5);
  double ph1 = rng.uniform() * 2 * kPi, ph2 = rng.uniform() * 2 * kPi;
  Biquad f = Biquad::BandPass(centre, q), f2 = Biquad::BandPass(centre * 1.5, q);
  Biquad lp = Biquad::LowPass(type == "waves" ? 700 : 6000);
  double brown = 0, pan = g.num("pan", 0);
  double fastPh = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate, k = 2 * kPi * t / length;
    double gust = 0.5 + 0.5 * std::sin(gusts * k + ph1) * 0.7 + 0.15 * std::sin((gusts * 2 + 1) * k + ph2);
    // The gust stays between 0 and 1 (0.5, give or take 0.35 and 0.15), so the level runs from 1 -
    // depth to 1: by default 0.5 to 1.
    double level = 1 - depth + depth * gust;
    double x = rng.range(-1, 1);
    // A running sum of the noise leans to low frequencies; the factor 0.985 leaks a little away
    // each step so that it can't drift off.
    brown = brown * 0.985 + x * 0.15;
    double src = type == "fire" || type == "waves" ? brown : x;
    // The band follows the gust between 0.8 and 1.2 of its centre, 400 to 600 for a centre of 500.
    // Doing this once in 64 samples saves most of the trigonometry.
    if (i % 64 == 0) {
      double c = centre * (0.8 + 0.4 * gust);
      f.retune(Biquad::BandPass(c, q));
      f2.retune(Biquad::BandPass(c * 1.5, q));
    }
    double s = f.run(src) + 0.5 * f2.run(src);
    if (type == "water") {
      // A stream: quick flutter of the level.
      fastPh += 2 * kPi * (7 + 5 * std::sin(k * 3 + ph2)) / kRate;
      s *= 0.7 + 0.3 * std::sin(fastPh) * std::sin(fastPh * 0.37);
    }
    if (type == "waves") {
      int count = std::max(1, int(g.num("count", 5)));
      // The square has two humps per turn of the sine, so halving the angle gives exactly `count`
      // waves per loop. An odd count ends the loop with the sine's sign flipped, which the square
      // hides.
      double w = std::sin(count * k / 2 + ph1);
      level *= 0.15 + 0.85 * w * w;
      s = lp.run(s * 3);
    }
    double v = s * level * gain;
    bed.l[i] += float(v * (1 - pan) * (0.9 + 0.1 * std::sin(k + ph2)));
    bed.r[i] += float(v * (1 + pan) * (0.9 + 0.1 * std::cos(k + ph1)));
  }
}

std::vector<float> Chirp(art::Rng& rng, double base, double spread) {
  // A little song: a few rising or falling whistles with a trill.
  int notes = 2 + rng.pick(5);
  double t = 0;
  // Room for six notes at their longest, 0.11 + 0.09 s each; the bounds check below cuts off
  // anything beyond.
  std::vector<float> out(Samples(1.2));
  double f0 = base * rng.range(1 - spread, 1 + spread);
  for (int k = 0; k < notes; ++k) {
    double len = rng.range(0.04, 0.11), up = rng.uniform() < 0.5 ? rng.range(1.15, 1.5) : rng.range(0.7, 0.9);
    double ph = 0, trill = rng.range(20, 45);
    size_t a = Samples(t), n = Samples(len);
    for (size_t i = 0; i < n && a + i < out.size(); ++i) {
      double u = double(i) / n;
      double f = f0 * std::pow(up, u) * (1 + 0.05 * std::sin(2 * kPi * trill * i / kRate));
      // Adding up the phase keeps the wave unbroken while f changes; computing it afresh from f
      // and the time would make it jump.
      ph += 2 * kPi * f / kRate;
      out[a + i] += float(std::sin(ph) * std::sin(kPi * u));
    }
    t += len + rng.range(0.02, 0.09);
    if (rng.uniform() < 0.3) f0 *= rng.range(0.85, 1.15);
  }
  return out;
}

std::vector<float> Crackle(art::Rng& rng) {
  std::vector<float> out(Samples(0.05));
  Biquad bp = Biquad::BandPass(rng.range(1500, 4500), 1.5);
  for (size_t i = 0; i < out.size(); ++i) out[i] = float(bp.run(rng.range(-1, 1)) * std::exp(-double(i) / (kRate * 0.006)));
  return out;
}

// Scattered events of one kind, at random times that wrap around the loop.
void Events(Buffer& mix, const art::Group& g, double length, art::Rng& rng) {
  std::string type = g.str("type");
  int count = int(g.num("count", 6));
  double gain = g.num("gain", 0.2);
  for (int i = 0; i < count; ++i) {
    double at = rng.range(0, length);
    double pan = rng.range(-0.7, 0.7);
    std::vector<float> v;
    if (type == "birds") v = Chirp(rng, g.num("pitch", 3200), 0.25);
    else if (type == "crackle") v = Crackle(rng);
    else if (type == "pebbles")
      v = Modal(rng.range(1800, 3200), {1, 2.3, 3.9}, {0.05, 0.03, 0.02}, {1, 0.5, 0.3}, 0.12);
    else if (type == "bells")
      v = Modal(NoteHz(g.num("note", 67) + (rng.pick(3) - 1) * 5), {1, 2.0, 2.4, 3.0, 4.1}, {3.5, 2.2, 1.6, 1.2, 0.8},
                {1, 0.5, 0.3, 0.25, 0.1}, 4);
    else if (type == "creak") {
      v.assign(Samples(0.7), 0.f);
      double ph = 0;
      Biquad bp = Biquad::BandPass(900, 3);
      for (size_t k = 0; k < v.size(); ++k) {
        double t = double(k) / kRate;
        ph += 2 * kPi * (95 + 30 * std::sin(t * 9) + rng.range(-10, 10)) / kRate;
        double saw = std::fmod(ph / (2 * kPi), 1.0) * 2 - 1;
        v[k] = float(bp.run(saw) * std::sin(kPi * t / 0.7) * 2);
      }
    } else if (type == "owl") {
      v.assign(Samples(1.4), 0.f);
      for (int hoot = 0; hoot < 2; ++hoot) {
        // Flute adds 0.15 s, so the hoots end at 0.45 and 1.2 s, inside the buffer of 1.4 s. The
        // second is about a semitone lower.
        std::vector<float> h = Flute(NoteHz(g.num("note", 64)) * (hoot ? 0.94 : 1), hoot ? 0.5 : 0.3, 0.8, rng);
        for (size_t k = 0; k < h.size() && k + Samples(hoot * 0.55) < v.size(); ++k) v[k + Samples(hoot * 0.55)] += h[k];
      }
    } else if (type == "bubbles") {
      // The last argument is the glide, which makes the pitch rise: 500 Hz with a glide of 2 ends
      // at 1000.
      v = Modal(rng.range(400, 900), {1}, {0.04}, {1}, 0.06, rng.range(1.6, 2.4));
    } else {
      // A misspelt bed type ends up here too, since RenderAmbient sends on whatever is not one of
      // its five beds.
      throw art::DescriptionError(g.file + ": unknown ambient event '" + type + "'");
    }
    mix.mix(v, long(at * kRate), gain * rng.range(0.5, 1.0), pan);
  }
}

}  // namespace

Buffer RenderAmbient(const art::Group& a, art::Rng& rng) {
  double length = a.num("length", 24);
  size_t n = Samples(length), overlap = Samples(2);
  Buffer bed(n + overlap), events(n + Samples(5));
  for (const art::Group& g : a.groups) {
    std::string type = g.str("type");
    if (type == "wind" || type == "whistle" || type == "water" || type == "waves" || type == "fire")
      Bed(bed, g, length, rng);
    else
      Events(events, g, length, rng);
  }
  // The order matters. The bed carries 2 s more than the loop for this crossfade, the events 5 s
  // for their tails. Reverb comes before FoldTail so that its echoes wrap to the start too, and
  // both buffers are n long when they are added. Normalize goes last because the sum sets the
  // peak.
  CrossfadeLoop(bed, n, overlap);
  Reverb(events, a.num("reverb", 0.3), 0.75, 0.4);
  FoldTail(events, n);
  bed.mix(events, 0, 1);
  Normalize(bed, a.num("level", 0.6));
  return bed;
}

}  // namespace snd
