#pragma once
// The engine's audio: one music track and sound effects with ids.
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class AudioEngine {
public:
    virtual ~AudioEngine() = default;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic(bool release) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void rewindMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual float musicVolume() const = 0;
    virtual void setMusicVolume(float v) = 0;
    // Returns the effect's id, 0 when nothing could be played.
    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual bool isEffectPlaying(unsigned id) const = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    virtual float effectsVolume() const = 0;
    virtual void setEffectsVolume(float v) = 0;
};

// Plays nothing and records every call; effects "play" until stopped.
class RecordingAudio : public AudioEngine {
public:
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool release) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void rewindMusic() override;
    bool isMusicPlaying() const override { return musicPlaying_ && !musicPaused_; }
    float musicVolume() const override { return musicVolume_; }
    void setMusicVolume(float v) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    bool isEffectPlaying(unsigned id) const override { return playing_.count(id) != 0; }
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    float effectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(float v) override;

    // "playMusic path loop", "stopMusic", "playEffect path", ... in call order.
    std::vector<std::string> calls;
    std::string currentMusic() const { return musicPlaying_ ? music_ : std::string(); }
    // How many times the track was started from its beginning.
    int musicStarts = 0;

private:
    std::string music_;
    bool musicPlaying_ = false, musicPaused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    unsigned nextId_ = 1;
    std::unordered_map<unsigned, std::string> playing_;
};

}  // namespace eng
