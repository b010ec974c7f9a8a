#include "engine/audio.hpp"

namespace eng {

void RecordingAudio::playMusic(const std::string& path, bool loop) {
    calls.push_back("playMusic " + path + (loop ? " loop" : ""));
    music_ = path;
    musicPlaying_ = true;
    musicPaused_ = false;
    ++musicStarts;
}
void RecordingAudio::stopMusic(bool release) {
    calls.push_back(release ? "stopMusic release" : "stopMusic");
    musicPlaying_ = false;
    musicPaused_ = false;
}
void RecordingAudio::pauseMusic() {
    calls.push_back("pauseMusic");
    musicPaused_ = true;
}
void RecordingAudio::resumeMusic() {
    calls.push_back("resumeMusic");
    musicPaused_ = false;
}
void RecordingAudio::rewindMusic() {
    calls.push_back("rewindMusic");
    if (musicPlaying_) ++musicStarts;
}
void RecordingAudio::setMusicVolume(float v) {
    calls.push_back("setMusicVolume");
    musicVolume_ = v;
}
unsigned RecordingAudio::playEffect(const std::string& path, bool loop) {
    calls.push_back("playEffect " + path + (loop ? " loop" : ""));
    unsigned id = nextId_++;
    playing_[id] = path;
    return id;
}
void RecordingAudio::stopEffect(unsigned id) {
    calls.push_back("stopEffect " + std::to_string(id));
    playing_.erase(id);
}
void RecordingAudio::stopAllEffects() {
    calls.push_back("stopAllEffects");
    playing_.clear();
}
void RecordingAudio::preloadEffect(const std::string& path) { calls.push_back("preloadEffect " + path); }
void RecordingAudio::unloadEffect(const std::string& path) { calls.push_back("unloadEffect " + path); }
void RecordingAudio::setEffectsVolume(float v) {
    calls.push_back("setEffectsVolume");
    effectsVolume_ = v;
}

}  // namespace eng
