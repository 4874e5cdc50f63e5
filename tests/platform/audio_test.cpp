// The mixer, heard through the manual-mixing seam: loops, one-shots, volume, pause, rate,
// WAV of any rate and format, Ogg Vorbis whole and streamed, and files that do not load.
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/internal.h"
#include "platform/seams.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace {

using test_support::TempFolder;
using test_support::WriteBytes;

// Mixer output is counted in frames at this rate, so kRate / 4 is a quarter of a second, and a
// sound stored at another rate is expected to last its own time converted to this one.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Appends the low bytes of value, least significant first, as RIFF fields are stored: 44100 is
// 0xAC44 and goes out in two bytes as 44 AC. Bytes above the requested count are dropped.
void PutLE(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

// A PCM WAV file; sample(frame, channel) is -1..1.
std::string MakeWav(int rate, int channels, int bits, int frames,
                    const std::function<double(int, int)>& sample) {
  std::string data;
  for (int f = 0; f < frames; ++f) {
    for (int c = 0; c < channels; ++c) {
      // The clamp keeps the scaled value inside the sample type: 1.0 becomes 32767 and -1.0
      // becomes -32767, where a larger input would wrap round in the cast.
      const double v = std::clamp(sample(f, c), -1.0, 1.0);
      if (bits == 8) {
        // Eight-bit WAV samples are unsigned with silence at 128, so 0.5 gives 191.5, rounded to
        // 192, and -1 gives 1.
        data += char(uint8_t(std::lround(128 + v * 127)));
      } else {
        // The cast to int16_t first gives a negative value its two's complement bits, of which
        // PutLE then writes the low two bytes.
        PutLE(data, uint32_t(int16_t(std::lround(v * 32767))), 2);
      }
    }
  }
  const int blockAlign = channels * bits / 8;
  std::string wav = "RIFF";
  // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk with its
  // header, 8 of data header, 36 in all, plus the samples.
  PutLE(wav, uint32_t(36 + data.size()), 4);
  wav += "WAVEfmt ";
  // A format chunk body of 16 bytes with format tag 1 is plain PCM; the fields after it must keep
  // this order and these widths.
  PutLE(wav, 16, 4);
  PutLE(wav, 1, 2);
  PutLE(wav, uint32_t(channels), 2);
  PutLE(wav, uint32_t(rate), 4);
  PutLE(wav, uint32_t(rate * blockAlign), 4);
  PutLE(wav, uint32_t(blockAlign), 2);
  PutLE(wav, uint32_t(bits), 2);
  wav += "data";
  PutLE(wav, uint32_t(data.size()), 4);
  return wav + data;
}

// A sine tone encoded with libvorbisenc.
std::string MakeOggTone(int rate, int channels, double seconds, double hz, double amplitude) {
  vorbis_info info;
  vorbis_info_init(&info);
  // An encoder that refuses this rate and channel count gives an empty string, which the loop test
  // checks before it loads the bytes.
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.5f) != 0) return "";
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  // The serial number ties the pages to one logical stream. With a single stream in the file its
  // value is free, and a fixed one keeps the output repeatable.
  ogg_stream_init(&stream, 7);
  std::string out;
  ogg_page page;
  auto appendPage = [&] {
    out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
  };
  ogg_packet header, headerComment, headerCode;
  // A Vorbis stream must open with these three packets in this order: identification, comments,
  // codebooks. The flush after them closes the page early, because audio packets have to start on
  // a fresh one.
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  while (ogg_stream_flush(&stream, &page)) appendPage();
  // Takes every block the encoder has ready through analysis and bitrate management into packets,
  // and writes out the pages that have filled up. A page that is not yet full stays in the stream
  // for a later call or the last flush.
  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) appendPage();
      }
    }
  };
  const int total = int(seconds * rate);
  for (int done = 0; done < total;) {
    // The last chunk is shorter: 0.25 s at 44100 Hz is 11025 frames, ten chunks of 1024 and one of
    // 785.
    const int n = std::min(1024, total - done);
    float** buffer = vorbis_analysis_buffer(&dsp, n);
    // The phase comes from done + i, not from i, so the sine runs on without a jump at each chunk
    // border.
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c)
        buffer[c][i] = float(amplitude * std::sin(2 * kPi * hz * (done + i) / rate));
    vorbis_analysis_wrote(&dsp, n);
    drain();
    done += n;
  }
  // Zero samples is libvorbis's signal for the end of the input. The drain after it collects the
  // blocks still held back, without which the tone would lose its tail and its end-of-stream mark.
  vorbis_analysis_wrote(&dsp, 0);
  drain();
  while (ogg_stream_flush(&stream, &page)) appendPage();
  // The block goes before the dsp state it was made from, and the info goes last because the dsp
  // state refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

// The output is interleaved stereo, so frame n has its left sample at out[2 * n] and its right one
// at out[2 * n + 1].
std::vector<short> Mix(int frames) {
  std::vector<short> out(size_t(2 * frames));
  seam::MixAudio(out.data(), frames);
  return out;
}

// The bounds count samples, not frames, so callers write 2 * 600 for frame 600. An end past the
// data is cut to its size, an empty range gives 0, and a steady signal gives its own magnitude.
double Rms(const std::vector<short>& samples, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, samples.size());
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

// Mixes frame chunks until the channel ends; the frames it played for (capped).
int FramesUntilEnd(const Ref<TChannel>& channel, int cap, int chunk = 441) {
  // The count goes up in whole chunks, so it can exceed the real length by almost one: 11025
  // frames in chunks of 100 come back as 11100. A result at or above cap means the channel had not
  // ended in time.
  int played = 0;
  while (ChannelIsPlaying(channel) && played < cap) {
    Mix(chunk);
    played += chunk;
  }
  return played;
}

// With manual mixing on, a channel moves forward when a test calls Mix, so positions and lengths
// can be checked to the frame instead of against real time.
class AudioTest : public testing::Test {
 protected:
  void SetUp() override { seam::UseManualAudio(true); }
  void TearDown() override { seam::UseManualAudio(false); }

  Ref<TSound> Load(const std::string& name, const std::string& bytes, int flags = 0) {
    WriteBytes(folder.Path(name), bytes);
    return LoadSoundFile(folder.Path(name), flags);
  }
  // A sound whose every sample is the value: mixed output shows volume exactly.
  Ref<TSound> Flat(double value, int frames = kRate / 10, int flags = 0) {
    // The counter gives each flat sound a file of its own, so a second one in the same test does
    // not overwrite the first. A value of 0.25 is stored as 8192, which is what full volume should
    // put out.
    return Load("flat" + std::to_string(flatCount++) + ".wav",
                MakeWav(kRate, 2, 16, frames, [=](int, int) { return value; }), flags);
  }
  // The channel is opened paused so that the volume is in place before its first frame can be
  // mixed.
  Ref<TChannel> Playing(const Ref<TSound>& sound, float volume = 1) {
    auto channel = OpenPausedChannel(sound);
    ChannelSetVolume(channel, volume);
    ChannelResume(channel);
    return channel;
  }

  TempFolder folder;
  int flatCount = 0;
};

TEST_F(AudioTest, AnOggLoopPlaysOnPastItsLengthWhileAOneShotEnds) {
  const std::string ogg = MakeOggTone(kRate, 2, 0.25, 441, 0.5);
  ASSERT_FALSE(ogg.empty());
  auto once = Load("tone.ogg", ogg);
  auto looped = Load("tone.ogg", ogg, SOUND_LOOP);
  ASSERT_TRUE(once && looped);

  auto loopChannel = Playing(looped);
  // Each mix is exactly the tone's 11025 frames, so the second begins at the loop point. One frame
  // lost or added there would shift the samples and break the equality below.
  const std::vector<short> firstPass = Mix(kRate / 4);
  const std::vector<short> secondPass = Mix(kRate / 4);
  // A sine of amplitude 0.5 has an RMS of about 16384 / 1.414, or 11585, so 5000 leaves ample room
  // for lossy coding.
  EXPECT_GT(Rms(firstPass), 5000);
  EXPECT_EQ(secondPass, firstPass) << "the loop starts again exactly where it began";
  EXPECT_EQ(ChannelIsPlaying(loopChannel), 1);
  // The loop has to stop here, or it would be heard in the silence check and counted as active at
  // the end.
  ChannelStop(loopChannel);

  auto onceChannel = Playing(once);
  EXPECT_NEAR(FramesUntilEnd(onceChannel, 10 * kRate, 100), kRate / 4, 100);
  EXPECT_EQ(Rms(Mix(1000)), 0) << "nothing after the end";
  EXPECT_EQ(seam::ActiveChannelCount(), 0);
}

TEST_F(AudioTest, VolumeScalesTheSamplesAndIsClampedToZeroToOne) {
  auto sound = Flat(0.25, kRate);  // 8192 in 16 bits
  struct Case {
    float volume;
    int expected;
  };
  // Values outside 0 to 1 are pulled to the nearer end. NAN compares false with everything, so a
  // plain pair of limit tests would let it through; its row demands silence.
  const Case cases[] = {{1, 8192}, {0.5f, 4096}, {0, 0}, {2, 8192}, {-1, 0}, {NAN, 0}};
  for (const auto& c : cases) {
    auto channel = Playing(sound, c.volume);
    const std::vector<short> out = Mix(64);
    // Samples 10 and 11 are the left and right of frame 5, and the tolerance of 2 leaves room for
    // rounding.
    EXPECT_NEAR(out[10], c.expected, 2) << "volume " << c.volume;
    EXPECT_EQ(out[10], out[11]) << "volume " << c.volume;
    ChannelStop(channel);
  }
}

TEST_F(AudioTest, APausedChannelIsSilentStillPlayingAndResumesWhereItStopped) {
  auto channel = OpenPausedChannel(Flat(0.25, 1000));
  EXPECT_EQ(ChannelIsPlaying(channel), 1) << "a paused channel counts as playing";
  EXPECT_EQ(Rms(Mix(500)), 0) << "opened paused";
  ChannelResume(channel);
  EXPECT_GT(Rms(Mix(400)), 8000);
  ChannelPause(channel);
  // This is five times the sound's whole length, so a paused channel that still used up frames
  // would have ended here.
  EXPECT_EQ(Rms(Mix(5000)), 0);
  EXPECT_EQ(ChannelIsPlaying(channel), 1);
  ChannelResume(channel);
  // Of 1000 frames, 400 were heard before the pause, so 600 remain and the rest of this mix is
  // silent.
  const std::vector<short> rest = Mix(1000);
  EXPECT_GT(Rms(rest, 0, 2 * 600), 8000) << "600 frames were left";
  EXPECT_EQ(Rms(rest, 2 * 600), 0);
  EXPECT_EQ(ChannelIsPlaying(channel), 0);
}

TEST_F(AudioTest, ChannelsAddUpAndTheSumIsClipped) {
  auto loud = Flat(0.9, kRate);
  auto a = Playing(loud), b = Playing(loud);
  // Each channel gives about 29490, so the two add up to 58980 and must stop at 32767 instead of
  // wrapping to a negative number.
  auto out = Mix(100);
  EXPECT_EQ(out[20], 32767);
  ChannelStop(b);
  auto quiet = Flat(-0.9, kRate);
  // Three are needed because a still plays: 29490 - 3 * 29490 is -58980, below the 16-bit range,
  // while two would reach just -29490.
  auto c = Playing(quiet), d = Playing(quiet), e = Playing(quiet);
  out = Mix(100);
  EXPECT_EQ(out[20], -32768);
}

TEST_F(AudioTest, StoppingEndsAChannelForGood) {
  auto channel = Playing(Flat(0.5, kRate));
  ChannelStop(channel);
  EXPECT_EQ(ChannelIsPlaying(channel), 0);
  // Unlike a pause, a stop cannot be undone, so this resume must have no effect although most of
  // the second is unplayed.
  ChannelResume(channel);
  EXPECT_EQ(Rms(Mix(100)), 0);
  EXPECT_EQ(ChannelIsPlaying(channel), 0);
}

TEST_F(AudioTest, WavOfAnyRateAndFormatPlaysForItsOwnDuration) {
  struct Case {
    int rate, channels, bits;
  };
  for (const Case c : {Case{22050, 1, 16}, Case{11025, 2, 8}, Case{48000, 2, 16},
                       Case{kRate, 1, 8}}) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels, "
                                    << c.bits << " bits");
    // Half a second of a steady value, higher on the left when there are two channels.
    auto sound = Load("any.wav", MakeWav(c.rate, c.channels, c.bits, c.rate / 2,
                                         [](int, int ch) { return ch == 0 ? 0.5 : 0.25; }));
    ASSERT_TRUE(sound);
    auto channel = Playing(sound);
    // The check looks at frame 1000, well away from the start, where rate conversion may not have
    // settled. An 8-bit step is 256 in 16 bits, so the tolerance of 400 covers a little more than
    // one step.
    const std::vector<short> start = Mix(2000);
    EXPECT_NEAR(start[2 * 1000], 16384, 400);
    EXPECT_NEAR(start[2 * 1000 + 1], c.channels == 1 ? 16384 : 8192, 400);
    // The 2000 frames already mixed belong to the total. At 11025 Hz the file holds 5512 frames,
    // which become 22048 at the mixer's rate, against an expected 22050.
    EXPECT_NEAR(2000 + FramesUntilEnd(channel, 10 * kRate, 10), kRate / 2, 60);
  }
}

TEST_F(AudioTest, RateChangesHowFastTheSoundRunsOut) {
  auto sound = Flat(0.25, kRate / 2);
  // The 22050 frames should last 11025 at double rate and 44100 at half rate. Each turn opens a
  // new channel on the same sound, which starts from the beginning.
  for (const float rate : {2.0f, 0.5f}) {
    auto channel = Playing(sound);
    ChannelSetRate(channel, rate);
    EXPECT_NEAR(FramesUntilEnd(channel, 10 * kRate, 10), kRate / 2 / rate, 20) << rate;
  }
}

TEST_F(AudioTest, LongOggIsStreamedAndStillLoopsAndEnds) {
  // Long enough to be decoded as it plays, at another rate than the mixer's.
  const std::string ogg = MakeOggTone(22050, 1, 10, 300, 0.5);
  auto once = Load("long.ogg", ogg);
  auto looped = Load("long.ogg", ogg, SOUND_LOOP);
  ASSERT_TRUE(once && looped);

  auto loopChannel = Playing(looped);
  const std::vector<short> firstStart = Mix(kRate);
  EXPECT_GT(Rms(firstStart), 7000);
  EXPECT_EQ(firstStart[2000], firstStart[2001]) << "mono on both sides";
  // The first second and these nine make up the ten-second tone, so the next mix starts with the
  // second pass.
  Mix(9 * kRate);
  const std::vector<short> secondStart = Mix(kRate);
  EXPECT_EQ(ChannelIsPlaying(loopChannel), 1);
  // Resampling need not repeat bit for bit, so the passes are compared by mean difference. The
  // limit is still tight: at 300 Hz and amplitude 0.5, a slip of one frame would average about
  // 445.
  double difference = 0;
  for (size_t i = 0; i < firstStart.size(); ++i)
    difference += std::abs(double(firstStart[i]) - secondStart[i]);
  EXPECT_LT(difference / double(firstStart.size()), 30) << "the second pass sounds as the first";
  ChannelStop(loopChannel);

  auto onceChannel = Playing(once);
  EXPECT_NEAR(FramesUntilEnd(onceChannel, 20 * kRate, 441), 10 * kRate, 441);
}

TEST_F(AudioTest, AStartedChannelPlaysOnWhenTheGameLetsGoOfIt) {
  auto sound = Flat(0.25, 1000);
  {
    // Both handles go at the end of this block. The started channel must be kept going by the
    // mixer until its sound ends, while the paused one could not be resumed by anyone and goes
    // with its handle.
    auto forgotten = Playing(sound);
    auto pausedAndForgotten = OpenPausedChannel(sound);
  }
  EXPECT_EQ(seam::ActiveChannelCount(), 1) << "only the started one plays on";
  const std::vector<short> out = Mix(2000);
  EXPECT_GT(Rms(out, 0, 2 * 1000), 8000);
  EXPECT_EQ(seam::ActiveChannelCount(), 0);
}

TEST_F(AudioTest, AFullResetEndsEveryChannel) {
  // A loop does not end by itself and a paused channel does not advance, so both can end here just
  // through the reset.
  auto looped = Playing(Flat(0.25, 1000, SOUND_LOOP));
  auto paused = OpenPausedChannel(Flat(0.25, 1000));
  ASSERT_EQ(seam::ActiveChannelCount(), 2);
  seam::ResetAll();
  EXPECT_EQ(ChannelIsPlaying(looped), 0);
  EXPECT_EQ(ChannelIsPlaying(paused), 0);
  ChannelResume(paused);
  EXPECT_EQ(seam::ActiveChannelCount(), 0);
}

TEST_F(AudioTest, SoundFilesThatCannotBeReadGiveNullAndOneLine) {
  const std::string wav = MakeWav(kRate, 2, 16, 1000, [](int, int) { return 0.1; });
  const std::string ogg = MakeOggTone(kRate, 1, 0.2, 440, 0.3);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The cases fail at different depths. The noise has a genuine Ogg page signature and nothing
  // valid after it, cut.ogg stops two bytes after its 58-byte first page, and cut.wav stops ten
  // bytes into the format chunk's 16.
  const Case cases[] = {
      {"empty.wav", ""},
      {"noise.ogg", std::string("OggS") + std::string(500, '\x5a')},
      {"cut.ogg", ogg.substr(0, 60)},
      {"cut.wav", wav.substr(0, 30)},
      {"text.wav", "this is not a sound at all\n"},
  };
  for (const auto& c : cases) {
    // Output is captured anew for each case, so the count below sees one load: a failed file must
    // be named, in exactly one line.
    testing::internal::CaptureStdout();
    EXPECT_EQ(Load(c.name, c.bytes), nullptr) << c.name;
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find(c.name), std::string::npos) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(LoadSoundFile(folder.Path("missing.ogg")), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("missing.ogg"), std::string::npos);

  // Nothing to play is accepted quietly.
  EXPECT_EQ(OpenPausedChannel(nullptr), nullptr);
  // A failed load leads to a null channel, so each call has to accept one; callers can then play a
  // missing sound without testing for it.
  Ref<TChannel> none;
  ChannelSetVolume(none, 1);
  ChannelSetRate(none, 2);
  ChannelResume(none);
  ChannelPause(none);
  ChannelStop(none);
  EXPECT_EQ(ChannelIsPlaying(none), 0);
}

// The real device on SDL's dummy driver pulls the mix on its own thread.
TEST(AudioDevice, OnTheDummyDriverALoopPlaysOnAndAOneShotEnds) {
  TempFolder folder;
  const std::string ogg = MakeOggTone(kRate, 2, 0.1, 441, 0.5);
  WriteBytes(folder.Path("tone.ogg"), ogg);
  auto once = OpenPausedChannel(LoadSoundFile(folder.Path("tone.ogg")));
  auto looped = OpenPausedChannel(LoadSoundFile(folder.Path("tone.ogg"), SOUND_LOOP));
  ASSERT_TRUE(once && looped);
  ChannelResume(once);
  ChannelResume(looped);
  // The deadline turns a one-shot that does not end into a failed check instead of an endless
  // wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (ChannelIsPlaying(once) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ChannelIsPlaying(once), 0);
  // The wait is longer than two passes of the 0.1 s tone, so a loop that ended after its first
  // pass would be found out.
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_EQ(ChannelIsPlaying(looped), 1);
}

// Without a device the channels run on the clock, so the game sees sounds end on time.
TEST(AudioWithoutDevice, ChannelsEndWhenTheClockSaysTheSoundWouldHave) {
  // SDL reads the driver name when audio is initialised, so audio already running must be shut
  // down before the variable can take effect.
  platform_internal::ShutdownAudio();
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  seam::UseVirtualClock();
  TempFolder folder;
  WriteBytes(folder.Path("half.wav"),
             MakeWav(22050, 1, 16, 22050 / 2, [](int, int) { return 0.2; }));
  auto once = OpenPausedChannel(LoadSoundFile(folder.Path("half.wav")));
  auto looped = OpenPausedChannel(LoadSoundFile(folder.Path("half.wav"), SOUND_LOOP));
  ASSERT_TRUE(once && looped);
  // For the 500 ms sound just the running time counts: 300 ms, then 150 more make 450 and it still
  // plays, then 60 more make 510 and it has ended. The two paused stretches of 1000 ms add
  // nothing.
  seam::AdvanceClock(1000);
  ChannelResume(once);  // paused time does not count
  ChannelResume(looped);
  seam::AdvanceClock(300);
  ChannelPause(once);
  seam::AdvanceClock(1000);
  ChannelResume(once);
  seam::AdvanceClock(150);
  EXPECT_EQ(ChannelIsPlaying(once), 1);
  seam::AdvanceClock(60);
  EXPECT_EQ(ChannelIsPlaying(once), 0);
  seam::AdvanceClock(5000);
  EXPECT_EQ(ChannelIsPlaying(looped), 1);
  ChannelStop(looped);
  EXPECT_EQ(ChannelIsPlaying(looped), 0);
  // Audio is shut down again and the dummy driver named, so that a test running later in this
  // process does not inherit the failing one.
  platform_internal::ShutdownAudio();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
