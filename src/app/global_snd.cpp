// The audio manager: the sounds table, effects, the music cross-fade and the ambient loop.
#include "app/global_snd.h"

#include <algorithm>

#include "app/delta_time.h"
#include "app/globals.h"
#include "app/options.h"
#include "datafiles/content_paths.h"
#include "datafiles/data_file.h"
#include "gui/records.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/core.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/strings.h"

namespace {

const char* const kSoundsTable = "data/sounds.txt";

// These helpers fall back to a middle value while options is null: 0.5 as a channel volume, 5 on
// the setting's own scale of 0 to 10.
float EffectVolume() { return options ? options->CountSoundVol() : 0.5f; }
float MusicVolume() { return options ? options->CountMusicVol() : 0.5f; }
float EffectSetting() { return options ? options->soundVol : 5.0f; }

int TableCount(const Ref<TVKTFile>& table, const std::string& key) {
  return TruncateToInt(table->getFloat("globalSnd::" + key));
}

std::string TableString(const Ref<TVKTFile>& table, const std::string& key) {
  return table->getString("globalSnd::" + key);
}

bool IsPlaying(const Ref<TChannel>& channel) { return channel && ChannelIsPlaying(channel); }

// Opens a paused channel for the sound, sets its volume and starts it.
Ref<TChannel> StartChannel(const Ref<TSound>& sound, float volume) {
  Ref<TChannel> channel = OpenPausedChannel(sound);
  if (!channel) return nullptr;
  ChannelSetVolume(channel, volume);
  ChannelResume(channel);
  return channel;
}

// Compares ids without regard to case and returns the first match, so a later duplicate id in the
// table cannot be reached by name. A null list or an unknown id gives null.
template <class T>
Ref<T> FindById(const Ref<TList<T>>& list, const std::string& id) {
  if (!list) return nullptr;
  const std::string wanted = UpperCaseText(id);
  for (const Ref<T>& item : *list)
    if (UpperCaseText(item->id) == wanted) return item;
  return nullptr;
}

}  // namespace

// --- TSoundData ------------------------------------------------------------------------

void TSoundData::playWithRate(int rate) {
  if (!snd) return;
  // 25 is the ceiling and gives a factor of 1: a rate of 10 gives 0.4, 40 is cut to 25, and a
  // negative rate becomes 1, or 0.04. Zero passes through as 0.
  rate = std::min(rate, 25);
  if (rate < 0) rate = 1;
  // This channel is not stored in chn, so it neither takes up one of the six slots nor is reached
  // by stopAllSpecialSounds.
  Ref<TChannel> channel = OpenPausedChannel(snd);
  if (!channel) return;
  ChannelSetRate(channel, rate / 25.0f);
  // The setting itself (0 to 10) as the volume, as the channel clamps it anyway.
  ChannelSetVolume(channel, EffectSetting() * vol);
  ChannelResume(channel);
}

void TSoundData::playMe() {
  for (Ref<TChannel>& slot : chn) {
    // A slot whose sound has ended counts as free even before update() clears it, so the first
    // empty or finished slot is reused.
    if (slot && ChannelIsPlaying(slot)) continue;
    if (!snd) return;
    slot = StartChannel(snd, EffectVolume() * vol);
    return;
  }
}

void TSoundData::playMe1() {
  if (!snd) return;
  StartChannel(snd, EffectVolume() * vol);
}

void TSoundData::update() {
  for (Ref<TChannel>& slot : chn)
    if (slot && !ChannelIsPlaying(slot)) slot = nullptr;
}

// Tracks are read from the table without their sound data; playMyMusic(id) and playAmbient call
// this on first use. The argument is ignored.
void TMusicData::loadMe(int) { snd = LoadSoundFile(url, loop); }

// --- TGlobalSnd: the table -------------------------------------------------------------

TGlobalSnd::TGlobalSnd()
    : musics(NewList<TMusicData>()),
      sounds(NewList<TSoundData>()),
      ambients(NewList<TMusicData>()) {}

// With noSoundsFlag set, the three lists stay as the constructor made them, empty but not null, so
// lookups and loops over them still work.
void TGlobalSnd::setup() {
  if (noSoundsFlag) return;
  _setupMusic();
  _setupAmbients();
  _setupSounds();
}

namespace {

// The musics or the ambients of the table, in table order, without loading them; a file
// that is missing is announced and its track kept.
Ref<TList<TMusicData>> ReadTracks(const std::string& kind, bool alwaysLoops,
                                  const std::string& missingMessage) {
  Ref<TVKTFile> table = LoadDataFile(dataRoot + kSoundsTable);
  const int n = TableCount(table, kind + "s");
  auto tracks = NewList<TMusicData>();
  // Entries are numbered from 1: for the kind "music" the count is read from "musics" and the
  // first id from "music1::id", both below "globalSnd::".
  for (int i = 1; i <= n; ++i) {
    auto track = NewInstance<TMusicData>();
    const std::string key = kind + IntToString(i) + "::";
    track->id = TableString(table, key + "id");
    track->url = dataRoot + TableString(table, key + "url");
    track->loop = alwaysLoops ? 1 : TableCount(table, key + "loop");
    if (GetPathKind(track->url) == 0) ShowNotification(missingMessage + track->url);
    tracks->AddLast(track);
  }
  return tracks;
}

}  // namespace

void TGlobalSnd::_setupMusic() { musics = ReadTracks("music", false, "NO FILE: "); }

void TGlobalSnd::_setupAmbients() {
  if (noSoundsFlag) return;
  ambients = ReadTracks("ambient", true, "NO AMBIENT FILE: ");
}

void TGlobalSnd::_setupSounds() {
  Ref<TVKTFile> table = LoadDataFile(dataRoot + kSoundsTable);
  const int n = TableCount(table, "sounds");
  sounds = NewList<TSoundData>();
  for (int i = 1; i <= n; ++i) {
    auto sound = NewInstance<TSoundData>();
    const std::string key = "snd" + IntToString(i) + "::";
    sound->id = TableString(table, key + "id");
    sound->url = dataRoot + TableString(table, key + "url");
    const float vol = table->getFloat("globalSnd::" + key + "vol");
    // A volume of 0 leaves the default of 1, so the table cannot silence a sound this way.
    if (vol != 0) sound->vol = vol;
    // Effects are loaded up front, unlike music and ambients, which wait for their first use. One
    // that fails stays in the list with a null snd, which the play methods check for.
    sound->snd = LoadSoundFile(sound->url, 0);
    if (!sound->snd)
      PrintLine("NO SOUND: " + sound->url + "  FILETYPE: " + IntToString(GetPathKind(sound->url)));
    sounds->AddLast(sound);
  }
}

void TGlobalSnd::_setupExctMusic(int n) {
  if (noSoundsFlag) return;
  int i = 0;
  for (const Ref<TMusicData>& music : *musics) {
    if (++i != n) continue;
    music->snd = LoadSoundFile(music->url, music->loop);
    if (!music->snd)
      ShowNotification("NIE UDALO SIE ZALADOWAC: " + music->url + " FILETYPE : " +
                       IntToString(GetPathKind(music->url)));
    return;
  }
}

void TGlobalSnd::_setupExactMusic(int n) { _setupExctMusic(n); }

void TGlobalSnd::_setupExactAmbient(int) {}

// --- Effects ---------------------------------------------------------------------------

void TGlobalSnd::click() {
  if (noSoundsFlag) return;
  const int now = GetMillisecondClock();
  // lastClick moves only when a click is accepted: after one at 1000 ms, a click at 1050 is
  // dropped and one at 1100 plays.
  if (now - lastClick < 100) return;
  lastClick = now;
  playMySound("click");
}

void TGlobalSnd::over() {}

void TGlobalSnd::winLevel() { playMyMusic("win"); }

void TGlobalSnd::playMySound(const std::string& id) {
  if (id.empty()) return;
  playMySound(getSoundData(id));
}

void TGlobalSnd::playMySound(const Ref<TSoundData>& sound) {
  if (noSoundsFlag || EffectSetting() == 0 || !sound) return;
  sound->playMe();
}

void TGlobalSnd::playMySound1(const std::string& id) {
  if (id.empty()) return;
  playMySound1(getSoundData(id));
}

void TGlobalSnd::playMySound1(const Ref<TSoundData>& sound) {
  if (noSoundsFlag || EffectSetting() == 0 || !sound) return;
  sound->playMe1();
}

Ref<TMusicData> TGlobalSnd::getMusicData(const std::string& id) { return FindById(musics, id); }

Ref<TSoundData> TGlobalSnd::getSoundData(const std::string& id) { return FindById(sounds, id); }

void TGlobalSnd::PlayTest() {
  if (noSoundsFlag) return;
  if (IsPlaying(soundTestChN)) return;
  Ref<TSoundData> sample = getSoundData("match");
  if (!sample || !sample->snd) return;
  soundTestChN = StartChannel(sample->snd, EffectVolume());
}

// Reaches just the channels held in chn; sounds started by playMe1 or playWithRate run on.
void TGlobalSnd::stopAllSpecialSounds() {
  for (const Ref<TSoundData>& sound : *sounds) {
    for (Ref<TChannel>& slot : sound->chn) {
      if (IsPlaying(slot)) ChannelStop(slot);
      slot = nullptr;
    }
  }
}

void TGlobalSnd::setSoundVol(float) {}

// --- Music -----------------------------------------------------------------------------

int TGlobalSnd::mustPlayNewMusic() { return IsPlaying(newMusicCHN) ? 0 : 1; }

void TGlobalSnd::playMyMusic(const std::string& id) {
  if (noSoundsFlag || id.empty()) return;
  Ref<TMusicData> music = getMusicData(id);
  if (!music) return;
  if (!music->snd) music->loadMe();
  playMyMusic(music);
}

// Two channels carry the cross-fade: newMusicCHN rises with newPer while oldMusicCHN falls with
// oldPer, both moved by update(). When nothing sounds on the new channel, the music takes it
// directly and starts silent, as newPer is cleared first.
void TGlobalSnd::playMyMusic(const Ref<TMusicData>& music) {
  if (noSoundsFlag || !music || !music->snd) return;
  if (mustPlayNewMusic()) {
    newPer = 0;
    newMusicCHN = StartChannel(music->snd, MusicVolume() * newPer * musicSpecVol);
    newMusicData = music;
    return;
  }
  // Only two tracks are kept, so one still fading out is cut before the current track takes its
  // place; otherwise its handle would be lost while it played on.
  if (IsPlaying(oldMusicCHN)) ChannelStop(oldMusicCHN);
  oldMusicData = newMusicData;
  oldMusicCHN = newMusicCHN;
  // The outgoing track fades from 1 to 0 by 0.03 a frame, about 34 frames at a frameDelta of 1.
  oldPer = 1;
  newPer = 0;
  newMusicCHN = StartChannel(music->snd, 0);
  newMusicData = music;
}

void TGlobalSnd::playLevelMusic() {
  if (noSoundsFlag) return;
  ++musicNumber;
  playMyMusic("game-" + IntToString(musicNumber));
  if (musicNumber > 5) musicNumber = 0;
}

void TGlobalSnd::stopAllMusic() {
  if (IsPlaying(newMusicCHN)) ChannelPause(newMusicCHN);
  if (IsPlaying(oldMusicCHN)) ChannelPause(oldMusicCHN);
}

void TGlobalSnd::playMusicBack() {
  if (!newMusicData) return;
  // The channel is null after setMusicVol(0) or hideMusic; the track remembered in newMusicData is
  // then started anew.
  if (newMusicCHN) ChannelResume(newMusicCHN);
  else playMyMusic(newMusicData);
}

void TGlobalSnd::setMusicVol(float v) {
  // musicVol still holds the previous value here, which is how a rise from silence is noticed, so
  // the new value must be stored last.
  if (musicVol == 0 && v > 0) {
    // The last music starts again with a fade-in.
    playMyMusic(newMusicData);
  } else {
    if (oldMusicCHN) ChannelSetVolume(oldMusicCHN, v * oldPer * musicSpecVol);
    if (newMusicCHN) ChannelSetVolume(newMusicCHN, v * newPer * musicSpecVol);
  }
  if (v == 0) {
    if (IsPlaying(oldMusicCHN)) ChannelStop(oldMusicCHN);
    if (IsPlaying(newMusicCHN)) {
      ChannelStop(newMusicCHN);
      newMusicCHN = nullptr;
    }
  }
  musicVol = v;
}

void TGlobalSnd::stopMusic() {
  if (IsPlaying(newMusicCHN)) ChannelStop(newMusicCHN);
  if (IsPlaying(oldMusicCHN)) ChannelStop(oldMusicCHN);
}

// newPer is carried over so that the fade begins at the level reached: from 0.6 it takes about 20
// frames. The emptied new channel lets the next music start beside the fading one.
void TGlobalSnd::hideMusic() {
  if (IsPlaying(oldMusicCHN)) ChannelStop(oldMusicCHN);
  oldPer = newPer;
  oldMusicCHN = newMusicCHN;
  newMusicCHN = nullptr;
}

// --- Ambient ---------------------------------------------------------------------------

void TGlobalSnd::playAmbient(const std::string& id) {
  if (noSoundsFlag) return;
  Ref<TMusicData> ambient = FindById(ambients, id);
  if (!ambient) return;
  if (!ambient->snd) ambient->loadMe();
  // A loop still sounding would otherwise play on for ever, out of reach.
  if (ambientCHN) ChannelStop(ambientCHN);
  // The target of 1 must be set along with the level of 0, because update() stops the ambient when
  // both are 0.
  rainP = 0;
  dRainP = 1;
  ambientCHN = StartChannel(ambient->snd, EffectVolume() * rainP);
}

// Sets the fade target only; update() lowers rainP and stops the channel once it is 0.
void TGlobalSnd::stopAmbient() { dRainP = 0; }

// --- Pause -----------------------------------------------------------------------------

void TGlobalSnd::pauseSounds() {
  if (newMusicCHN) ChannelPause(newMusicCHN);
  if (oldMusicCHN) ChannelPause(oldMusicCHN);
  if (ambientCHN) ChannelPause(ambientCHN);
}

void TGlobalSnd::Pause() { pauseSounds(); }

void TGlobalSnd::UnPause() { resumeSounds(); }

void TGlobalSnd::resumeSounds() {
  if (newMusicCHN) ChannelResume(newMusicCHN);
  if (oldMusicCHN) ChannelResume(oldMusicCHN);
  if (ambientCHN) ChannelResume(ambientCHN);
}

// --- Per frame -------------------------------------------------------------------------

void TGlobalSnd::update() {
  // The clamping matters: oldPer lands on exactly 0, which the test below needs to stop the old
  // track. The steps scale with frameDelta, so a slower frame moves the fade further.
  newPer = std::min(newPer + 0.03f * frameDelta, 1.0f);
  oldPer = std::max(oldPer - 0.03f * frameDelta, 0.0f);
  EaseToward(rainP, dRainP, 0.05f * frameDelta);
  if (rainP == 0 && dRainP == 0 && ambientCHN) {
    ChannelStop(ambientCHN);
    ambientCHN = nullptr;
  } else if (ambientCHN) {
    ChannelSetVolume(ambientCHN, EffectVolume() * rainP);
  }
  if (IsPlaying(oldMusicCHN)) {
    if (oldPer == 0) {
      ChannelStop(oldMusicCHN);
      oldMusicCHN = nullptr;
    } else {
      ChannelSetVolume(oldMusicCHN, MusicVolume() * oldPer * musicSpecVol);
    }
  }
  // Volumes are set again on each update from the options, so a changed setting is picked up while
  // the music plays. With MusicVolume() at 0.8, newPer at 0.5 and musicSpecVol at 0.5, the channel
  // gets 0.2.
  if (IsPlaying(newMusicCHN))
    ChannelSetVolume(newMusicCHN, MusicVolume() * newPer * musicSpecVol);
  for (const Ref<TSoundData>& sound : *sounds) sound->update();
  if (soundTestChN) ChannelSetVolume(soundTestChN, EffectVolume());
}
