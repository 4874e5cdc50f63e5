// The audio manager on a small sounds table of its own, with the mixer moved by hand:
// effect channels, the click throttle, the music cross-fade and volume, the ambient fade,
// the silent game and the table's messages.
#include <gtest/gtest.h>

#include <vector>

#include "support/game/game_fixture.h"
#include "app/delta_time.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "app/options.h"
#include "platform/audio.h"
#include "platform/seams.h"

namespace {

// Each test writes a sounds table and generated wave files into a game's work folder, has the
// manager read them, then checks its fields and the mixer's channel count and loudness. Time moves
// in three separate ways: Frames runs the manager's fades, mixSeconds lets playing sounds run out,
// and AdvanceClock moves the clock that spaces the clicks. The fixture's tests share a ready
// manager with its musics loaded, while the table tests build their own game because they need a
// marker file or broken entries. The manager, options and frameDelta are globals, so the game has
// to exist before they are used.
std::string Entry(const std::string& name, const std::string& id, const std::string& url,
                  const std::string& extra = "") {
  // The extra text goes in verbatim before the closing brace, so it must bring its own tabs and
  // line end, as "\t\tloop = 1\n" does.
  return "\t" + name + " {\n\t\tid = \"" + id + "\"\n\t\turl = \"" + url + "\"\n" + extra +
         "\t}\n";
}

// Musics game-1 to game-6 and one more, two ambients, and the effects the manager plays.
void WriteSoundsTable(const test::Game& game) {
  const std::string root = game.workFolder() + "/game/";
  // These counts must agree with the entries appended below, which are numbered from 1 within each
  // kind.
  std::string table = "globalSnd {\n\tmusics = 7\n\tambients = 2\n\tsounds = 4\n";
  for (int i = 1; i <= 6; ++i)
    table += Entry("music" + std::to_string(i), "game-" + std::to_string(i),
                   "music/game" + std::to_string(i) + ".wav", "\t\tloop = 1\n");
  table += Entry("music7", "title", "music/title.wav", "\t\tloop = 1\n");
  table += Entry("ambient1", "stage-1", "music/wind.wav");
  table += Entry("ambient2", "stage-2", "music/water.wav");
  table += Entry("snd1", "click", "sfx/click.wav");
  table += Entry("snd2", "match", "sfx/match.wav");
  // The one entry with a volume of its own, which the first effect test reads back as 0.5.
  table += Entry("snd3", "hit", "sfx/hit.wav", "\t\tvol = 0.5\n");
  table += Entry("snd4", "coins", "sfx/coins.wav");
  table += "}\n";
  test::writeFile(root + "data/sounds.txt", table);
  for (int i = 1; i <= 6; ++i)
    test::writeFile(root + "music/game" + std::to_string(i) + ".wav", test::squareWav(2));
  test::writeFile(root + "music/title.wav", test::squareWav(2));
  test::writeFile(root + "music/wind.wav", test::squareWav(1));
  test::writeFile(root + "music/water.wav", test::squareWav(1));
  // Lasts a full second, so the first click of a pair is still sounding when the second comes 250
  // ms later and both are counted.
  test::writeFile(root + "sfx/click.wav", test::squareWav(1));
  // At 0.2 seconds this is the only effect short enough to end within the 0.3 seconds mixed by the
  // test-sound test.
  test::writeFile(root + "sfx/match.wav", test::squareWav(0.2));
  test::writeFile(root + "sfx/hit.wav", test::squareWav(0.5));
  test::writeFile(root + "sfx/coins.wav", test::squareWav(0.5));
}

class AudioManager : public testing::Test {
 protected:
  // The order matters: game_ is built first and provides the work folder, the table must be on
  // disk before setup reads it, and the musics are loaded by their 1-based number afterwards. A
  // frameDelta of 1 makes every update count as one whole frame, so the fades can be checked by
  // counting frames.
  AudioManager() : game_(test::BlankContent()) {
    WriteSoundsTable(game_);
    globalSnd->setup();
    for (int n = 1; n <= 7; ++n) globalSnd->_setupExactMusic(n);
    frameDelta = 1;
  }
  // Moves only the manager. Sounds do not get nearer their end here; that takes mixSeconds.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) globalSnd->update();
  }
  test::Game game_;
};

TEST_F(AudioManager, AnEffectPlaysOnSixChannelsAtMostAndReusesAFinishedOne) {
  // Asked for in capitals although the table says "hit": ids are found whatever their case.
  Ref<TSoundData> hit = globalSnd->getSoundData("HIT");
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->vol, 0.5f);
  // Seven requests for six slots: the seventh is dropped and cuts off none of the others.
  for (int i = 0; i < 7; ++i) globalSnd->playMySound("hit");
  EXPECT_EQ(seam::ActiveChannelCount(), 6);

  // One copy ends: the next request takes its slot and only its slot.
  Ref<TChannel> ended = hit->chn[2];
  // Stopped behind the manager's back, so the slot still holds a finished channel and the next
  // request has to notice that by itself.
  ChannelStop(ended);
  globalSnd->playMySound("hit");
  EXPECT_EQ(seam::ActiveChannelCount(), 6);
  EXPECT_NE(hit->chn[2], ended);

  // All of them finish: update frees the slots.
  test::mixSeconds(0.6);
  // The sounds have already ended in the mixer, but the slots are emptied only by an update.
  Frames(1);
  for (const Ref<TChannel>& slot : hit->chn) EXPECT_EQ(slot, nullptr);

  // Untracked copies overlap without limit.
  for (int i = 0; i < 8; ++i) globalSnd->playMySound1("coins");
  EXPECT_EQ(seam::ActiveChannelCount(), 8);
}

TEST_F(AudioManager, NoEffectStartsOrWaitsWhileTheEffectVolumeIsZero) {
  options->soundVol = 0;
  globalSnd->playMySound("hit");
  globalSnd->playMySound1("coins");
  globalSnd->click();
  EXPECT_EQ(seam::ActiveChannelCount(), 0);
  options->soundVol = 5;
  // With the volume back up, a request that had been queued instead of dropped would start during
  // these frames.
  Frames(3);
  EXPECT_EQ(seam::ActiveChannelCount(), 0);
  // Unknown ids and the empty id do nothing.
  globalSnd->playMySound("no-such-sound");
  globalSnd->playMySound("");
  EXPECT_EQ(seam::ActiveChannelCount(), 0);
}

TEST_F(AudioManager, ClicksCloserThanATenthOfASecondPlayOnce) {
  struct {
    int gapMs;
    int sounds;
  } cases[] = {{60, 1}, {99, 1}, {100, 2}, {250, 2}};
  // The limit is inclusive: 99 ms after the first click the second is swallowed, at exactly 100 ms
  // it plays.
  for (const auto& c : cases) {
    test::mixSeconds(1.1);  // every earlier click has ended
    // The count covers whatever is sounding now, so the previous pair must have run out. The clock
    // is moved as well, so that the throttle does not swallow the first click of the new pair.
    seam::AdvanceClock(1000);
    globalSnd->click();
    seam::AdvanceClock(c.gapMs);
    globalSnd->click();
    EXPECT_EQ(seam::ActiveChannelCount(), c.sounds) << "clicks " << c.gapMs << " ms apart";
  }
}

TEST_F(AudioManager, LevelMusicsRunOneToSixThenStartAgain) {
  std::vector<std::string> played;
  for (int i = 0; i < 7; ++i) {
    globalSnd->playLevelMusic();
    played.push_back(globalSnd->newMusicData->id);
  }
  // The seventh call wraps to game-1 and does not go on to "title", the seventh music in the
  // table.
  EXPECT_EQ(played, (std::vector<std::string>{"game-1", "game-2", "game-3", "game-4", "game-5",
                                              "game-6", "game-1"}));
}

TEST_F(AudioManager, NewMusicCrossFadesWithTheOldOneWhichThenEnds) {
  globalSnd->playMyMusic("game-1");
  EXPECT_EQ(globalSnd->newPer, 0);
  EXPECT_EQ(test::loudness(), 0);  // fades in from silence
  // More than the fade needs, so newPer must stop at exactly 1 and not run past it.
  Frames(40);
  EXPECT_EQ(globalSnd->newPer, 1);
  const int full = test::loudness();
  EXPECT_GT(full, 0);

  Ref<TChannel> first = globalSnd->newMusicCHN;
  globalSnd->playMyMusic("game-2");
  EXPECT_EQ(globalSnd->oldMusicCHN, first);
  EXPECT_EQ(globalSnd->oldPer, 1);
  EXPECT_EQ(globalSnd->newPer, 0);
  EXPECT_EQ(seam::ActiveChannelCount(), 2);
  // A whole cross-fade takes at most 34 frames, so 17 is its middle; the tolerance is a tenth of
  // the full loudness.
  Frames(17);  // half way: both heard, together about as loud as one
  EXPECT_NEAR(test::loudness(), full, full / 10);
  Frames(17);
  EXPECT_EQ(globalSnd->oldMusicCHN, nullptr);
  // Dropping the reference is not enough: the old channel itself must have stopped, or it would
  // play on unheld.
  EXPECT_FALSE(ChannelIsPlaying(first));
  EXPECT_EQ(seam::ActiveChannelCount(), 1);
}

TEST_F(AudioManager, HiddenMusicFadesOutWhileTheNextFadesIn) {
  globalSnd->playMyMusic("game-1");
  // Leaves the fade-in unfinished, to show that hiding fades out from the level reached and does
  // not jump to full first.
  Frames(10);
  Ref<TChannel> hidden = globalSnd->newMusicCHN;
  const float level = globalSnd->newPer;
  globalSnd->hideMusic();
  EXPECT_EQ(globalSnd->oldMusicCHN, hidden);
  EXPECT_EQ(globalSnd->oldPer, level);
  EXPECT_EQ(globalSnd->newMusicCHN, nullptr);
  // The channel has moved to the old side, but the manager still remembers which music was chosen.
  EXPECT_EQ(globalSnd->newMusicData->id, "game-1");

  globalSnd->playMyMusic("title");
  EXPECT_EQ(globalSnd->oldMusicCHN, hidden);  // not touched: still fading
  EXPECT_EQ(globalSnd->newPer, 0);
  // Enough because the hidden music started down from its level after only ten frames; from full
  // volume it would need about three times as many.
  Frames(11);
  EXPECT_EQ(globalSnd->oldMusicCHN, nullptr);
  EXPECT_EQ(seam::ActiveChannelCount(), 1);
}

TEST_F(AudioManager, MusicVolumeZeroSilencesAndTheSliderBringsItBackAtOnce) {
  globalSnd->playMyMusic("title");
  Frames(40);
  EXPECT_GT(test::loudness(), 0);
  // The slider at 0: update applies the setting every frame.
  options->musicVol = 0;
  Frames(1);
  EXPECT_EQ(test::loudness(), 0);
  // Only the level drops to zero. The channel keeps running, which is why the next volume is heard
  // after a single frame.
  EXPECT_TRUE(ChannelIsPlaying(globalSnd->newMusicCHN));
  options->musicVol = 6;
  Frames(1);
  EXPECT_GT(test::loudness(), 0);

  // Through the settings, 0 stops the music, and the next volume starts it again.
  options->musicVol = 0;
  options->SetVolumes();
  EXPECT_EQ(globalSnd->newMusicCHN, nullptr);
  EXPECT_EQ(seam::ActiveChannelCount(), 0);
  options->musicVol = 5;
  options->SetVolumes();
  ASSERT_NE(globalSnd->newMusicCHN, nullptr);
  // The music is started again from the remembered data, without another call to playMyMusic.
  EXPECT_EQ(globalSnd->newMusicData->id, "title");
}

TEST_F(AudioManager, AmbientFadesInAndOutOverTwentyFramesThenItsChannelIsFreed) {
  globalSnd->playAmbient("STAGE-1");
  Frames(19);
  EXPECT_LT(globalSnd->rainP, 1);
  Frames(1);
  EXPECT_EQ(globalSnd->rainP, 1);
  globalSnd->stopAmbient();
  Frames(19);
  // One frame before the end the channel must still be held; it is let go only when rainP reaches
  // 0.
  EXPECT_NE(globalSnd->ambientCHN, nullptr);
  Frames(1);
  EXPECT_EQ(globalSnd->rainP, 0);
  EXPECT_EQ(globalSnd->ambientCHN, nullptr);
  EXPECT_EQ(seam::ActiveChannelCount(), 0);

  // A second ambient started over the first never leaves the first looping out of reach.
  globalSnd->playAmbient("stage-1");
  globalSnd->playAmbient("stage-2");
  // No frame runs between the two calls, so the first ambient is stopped at once and not faded
  // out.
  EXPECT_EQ(seam::ActiveChannelCount(), 1);
}

TEST_F(AudioManager, PauseHoldsMusicAndAmbientButNotEffects) {
  globalSnd->playMyMusic("title");
  globalSnd->playAmbient("stage-1");
  // Lets both fades finish before the pause.
  Frames(40);
  globalSnd->Pause();
  globalSnd->playMySound("hit");
  const int effectOnly = test::loudness();
  EXPECT_GT(effectOnly, 0);
  test::mixSeconds(0.6);  // the effect ends; music and ambient wait
  EXPECT_EQ(test::loudness(), 0);
  // Paused channels still count as active, so these two are the music and the ambient.
  EXPECT_EQ(seam::ActiveChannelCount(), 2);
  globalSnd->UnPause();
  EXPECT_GT(test::loudness(), 0);
}

TEST_F(AudioManager, TestSoundRepeatsOnlyOnceTheLastHasEnded) {
  globalSnd->PlayTest();
  Ref<TChannel> first = globalSnd->soundTestChN;
  ASSERT_NE(first, nullptr);
  // Called while the first sound still plays, so the same channel stays in place.
  globalSnd->PlayTest();
  EXPECT_EQ(globalSnd->soundTestChN, first);
  test::mixSeconds(0.3);
  globalSnd->PlayTest();
  EXPECT_NE(globalSnd->soundTestChN, first);
}

TEST(AudioManagerTable, SilentGameReadsNothingAndPlaysNothing) {
  test::GameSetup setup = test::BlankContent();
  // The marker has to be in the setup before the game is built from it.
  setup.markers = {"noSounds.txt"};
  test::Game game(setup);
  // A complete, valid table is written, so the empty lists below come from the silent flag and not
  // from a lack of files.
  WriteSoundsTable(game);
  ASSERT_NE(noSoundsFlag, 0);
  globalSnd->setup();
  globalSnd->_setupAmbients();
  globalSnd->_setupExactMusic(1);
  EXPECT_EQ(globalSnd->sounds->Count(), 0);
  EXPECT_EQ(globalSnd->musics->Count(), 0);
  EXPECT_EQ(globalSnd->ambients->Count(), 0);
  globalSnd->playMyMusic("title");
  globalSnd->playAmbient("stage-1");
  globalSnd->playMySound("hit");
  globalSnd->click();
  globalSnd->PlayTest();
  EXPECT_EQ(seam::ActiveChannelCount(), 0);
}

TEST(AudioManagerTable, MissingAndBrokenFilesAreAnnouncedAndKept) {
  test::Game game(test::BlankContent());
  test::writeFile(game.workFolder() + "/game/data/sounds.txt",
                  "globalSnd {\n\tmusics = 2\n\tambients = 1\n\tsounds = 1\n" +
                      Entry("music1", "gone", "music/gone.ogg") +
                      Entry("music2", "broken", "music/broken.ogg") +
                      Entry("ambient1", "wind", "music/wind.ogg") +
                      Entry("snd1", "tick", "sfx/tick.wav") + "}\n");
  // Of the four files named in the table only this one exists, and its content cannot be decoded.
  test::writeFile(game.workFolder() + "/game/music/broken.ogg", "not a sound");
  // The missing effect is reported on standard output, the musics and the ambient through
  // notifications, so both are checked.
  testing::internal::CaptureStdout();
  globalSnd->setup();
  globalSnd->_setupExactMusic(2);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("NO SOUND: game/sfx/tick.wav  FILETYPE: 0\n"), std::string::npos) << out;
  // The whole list is compared, so a repeated message or another order fails too. The broken file
  // comes last, after both missing ones.
  EXPECT_EQ(seam::Notifications(),
            (std::vector<std::string>{"NO FILE: game/music/gone.ogg",
                                      "NO AMBIENT FILE: game/music/wind.ogg",
                                      "NIE UDALO SIE ZALADOWAC: game/music/broken.ogg FILETYPE : 1"}));
  // Entries without a usable sound stay in the lists, so the later lookups by id can still find
  // them and must cope with having nothing to play.
  EXPECT_EQ(globalSnd->musics->Count(), 2);
  EXPECT_EQ(globalSnd->ambients->Count(), 1);
  EXPECT_EQ(globalSnd->sounds->Count(), 1);
  // Nothing of it plays, and nothing breaks.
  globalSnd->playMyMusic("gone");
  globalSnd->playAmbient("wind");
  globalSnd->playMySound("tick");
  EXPECT_EQ(seam::ActiveChannelCount(), 0);
}

}  // namespace
