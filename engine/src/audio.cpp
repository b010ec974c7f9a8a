/*
 * Stands in for a sound device by bookkeeping alone: a call appends a line to a shared log, then
 * updates the state that describes what would be heard. Music is a single track with a playing and
 * a paused flag, while effects are a map from id to path, so several can run from one path.
 */
#include "engine/audio.hpp"

namespace eng {

namespace {
// The record is for tests; a long headless run must not grow it without end.
void record(std::vector<std::string>& calls, std::string c) {
    // Trimming a block of 10000 makes the slow erase at the front rare: a full log drops to 10001
    // entries with the new one.
    if (calls.size() >= 20000) calls.erase(calls.begin(), calls.begin() + 10000);
    calls.push_back(std::move(c));
}
}  // namespace

void RecordingAudio::playMusic(const std::string& path, bool loop) {
    record(calls, "playMusic " + path + (loop ? " loop" : ""));
    music_ = path;
    musicPlaying_ = true;
    musicPaused_ = false;
    ++musicStarts;
}
void RecordingAudio::stopMusic(bool release) {
    record(calls, release ? "stopMusic release" : "stopMusic");
    musicPlaying_ = false;
    musicPaused_ = false;
}
void RecordingAudio::pauseMusic() {
    record(calls, "pauseMusic");
    musicPaused_ = true;
}
void RecordingAudio::resumeMusic() {
    record(calls, "resumeMusic");
    musicPaused_ = false;
}
void RecordingAudio::rewindMusic() {
    record(calls, "rewindMusic");
    // A rewind counts as a new start only while a track plays, and a paused track still does.
    if (musicPlaying_) ++musicStarts;
}
void RecordingAudio::setMusicVolume(float v) {
    record(calls, "setMusicVolume");
    musicVolume_ = v;
}
unsigned RecordingAudio::playEffect(const std::string& path, bool loop) {
    record(calls, "playEffect " + path + (loop ? " loop" : ""));
    unsigned id = nextId_++;
    playing_[id] = path;
    return id;
}
void RecordingAudio::stopEffect(unsigned id) {
    record(calls, "stopEffect " + std::to_string(id));
    playing_.erase(id);
}
void RecordingAudio::stopAllEffects() {
    record(calls, "stopAllEffects");
    playing_.clear();
}
void RecordingAudio::preloadEffect(const std::string& path) { record(calls, "preloadEffect " + path); }
void RecordingAudio::unloadEffect(const std::string& path) { record(calls, "unloadEffect " + path); }
void RecordingAudio::setEffectsVolume(float v) {
    record(calls, "setEffectsVolume");
    effectsVolume_ = v;
}

}  // namespace eng
