// The asset check places the design tables' bare names in their folders; the
// stand-in generator's images load through the same library the game draws
// them with, and it leaves sounds to the sound generator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "EngineFixture.hpp"

namespace fs = std::filesystem;

namespace {
// Creates the missing folders first, since a stream cannot. The temporary stream closes at the end
// of the statement, so the text is on disk before a tool reads it.
void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// status is what std::system returned, so tests compare it only with zero. It starts at -1 so that
// a run that never happened does not look like a success.
struct ToolRun {
    int status = -1;
    std::string out;
};

// Runs a script from the tools folder beside the real assets, but points --root at a temporary
// tree, so the project's own files are not the ones examined. args goes in unquoted and may hold
// several options. Output and errors share one file inside that root, which is read back once the
// command has ended.
ToolRun runTool(const fs::path& root, const std::string& tool, const std::string& args = "") {
    fs::path tools = fs::path(DORI_ASSET_DIR).parent_path() / "tools";
    fs::path out = root / "tool.out";
    std::string cmd = "python3 '" + (tools / tool).string() + "' --root '" + root.string() + "' " + args + " > '" +
                      out.string() + "' 2>&1";
    ToolRun r;
    r.status = std::system(cmd.c_str());
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    r.out = ss.str();
    return r;
}

// Tables as the data modules write them: helpers' arguments, designated
// fields, positional records, and the same bare name in two tables.
void writeTables(const fs::path& root) {
    writeFile(root / "src/data/data_itemConfig.cpp",
              "void load() {\n"
              "    item(1, \"美金\", \"基础货币\", \"cash.png\", 0);\n"
              "    itemConfig({.fightPng = \"bullet.png\", .iconPng = \"Clip.png\", .id = 51});\n"
              "}\n");
    // "1.png" here belongs to Checkpoint, while the achievement table below uses the same name for
    // chenjiu. One file must not satisfy both.
    writeFile(root / "src/data/data_mapConfig.cpp",
              "void chapter() { m.areaPng = {\"0.png\", \"1.png\"}; }\n"
              "void load() { chapter(1, \"name\", \"ditu0.jpg\", {1, 1}); }\n");
    writeFile(root / "src/data/data_achievementConfig.cpp",
              "void load() { add(11, \"新兵\", \"杀死1个僵尸\", \"1.png\", 2, 1, 1, 500); }\n");
    // The struct gives the field order for the positional record written next. Counting along it,
    // {3, 4, 2, name, "grenade_1.png", 3} puts the picture in itemPng, the fifth field, and 4 in
    // item.
    writeFile(root / "src/data/data_everydayConfig.hpp",
              "struct EverydayConfig {\n    int id = 0;\n    int item = 0;\n    int itemValue = 0;\n"
              "    std::string itemName;\n    std::string itemPng;  // an icon\n    int type = 0;\n};\n"
              "void everydayConfig(EverydayConfig record);\n");
    writeFile(root / "src/data/data_everydayConfig.cpp",
              "void load() { everydayConfig({3, 4, 2, \"手雷x2\", \"grenade_1.png\", 3}); }\n");
    // One sound is assigned inside the helper and another comes in a designated field. "head_2"
    // has no extension, and the check is expected to ask for head_2.png.
    writeFile(root / "src/data/data_partnerConfig.cpp",
              "void partner(PartnerConfig p) { p.reloadSound = \"reloadSound.mp3\"; }\n"
              "void load() { partner({.fightSound = \"q_M4.mp3\", .showImagepng1 = \"head_2\"}); }\n");
    // A literal that already carries its folder is expected under assets exactly as written.
    writeFile(root / "src/core/Loader.cpp", "auto a = \"images/begin.png\";\n");
}
}  // namespace

// Goes through a whole cycle on one tree: the check reports what is missing, the two generators
// fill the gaps, and a second check must pass. The order matters, because each stage works on the
// files the one before it left.
TEST(AssetCheck, TableNamesCountOnlyInTheirFieldsFolder) {
    TempDir root;
    writeTables(root.path());
    // Files of the right name in the wrong place do not count.
    writeFile(root.path() / "assets/1.png", "x");
    writeFile(root.path() / "assets/cash.png", "x");
    // The only copy in the folder its table calls for, so cash.png must be listed as found here
    // and not as missing.
    writeFile(root.path() / "assets/CUI/game/ImageView/Stop/cash.png", "x");
    ToolRun r = runTool(root.path(), "check_assets.py", "--list");
    EXPECT_NE(r.status, 0) << r.out;
    for (const char* path : {"CUI/game/ImageView/Stop/bullet.png", "CUI/game/ImageView/Stop/Clip.png",
                             "CUI/game/ImageView/Checkpoint/0.png", "CUI/game/ImageView/Checkpoint/1.png",
                             "CUI/game/ImageView/Checkpoint/ditu0.jpg", "CUI/game/ImageView/chenjiu/1.png",
                             "CUI/game/ImageView/Stop/grenade_1.png", "CUI/game/ImageView/qita/ship_3.png",
                             "CUI/game/ImageView/head/head_2.png", "sounds/q_M4.mp3", "sounds/reloadSound.mp3",
                             "images/begin.png"}) {
        // The two spaces after the path end the match, so a longer file name that begins the same
        // way cannot pass for this one.
        EXPECT_NE(r.out.find(std::string("missing: assets/") + path + "  "), std::string::npos) << path << "\n" << r.out;
    }
    EXPECT_NE(r.out.find("named: CUI/game/ImageView/Stop/cash.png  (src/data/data_itemConfig.cpp:2)"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("missing: assets/CUI/game/ImageView/Stop/cash.png"), std::string::npos) << r.out;
    // The stray copies directly under assets must not be listed under their bare names either.
    EXPECT_EQ(r.out.find("named: 1.png"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("named: cash.png"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("ship_4"), std::string::npos) << r.out;  // the record's item count is not a background
    // Shows that the non-zero status above came from missing files alone. A fault is a name the
    // check cannot place, which is a separate count.
    EXPECT_NE(r.out.find("missing, 0 faults"), std::string::npos) << r.out;

    // The stand-ins and the named sounds land where the check looks, and then
    // nothing is missing.
    ToolRun gen = runTool(root.path(), "gen_placeholder_assets.py");
    // Stops here on failure, since the checks below would only repeat that the files are not
    // there.
    ASSERT_EQ(gen.status, 0) << gen.out;
    EXPECT_TRUE(fs::exists(root.path() / "assets/CUI/game/ImageView/head/head_2.png"));
    ToolRun sounds = runTool(root.path(), "gen_sounds.py", "--missing");
    ASSERT_EQ(sounds.status, 0) << sounds.out;
    EXPECT_TRUE(fs::exists(root.path() / "assets/sounds/q_M4.mp3"));
    EXPECT_FALSE(fs::exists(root.path() / "assets/sounds/q_AK47.mp3"));  // only what the code names
    // The same tree, now complete, must give status zero.
    ToolRun again = runTool(root.path(), "check_assets.py");
    EXPECT_EQ(again.status, 0) << again.out;
}

// A picture name that cannot be tied to a folder must fail the check with a message saying where
// it stands, and not be passed over. One case has an unknown table, the other an unknown field in
// a designated record.
TEST(AssetCheck, TableNameWithoutAKnownFolderIsAFault) {
    struct Case {
        const char* file;
        const char* text;
        const char* says;
    };
    for (Case c : {Case{"src/data/data_tipsConfig.cpp", "void load() { tip(1, \"bg.png\"); }\n",
                        "src/data/data_tipsConfig.cpp:1: \"bg.png\" in data_tipsConfig: no folder is known for "
                        "this table"},
                   // Designated, but a field no screen is known to load pictures from.
                   Case{"src/data/data_gunConfig.cpp", "void load() { gun({.model = \"hero.png\"}); }\n",
                        "\"hero.png\" in field model of data_gunConfig: no folder is known for this field"}}) {
        SCOPED_TRACE(c.file);
        // A new tree for each case, so the count of 1 fault below can only come from the file just
        // written.
        TempDir root;
        writeFile(root.path() / c.file, c.text);
        ToolRun r = runTool(root.path(), "check_assets.py");
        EXPECT_NE(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("1 faults"), std::string::npos) << r.out;
    }
}

#ifdef DORI_HAVE_DESKTOP
#include <SDL.h>
#include <SDL_image.h>

TEST(DesktopStandIns, GeneratedImagesLoadAndSoundsAreLeftToTheirGenerator) {
    TempDir root;
    // The streams below do not create folders, so these must exist first.
    fs::create_directories(root.path() / "src/data");
    fs::create_directories(root.path() / "assets/CUI");
    // Each name tests one rule: images to be generated, sounds to be left alone, a file that
    // already exists, and a name that appears only in a comment.
    std::ofstream(root.path() / "src/names.cpp")
        << "auto a = \"CUI/emailNUM.png\"; auto b = \"sounds/Button.mp3\"; auto c = \"sounds/bgmusic.mp3\";\n"
           "auto d = \"sounds/hit.wav\"; auto e = \"CUI/kept.png\"; // \"CUI/comment.png\"\n"
           "auto f = \"maps/map1.jpg\";\n";
    // A bare name from the map table. Its image is looked for further down in the Checkpoint
    // folder, at backdrop size.
    std::ofstream(root.path() / "src/data/data_mapConfig.cpp") << "void load() { chapter(1, \"a\", \"ditu0.jpg\"); }\n";
    std::ofstream(root.path() / "assets/CUI/kept.png") << "mine";
    ToolRun gen = runTool(root.path(), "gen_placeholder_assets.py");
    ASSERT_EQ(gen.status, 0) << gen.out;
    // The generator must say which sounds it skipped and which tool makes them, so a missing sound
    // is not silently ignored.
    EXPECT_NE(gen.out.find("tools/gen_sounds.py; give it a recipe): assets/sounds/Button.mp3"), std::string::npos)
        << gen.out;
    EXPECT_FALSE(fs::exists(root.path() / "assets/CUI/comment.png"));  // names in comments do not count
    {
        std::ifstream kept(root.path() / "assets/CUI/kept.png");
        std::string s((std::istreambuf_iterator<char>(kept)), {});
        EXPECT_EQ(s, "mine");  // existing files are never replaced
    }

    SDL_Surface* img = IMG_Load((root.path() / "assets/CUI/emailNUM.png").string().c_str());
    ASSERT_NE(img, nullptr) << IMG_GetError();
    EXPECT_EQ(img->w, 64);
    // In this format each pixel is one 32-bit value and rows have no padding, so the loop can read
    // w * h values in one run. The set keeps each colour once, and its size is the number of
    // different colours.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
    std::set<Uint32> colours;
    for (int i = 0; i < c->w * c->h; ++i) colours.insert(static_cast<Uint32*>(c->pixels)[i]);
    EXPECT_GE(colours.size(), 3u);  // shape, border, name
    SDL_FreeSurface(c);
    SDL_FreeSurface(img);
    SDL_Surface* jpg = IMG_Load((root.path() / "assets/maps/map1.jpg").string().c_str());
    ASSERT_NE(jpg, nullptr) << IMG_GetError();
    // Only asks for a real picture, as the exact size of a map image is not fixed here.
    EXPECT_GT(jpg->w, 8);
    SDL_FreeSurface(jpg);
    // A chapter backdrop is larger than the screen, since the map scrolls over it.
    SDL_Surface* backdrop = IMG_Load((root.path() / "assets/CUI/game/ImageView/Checkpoint/ditu0.jpg").string().c_str());
    ASSERT_NE(backdrop, nullptr) << IMG_GetError();
    EXPECT_EQ(backdrop->w, 1600);
    EXPECT_EQ(backdrop->h, 960);
    SDL_FreeSurface(backdrop);

    // Sounds are never stood in for: the sound generator makes them all.
    for (const char* sound : {"sounds/Button.mp3", "sounds/bgmusic.mp3", "sounds/hit.wav"})
        EXPECT_FALSE(fs::exists(root.path() / "assets" / sound)) << sound;
}
#endif
