// Filters, instruments, reverb, loop folding and the writers of the sound generator.
#include "sound/dsp.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace snd {

// Equal-power panning, scaled by the square root of 2 so that the centre leaves the gain unchanged
// on both sides; pan -1 gives 1.41 left and 0 right. The buffer grows to hold a late sound, and
// samples that fall before its start are dropped.
void Buffer::mix(const std::vector<float>& mono, long at, double gain, double pan) {
  double gl = gain * std::cos((pan + 1) * kPi / 4) * std::sqrt(2.0);
  double gr = gain * std::sin((pan + 1) * kPi / 4) * std::sqrt(2.0);
  if (at + long(mono.size()) > long(size())) resize(size_t(at + long(mono.size())));
  for (size_t i = 0; i < mono.size(); ++i) {
    long j = at + long(i);
    if (j < 0) continue;
    l[j] += float(mono[i] * gl);
    r[j] += float(mono[i] * gr);
  }
}

void Buffer::mix(const Buffer& o, long at, double gain) {
  if (at + long(o.size()) > long(size())) resize(size_t(at + long(o.size())));
  for (size_t i = 0; i < o.size(); ++i) {
    long j = at + long(i);
    if (j < 0) continue;
    l[j] += float(o.l[i] * gain);
    r[j] += float(o.r[i] * gain);
  }
}

// ---------------------------------------------------------------- filters

Biquad Biquad::LowPass(double hz, double qv) {
  Biquad f;
  // The cutoff is held at 0.45 of the rate because the formulas are meant for frequencies below
  // half of it. Dividing by a0 normalises the filter, and a constant input comes out at gain 1.
  double w = 2 * kPi * std::min(hz, kRate * 0.45) / kRate, al = std::sin(w) / (2 * qv), cs = std::cos(w);
  double a0 = 1 + al;
  f.b0 = (1 - cs) / 2 / a0, f.b1 = (1 - cs) / a0, f.b2 = (1 - cs) / 2 / a0;
  f.a1 = -2 * cs / a0, f.a2 = (1 - al) / a0;
  return f;
}

Biquad Biquad::HighPass(double hz, double qv) {
  Biquad f;
  double w = 2 * kPi * std::min(hz, kRate * 0.45) / kRate, al = std::sin(w) / (2 * qv), cs = std::cos(w);
  double a0 = 1 + al;
  // The three b values sum to 0, so a constant level is removed entirely.
  f.b0 = (1 + cs) / 2 / a0, f.b1 = -(1 + cs) / a0, f.b2 = (1 + cs) / 2 / a0;
  f.a1 = -2 * cs / a0, f.a2 = (1 - al) / a0;
  return f;
}

Biquad Biquad::BandPass(double hz, double qv) {
  Biquad f;
  double w = 2 * kPi * std::min(hz, kRate * 0.45) / kRate, al = std::sin(w) / (2 * qv), cs = std::cos(w);
  double a0 = 1 + al;
  // The gain at the centre is 1 whatever qv is; a higher qv narrows the band and so makes noise
  // passing through it quieter.
  f.b0 = al / a0, f.b1 = 0, f.b2 = -al / a0;
  f.a1 = -2 * cs / a0, f.a2 = (1 - al) / a0;
  return f;
}

double Envelope(double t, double attack, double decay, double length) {
  if (t < 0 || t >= length) return 0;
  double a = attack > 0 ? std::min(1.0, t / attack) : 1;
  a = std::sin(a * kPi / 2);
  // Since exp(-6.9) is about 0.001, decay is the time to fall by 60 dB once the attack is over.
  // The ramp over the last 12 ms brings a note that is still sounding to zero without a click.
  double d = decay > 0 ? std::exp(-6.9 * std::max(0.0, t - attack) / decay) : 1;
  double rel = std::min(1.0, (length - t) / 0.012);
  return a * d * rel;
}

// ---------------------------------------------------------------- instruments

std::vector<float> Pluck(double hz, double seconds, double brightness, art::Rng& rng) {
  size_t n = Samples(seconds);
  std::vector<float> out(n);
  double period = kRate / hz;
  // The delay round the loop must equal the period, so the whole part goes into len and the rest
  // into an all-pass with coefficient c. A period of 100.2 samples gives len 99, frac 0.7 and c
  // 0.18.
  int len = std::max(2, int(period - 0.5));
  double frac = period - 0.5 - len;  // the averaging filter adds half a sample
  double c = (1 - frac) / (1 + frac);
  std::vector<double> line(len);
  double lp = 0, b = std::clamp(brightness, 0.05, 1.0);
  for (double& v : line) {
    lp += b * (rng.range(-1, 1) - lp);
    v = lp;
  }
  // The averaging in the loop does not weaken a constant offset, so it would linger under the
  // note; it is taken out of the starting noise first.
  double mean = 0;
  for (double v : line) mean += v;
  mean /= len;
  for (double& v : line) v -= mean;
  // One pass round the line takes len samples, so the factors of seconds * kRate / len passes
  // multiply to 0.001, a fall of 60 dB by the note's end.
  double rho = std::pow(10.0, -3.0 / (seconds * kRate) * len);
  double apx = 0, apy = 0;
  size_t idx = 0;
  for (size_t i = 0; i < n; ++i) {
    double cur = line[idx], nxt = line[(idx + 1) % len];
    // Averaging neighbours on each pass wears down high overtones faster than low ones, as on a
    // real string. The all-pass then adds the fractional delay before the value goes back into the
    // line.
    double v = (0.5 * cur + 0.5 * nxt) * rho;
    double ap = c * v + apx - c * apy;
    apx = v, apy = ap;
    line[idx] = ap;
    idx = (idx + 1) % len;
    double t = double(i) / kRate;
    out[i] = float(cur * std::min(1.0, t / 0.0015) * std::min(1.0, (seconds - t) / 0.03));
  }
  // A little body resonance: the wood of the instrument.
  Biquad body = Biquad::BandPass(hz * 2.2 + 180, 1.2);
  for (float& s : out) s = float(s * 0.85 + body.run(s) * 0.5);
  return out;
}

std::vector<float> Flute(double hz, double seconds, double breath, art::Rng& rng) {
  // The result is 0.15 s longer than asked, to hold the release; a caller that places it in a
  // fixed buffer must allow for that.
  size_t n = Samples(seconds + 0.15);
  std::vector<float> out(n);
  double ph = 0;
  // Breath noise kept near the tone: two band-passes and a low-pass, so no hiss on top.
  Biquad air = Biquad::BandPass(hz * 2, 1.5), air2 = Biquad::BandPass(hz * 2, 1.5), airLp = Biquad::LowPass(3500);
  Biquad chiff = Biquad::BandPass(hz * 3, 2), chiffLp = Biquad::LowPass(5000);
  double total = seconds + 0.15;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    // The vibrato sets in after 0.25 s and is full at 0.55 s, 0.4% either way, so short notes stay
    // straight.
    double vib = 1 + 0.004 * std::min(1.0, std::max(0.0, t - 0.25) / 0.3) * std::sin(2 * kPi * 5.2 * t);
    ph += 2 * kPi * hz * vib / kRate;
    double tone = std::sin(ph) + 0.22 * std::sin(2 * ph + 0.3) + 0.07 * std::sin(3 * ph + 0.9);
    double a = std::min(1.0, t / 0.07);
    double swell = 0.9 + 0.1 * std::sin(kPi * std::min(1.0, t / std::max(0.1, seconds)));
    double rel = t < seconds ? 1 : std::max(0.0, 1 - (t - seconds) / 0.15);
    double noise = airLp.run(air2.run(air.run(rng.range(-1, 1)))) * breath * 3;
    double ch = chiffLp.run(chiff.run(rng.range(-1, 1))) * std::exp(-t / 0.03) * 1.5;
    out[i] = float((tone * (0.85 + 0.15 * a) + noise * 2.5 + ch) * a * swell * rel * std::min(1.0, (total - t) / 0.01));
  }
  return out;
}

std::vector<float> PadVoice(double hz, double seconds, double attack, double cutoff, art::Rng& rng) {
  double release = 0.9;
  size_t n = Samples(seconds + release);
  std::vector<float> out(n);
  double ph[3] = {rng.uniform(), rng.uniform(), rng.uniform()};
  // The second and third saws are detuned by +7 and -6 cents: at 440 Hz they lie at about 441.8
  // and 438.5 and beat slowly against the first.
  double det[3] = {1.0, std::pow(2.0, 7 / 1200.0), std::pow(2.0, -6 / 1200.0)};
  Biquad lp1 = Biquad::LowPass(cutoff, 0.6), lp2 = Biquad::LowPass(cutoff * 1.4, 0.6);
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    double s = 0;
    for (int k = 0; k < 3; ++k) {
      double dt = hz * det[k] / kRate;
      ph[k] += dt;
      if (ph[k] >= 1) ph[k] -= 1;
      // Band-limited saw (polyBLEP), so the pad stays soft at the top.
      double p = ph[k], v = 2 * p - 1;
      // The plain saw jumps from 1 to -1 where the phase wraps. Within one step on either side a
      // parabola bends it: at p = 0 the value goes from -1 to 0, and just before p = 1 from 1 to
      // 0, so the two ends meet.
      if (p < dt) {
        double x = p / dt;
        v -= 2 * x - x * x - 1;
      } else if (p > 1 - dt) {
        double x = (p - 1) / dt;
        v -= x * x + 2 * x + 1;
      }
      s += v;
    }
    s = lp2.run(lp1.run(s / 3));
    double env = std::min(1.0, t / attack);
    env = env * env * (3 - 2 * env);
    if (t > seconds) env *= std::max(0.0, 1 - (t - seconds) / release);
    out[i] = float(s * env * (1 + 0.06 * std::sin(2 * kPi * 0.7 * t)));
  }
  return out;
}

std::vector<float> Bass(double hz, double seconds) {
  size_t n = Samples(seconds);
  std::vector<float> out(n);
  double ph = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    ph += 2 * kPi * hz / kRate;
    double env = Envelope(t, 0.006, seconds * 0.9, seconds);
    // The attack is brighter than the rest: with a time constant of 0.12 s the second harmonic
    // sinks from 0.65 towards 0.35 and the third dies away.
    double bright = std::exp(-t / 0.12);
    out[i] = float((std::sin(ph) + (0.35 + 0.3 * bright) * std::sin(2 * ph) + 0.12 * bright * std::sin(3 * ph)) * env);
  }
  return out;
}

std::vector<float> FrameDrum(double hz, double seconds, art::Rng& rng) {
  size_t n = Samples(seconds);
  std::vector<float> out(n);
  double ph = 0;
  Biquad skin = Biquad::LowPass(900, 0.8);
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    // The pitch drops after the stroke: an 80 Hz drum begins at 128 Hz and is near 98 after 30 ms.
    double f = hz * (1 + 0.6 * std::exp(-t / 0.03));
    ph += 2 * kPi * f / kRate;
    double body = std::sin(ph) * Envelope(t, 0.002, seconds, seconds);
    double slap = skin.run(rng.range(-1, 1)) * std::exp(-t / 0.018);
    out[i] = float(body + slap * 0.9);
  }
  return out;
}

std::vector<float> Shaker(double seconds, art::Rng& rng) {
  size_t n = Samples(seconds);
  std::vector<float> out(n);
  Biquad hp = Biquad::HighPass(5200, 0.7), bp = Biquad::BandPass(8000, 0.8);
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    double env = std::min(1.0, t / 0.008) * std::exp(-std::max(0.0, t - 0.008) / 0.035);
    double x = rng.range(-1, 1);
    out[i] = float((hp.run(x) * 0.6 + bp.run(x) * 0.8) * env);
  }
  return out;
}

std::vector<float> Modal(double hz, const std::vector<double>& ratios, const std::vector<double>& decays,
                         const std::vector<double>& gains, double seconds, double glide) {
  size_t n = Samples(seconds);
  std::vector<float> out(n);
  std::vector<double> ph(ratios.size(), 0);
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    double bend = std::pow(glide, t / seconds);
    double s = 0;
    for (size_t k = 0; k < ratios.size(); ++k) {
      // The ratios set the number of partials. One past the end of decays takes the last decay, or
      // 0.3 if there are none; one past the end of gains gets 1 / (k + 1).
      double d = k < decays.size() ? decays[k] : decays.empty() ? 0.3 : decays.back();
      double gk = k < gains.size() ? gains[k] : 1.0 / (k + 1);
      ph[k] += 2 * kPi * hz * ratios[k] * bend / kRate;
      s += std::sin(ph[k]) * gk * std::exp(-6.9 * t / d);
    }
    out[i] = float(s * std::min(1.0, t / 0.0008) * std::min(1.0, (seconds - t) / 0.01));
  }
  return out;
}

// ---------------------------------------------------------------- room

namespace {
struct Comb {
  std::vector<float> buf;
  size_t i = 0;
  float store = 0;
  float run(float x, float fb, float damp) {
    float y = buf[i];
    // This smooths the echo before it is fed back, so a higher damp dulls each repeat more. The
    // feedback fb has to stay below 1 or the echoes would not die out, and buf must not be empty,
    // as the index is taken modulo its size.
    store = y * (1 - damp) + store * damp;
    buf[i] = x + store * fb;
    i = (i + 1) % buf.size();
    return y;
  }
};
struct AllPass {
  std::vector<float> buf;
  size_t i = 0;
  float run(float x) {
    float b = buf[i];
    float y = -x + b;
    buf[i] = x + b * 0.5f;
    i = (i + 1) % buf.size();
    return y;
  }
};
}  // namespace

void Reverb(Buffer& b, double mix, double room, double damp) {
  if (mix <= 0) return;
  const int combs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  const int alls[4] = {556, 441, 341, 225};
  for (int ch = 0; ch < 2; ++ch) {
    // The right channel's delays are 23 samples longer, so its echoes differ from the left's and
    // the room sounds wide.
    int spread = ch ? 23 : 0;
    std::vector<Comb> cs(8);
    std::vector<AllPass> as(4);
    for (int k = 0; k < 8; ++k) cs[k].buf.assign(combs[k] + spread, 0.f);
    for (int k = 0; k < 4; ++k) as[k].buf.assign(alls[k] + spread, 0.f);
    std::vector<float>& out = ch ? b.r : b.l;
    std::vector<float> wet(out.size());
    for (size_t i = 0; i < out.size(); ++i) {
      float in = (b.l[i] + b.r[i]) * 0.5f * 0.015f;
      float s = 0;
      for (Comb& c : cs) s += c.run(in, float(room), float(damp));
      for (AllPass& a : as) s = a.run(s);
      wet[i] = s;
    }
    // A mix of 0.3 keeps 0.85 of the dry sound and adds the wet one at 0.9. The buffer is not
    // lengthened, so the caller must leave silence at the end for the tail.
    for (size_t i = 0; i < out.size(); ++i) out[i] = float(out[i] * (1 - mix * 0.5) + wet[i] * mix * 3);
  }
}

void FoldTail(Buffer& b, size_t length) {
  for (size_t i = length; i < b.size(); ++i) {
    // The modulo lets a tail longer than the loop wrap more than once. A buffer shorter than
    // length skips this and is padded with silence below.
    b.l[i % length] += b.l[i];
    b.r[i % length] += b.r[i];
  }
  b.l.resize(length);
  b.r.resize(length);
}

void CrossfadeLoop(Buffer& b, size_t length, size_t overlap) {
  if (b.size() < length + overlap) b.resize(length + overlap);
  for (size_t i = 0; i < overlap; ++i) {
    // The squares of the two weights add to 1, which keeps the loudness of unrelated noise even.
    // At i = 0 the result is the sample at `length`, the very one that follows length - 1, so the
    // loop's end runs straight on into its start.
    double w = std::sin(kPi / 2 * double(i) / overlap), v = std::cos(kPi / 2 * double(i) / overlap);
    b.l[i] = float(b.l[i] * w + b.l[length + i] * v);
    b.r[i] = float(b.r[i] * w + b.r[length + i] * v);
  }
  b.l.resize(length);
  b.r.resize(length);
}

void FadeOut(Buffer& b, double seconds) {
  size_t n = b.size(), fade = std::min(n, Samples(seconds));
  for (size_t i = 0; i < fade; ++i) {
    float w = float(i) / float(fade);
    b.l[n - 1 - i] *= w;
    b.r[n - 1 - i] *= w;
  }
}

void Normalize(Buffer& b, double peak) {
  // The tiny floor keeps a silent buffer from dividing by zero; it simply stays silent.
  double m = 1e-9;
  for (size_t i = 0; i < b.size(); ++i) m = std::max({m, double(std::abs(b.l[i])), double(std::abs(b.r[i]))});
  double g = peak / m;
  for (size_t i = 0; i < b.size(); ++i) {
    b.l[i] = float(b.l[i] * g);
    b.r[i] = float(b.r[i] * g);
  }
}

// ---------------------------------------------------------------- writers

namespace {
void Put32(FILE* f, uint32_t v) {
  // Written byte by byte, low byte first, so the file has WAV's order on any machine.
  unsigned char b[4] = {(unsigned char)v, (unsigned char)(v >> 8), (unsigned char)(v >> 16), (unsigned char)(v >> 24)};
  std::fwrite(b, 1, 4, f);
}
void Put16(FILE* f, uint16_t v) {
  unsigned char b[2] = {(unsigned char)v, (unsigned char)(v >> 8)};
  std::fwrite(b, 1, 2, f);
}
// Clamping comes first, since a louder value would not fit in 16 bits and could wrap to the
// opposite sign.
int16_t ToPcm(float v) { return int16_t(std::lround(std::clamp(double(v), -1.0, 1.0) * 32767)); }
}  // namespace

bool WriteWav(const std::string& path, const Buffer& b, bool stereo) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  int ch = stereo ? 2 : 1;
  // Two bytes per sample and channel: 1000 stereo frames make 4000. The RIFF size is then 4036, as
  // 36 header bytes follow that field.
  uint32_t data = uint32_t(b.size() * ch * 2);
  std::fwrite("RIFF", 1, 4, f);
  Put32(f, 36 + data);
  std::fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, 16);
  Put16(f, 1);
  Put16(f, uint16_t(ch));
  Put32(f, kRate);
  Put32(f, kRate * ch * 2);
  Put16(f, uint16_t(ch * 2));
  Put16(f, 16);
  std::fwrite("data", 1, 4, f);
  Put32(f, data);
  std::vector<int16_t> pcm;
  pcm.reserve(b.size() * ch);
  for (size_t i = 0; i < b.size(); ++i) {
    if (stereo) {
      pcm.push_back(ToPcm(b.l[i]));
      pcm.push_back(ToPcm(b.r[i]));
    } else {
      pcm.push_back(ToPcm((b.l[i] + b.r[i]) * 0.5f));
    }
  }
  for (int16_t s : pcm) Put16(f, uint16_t(s));
  return std::fclose(f) == 0;
}

bool WriteOgg(const std::string& path, const Buffer& b, double quality) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, kRate, float(quality))) {
    std::fclose(f);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", "Quorvane");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x51564e);  // fixed serial: the same input makes the same file
  ogg_packet hdr, hdrComm, hdrCode;
  vorbis_analysis_headerout(&vd, &vc, &hdr, &hdrComm, &hdrCode);
  ogg_stream_packetin(&os, &hdr);
  ogg_stream_packetin(&os, &hdrComm);
  ogg_stream_packetin(&os, &hdrCode);
  ogg_page og;
  // Flushing, instead of waiting for a full page, ends the header pages here, so the audio begins
  // on a fresh page as Ogg Vorbis requires.
  while (ogg_stream_flush(&os, &og)) {
    std::fwrite(og.header, 1, og.header_len, f);
    std::fwrite(og.body, 1, og.body_len, f);
  }
  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    // Once the buffer is used up chunk is 0, and reporting zero samples tells the encoder to
    // finish; the loop ends when the page marked as the last has been written. An empty buffer
    // goes this way at once.
    size_t chunk = std::min<size_t>(4096, b.size() - pos);
    if (chunk == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** in = vorbis_analysis_buffer(&vd, int(chunk));
      std::memcpy(in[0], &b.l[pos], chunk * sizeof(float));
      std::memcpy(in[1], &b.r[pos], chunk * sizeof(float));
      vorbis_analysis_wrote(&vd, int(chunk));
      pos += chunk;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) {
          std::fwrite(og.header, 1, og.header_len, f);
          std::fwrite(og.body, 1, og.body_len, f);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  // The block and the analysis state are released before vi, because the state keeps a pointer to
  // it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return std::fclose(f) == 0;
}

}  // namespace snd
