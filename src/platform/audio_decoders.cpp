// WAV through SDL and Ogg Vorbis through vorbisfile, to 16-bit stereo: short sounds whole
// at the mixer's rate, long Ogg files streamed from their bytes a chunk at a time.
#include "platform/audio_decoders.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace audio_internal {
namespace {

// Longer Ogg files are streamed: a few minutes of music decoded whole would take tens of
// megabytes each.
constexpr double kStreamSeconds = 8;
// A target rather than a cap: DecodeStereo appends each ov_read buffer whole, so a refill can end
// somewhat past it.
constexpr int kChunkFrames = 4096;
// Asking ov_read for the machine's own byte order lets its output be read directly as int16_t.
constexpr int kBigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;

// A read position over bytes it does not own: the string must stay alive and in place while a
// Vorbis file reads through it. pos stays between 0 and the size, which keeps the subtraction in
// ReadMemory from wrapping.
struct MemoryReader {
  const std::string* bytes = nullptr;
  size_t pos = 0;
};

size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
  auto* reader = static_cast<MemoryReader*>(source);
  if (size == 0) return 0;
  // Only whole items are handed out; 0 at the end of the bytes is what vorbisfile takes as end of
  // file.
  const size_t items = std::min(count, (reader->bytes->size() - reader->pos) / size);
  std::memcpy(out, reader->bytes->data() + reader->pos, items * size);
  reader->pos += items * size;
  return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* reader = static_cast<MemoryReader*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = ogg_int64_t(reader->pos);
  if (whence == SEEK_END) base = ogg_int64_t(reader->bytes->size());
  // SEEK_SET leaves base at 0. A target equal to the size is accepted, since vorbisfile seeks to
  // the end to find the length; a refused seek leaves pos as it was.
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > ogg_int64_t(reader->bytes->size())) return -1;
  reader->pos = size_t(target);
  return 0;
}

long TellMemory(void* source) { return long(static_cast<MemoryReader*>(source)->pos); }

// The null entry is the close callback: the bytes belong to the caller, so there is nothing to
// close.
constexpr ov_callbacks kMemoryCallbacks = {ReadMemory, SeekMemory, nullptr, TellMemory};

// Vorbis orders channels L, (C,) R, ...: keep the front pair.
void StereoOf(const int16_t* frame, int channels, int16_t& left, int16_t& right) {
  // Mono goes to both sides. Two and four channels start L, R; the other layouts have the centre
  // at index 1, so the right channel is at index 2.
  switch (channels) {
    case 1: left = right = frame[0]; break;
    case 2:
    case 4: left = frame[0]; right = frame[1]; break;
    default: left = frame[0]; right = frame[2]; break;
  }
}

// Appends up to maxFrames decoded stereo frames; the count appended, -1 on a decoding
// error before anything was appended.
int64_t DecodeStereo(OggVorbis_File& file, std::vector<int16_t>& out, int64_t maxFrames) {
  char bytes[8192];
  int64_t appended = 0;
  while (appended < maxFrames) {
    int link = 0;
    const long got = ov_read(&file, bytes, sizeof bytes, kBigEndian, 2, 1, &link);
    // A hole is a gap in the data, after which decoding can go on.
    if (got == OV_HOLE) continue;
    if (got < 0) return appended > 0 ? appended : -1;
    if (got == 0) break;
    // Chained streams may change channel count between links, so it is looked up for the link this
    // buffer came from.
    const vorbis_info* info = ov_info(&file, link);
    const int channels = info ? info->channels : 0;
    if (channels <= 0) return appended > 0 ? appended : -1;
    const auto* samples = reinterpret_cast<const int16_t*>(bytes);
    // Two bytes a sample: 8192 bytes of stereo make 2048 frames.
    const long frames = got / long(2 * channels);
    for (long i = 0; i < frames; ++i) {
      int16_t left, right;
      StereoOf(samples + i * channels, channels, left, right);
      out.push_back(left);
      out.push_back(right);
    }
    appended += frames;
  }
  return appended;
}

// Any SDL sample format, channel count and rate to 16-bit stereo at the mixer's rate.
bool ConvertToMix(const Uint8* data, size_t length, SDL_AudioFormat format, int channels,
                  int rate, std::vector<int16_t>& out, std::string& why) {
  SDL_AudioCVT cvt;
  // The range is tested before the cast to Uint8, which would turn 256 channels into 0.
  if (channels <= 0 || channels > 255 ||
      SDL_BuildAudioCVT(&cvt, format, Uint8(channels), rate, AUDIO_S16SYS, 2, kMixRate) < 0) {
    why = std::string("unsupported sample format: ") + SDL_GetError();
    return false;
  }
  const size_t frameBytes = size_t(SDL_AUDIO_BITSIZE(format) / 8) * size_t(channels);
  // Drops a partial frame at the end: with 4-byte frames, 1003 bytes become 1000.
  length -= length % frameBytes;
  if (length > size_t(INT_MAX / std::max(cvt.len_mult, 1))) {
    why = "too long";
    return false;
  }
  // SDL converts in place and may need len_mult times the input's size on the way; the check above
  // keeps that product within SDL's int lengths.
  std::vector<Uint8> work(length * size_t(std::max(cvt.len_mult, 1)));
  if (length > 0) std::memcpy(work.data(), data, length);
  int converted = int(length);
  if (cvt.needed && length > 0) {
    cvt.buf = work.data();
    cvt.len = int(length);
    if (SDL_ConvertAudio(&cvt) < 0) {
      why = std::string("conversion failed: ") + SDL_GetError();
      return false;
    }
    converted = cvt.len_cvt;
  }
  out.resize(size_t(converted) / sizeof(int16_t));
  if (converted > 0) std::memcpy(out.data(), work.data(), size_t(converted));
  return true;
}

std::shared_ptr<SoundData> DecodeWav(const std::string& bytes, std::string& why) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(std::min(bytes.size(), size_t(INT_MAX))));
  SDL_AudioSpec spec;
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &samples, &length)) {
    why = std::string("not a readable WAV file: ") + SDL_GetError();
    return nullptr;
  }
  auto sound = std::make_shared<SoundData>();
  const bool ok =
      ConvertToMix(samples, length, spec.format, spec.channels, spec.freq, sound->pcm, why);
  // Freed before the result is tested, so that both outcomes release SDL's buffer.
  SDL_FreeWAV(samples);
  if (!ok) return nullptr;
  sound->frames = int64_t(sound->pcm.size() / 2);
  return sound;
}

// Takes the bytes by value so that a streamed sound can keep them without a copy.
std::shared_ptr<SoundData> DecodeOgg(std::string bytes, std::string& why) {
  MemoryReader reader{&bytes, 0};
  OggVorbis_File file;
  if (ov_open_callbacks(&reader, &file, nullptr, 0, kMemoryCallbacks) < 0) {
    why = "not a readable Ogg Vorbis stream";
    return nullptr;
  }
  const vorbis_info* info = ov_info(&file, -1);
  const ogg_int64_t total = ov_pcm_total(&file, -1);
  if (!info || info->rate <= 0 || info->channels <= 0 || total < 0) {
    ov_clear(&file);
    why = "not a readable Ogg Vorbis stream";
    return nullptr;
  }
  auto sound = std::make_shared<SoundData>();
  sound->rate = int(info->rate);
  // At 44100 Hz the limit is 352800 frames; a sound of exactly that length is still decoded whole.
  // A streamed sound keeps the file's own rate, and the mixer's step makes up the difference.
  if (double(total) > kStreamSeconds * double(info->rate)) {
    // Must come before the move below, because the open file still reads through `bytes`.
    ov_clear(&file);
    sound->frames = total;
    sound->encoded = std::move(bytes);
    return sound;
  }
  std::vector<int16_t> pcm;
  const int64_t decoded = DecodeStereo(file, pcm, INT64_MAX);
  ov_clear(&file);
  if (decoded < 0) {
    why = "corrupt Ogg Vorbis data";
    return nullptr;
  }
  if (sound->rate != kMixRate) {
    if (!ConvertToMix(reinterpret_cast<const Uint8*>(pcm.data()), pcm.size() * 2,
                      AUDIO_S16SYS, 2, sound->rate, sound->pcm, why))
      return nullptr;
  } else {
    sound->pcm = std::move(pcm);
  }
  sound->rate = kMixRate;
  // Counted from the samples really held, as resampling or an early end makes this differ from
  // `total`.
  sound->frames = int64_t(sound->pcm.size() / 2);
  return sound;
}

}  // namespace

std::shared_ptr<SoundData> DecodeSound(std::string bytes, std::string& why) {
  if (bytes.compare(0, 4, "OggS") == 0) return DecodeOgg(std::move(bytes), why);
  return DecodeWav(bytes, why);
}

// A sliding window of decoded frames over the encoded bytes, covering `start` up to `start` +
// Count().
struct OggStream::Decoder {
  std::shared_ptr<const SoundData> sound;
  MemoryReader reader;
  OggVorbis_File file{};
  bool open = false;
  bool failed = false;         // the file ended or broke early: the rest is silence
  std::vector<int16_t> frames;  // stereo frames from `start` on
  int64_t start = 0;

  int64_t Count() const { return int64_t(frames.size() / 2); }

  // The next chunk, keeping the last frame so that interpolation can still read it.
  void Refill() {
    if (!frames.empty()) {
      const int16_t left = frames[frames.size() - 2], right = frames.back();
      // With 4096 frames from 0, start becomes 4095 and old frame 4095 becomes index 0.
      start += Count() - 1;
      frames.assign({left, right});
    }
    if (DecodeStereo(file, frames, kChunkFrames) <= 0) failed = true;
  }

  void SeekTo(int64_t f) {
    // Emptied first, so that Refill carries no frame over from the old position.
    frames.clear();
    start = f;
    failed = ov_pcm_seek(&file, f) != 0;
    if (!failed) Refill();
  }
};

OggStream::OggStream(std::shared_ptr<const SoundData> sound) : decoder_(new Decoder) {
  decoder_->sound = std::move(sound);
  // Points into the shared sound, which the decoder holds so that the bytes outlive the open file.
  decoder_->reader.bytes = &decoder_->sound->encoded;
  decoder_->open = ov_open_callbacks(&decoder_->reader, &decoder_->file, nullptr, 0,
                                     kMemoryCallbacks) == 0;
}

OggStream::~OggStream() {
  if (decoder_->open) ov_clear(&decoder_->file);
}

bool OggStream::Ok() const { return decoder_->open; }

void OggStream::Frame(int64_t f, int16_t& left, int16_t& right) {
  Decoder& d = *decoder_;
  left = right = 0;
  if (!d.open || f < 0 || f >= d.sound->frames) return;
  if (f < d.start) {
    d.SeekTo(f);  // the loop came round
  } else if (f >= d.start + d.Count()) {
    if (d.failed) return;
    // Playing straight on only decodes further; a jump, or the first read with an empty window,
    // has to seek.
    if (f == d.start + d.Count() && d.Count() > 0) {
      d.Refill();
    } else {
      d.SeekTo(f);
    }
  }
  const int64_t i = f - d.start;
  // The refill or seek may have brought nothing, in which case the frame stays silent.
  if (i < 0 || i >= d.Count()) return;
  left = d.frames[size_t(2 * i)];
  right = d.frames[size_t(2 * i + 1)];
}

}  // namespace audio_internal
