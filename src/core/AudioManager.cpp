/*
 * Forwards sound calls to the engine's audio and records which files were loaded, which ids were
 * started and which track is current. The two switches hold back new starts only; stopping,
 * resuming and volume changes pass regardless. Setting a volume also sets the switch behind it, so
 * 0 blocks new starts and another value allows them again.
 */
#include "core/AudioManager.hpp"

#include "engine/engine.hpp"

namespace {
eng::AudioEngine& audio() { return eng::engine().audio(); }
}

std::optional<unsigned> AudioManager::playEffect(const std::string& path, bool loop) {
    if (!effectsOn_) return std::nullopt;
    unsigned id = audio().playEffect(path, loop);
    if (id == 0) return std::nullopt;
    LoadSoundEffects[id] = true;
    LoadEffectFile[path] = true;
    // One id is kept per path, so after two starts of the same file isEffectPlaying() asks about
    // the later one.
    LoadEffectSoundId[path] = id;
    return id;
}

void AudioManager::stopEffect(std::optional<unsigned> id) {
    if (!id) return;
    LoadSoundEffects.erase(*id);
    audio().stopEffect(*id);
}

void AudioManager::stopAllEffects() { audio().stopAllEffects(); }

void AudioManager::preloadEffect(const std::string& path) {
    if (LoadEffectFile.count(path)) return;
    audio().preloadEffect(path);
    LoadEffectFile[path] = true;
}

void AudioManager::preload(const std::vector<std::string>& paths) {
    for (auto& p : paths) audio().preloadEffect(p);
}

void AudioManager::unloadEffect(const std::string& path) {
    audio().unloadEffect(path);
    LoadEffectFile.erase(path);
}

bool AudioManager::isEffectPlaying(const std::string& path) {
    auto it = LoadEffectSoundId.find(path);
    if (it == LoadEffectSoundId.end()) return false;
    eng::log("isEffectPlaying..............");
    return audio().isEffectPlaying(it->second);
}

void AudioManager::playBackgroundMusic(const std::optional<std::string>& path, bool loop) {
    if (!musicOn_) return;
    std::optional<std::string> p = path ? path : BackgoundMusic;
    if (!p) return;
    audio().playMusic(*p, loop);
    BackgoundMusic = *p;
}

void AudioManager::playBackgroundMusicNoCover(const std::string& path, bool loop) {
    if (!musicOn_) return;
    if (BackgoundMusic && *BackgoundMusic == path) return;
    audio().playMusic(path, loop);
    BackgoundMusic = path;
}

void AudioManager::stopBackgroundMusic(bool release) {
    audio().stopMusic(release);
    // With the path forgotten, playBackgroundMusicNoCover() can start the same track again, while
    // playBackgroundMusic() without a path does nothing.
    BackgoundMusic.reset();
}

void AudioManager::pauseBackgroundMusic() {
    audio().pauseMusic();
    BackgoundMusic.reset();
}

void AudioManager::resumeBackgroundMusic() { audio().resumeMusic(); }
void AudioManager::rewindBackgroundMusic() { audio().rewindMusic(); }
bool AudioManager::isBackgroundMusicPlaying() { return audio().isMusicPlaying(); }
float AudioManager::getBackgroundMusicVolume() { return audio().musicVolume(); }

void AudioManager::setBackgroundMusicVolume(float v) {
    audio().setMusicVolume(v);
    if (v == 0) {
        musicOn_ = false;
        // Pausing also forgets the track, so raising the volume from 0 to 0.5 starts nothing by
        // itself; it takes a resume or a play call with a path.
        pauseBackgroundMusic();
    } else {
        musicOn_ = true;
    }
}

void AudioManager::setEffectsVolume(float v) {
    audio().setEffectsVolume(v);
    effectsOn_ = v != 0;
}
