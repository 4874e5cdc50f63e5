// Sound: our own mixer on the audio device. Without a device every call is accepted
// and nothing is heard.
#pragma once

#include <string>

#include "platform/object.h"

constexpr int SOUND_LOOP = 1;

class TSound;
class TChannel;

// WAV or Ogg Vorbis; Null, with a line on standard output, when it cannot be read.
Ref<TSound> LoadSoundFile(const std::string& path, int flags = 0);
// A paused channel playing the sound from its start; Null for a Null sound.
Ref<TChannel> OpenPausedChannel(const Ref<TSound>& sound);
// 0 to 1, clamped.
void ChannelSetVolume(const Ref<TChannel>& channel, float volume);
// Playback rate: 1 is natural.
void ChannelSetRate(const Ref<TChannel>& channel, float rate);
void ChannelResume(const Ref<TChannel>& channel);
void ChannelPause(const Ref<TChannel>& channel);
void ChannelStop(const Ref<TChannel>& channel);
// 1 while the channel has sound left to play (paused counts as playing).
int ChannelIsPlaying(const Ref<TChannel>& channel);
