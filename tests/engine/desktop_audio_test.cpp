// Music and effects through the mixer on SDL's dummy audio device.
#ifdef DORI_HAVE_DESKTOP
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "../../engine/platform/desktop/sdl_audio.hpp"
#include "EngineFixture.hpp"
#include "engine/log.hpp"

namespace fs = std::filesystem;

namespace {

// A mono 16-bit tone of the given length.
void writeWav(const fs::path& p, double seconds) {
    // A low rate keeps the files small: 5 seconds come to 110250 samples, or 220500 bytes.
    const int rate = 22050;
    int n = int(rate * seconds);
    std::ofstream o(p, std::ios::binary);
    auto u32 = [&](uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    o << "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36, plus 2 bytes a sample. For 0.05 seconds, n is 1102 and
    // the size is 2240.
    u32(36 + n * 2);
    o << "WAVEfmt ";
    // In order: chunk length, PCM, one channel, sample rate, bytes per second, bytes per frame,
    // bits per sample. The rate and size fields must agree with the samples written below.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    o << "data";
    u32(n * 2);
    for (int i = 0; i < n; ++i) u16(uint16_t(int16_t(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
}

// Gives each test a fresh audio engine and two tones: one short enough to end during a test, one
// long enough to still be playing when a test looks.
class DesktopAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the device is opened, because SDL picks its driver from this variable
        // at that moment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        writeWav(dir.path() / "beep.wav", 0.05);
        writeWav(dir.path() / "long.wav", 5);
        // Turns a sound's name into a path, or into nothing when the file is absent. It reads dir
        // through this, so the engine must not outlive the fixture.
        audio = eng::desktop::openSdlAudio([this](const std::string& n) -> std::optional<std::string> {
            fs::path p = dir.path() / n;
            if (fs::exists(p)) return p.string();
            return std::nullopt;
        });
        ASSERT_NE(audio, nullptr);
    }
    void TearDown() override {
        // Closes the audio while the driver setting and the sound files are still there.
        audio.reset();
        unsetenv("SDL_AUDIODRIVER");
    }
    TempDir dir;
    std::shared_ptr<eng::AudioEngine> audio;
};

}  // namespace

TEST_F(DesktopAudio, EffectsHaveIdsLoopAndStop) {
    unsigned a = audio->playEffect("long.wav", false);
    unsigned b = audio->playEffect("long.wav", true);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    // Two plays of one file need separate ids, or stopping one would stop the other.
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio->isEffectPlaying(a));
    EXPECT_TRUE(audio->isEffectPlaying(b));
    audio->stopEffect(a);
    EXPECT_FALSE(audio->isEffectPlaying(a));
    EXPECT_TRUE(audio->isEffectPlaying(b));
    audio->stopEffect(a);  // twice: nothing
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(b));
    // 0 is what a failed play returns, so it must never count as playing.
    EXPECT_FALSE(audio->isEffectPlaying(0));
    // A short effect ends by itself; a looping one does not.
    unsigned shortOne = audio->playEffect("beep.wav", false);
    unsigned looping = audio->playEffect("beep.wav", true);
    // Waits at most about a second for a sound of 0.05 seconds and leaves as soon as it ends. By
    // then the looping copy has also passed its own length, so finding it still playing means it
    // really repeats.
    for (int i = 0; i < 100 && audio->isEffectPlaying(shortOne); ++i) SDL_Delay(10);
    EXPECT_FALSE(audio->isEffectPlaying(shortOne));
    EXPECT_TRUE(audio->isEffectPlaying(looping));
}

TEST_F(DesktopAudio, MissingSoundsPlayNothingAndAreLoggedOnce) {
    eng::LogCapture logs;
    EXPECT_EQ(audio->playEffect("sounds/none.mp3", false), 0u);
    EXPECT_EQ(audio->playEffect("sounds/none.mp3", false), 0u);
    // A third try by another route, which must not add a log line.
    audio->preloadEffect("sounds/none.mp3");
    EXPECT_EQ(logs.count("sounds/none.mp3"), 1u) << logs.joined();
    // This file exists, so the lookup succeeds and the failure comes from decoding. It must also
    // give id 0 and a single log line.
    std::ofstream(dir.path() / "broken.mp3") << "not a sound";
    EXPECT_EQ(audio->playEffect("broken.mp3", false), 0u);
    EXPECT_EQ(logs.count("broken.mp3"), 1u);
    audio->playMusic("sounds/nomusic.mp3", true);
    EXPECT_FALSE(audio->isMusicPlaying());
}

TEST_F(DesktopAudio, PreloadAndUnloadEvenWhilePlaying) {
    // isLoaded is called on the concrete class, to see whether a sound is in memory.
    auto* sdl = static_cast<eng::desktop::SdlAudio*>(audio.get());
    audio->preloadEffect("long.wav");
    EXPECT_TRUE(sdl->isLoaded("long.wav"));
    unsigned id = audio->playEffect("long.wav", true);
    audio->unloadEffect("long.wav");  // stops it first
    EXPECT_FALSE(sdl->isLoaded("long.wav"));
    EXPECT_FALSE(audio->isEffectPlaying(id));
    EXPECT_NE(audio->playEffect("long.wav", false), 0u);  // loads again
    // Unloading a name that was never loaded must simply return.
    audio->unloadEffect("never.wav");
}

TEST_F(DesktopAudio, MusicPausesResumesAndStops) {
    audio->playMusic("long.wav", true);
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->pauseMusic();
    // Paused music counts as not playing, although it can be resumed.
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->resumeMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->rewindMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->stopMusic(false);
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->playMusic("long.wav", false);
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->stopMusic(true);
    EXPECT_FALSE(audio->isMusicPlaying());
    // Volumes are held to 0 to 1: 1.7 becomes 1 and -1 becomes 0, while 0.25 is kept.
    audio->setMusicVolume(1.7f);
    EXPECT_FLOAT_EQ(audio->musicVolume(), 1);
    audio->setEffectsVolume(-1);
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 0);
    audio->setEffectsVolume(0.25f);
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 0.25f);
}

TEST(DesktopAudioDevice, NoDeviceMeansNullAudioWithOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    eng::LogCapture logs;
    auto a = eng::desktop::openSdlAudio({});
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(logs.count("no audio device"), 1u) << logs.joined();
    // The total matters too: no second message may go with the one about the device.
    EXPECT_EQ(logs.lines().size(), 1u);
}
// The game's own sound files, decoded by the mixer as the game plays them.
TEST(DesktopGameSounds, EveryFileDecodesUnclippedAndPlays) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::path dir = fs::path(DORI_ASSET_DIR) / "sounds";
    auto audio = eng::desktop::openSdlAudio([&](const std::string& n) -> std::optional<std::string> {
        return fs::exists(dir / n) ? std::optional<std::string>((dir / n).string()) : std::nullopt;
    });
    ASSERT_NE(audio, nullptr);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The result is how many times the mixer is open, so 1 also shows that earlier tests closed
    // theirs. The format is checked next because the samples are read below as signed 16-bit
    // values.
    ASSERT_EQ(Mix_QuerySpec(&freq, &format, &channels), 1);
    ASSERT_EQ(format, AUDIO_S16SYS);
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path());
    // Directory order is unspecified; sorting makes runs comparable.
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << dir;
    for (const fs::path& p : files) {
        std::string name = p.filename().string();
        SCOPED_TRACE(name);
        Mix_Chunk* c = Mix_LoadWAV(p.string().c_str());  // as the backend loads an effect
        ASSERT_NE(c, nullptr) << Mix_GetError();
        const auto* s = reinterpret_cast<const Sint16*>(c->abuf);
        // A frame holds one 2-byte sample for each channel, so in stereo 4000 bytes are 1000
        // frames.
        size_t frames = c->alen / (2 * size_t(channels));
        double seconds = double(frames) / freq;
        EXPECT_GE(seconds, 0.03);
        EXPECT_LE(seconds, 40.0);
        int peak = 0;
        size_t firstLoud = frames;
        double sum = 0, energy = 0;
        // Covers the interleaved samples of every channel. The sums are doubles because squares
        // near full scale are about a billion each and would soon overflow an int.
        for (size_t i = 0; i < frames * size_t(channels); ++i) {
            int v = s[i];
            peak = std::max(peak, std::abs(v));
            sum += v;
            energy += double(v) * v;
        }
        // Finds the first frame whose first channel rises above a hundredth of the peak, for
        // example above 80 when the peak is 8000. If none does, firstLoud stays at the full
        // length.
        for (size_t i = 0; i < frames && firstLoud == frames; ++i)
            if (std::abs(int(s[i * size_t(channels)])) > peak / 100) firstLoud = i;
        double samples = double(frames) * channels;
        EXPECT_LT(peak, 32767) << "clipped";
        EXPECT_GT(peak, 6000) << "nearly silent";
        EXPECT_GT(std::sqrt(energy / samples), 300) << "nearly silent";
        // The limit is about 164, half a percent of full scale. A larger average means the wave is
        // off centre, which can click when a sound starts or stops.
        EXPECT_LT(std::abs(sum / samples), 0.005 * 32768) << "DC offset";
        // A shot or a click that lags its cause feels broken.
        EXPECT_LT(double(firstLoud) / freq, 0.02) << "starts late";
        if (seconds > 15) {
            // A music loop: its end runs into its start with no step bigger
            // than the largest inside it.
            for (int ch = 0; ch < channels; ++ch) {
                // Each channel is measured alone, since neighbouring values in the buffer belong
                // to different channels.
                int step = 0;
                for (size_t i = 1; i < frames; ++i)
                    step = std::max(step, std::abs(s[i * channels + ch] - s[(i - 1) * channels + ch]));
                EXPECT_LE(std::abs(s[ch] - s[(frames - 1) * channels + ch]), step) << "channel " << ch;
            }
        }
        Mix_FreeChunk(c);
        // The checks above used the mixer directly; now the same file goes through the backend,
        // once as an effect and once as music.
        EXPECT_NE(audio->playEffect(name, false), 0u);
        audio->playMusic(name, true);
        EXPECT_TRUE(audio->isMusicPlaying());
        audio->stopAllEffects();
        audio->stopMusic(true);
    }
    audio.reset();
    unsetenv("SDL_AUDIODRIVER");
}
#endif
