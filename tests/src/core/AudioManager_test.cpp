/*
 * Checks the bookkeeping of the sound managers against the fixture's audio backend, which counts
 * how often music starts. BackgoundMusic holds the remembered track and decides whether a request
 * starts anything; the switches for music and effects gate the calls. The tests are long sequences
 * in which each step builds on the state the one before left.
 */
#include <gtest/gtest.h>

#include "GameFixture.hpp"
#include "core/AudioManager.hpp"
#include "core/GameManager.hpp"

class AudioManagerTest : public GameFixture {};

TEST_F(AudioManagerTest, MusicBookkeeping) {
    auto& am = AudioManager::instance();
    am.set_is_play_music(true);
    const std::string menu = "sounds/mainbgSound.mp3", fight = "sounds/mainfightSound.mp3";

    am.playBackgroundMusicNoCover(menu, true);
    am.playBackgroundMusicNoCover(menu, true);
    EXPECT_EQ(audio->musicStarts, 1) << "the same track again neither restarts nor interrupts";

    am.stopBackgroundMusic();
    EXPECT_FALSE(am.BackgoundMusic.has_value());
    am.playBackgroundMusicNoCover(menu, true);
    EXPECT_EQ(audio->musicStarts, 2) << "a stop forgets the track: it starts again";

    am.pauseBackgroundMusic();
    am.resumeBackgroundMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    // The music is sounding again after the resume, but the pause emptied the record the
    // comparison uses, so the track starts anew.
    am.playBackgroundMusicNoCover(menu, true);
    EXPECT_EQ(audio->musicStarts, 3) << "a pause forgets the track too";

    am.playBackgroundMusic(std::nullopt);
    EXPECT_EQ(audio->musicStarts, 4) << "no path replays the remembered track";
    EXPECT_EQ(audio->currentMusic(), menu);

    am.set_is_play_music(false);
    // With the music off, neither call may put the fight track in place of the remembered one.
    am.playBackgroundMusic(fight);
    am.playBackgroundMusicNoCover(fight);
    EXPECT_EQ(am.BackgoundMusic, menu) << "music off: nothing plays, nothing changes";
    am.stopBackgroundMusic();
    EXPECT_FALSE(am.BackgoundMusic.has_value()) << "a stop still forgets";

    am.set_is_play_music(true);
    am.playBackgroundMusicNoCover(menu, true);
    am.setBackgroundMusicVolume(0);
    EXPECT_FALSE(am.is_play_music());
    EXPECT_FALSE(am.BackgoundMusic.has_value()) << "volume 0 pauses and forgets the track";
    int starts = audio->musicStarts;
    // A volume above 0 turns the switch back on, but the track was forgotten at volume 0, so a
    // caller has to ask for music again.
    am.setBackgroundMusicVolume(0.5f);
    EXPECT_TRUE(am.is_play_music());
    EXPECT_EQ(audio->musicStarts, starts) << "nothing resumes by itself";
    EXPECT_FALSE(audio->isMusicPlaying());
}

TEST_F(AudioManagerTest, EffectsSwitchAndTables) {
    auto& am = AudioManager::instance();
    am.set_play_sound_effect(false);
    EXPECT_FALSE(am.playEffect("sounds/Button.mp3").has_value());
    EXPECT_TRUE(am.LoadEffectFile.empty());
    EXPECT_TRUE(am.LoadSoundEffects.empty());
    am.set_play_sound_effect(true);
    auto id = am.playEffect("sounds/Button.mp3");
    ASSERT_TRUE(id);
    // One table is keyed by sound id and the other leads from path to id; a stop has to take the
    // id out of the first.
    EXPECT_TRUE(am.LoadSoundEffects.count(*id));
    EXPECT_EQ(am.LoadEffectSoundId.at("sounds/Button.mp3"), *id);
    EXPECT_TRUE(am.isEffectPlaying("sounds/Button.mp3"));
    am.stopEffect(id);
    EXPECT_FALSE(am.LoadSoundEffects.count(*id));
    EXPECT_FALSE(am.isEffectPlaying("sounds/Button.mp3"));
    am.stopEffect(std::nullopt);  // harmless
    am.setEffectsVolume(0);
    EXPECT_FALSE(am.is_play_sound_effect());
}

TEST_F(AudioManagerTest, ShellFlagsOnAFreshStore) {
    auto& gm = GameManager::instance();
    EXPECT_FALSE(gm.getflage());
    EXPECT_FALSE(gm.getEffSongState());
    EXPECT_FALSE(gm.getOpened());
    gm.setOpened();
    EXPECT_TRUE(prefs().getBool("isOpened"));
    GameSound::instance().Initer();
    // The two flags are separate: after this call bplay is still true and bSound is false.
    GameSound::instance().setbplay(false);
    EXPECT_TRUE(GameSound::instance().bplay);
    EXPECT_FALSE(GameSound::instance().bSound);
}
