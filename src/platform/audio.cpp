// The mixer: every open channel summed into the audio device's 16-bit stereo stream.
// Without a device the channels still run, moved on by the millisecond clock, so that a
// sound ends when it would have been heard to end; in the tests' manual mode only MixAudio
// moves them.
#include "platform/audio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio_decoders.h"
#include "platform/clock.h"
#include "platform/core.h"
#include "platform/files.h"
#include "platform/internal.h"
#include "platform/seams.h"

using audio_internal::kMixRate;
using audio_internal::OggStream;
using audio_internal::SoundData;

class TSound {
 public:
  std::shared_ptr<const SoundData> data;
};

namespace audio_internal {

struct ChannelState {
  std::shared_ptr<const SoundData> sound;
  std::unique_ptr<OggStream> stream;  // streamed sounds, when the mixer produces samples
  double pos = 0;                     // in frames of the sound
  float volume = 1;
  float rate = 1;
  bool paused = true;
  bool done = false;  // ended or stopped: it never plays again
};

}  // namespace audio_internal

using audio_internal::ChannelState;

class TChannel {
 public:
  ~TChannel();
  std::shared_ptr<ChannelState> state;
};

namespace {

enum class Driver { NotStarted, Device, Clock, Manual };

struct Mixer {
  Driver driver = Driver::NotStarted;
  bool manualWanted = false;
  bool ownsAudioSubsystem = false;
  SDL_AudioDeviceID device = 0;
  int lastClockMs = 0;
  double clockFrameCarry = 0;
  // Playing and paused channels; a playing one stays here after the game lets go of it,
  // so a sound started and forgotten still plays to its end.
  std::vector<std::shared_ptr<ChannelState>> channels;
  std::vector<float> scratch;
};

Mixer mixer;

// Everything that touches channels holds this: the device's callback runs on its own thread.
class MixerLock {
 public:
  MixerLock() : device_(mixer.device) {
    if (device_) SDL_LockAudioDevice(device_);
  }
  ~MixerLock() {
    if (device_) SDL_UnlockAudioDevice(device_);
  }
  MixerLock(const MixerLock&) = delete;
  MixerLock& operator=(const MixerLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

void ReadFrame(ChannelState& c, int64_t f, float& left, float& right) {
  const SoundData& s = *c.sound;
  if (c.stream) {
    int16_t l, r;
    c.stream->Frame(f, l, r);
    left = l;
    right = r;
  } else if (!s.Streamed()) {
    left = s.pcm[size_t(2 * f)];
    right = s.pcm[size_t(2 * f + 1)];
  } else {
    left = right = 0;
  }
}

// Moves the channel on by `frames` output frames, adding its samples to out when given.
void RunChannel(ChannelState& c, float* out, int frames) {
  const SoundData& s = *c.sound;
  if (s.frames <= 0) {
    c.done = true;
    return;
  }
  const double length = double(s.frames);
  const double step = double(c.rate) * s.rate / kMixRate;
  if (!out) {
    c.pos += step * frames;
    if (c.pos >= length) {
      if (s.loop) {
        c.pos = std::fmod(c.pos, length);
      } else {
        c.done = true;
      }
    }
    return;
  }
  for (int i = 0; i < frames; ++i) {
    if (c.pos >= length) {
      if (!s.loop) {
        c.done = true;
        return;
      }
      c.pos = std::fmod(c.pos, length);
    }
    const int64_t f = int64_t(c.pos);
    const double frac = c.pos - double(f);
    float left, right;
    ReadFrame(c, f, left, right);
    if (frac > 0) {
      const int64_t next = f + 1 < s.frames ? f + 1 : (s.loop ? 0 : f);
      float nextLeft, nextRight;
      ReadFrame(c, next, nextLeft, nextRight);
      left += float(frac) * (nextLeft - left);
      right += float(frac) * (nextRight - right);
    }
    out[2 * i] += left * c.volume;
    out[2 * i + 1] += right * c.volume;
    c.pos += step;
  }
  if (c.pos >= length && !s.loop) c.done = true;
}

// Lets go of the channels that will never play again, with their streams' decoders.
// Caller holds the lock.
void DropDoneChannels() {
  std::erase_if(mixer.channels, [](const auto& c) { return c->done; });
}

// Runs every unpaused channel and lets go of the finished ones. Caller holds the lock.
void RunMixer(float* out, int frames) {
  for (auto& c : mixer.channels)
    if (!c->paused && !c->done) RunChannel(*c, out, frames);
  DropDoneChannels();
}

void MixToShorts(short* stereo, int frames) {
  mixer.scratch.assign(size_t(2 * frames), 0.0f);
  RunMixer(mixer.scratch.data(), frames);
  for (size_t i = 0; i < mixer.scratch.size(); ++i)
    stereo[i] = short(std::clamp(std::lround(mixer.scratch[i]), -32768L, 32767L));
}

void DeviceCallback(void*, Uint8* stream, int bytes) {
  MixToShorts(reinterpret_cast<short*>(stream), bytes / int(2 * sizeof(short)));
}

void StartClock() {
  mixer.driver = Driver::Clock;
  mixer.lastClockMs = GetMillisecondClock();
  mixer.clockFrameCarry = 0;
}

void EnsureAudio() {
  if (mixer.driver != Driver::NotStarted) return;
  if (mixer.manualWanted) {
    mixer.driver = Driver::Manual;
    return;
  }
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      StartClock();
      return;
    }
    mixer.ownsAudioSubsystem = true;
  }
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = DeviceCallback;
  SDL_AudioSpec have{};
  mixer.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (mixer.device == 0) {
    StartClock();
    return;
  }
  mixer.driver = Driver::Device;
  // The device's thread must stop before the channels it reads are destroyed.
  static const bool closedAtExit = std::atexit(platform_internal::ShutdownAudio) == 0;
  (void)closedAtExit;
  SDL_PauseAudioDevice(mixer.device, 0);
}

// Without a device, brings the channels up to the clock. Caller holds the lock.
void CatchUpWithClock() {
  if (mixer.driver != Driver::Clock) return;
  const int now = GetMillisecondClock();
  const int elapsed = now - mixer.lastClockMs;
  mixer.lastClockMs = now;
  if (elapsed <= 0) return;
  const double frames = elapsed * (kMixRate / 1000.0) + mixer.clockFrameCarry;
  const int whole = int(std::min(frames, 1e9));
  mixer.clockFrameCarry = frames - whole;
  RunMixer(nullptr, whole);
}

// Runs `change` on the channel's state with the mixer up to date and locked.
template <class F>
void WithChannel(const Ref<TChannel>& channel, F change) {
  if (!channel || !channel->state) return;
  EnsureAudio();
  MixerLock lock;
  CatchUpWithClock();
  change(*channel->state);
}

float Clamped(float value, float low, float high, float forNaN) {
  if (std::isnan(value)) return forNaN;
  return std::clamp(value, low, high);
}

}  // namespace

TChannel::~TChannel() {
  if (!state) return;
  // A paused channel nobody holds can never be resumed.
  MixerLock lock;
  if (state->paused) state->done = true;
  DropDoneChannels();
}

Ref<TSound> LoadSoundFile(const std::string& path, int flags) {
  std::string bytes;
  if (!ReadBinaryFile(path, bytes)) {
    PrintLine("Cannot read sound file: " + path);
    return nullptr;
  }
  std::string why;
  auto data = audio_internal::DecodeSound(std::move(bytes), why);
  if (!data) {
    PrintLine("Cannot decode sound file: " + path + " (" + why + ")");
    return nullptr;
  }
  data->loop = (flags & SOUND_LOOP) != 0;
  auto sound = NewInstance<TSound>();
  sound->data = std::move(data);
  return sound;
}

Ref<TChannel> OpenPausedChannel(const Ref<TSound>& sound) {
  if (!sound || !sound->data) return nullptr;
  EnsureAudio();
  auto state = std::make_shared<ChannelState>();
  state->sound = sound->data;
  // Without a device nothing is heard, so nothing needs decoding.
  if (sound->data->Streamed() && mixer.driver != Driver::Clock) {
    state->stream = std::make_unique<OggStream>(sound->data);
    if (!state->stream->Ok()) state->done = true;
  }
  auto channel = NewInstance<TChannel>();
  channel->state = state;
  MixerLock lock;
  CatchUpWithClock();
  if (!state->done) mixer.channels.push_back(state);
  return channel;
}

void ChannelSetVolume(const Ref<TChannel>& channel, float volume) {
  WithChannel(channel, [&](ChannelState& c) { c.volume = Clamped(volume, 0, 1, 0); });
}

void ChannelSetRate(const Ref<TChannel>& channel, float rate) {
  WithChannel(channel, [&](ChannelState& c) { c.rate = Clamped(rate, 0, 16, 1); });
}

void ChannelResume(const Ref<TChannel>& channel) {
  WithChannel(channel, [](ChannelState& c) { c.paused = false; });
}

void ChannelPause(const Ref<TChannel>& channel) {
  WithChannel(channel, [](ChannelState& c) { c.paused = true; });
}

void ChannelStop(const Ref<TChannel>& channel) {
  // At once, not at the next mix: a stopped music's decoder is let go with its channel
  // even where nothing mixes (the tests' manual mixing).
  WithChannel(channel, [](ChannelState& c) { c.done = true; });
  MixerLock lock;
  DropDoneChannels();
}

int ChannelIsPlaying(const Ref<TChannel>& channel) {
  int playing = 0;
  WithChannel(channel, [&](ChannelState& c) { playing = c.done ? 0 : 1; });
  return playing;
}

namespace platform_internal {

void ShutdownAudio() {
  {
    MixerLock lock;
    for (auto& c : mixer.channels) c->done = true;
    mixer.channels.clear();
  }
  if (mixer.device) SDL_CloseAudioDevice(mixer.device);
  mixer.device = 0;
  if (mixer.ownsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  mixer.ownsAudioSubsystem = false;
  mixer.driver = Driver::NotStarted;
}

}  // namespace platform_internal

namespace seam {

void UseManualAudio(bool on) {
  platform_internal::ShutdownAudio();
  mixer.manualWanted = on;
}

void MixAudio(short* stereo, int frames) {
  if (frames <= 0) return;
  EnsureAudio();
  MixerLock lock;
  CatchUpWithClock();
  MixToShorts(stereo, frames);
}

int ActiveChannelCount() {
  EnsureAudio();
  MixerLock lock;
  CatchUpWithClock();
  return int(std::count_if(mixer.channels.begin(), mixer.channels.end(),
                           [](const auto& c) { return !c->done; }));
}

}  // namespace seam
