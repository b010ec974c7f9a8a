// Music and sound effects through SDL2_mixer. Nothing here waits on the audio
// device: game time never depends on it.
#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <unordered_map>

#include "engine/desktop.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "sdl_audio.hpp"

namespace eng {
namespace desktop {

namespace {
// Effects that can sound at once; music plays outside these channels.
constexpr int kChannels = 32;

// The sound libraries below SDL (ALSA above all) print their own errors to
// the process's standard error while a device is looked for; the reason the
// game gives in one line of its own is enough.
class QuietStderr {
public:
    // The redirection covers the whole process, other threads too, so an instance should live
    // briefly. The flush first sends text already buffered to the real standard error.
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Skipped when the descriptor could not be saved, since the redirection could then not be
        // undone.
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        // Text buffered meanwhile must leave before the descriptor is restored, or it would show
        // up after all.
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};
}  // namespace

// Needs the mixer device already open, as openSdlAudio leaves it. An owner of 0 marks a channel
// without an effect.
SdlAudio::SdlAudio(Resolver resolve) : resolve_(std::move(resolve)) {
    Mix_AllocateChannels(kChannels);
    channelOwner_.assign(kChannels, 0);
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    Mix_Volume(-1, MIX_MAX_VOLUME);
}

// Playback stops before the sounds are freed, and they are freed before the device closes. The
// last three calls undo what openSdlAudio started.
SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    if (music_) Mix_FreeMusic(music_);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<std::string> SdlAudio::file(const std::string& path) {
    auto f = resolve_ ? resolve_(path) : std::optional<std::string>(path);
    // Missing and unreadable sounds share logged_, so a path is reported once in all, however
    // often it is played.
    if (!f && logged_.insert(path).second) notice(strfmt("sound \"%s\": file not found; not played", path.c_str()));
    return f;
}

void SdlAudio::playMusic(const std::string& path, bool loop) {
    Mix_HaltMusic();
    // The same path keeps its loaded music and starts again from the beginning. musicPath_ counts
    // only while music_ is set.
    if (music_ && musicPath_ != path) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    if (!music_) {
        auto f = file(path);
        if (!f) return;
        // Opened by content, not by extension: generated stand-ins may be
        // in another format than their names say.
        SDL_RWops* rw = SDL_RWFromFile(f->c_str(), "rb");
        // MUS_NONE makes the mixer detect the format, and the final 1 hands it the stream to
        // close, also on failure.
        music_ = rw ? Mix_LoadMUSType_RW(rw, MUS_NONE, 1) : nullptr;
        if (!music_) {
            if (logged_.insert(path).second)
                notice(strfmt("music \"%s\" (%s): cannot be played: %s", path.c_str(), f->c_str(), Mix_GetError()));
            return;
        }
        musicPath_ = path;
    }
    // For music 1 means once; for a channel, as in playEffect, 0 does.
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

// Without release the music stays loaded, so playing the same path again skips the load.
void SdlAudio::stopMusic(bool release) {
    Mix_HaltMusic();
    if (release && music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicPath_.clear();
    }
}

void SdlAudio::pauseMusic() { Mix_PauseMusic(); }
void SdlAudio::resumeMusic() { Mix_ResumeMusic(); }
void SdlAudio::rewindMusic() {
    if (Mix_PlayingMusic()) Mix_RewindMusic();
}
// The mixer counts paused music as playing, hence the second test.
bool SdlAudio::isMusicPlaying() const { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

void SdlAudio::setMusicVolume(float v) {
    musicVolume_ = std::clamp(v, 0.0f, 1.0f);
    // The added half rounds to the nearest step of 128: 0.7 gives 90.1, so 90.
    Mix_VolumeMusic(int(musicVolume_ * MIX_MAX_VOLUME + 0.5f));
}

// Only loaded chunks are stored, so a failed path is tried again on the next call. The pointer
// stays owned by chunks_ until unloadEffect or the destructor.
Mix_Chunk* SdlAudio::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    auto f = file(path);
    if (!f) return nullptr;
    Mix_Chunk* c = Mix_LoadWAV(f->c_str());
    if (!c && logged_.insert(path).second)
        notice(strfmt("sound \"%s\" (%s): cannot be played: %s", path.c_str(), f->c_str(), Mix_GetError()));
    if (c) chunks_[path] = c;
    return c;
}

unsigned SdlAudio::playEffect(const std::string& path, bool loop) {
    Mix_Chunk* c = chunk(path);
    if (!c) return 0;
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0 || ch >= int(channelOwner_.size())) return 0;  // every channel busy
    // Volume belongs to the channel, so it is set for each new effect.
    Mix_Volume(ch, int(effectsVolume_ * MIX_MAX_VOLUME + 0.5f));
    unsigned id = nextId_++;
    // When the counter wraps it skips 0, which callers get for an effect that did not start.
    if (nextId_ == 0) nextId_ = 1;
    // Replaces the id of the effect that last used this channel, so that old id no longer finds
    // it.
    channelOwner_[size_t(ch)] = id;
    channelChunk_[ch] = c;
    return id;
}

int SdlAudio::channelOf(unsigned id) const {
    // 0 must be refused first, since it would match a free channel.
    if (id == 0) return -1;
    for (size_t i = 0; i < channelOwner_.size(); ++i)
        if (channelOwner_[i] == id) return int(i);
    return -1;
}

void SdlAudio::stopEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channelOwner_[size_t(ch)] = 0;
}

void SdlAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
    std::fill(channelOwner_.begin(), channelOwner_.end(), 0);
}

bool SdlAudio::isEffectPlaying(unsigned id) const {
    int ch = channelOf(id);
    // An effect that ended by itself keeps its channel entry until reuse, so the mixer is asked as
    // well.
    return ch >= 0 && Mix_Playing(ch);
}

void SdlAudio::preloadEffect(const std::string& path) { chunk(path); }

void SdlAudio::unloadEffect(const std::string& path) {
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    // A chunk must not be freed while a channel still plays it.
    for (auto& [ch, c] : channelChunk_) {
        if (c == it->second) {
            // The record may be out of date, so the channel is halted only if the mixer still has
            // this chunk there. Clearing the entry keeps a later chunk at the same address from
            // matching.
            if (Mix_GetChunk(ch) == c) Mix_HaltChannel(ch);
            channelOwner_[size_t(ch)] = 0;
            c = nullptr;
        }
    }
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

void SdlAudio::setEffectsVolume(float v) {
    effectsVolume_ = std::clamp(v, 0.0f, 1.0f);
    // Channel -1 means all of them, so effects already playing change too.
    Mix_Volume(-1, int(effectsVolume_ * MIX_MAX_VOLUME + 0.5f));
}

std::shared_ptr<AudioEngine> openSdlAudio(SdlAudio::Resolver resolve) {
    std::string problem;
    {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            problem = SDL_GetError();
        } else {
            // The result is not checked: a missing decoder does not stop the audio, and a file
            // that needs it fails when loaded.
            Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
            // Stereo at 44100 Hz; a buffer of 1024 frames is about 23 ms.
            if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
                // The message is copied before the shutdown calls, and logged only once standard
                // error is back.
                problem = Mix_GetError();
                Mix_Quit();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
    }
    if (!problem.empty()) {
        notice(strfmt("desktop: no audio device (%s): running silent", problem.c_str()));
        return nullptr;
    }
    return std::make_shared<SdlAudio>(std::move(resolve));
}

}  // namespace desktop

std::shared_ptr<AudioEngine> createDesktopAudio() {
    // Sounds are named by asset path; the engine that is current when a sound
    // is first played finds the file.
    return desktop::openSdlAudio([](const std::string& name) -> std::optional<std::string> {
        // Without a current engine the name itself serves as the path.
        if (!Engine::hasCurrent()) return name;
        auto p = engine().files().fullPath(name);
        if (!p) return std::nullopt;
        return p->string();
    });
}

}  // namespace eng
