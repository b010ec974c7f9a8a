#pragma once
// The one way the game makes sound: one music track and sound effects, each
// behind its own switch, with the bookkeeping that lets screens ask for their
// music again without restarting it.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.hpp"

class AudioManager : public Singleton<AudioManager> {
public:
    void set_is_play_music(bool on) { musicOn_ = on; }
    void set_play_sound_effect(bool on) { effectsOn_ = on; }
    bool is_play_music() const { return musicOn_; }
    bool is_play_sound_effect() const { return effectsOn_; }

    // Returns the effect's id, or nothing when effects are off or it could not play.
    std::optional<unsigned> playEffect(const std::string& path, bool loop = false);
    void stopEffect(std::optional<unsigned> id);
    void stopAllEffects();
    void preloadEffect(const std::string& path);
    void preload(const std::vector<std::string>& paths);
    void unloadEffect(const std::string& path);
    bool isEffectPlaying(const std::string& path);

    // With no path, replays the remembered track.
    void playBackgroundMusic(const std::optional<std::string>& path, bool loop = false);
    void playBackgroundMusicNoCover(const std::string& path, bool loop = false);
    void setBackgoundMusic(const std::string& path) { BackgoundMusic = path; }
    void stopBackgroundMusic(bool release = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying();
    float getBackgroundMusicVolume();
    void setBackgroundMusicVolume(float v);
    void setEffectsVolume(float v);

    // The path of the track last started through the facade.
    std::optional<std::string> BackgoundMusic;
    std::map<std::string, bool> LoadEffectFile;
    std::map<unsigned, bool> LoadSoundEffects;
    std::map<std::string, unsigned> LoadEffectSoundId;

private:
    bool musicOn_ = true;
    bool effectsOn_ = true;
};
