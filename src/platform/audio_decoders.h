// Sound decoding for the mixer: WAV and short Ogg Vorbis files decoded whole to its
// format, long Ogg files (music, ambient loops) kept encoded and decoded as they play.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audio_internal {

// The mixer's output: 16-bit stereo at this rate.
constexpr int kMixRate = 44100;

struct SoundData {
  std::vector<int16_t> pcm;  // interleaved stereo at kMixRate, when decoded whole
  std::string encoded;       // the Ogg file itself, when streamed
  int rate = kMixRate;       // frames per second of pcm or of the stream
  int64_t frames = 0;
  bool loop = false;
  bool Streamed() const { return !encoded.empty(); }
};

// Null when the bytes are neither a readable WAV nor Ogg Vorbis; why says what failed.
std::shared_ptr<SoundData> DecodeSound(std::string bytes, std::string& why);

// One playing copy of a streamed sound: frames decoded a chunk at a time, mostly in order.
class OggStream {
 public:
  explicit OggStream(std::shared_ptr<const SoundData> sound);
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;
  bool Ok() const;
  // Frame f of the sound as stereo; silence where the file cannot be decoded.
  void Frame(int64_t f, int16_t& left, int16_t& right);

 private:
  struct Decoder;
  std::unique_ptr<Decoder> decoder_;
};

}  // namespace audio_internal
