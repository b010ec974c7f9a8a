// The stand-in generator's images and sounds load through the same libraries
// the game draws and plays them with.
#ifdef DORI_HAVE_DESKTOP
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "EngineFixture.hpp"

namespace fs = std::filesystem;

TEST(DesktopStandIns, GeneratedImagesAndTonesLoad) {
    TempDir root;
    fs::create_directories(root.path() / "src");
    fs::create_directories(root.path() / "assets/CUI");
    std::ofstream(root.path() / "src/names.cpp")
        << "auto a = \"CUI/emailNUM.png\"; auto b = \"sounds/Button.mp3\"; auto c = \"sounds/bgmusic.mp3\";\n"
           "auto d = \"sounds/hit.wav\"; auto e = \"CUI/kept.png\"; // \"CUI/comment.png\"\n"
           "auto f = \"maps/map1.jpg\";\n";
    std::ofstream(root.path() / "assets/CUI/kept.png") << "mine";
    fs::path tools = fs::path(DORI_ASSET_DIR).parent_path() / "tools";
    std::string cmd = "python3 '" + (tools / "gen_placeholder_assets.py").string() + "' --root '" +
                      root.path().string() + "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_FALSE(fs::exists(root.path() / "assets/CUI/comment.png"));  // names in comments do not count
    {
        std::ifstream kept(root.path() / "assets/CUI/kept.png");
        std::string s((std::istreambuf_iterator<char>(kept)), {});
        EXPECT_EQ(s, "mine");  // existing files are never replaced
    }

    SDL_Surface* img = IMG_Load((root.path() / "assets/CUI/emailNUM.png").string().c_str());
    ASSERT_NE(img, nullptr) << IMG_GetError();
    EXPECT_EQ(img->w, 64);
    SDL_Surface* c = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
    std::set<Uint32> colours;
    for (int i = 0; i < c->w * c->h; ++i) colours.insert(static_cast<Uint32*>(c->pixels)[i]);
    EXPECT_GE(colours.size(), 3u);  // shape, border, name
    SDL_FreeSurface(c);
    SDL_FreeSurface(img);
    SDL_Surface* jpg = IMG_Load((root.path() / "assets/maps/map1.jpg").string().c_str());
    ASSERT_NE(jpg, nullptr) << IMG_GetError();
    EXPECT_GT(jpg->w, 8);
    SDL_FreeSurface(jpg);

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    struct Case {
        const char* file;
        double minSeconds, maxSeconds;
    };
    for (Case k : {Case{"sounds/Button.mp3", 0.05, 0.5}, Case{"sounds/bgmusic.mp3", 2, 5}, Case{"sounds/hit.wav", 0.05, 0.5}}) {
        SCOPED_TRACE(k.file);
        Mix_Chunk* ch = Mix_LoadWAV((root.path() / "assets" / k.file).string().c_str());
        ASSERT_NE(ch, nullptr) << Mix_GetError();
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        double seconds = double(ch->alen) / (2.0 * channels * freq);
        EXPECT_GT(seconds, k.minSeconds);
        EXPECT_LT(seconds, k.maxSeconds);
        int peak = 0;
        auto* s = reinterpret_cast<const Sint16*>(ch->abuf);
        for (Uint32 i = 0; i < ch->alen / 2; ++i) peak = std::max(peak, std::abs(int(s[i])));
        EXPECT_GT(peak, 3000) << "silent";
        Mix_FreeChunk(ch);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    unsetenv("SDL_AUDIODRIVER");
}
#endif
