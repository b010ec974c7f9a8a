// Every effect frame module under assets/models: its counts, its play steps,
// and that each frame's rectangle lies inside its sheet image.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.hpp"
#include "core/Effect.hpp"
#include "engine/director.hpp"
#include "engine/json.hpp"

namespace {

namespace fs = std::filesystem;
using Record = std::array<int, 7>;  // sheet, x, y, width, height, offsetX, offsetY

const fs::path kModels = fs::path(DORI_ASSET_DIR) / "models";

// Steps 1 to n, so inOrder(3) gives {1, 2, 3}. Counting starts at 1 because the action map names
// frames by number, not by vector index.
std::vector<int> inOrder(int n) {
    std::vector<int> v;
    for (int k = 1; k <= n; ++k) v.push_back(k);
    return v;
}
// Holds each frame for two steps: eachTwice(3) gives {1, 1, 2, 2, 3, 3}.
std::vector<int> eachTwice(int n) {
    std::vector<int> v;
    for (int k = 1; k <= n; ++k) v.insert(v.end(), {k, k});
    return v;
}
// Spreads runs into one sheet number per frame: {{1, 5}, {2, 3}} gives 1, 1, 1, 1, 1, 2, 2, 2.
std::vector<int> sheetsOf(std::initializer_list<std::pair<int, int>> runs) {  // (sheet, frame count)
    std::vector<int> v;
    for (auto [sheet, n] : runs) v.insert(v.end(), n, sheet);
    return v;
}

// What one module must contain. The two lists need not agree in length: effect_headshoot has 11
// records, but its 20 steps only reach frame 10.
struct ModuleCase {
    std::string name;
    std::vector<int> steps;
    // Sheets must be listed in rising order and the list must not be empty, because the last entry
    // is read as the number of sheets.
    std::vector<int> sheetOfFrame;  // one entry per record
};

std::vector<ModuleCase> modules() {
    std::vector<ModuleCase> m = {
        {"effect1", eachTwice(12), sheetsOf({{1, 12}})},
        {"effect_Grenade_hurt", inOrder(10), sheetsOf({{1, 10}})},
        {"effect_Grenade_no_hurt", inOrder(10), sheetsOf({{1, 10}})},
        {"effect_boom", inOrder(8), sheetsOf({{1, 5}, {2, 3}})},
        {"effect_headshoot", eachTwice(10), sheetsOf({{1, 5}, {2, 4}, {3, 2}})},
        {"effect_headshoot_no", eachTwice(9), sheetsOf({{1, 9}})},
        {"effect_nohurt", inOrder(4), sheetsOf({{1, 4}})},
        {"effect_nohurt_floor", inOrder(11), sheetsOf({{1, 11}})},
    };
    for (int k = 1; k <= 8; ++k) m.push_back({"mercenary_fire" + std::to_string(k), inOrder(3), sheetsOf({{1, 3}})});
    for (int k = 1; k <= 4; ++k) m.push_back({"playhurt" + std::to_string(k), inOrder(1), sheetsOf({{1, 1}})});
    return m;
}

struct PngSize {
    int width, height;
};

// Width and height from the IHDR chunk, or nothing when the file is not a PNG.
std::optional<PngSize> pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[24];
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then 4 each for width and height. A missing or shorter file fails the read and gives
    // nothing.
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return std::nullopt;
    static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(kSig, kSig + 8, b) || std::string(b + 12, b + 16) != "IHDR") return std::nullopt;
    // PNG stores its integers with the high byte first, so bytes 0, 0, 1, 44 give 256 + 44 = 300.
    auto be32 = [&](int at) { return int(b[at]) << 24 | int(b[at + 1]) << 16 | int(b[at + 2]) << 8 | int(b[at + 3]); };
    return PngSize{be32(16), be32(20)};
}

struct Module {
    std::vector<Record> frames;
    eng::Json actionMap;
};

// Reads a module straight from its JSON, apart from the game's loader, so the files are checked on
// their own. Unopenable files, bad JSON, missing keys and records of the wrong shape all throw.
Module load(const std::string& name) {
    const fs::path file = kModels / (name + ".json");
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot open " + file.string());
    eng::Json j = eng::Json::parse(in);
    Module m;
    for (const auto& r : j.at("frames")) {
        // The exact length matters: a longer record would otherwise lose its extra values without
        // notice in the loop below.
        if (!r.is_array() || r.size() != 7) throw std::runtime_error(file.string() + ": a record is not 7 numbers");
        Record rec;
        for (int i = 0; i < 7; ++i) rec[i] = r.at(i).get<int>();
        m.frames.push_back(rec);
    }
    m.actionMap = j.at("action_map");
    return m;
}

// Compares only x, y, width and height; the caller must make sure both records are on the same
// sheet. The comparisons are strict, so rectangles that merely touch do not overlap: one ending at
// 0 + 230 and one starting at 230 pass.
bool overlap(const Record& a, const Record& b) {
    return a[1] < b[1] + b[3] && b[1] < a[1] + a[3] && a[2] < b[2] + b[4] && b[2] < a[2] + a[4];
}

TEST(EffectModules, CountsStepsAndSheets) {
    for (const auto& c : modules()) {
        SCOPED_TRACE(c.name);
        Module m;
        ASSERT_NO_THROW(m = load(c.name));

        ASSERT_EQ(m.frames.size(), c.sheetOfFrame.size());
        ASSERT_EQ(m.actionMap.size(), 1u);
        ASSERT_TRUE(m.actionMap.contains("playeffect"));
        EXPECT_EQ(m.actionMap["playeffect"].get<std::vector<int>>(), c.steps);

        const int sheets = c.sheetOfFrame.back();
        std::vector<PngSize> sizes;
        for (int k = 1; k <= sheets; ++k) {
            auto size = pngSize(kModels / (c.name + "_" + std::to_string(k) + ".png"));
            // This has to stop the test, since the next line dereferences the size and sizes[k -
            // 1] must stay the size of sheet k.
            ASSERT_TRUE(size) << "sheet " << k << " missing or not a PNG";
            sizes.push_back(*size);
        }
        // The first number past the expected sheets must be absent, so a leftover image is
        // noticed: effect_boom has sheets 1 and 2, and effect_boom_3.png may not exist.
        EXPECT_FALSE(fs::exists(kModels / (c.name + "_" + std::to_string(sheets + 1) + ".png")));

        for (size_t i = 0; i < m.frames.size(); ++i) {
            const Record& r = m.frames[i];
            SCOPED_TRACE("frame " + std::to_string(i + 1));
            // Stops on a mismatch because the sheet number becomes an index next; a match keeps it
            // within 1 to sheets.
            ASSERT_EQ(r[0], c.sheetOfFrame[i]);
            const PngSize& s = sizes[r[0] - 1];
            EXPECT_GT(r[3], 0);
            EXPECT_GT(r[4], 0);
            EXPECT_GE(r[1], 0);
            EXPECT_GE(r[2], 0);
            EXPECT_LE(r[1] + r[3], s.width);
            EXPECT_LE(r[2] + r[4], s.height);
            // Looking only at earlier frames tests each pair once. Records on different sheets may
            // share coordinates, so they are skipped.
            for (size_t k = 0; k < i; ++k) {
                if (m.frames[k][0] == r[0]) {
                    EXPECT_FALSE(overlap(m.frames[k], r)) << "overlaps frame " << k + 1;
                }
            }
        }
    }
}

// Pins exact numbers for a few modules, which the range checks above cannot do: a shifted offset
// would still pass there. Offsets may be negative, unlike x and y.
TEST(EffectModules, FixedRecords) {
    const std::vector<Record> boom = {
        {1, 0, 0, 230, 298, 10, 23},   {1, 230, 0, 324, 336, 8, 40}, {1, 554, 0, 376, 364, 8, 58},
        {1, 0, 364, 400, 392, -4, 75}, {1, 400, 364, 384, 398, 6, 81}, {2, 0, 0, 358, 388, 3, 77},
        {2, 358, 0, 382, 386, -3, 87}, {2, 0, 388, 318, 342, -11, 109},
    };
    EXPECT_EQ(load("effect_boom").frames, boom);
    const std::vector<Record> fire = {{1, 0, 0, 152, 156, -8, 5}, {1, 152, 0, 116, 118, 0, -3}, {1, 268, 0, 46, 46, 1, -3}};
    EXPECT_EQ(load("mercenary_fire1").frames, fire);
    // The parentheses around the vector keep the commas inside its braces from splitting the
    // macro's arguments.
    EXPECT_EQ(load("playhurt4").frames, (std::vector<Record>{{1, 0, 0, 298, 394, 25, 35}}));
    for (const char* splash : {"playhurt1", "playhurt2", "playhurt3"}) {
        // Copied by value, because the module returned by load is gone at the end of this
        // statement.
        const Record r = load(splash).frames.at(0);
        EXPECT_EQ(r[5], 0) << splash;
        EXPECT_EQ(r[6], 0) << splash;
    }
}

// The game's own loader reads every module and finds every sheet it names.
class EffectModulesLoad : public EngineFixture {};

TEST_F(EffectModulesLoad, EveryModuleBuildsItsWholeAnimation) {
    for (const auto& c : modules()) {
        SCOPED_TRACE(c.name);
        auto m = EffectModule::load(c.name);
        ASSERT_TRUE(m);
        auto anim = buildEffectAnimation(c.name, *m, "playeffect", 0.03, true);
        ASSERT_TRUE(anim);
        // Equal sizes mean no step was dropped on the way, and make c.steps[i] below a valid match
        // for animation frame i.
        ASSERT_EQ(anim->frames.size(), c.steps.size()) << "every step has a record";
        for (size_t i = 0; i < anim->frames.size(); ++i) {
            const auto& f = *anim->frames[i];
            // Steps count from 1 and records from 0, so step 1 is records[0].
            const auto& rec = m->frames[size_t(c.steps[i]) - 1];
            ASSERT_TRUE(f.texture);
            EXPECT_FALSE(f.texture->isPlaceholder()) << f.texture->path();
            EXPECT_EQ(f.texture->path(), "models/" + c.name + "_" + std::to_string(rec.sheet) + ".png");
            EXPECT_LE(f.rect.maxX(), f.texture->width());
            EXPECT_LE(f.rect.maxY(), f.texture->height());
            EXPECT_EQ(f.offset, eng::Vec2(rec.offsetX, rec.offsetY));
        }
    }
    // Asked after the loop, so it covers the sheets of all the modules just built.
    EXPECT_TRUE(eng::director().getTextureCache().missing().empty());
}

TEST_F(EffectModulesLoad, HeadshotShowsTwentyStepsAndNeverItsLastFrame) {
    auto m = EffectModule::load("effect_headshoot");
    ASSERT_TRUE(m);
    auto anim = buildEffectAnimation("effect_headshoot", *m, "playeffect", 0.03, true);
    ASSERT_TRUE(anim);
    // 20 steps of 0.03 seconds make 0.6; the tolerance absorbs floating-point rounding.
    EXPECT_NEAR(anim->duration(), 0.6, 1e-9);
    // Record 11 is on sheet 3. Sheet path plus x and y are enough to recognise it, as frames on
    // one sheet do not overlap.
    const auto& last = m->frames.back();
    for (const auto& f : anim->frames)
        EXPECT_FALSE(f->texture->path() == "models/effect_headshoot_3.png" && f->rect.origin.x == last.x &&
                     f->rect.origin.y == last.y);
}

}  // namespace
