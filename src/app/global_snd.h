// The one audio manager: sound effects on up to six channels each, one music at a time
// with a cross-fade, one looping ambient with a fade in and out, all by id from the
// sounds table "data/sounds.txt".
#pragma once

#include <array>
#include <string>

#include "app/screen.h"
#include "platform/list.h"

class TSound;
class TChannel;

class TSoundData : public TObject {
 public:
  std::string id;
  std::string url;
  Ref<TSound> snd;
  std::array<Ref<TChannel>, 6> chn;
  float vol = 1;
  std::string typ;

  virtual void playWithRate(int rate);
  // On the first of its six channels that is free; dropped when all six play.
  virtual void playMe();
  // On a fresh channel of its own, so any number may overlap.
  virtual void playMe1();
  // Frees the channels that have finished.
  virtual void update();
};

class TMusicData : public TObject {
 public:
  std::string id;
  std::string url;
  Ref<TSound> snd;
  int loop = 0;

  void loadMe(int unused = 0);
};

class TGlobalSnd : public TEkran {
 public:
  TGlobalSnd();

  Ref<TList<TMusicData>> musics;
  Ref<TList<TSoundData>> sounds;
  Ref<TList<TMusicData>> ambients;
  Ref<TChannel> newMusicCHN;
  Ref<TChannel> oldMusicCHN;
  Ref<TChannel> ambientCHN;
  Ref<TChannel> soundTestChN;
  Ref<TMusicData> oldMusicData;
  Ref<TMusicData> newMusicData;
  float musicSpecVol = 0.5f;
  float newPer = 0;
  float oldPer = 0;
  float musicVol = 0;
  int lastClick = 0;
  float rainP = 0;
  float dRainP = 0;
  int musicNumber = 0;

  void setup() override;
  // The per-frame fades; FrameHousekeeping calls it.
  void update() override;

  virtual void _setupMusic();
  virtual void _setupAmbients();
  virtual void _setupSounds();
  virtual void _setupExctMusic(int n);
  virtual void _setupExactMusic(int n);
  virtual void _setupExactAmbient(int n);
  // The click sound, at most once per 100 ms.
  virtual void click();
  virtual void over();
  virtual void winLevel();
  virtual void playMySound(const std::string& id);
  virtual void playMySound(const Ref<TSoundData>& sound);
  virtual void playMySound1(const std::string& id);
  virtual void playMySound1(const Ref<TSoundData>& sound);
  // The level musics in turn: "game-1" to "game-6", then "game-1" again.
  virtual void playLevelMusic();
  virtual void stopAllMusic();
  virtual void playMusicBack();
  virtual void playMyMusic(const std::string& id);
  virtual void playMyMusic(const Ref<TMusicData>& music);
  virtual void setSoundVol(float v);
  // v is the music setting divided by 10.
  virtual void setMusicVol(float v);
  virtual Ref<TMusicData> getMusicData(const std::string& id);
  virtual Ref<TSoundData> getSoundData(const std::string& id);
  virtual int mustPlayNewMusic();
  virtual void playAmbient(const std::string& id);
  virtual void stopAmbient();
  // The options screen's test sound; it repeats while the effect slider is dragged.
  virtual void PlayTest();
  virtual void pauseSounds();
  virtual void Pause();
  virtual void UnPause();
  virtual void resumeSounds();
  virtual void stopMusic();
  virtual void stopAllSpecialSounds();
  // Fades the current music out without starting another.
  virtual void hideMusic();
};
