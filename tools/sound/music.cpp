// Music: a small folk band playing a chord progression. The description gives the key,
// tempo, metre, one chord per bar (scale degrees I to VII, "I-V" for two in a bar) and
// the form of the tune in four-bar phrases; the melody is composed from the chords (a
// letter that comes back plays its phrase again), the harp, bass, pad and percussion
// follow the chords.
#include <algorithm>
#include <map>
#include <sstream>

#include "sound/sound.h"

namespace snd {

namespace {

struct Chord {
  int degree = 0;    // 0..6, scale step of the root
  double start = 0;  // in beats from the bar's start
  double beats = 4;
};

// `Compose` and the stored phrases count `beat` from the phrase's start. `Melody` adds the
// phrase's offset when it copies the notes out.
struct Note {
  double beat;  // from the piece's start
  double beats;
  int step;     // scale step, 0 = tonic of the lead's octave
};

// Semitones above the tonic for each scale step. The minor is the natural one, with its seventh at
// 10, so a V chord in minor has a minor third.
const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

// The spelling must match exactly, including case. Major or minor comes from `mode`, so a key such
// as "Am" throws.
int PitchClass(const std::string& name) {
  static const std::map<std::string, int> names = {
      {"C", 0}, {"C#", 1}, {"Db", 1}, {"D", 2}, {"D#", 3}, {"Eb", 3}, {"E", 4}, {"F", 5},
      {"F#", 6}, {"Gb", 6}, {"G", 7}, {"G#", 8}, {"Ab", 8}, {"A", 9}, {"A#", 10}, {"Bb", 10}, {"B", 11}};
  auto it = names.find(name);
  if (it == names.end()) throw art::DescriptionError("unknown key '" + name + "'");
  return it->second;
}

// Case is ignored: "vi" and "VI" are the same chord. Whether a chord is major or minor follows
// from the scale.
int Degree(std::string numeral) {
  for (char& c : numeral) c = (char)std::toupper((unsigned char)c);
  static const char* romans[7] = {"I", "II", "III", "IV", "V", "VI", "VII"};
  for (int i = 0; i < 7; ++i)
    if (numeral == romans[i]) return i;
  throw art::DescriptionError("unknown chord '" + numeral + "'");
}

std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Holds references to the description and the random generator, so both must outlive it. The draws
// come in playing order, melody first and then bar by bar, so an added or moved draw changes what
// follows it for the same seed.
class Piece {
 public:
  Piece(const art::Group& g, art::Rng& rng) : g_(g), rng_(rng) {
    tempo_ = g.num("tempo", 90);
    meter_ = int(g.num("meter", 4));
    minor_ = g.str("mode", "major") == "minor";
    tonic_ = 60 + PitchClass(g.str("key", "C"));
    // Keys above F drop an octave, which keeps the tonic within 54 to 65: G becomes 55 and F stays
    // at 65.
    if (tonic_ > 65) tonic_ -= 12;
    for (const std::string& bar : Words(g.need("chords"))) {
      std::vector<std::string> parts;
      std::stringstream ss(bar);
      for (std::string p; std::getline(ss, p, '-');) parts.push_back(p);
      // Chords in a bar share it equally: in a metre of 4, "I-V" gives two beats each, starting at
      // 0 and 2.
      double each = double(meter_) / parts.size();
      std::vector<Chord> cs;
      for (size_t i = 0; i < parts.size(); ++i) cs.push_back({Degree(parts[i]), i * each, each});
      bars_.push_back(cs);
    }
  }

  double beatSeconds() const { return 60.0 / tempo_; }
  double lengthSeconds() const { return bars_.size() * meter_ * beatSeconds(); }

  // Midi note of a scale step (any integer) above the tonic at an octave offset.
  double Midi(int step, int octave) const {
    // The division rounds down for negative steps too, so `d` stays within 0 to 6. Step -1 gives
    // octave -1 and degree 6, the note just below the tonic; plain division would give octave 0
    // and index -1, outside the table.
    int o = step >= 0 ? step / 7 : -((-step + 6) / 7);
    int d = step - o * 7;
    return tonic_ + 12 * (octave + o) + (minor_ ? kMinor[d] : kMajor[d]);
  }

  const Chord& ChordAt(double beat) const {
    // A beat past the end is held to the last bar and gets its last chord, so a phrase that
    // outruns the chord list still finds harmony.
    int bar = std::clamp(int(beat / meter_), 0, int(bars_.size()) - 1);
    double in = beat - bar * meter_;
    // The small margin sends a beat that lies on a boundary, give or take rounding, to the chord
    // that begins there.
    for (const Chord& c : bars_[bar])
      if (in < c.start + c.beats - 1e-9) return c;
    return bars_[bar].back();
  }

  std::vector<Note> Melody() {
    std::vector<std::string> form = Words(g_.str("form", "A A B A"));
    std::map<std::string, std::vector<Note>> phrases;
    std::vector<Note> out;
    // The tune sets out from the fifth of the scale. Afterwards `cur` holds the last step played,
    // so a new phrase continues from where the previous one ended.
    int cur = 4;
    // Each letter covers four bars. Letters left over once the chords run out are dropped; if the
    // letters run out first, the lead falls silent while the accompaniment goes on.
    for (size_t p = 0; p < form.size() && p * 4 < bars_.size(); ++p) {
      std::string name = form[p];
      // The form's last phrase and names with an apostrophe close on the tonic. "A'" shares its
      // notes with "A" because the lookup uses the part before the apostrophe.
      bool cadence = p + 1 == form.size() || name.find('\'') != std::string::npos;
      std::string base = name.substr(0, name.find('\''));
      double start = p * 4.0 * meter_;
      std::vector<Note> ph;
      auto known = phrases.find(base);
      if (known != phrases.end()) {
        // This is a copy, so closing it on the tonic leaves the stored phrase as it was. The notes
        // are reused unchanged even if the chords beneath differ this time.
        ph = known->second;
        if (cadence) EndOnTonic(ph);
      } else {
        ph = Compose(start, cur, cadence);
        phrases[base] = ph;
      }
      for (Note n : ph) {
        n.beat += start;
        out.push_back(n);
      }
      if (!ph.empty()) cur = ph.back().step;
    }
    return out;
  }

  void Render(Buffer& mix) {
    double bs = beatSeconds();
    std::string lead = g_.str("lead", "flute");
    int leadOct = int(g_.num("leadOctave", lead == "flute" ? 1 : 0));
    double leadGain = g_.num("leadGain", 0.42);
    if (lead != "none")
      for (const Note& n : Melody()) {
        double hz = NoteHz(Midi(n.step, leadOct));
        double dur = n.beats * bs;
        std::vector<float> v;
        if (lead == "flute") v = Flute(hz, dur * 0.92, g_.num("breath", 0.35), rng_);
        else if (lead == "bells") v = Modal(hz, {1, 2.0, 3.01, 4.2}, {1.6, 0.9, 0.5, 0.3}, {1, 0.35, 0.15, 0.08}, std::max(1.5, dur + 1));
        else v = Pluck(hz, std::max(1.2, dur + 0.8), 0.75, rng_);
        mix.mix(v, long((n.beat * bs + Humanize()) * kRate), leadGain * Velocity(), g_.num("leadPan", 0.2));
      }

    std::string pattern = g_.str("pattern", meter_ == 3 ? "waltz" : "arp");
    double harpGain = g_.num("harpGain", 0.3);
    double bassGain = g_.num("bassGain", 0.42);
    double padGain = g_.num("padGain", 0.1);
    std::string drums = g_.str("drums", "soft");
    int accOct = int(g_.num("harpOctave", 0));
    for (size_t b = 0; b < bars_.size(); ++b) {
      double barBeat = b * meter_;
      for (const Chord& c : bars_[b]) {
        double t0 = (barBeat + c.start) * bs;
        // Harp: broken chords in eighths.
        if (harpGain > 0) {
          // Offsets are in scale steps from the chord's root: 0, 2 and 4 are the triad, 7 the
          // octave and 9 the third above that. A pattern name that isn't listed gets the last
          // shape.
          std::vector<int> shape;
          if (pattern == "waltz") shape = {0, 4, 7, 9, 7, 4};
          else if (pattern == "broken") shape = {0, 4, 2, 7, 4, 9, 7, 4};
          else if (pattern == "slow") shape = {0, 4, 7, 9};
          else shape = {0, 2, 4, 7, 9, 7, 4, 2};
          double step = pattern == "slow" ? 1.0 : 0.5;
          // The margin stops a quotient just short of a whole number from losing a note. The shape
          // restarts with each chord, so a two-beat chord in eighths plays only its first four
          // offsets.
          int count = int(c.beats / step + 1e-9);
          for (int i = 0; i < count; ++i) {
            int s = c.degree + shape[i % shape.size()];
            // The first note of each chord sits an octave lower, marking the change of harmony.
            double hz = NoteHz(Midi(s, accOct - (i == 0 ? 1 : 0)));
            double accent = i == 0 ? 1.0 : (i % 2 ? 0.7 : 0.85);
            mix.mix(Pluck(hz, 1.8, 0.55, rng_), long((t0 + i * step * bs + Humanize()) * kRate),
                    harpGain * accent * Velocity(), -0.3);
          }
        }
        // Bass: the root, and the fifth halfway through a long chord.
        if (bassGain > 0) {
          // The root is capped at two beats (three in a metre of 3), so under a four-beat chord it
          // has ended by the time the fifth enters.
          double len = std::min(c.beats, meter_ == 3 ? 3.0 : 2.0);
          mix.mix(Bass(NoteHz(Midi(c.degree, -2)), len * bs * 0.95), long((t0 + Humanize()) * kRate), bassGain, 0);
          if (c.beats >= 4)
            mix.mix(Bass(NoteHz(Midi(c.degree + 4, -2)), 2 * bs * 0.95), long((t0 + 2 * bs + Humanize()) * kRate),
                    bassGain * 0.8, 0);
        }
        // Pad: the chord held, two voices spread left and right.
        if (padGain > 0)
          for (int k = 0; k < 3; ++k) {
            // `k` climbs in thirds through scale steps 0, 2 and 4 above the root.
            double hz = NoteHz(Midi(c.degree + 2 * k, -1 + (k == 0 ? 0 : 0)));
            double sec = c.beats * bs;
            mix.mix(PadVoice(hz, sec, std::min(0.6, sec * 0.4), 1400, rng_), long(t0 * kRate), padGain, -0.6);
            // The right voice is about 3.5 cents sharp and has a lower cutoff, so the two sides
            // differ and beat slowly against each other.
            mix.mix(PadVoice(hz * 1.002, sec, std::min(0.6, sec * 0.4), 1200, rng_), long(t0 * kRate), padGain, 0.6);
          }
      }
      // Percussion.
      if (drums != "none") {
        double drumGain = g_.num("drumGain", 0.32);
        for (int beat = 0; beat < meter_; ++beat) {
          double t = (barBeat + beat) * bs;
          // The drum falls on the first beat, and in a metre of 4 on the third as well.
          bool strong = beat == 0 || (meter_ == 4 && beat == 2);
          if (strong) mix.mix(FrameDrum(78, 0.5, rng_), long((t + Humanize()) * kRate), drumGain * (beat ? 0.75 : 1), 0.05);
          else if (drums == "dance") mix.mix(FrameDrum(140, 0.25, rng_), long((t + Humanize()) * kRate), drumGain * 0.45, -0.1);
          // The shaker plays eighths with the off-beat louder. It belongs to the percussion, so
          // `drums` set to "none" silences it too.
          for (int half = 0; half < 2; ++half) {
            double sg = g_.num("shakerGain", 0.07) * (half ? 1.0 : 0.6);
            mix.mix(Shaker(0.12, rng_), long((t + half * bs / 2 + Humanize()) * kRate), sg * Velocity(), 0.4);
          }
        }
      }
    }
  }

 private:
  // Up to 6 ms early or late. At beat 0 this can give a start of about -264 samples, so the offset
  // passed to `mix` must stay signed.
  double Humanize() { return rng_.range(-0.006, 0.006); }
  double Velocity() { return rng_.range(0.88, 1.05); }

  // Each row has to add up to its bar, 4 or 3 beats, since `Compose` places notes by running
  // total. The closing rows are used for a phrase's fourth bar and have fewer notes.
  std::vector<double> Rhythm(bool last) {
    static const std::vector<std::vector<double>> four = {
        {1, 1, 1, 1}, {1.5, 0.5, 1, 1}, {2, 1, 1}, {1, 0.5, 0.5, 2}, {0.5, 0.5, 1, 2}, {1, 1, 2}, {1.5, 0.5, 2}};
    static const std::vector<std::vector<double>> fourEnd = {{2, 2}, {3, 1}, {4}, {1, 3}};
    static const std::vector<std::vector<double>> three = {{1, 1, 1}, {2, 1}, {1.5, 0.5, 1}, {1, 2}};
    static const std::vector<std::vector<double>> threeEnd = {{3}, {2, 1}};
    const auto& set = meter_ == 3 ? (last ? threeEnd : three) : (last ? fourEnd : four);
    return set[rng_.pick(int(set.size()))];
  }

  // Chord tones as scale steps near `around`.
  int NearestChordTone(int around, int degree) {
    int best = around, dist = 99;
    for (int s = around - 4; s <= around + 4; ++s) {
      // Steps above the chord's root, wrapped to 0 to 6 for negative values as well. For step -1
      // over V (degree 4), -5 wraps to 2, the chord's third.
      int d = ((s - degree) % 7 + 7) % 7;
      if (d == 0 || d == 2 || d == 4) {
        // Three times in ten a candidate counts as one step further away, so the nearest tone
        // doesn't always win and the line varies.
        int dd = std::abs(s - around) + (rng_.uniform() < 0.3 ? 1 : 0);
        if (dd < dist) dist = dd, best = s;
      }
    }
    return best;
  }

  std::vector<Note> Compose(double phraseStart, int cur, bool cadence) {
    std::vector<Note> ph;
    int lo = int(g_.num("low", -1)), hi = int(g_.num("high", 9));
    for (int bar = 0; bar < 4; ++bar) {
      bool last = bar == 3;
      std::vector<double> rhythm = Rhythm(last);
      double beat = 0;
      for (size_t i = 0; i < rhythm.size(); ++i) {
        double abs = phraseStart + bar * meter_ + beat;
        const Chord& c = ChordAt(abs);
        bool strong = beat == 0 || (meter_ == 4 && beat == 2);
        int next;
        if (strong) {
          // Strong beats land on a chord tone near a point up to two steps from the current note.
          // The beats between move by one or two scale steps and may pass outside the chord.
          next = NearestChordTone(cur + rng_.pick(5) - 2, c.degree);
        } else {
          int dir = rng_.uniform() < 0.5 ? -1 : 1;
          // Near the edges the walk turns back: with the default range of -1 to 9 it goes down
          // from 8 or higher and up from 0 or lower. The clamp below catches what still
          // overshoots, and needs `low` to be no greater than `high`.
          if (cur > hi - 2) dir = -1;
          if (cur < lo + 2) dir = 1;
          next = cur + dir * (rng_.uniform() < 0.75 ? 1 : 2);
        }
        next = std::clamp(next, lo, hi);
        ph.push_back({bar * double(meter_) + beat, rhythm[i], next});
        cur = next;
        beat += rhythm[i];
      }
      // A breath: a phrase's last bar may close early.
      if (last && ph.back().beats >= 2 && rng_.uniform() < 0.4) ph.back().beats -= 1;
    }
    if (cadence) EndOnTonic(ph);
    else ph.back().step = NearestChordTone(ph.back().step, ChordAt(phraseStart + 4 * meter_ - 1).degree);
    return ph;
  }

  // The last note goes to the nearer tonic: 5 rises to 7, 3 falls to 0. If the note before it
  // would then be more than four steps away, it is moved next to the end, to 6 or 1, so the close
  // comes by step.
  static void EndOnTonic(std::vector<Note>& ph) {
    if (ph.empty()) return;
    int s = ph.back().step;
    ph.back().step = s >= 4 ? 7 : 0;
    if (ph.size() > 1 && std::abs(ph[ph.size() - 2].step - ph.back().step) > 4)
      ph[ph.size() - 2].step = ph.back().step + (ph.back().step ? -1 : 1);
  }

  const art::Group& g_;
  art::Rng& rng_;
  double tempo_;
  int meter_;
  bool minor_;
  int tonic_;
  std::vector<std::vector<Chord>> bars_;
};

}  // namespace

Buffer RenderMusic(const art::Group& g, art::Rng& rng, bool loop) {
  Piece piece(g, rng);
  size_t length = Samples(piece.lengthSeconds());
  // The extra four seconds catch notes and reverb that ring past the last bar. `FoldTail` needs
  // them to carry the sound over the loop point.
  Buffer mix(length + Samples(4));
  piece.Render(mix);
  Reverb(mix, g.num("reverb", 0.28), g.num("room", 0.8), 0.35);
  if (loop) {
    FoldTail(mix, length);
  } else {
    // A piece that plays once keeps `ring` seconds after its last bar, and the fade covers the
    // final 1.2 seconds of what remains.
    size_t end = length + Samples(g.num("ring", 2.5));
    mix.l.resize(end);
    mix.r.resize(end);
    FadeOut(mix, 1.2);
  }
  // The level is set last, because the reverb and the folded tail both change the peak.
  Normalize(mix, g.num("level", 0.88));
  return mix;
}

}  // namespace snd
