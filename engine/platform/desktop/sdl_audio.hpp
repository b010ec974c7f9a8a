/*
 * Declares an audio engine on SDL_mixer that plays a single music track alongside effects
 * identified by number. Callers pass paths, which the Resolver given at construction can turn into
 * a file name or reject with an empty optional. Effects are addressed by the id playEffect
 * returns, never by channel, and channelOf is the private step between the two.
 */
#pragma once
#include <SDL_mixer.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio.hpp"

namespace eng::desktop {

// One music track and effects on mixer channels. An effect id stays valid
// until its channel is taken by another effect or stopped.
class SdlAudio : public AudioEngine {
public:
    using Resolver = std::function<std::optional<std::string>(const std::string&)>;
    explicit SdlAudio(Resolver resolve);
    ~SdlAudio() override;

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool release) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void rewindMusic() override;
    bool isMusicPlaying() const override;
    // Both volume getters answer from the stored value, which starts at 1, without asking the
    // mixer.
    float musicVolume() const override { return musicVolume_; }
    void setMusicVolume(float v) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    bool isEffectPlaying(unsigned id) const override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    float effectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(float v) override;

    // Looks up the exact string passed in, without the resolver and without loading anything, so
    // another spelling of the same path counts as not loaded.
    bool isLoaded(const std::string& path) const { return chunks_.count(path) != 0; }

private:
    std::optional<std::string> file(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);
    int channelOf(unsigned id) const;

    Resolver resolve_;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::vector<unsigned> channelOwner_;
    std::unordered_map<int, Mix_Chunk*> channelChunk_;
    std::set<std::string> logged_;
    unsigned nextId_ = 1;
    float musicVolume_ = 1, effectsVolume_ = 1;
};

// Null (with one log line) when there is no audio device.
std::shared_ptr<AudioEngine> openSdlAudio(SdlAudio::Resolver resolve);

}  // namespace eng::desktop
