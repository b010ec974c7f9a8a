// Armature speed: reading the ten exports a battle loads, and a frame of many
// armatures animating.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "BenchSupport.hpp"
#include "engine/armature.hpp"
#include "engine/engine.hpp"
#include "engine/headless.hpp"
#include "engine/json.hpp"
#include "engine/render.hpp"

namespace fs = std::filesystem;

namespace {

// The ten exports the battle loads before it starts.
const char* const kBattleExports[] = {"gunwake_monster1",  "gunwake_monster10", "gunwake_monster11", "gunwake_monster13",
                                      "gunwake_monster14", "gunwake_monster2",  "gunwake_monster3",  "gunwake_monster4",
                                      "gunwake_boss1",     "gunwake_dog1"};

// Synthetic art replaces all ten exports as soon as one JSON file is missing, so a run never mixes
// real and synthetic exports. The sheets are not looked for here.
bool realArtPresent() {
    for (const char* n : kBattleExports)
        if (!fs::exists(fs::path(DORI_ASSET_DIR) / "CUI/Armature" / (std::string(n) + ".json"))) return false;
    return true;
}

// Writes the most significant byte first, the order PNG wants for its numbers: 512 becomes the
// bytes 0, 0, 2, 0.
void putBig(std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s.push_back(char((v >> (8 * i)) & 255));
}

// In a PNG chunk the length counts the data alone, while the checksum covers the four type letters
// and the data. That is why the two are joined into `body` before the CRC is taken.
void chunk(std::string& png, const char* type, const std::string& data) {
    putBig(png, uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    putBig(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// A real RGBA PNG of shaded parts on a clear ground, so it weighs about what
// a sheet of simple drawn parts weighs.
void writeSheet(const fs::path& p, int w, int h, unsigned seed) {
    std::string raw;
    // Each row takes one filter byte and four bytes a pixel: 512 by 512 needs 512 * 2049 =
    // 1,049,088 bytes.
    raw.reserve(size_t(h) * (1 + size_t(w) * 4));
    for (int y = 0; y < h; ++y) {
        // Every PNG row starts with its filter type; 0 means the pixels follow unfiltered.
        raw.push_back(0);
        for (int i = 0; i < w; ++i) {
            // The sheet is a grid of cells 100 wide and 120 high, the same grid syntheticExport
            // cuts its image rectangles from. cx and cy count from the middle of the cell.
            int cx = i % 100 - 50, cy = y % 120 - 60;
            // An ellipse in each cell, larger for a larger seed % 7. With seed 0 the limit is
            // 2400, so it reaches 24 pixels sideways and 28 up and down.
            bool inside = cx * cx * 4 + cy * cy * 3 < 2400 + int(seed % 7) * 150;
            // Stays between 90 and 153 over the whole cell, so it fits a byte. The last term adds
            // a grain of 0 to 4 that breaks up runs of equal pixels for the compressor.
            auto shade = uint8_t(90 + (cx + cy + 110) * 60 / 220 + ((i * 7 + y * 3) % 5));
            if (inside) raw += {char(shade), char(shade * 3 / 4), char(shade / 2), char(255)};
            else raw += {0, 0, 0, 0};
        }
    }
    // `size` starts as the worst case zlib may need. compress2 overwrites it with the length
    // really written, and the resize then cuts off the unused tail.
    uLongf size = compressBound(uLong(raw.size()));
    std::string z(size, '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 6);
    z.resize(size);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    putBig(ihdr, uint32_t(w));
    putBig(ihdr, uint32_t(h));
    // Eight bits a channel, colour type 6 (RGBA), then the standard compression and filter methods
    // and no interlacing.
    ihdr += {8, 6, 0, 0, 0};
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", "");
    std::ofstream(p, std::ios::binary) << png;
}

// A monster-like export: `bones` bones in a body tree, one image each on one
// sheet, and four animations of 14 to 28 frames keyed every other frame, with
// the events a monster's animations carry.
std::string syntheticExport(const std::string& name, int bones) {
    eng::OrderedJson j;
    j["format"] = "armature";
    j["version"] = 1;
    j["name"] = name;
    j["frameRate"] = 24;
    j["sheets"] = {name + "_1.png"};
    eng::OrderedJson images = eng::OrderedJson::object(), list = eng::OrderedJson::array();
    for (int b = 0; b < bones; ++b) {
        // Widths run from 20 to 79 and heights from 30 to 119, so a part never leaves its 100 by
        // 120 cell. With five cells a row, 20 bones end at 479 in both directions, inside the 512
        // sheet; more than 20 would need a taller one.
        int w = 20 + (b * 13) % 60, h = 30 + (b * 29) % 90;
        images["part_" + std::to_string(b)] = {{"sheet", 1}, {"rect", {(b % 5) * 100, (b / 5) * 120, w, h}},
                                                {"pivot", {w / 2, h - 4}}};
        // The parents form a binary tree: b1 and b2 hang from b0, b3 and b4 from b1. A parent
        // therefore comes before its children in the list, and the root names none.
        eng::OrderedJson bone = {{"name", "b" + std::to_string(b)},
                                 {"parent", b == 0 ? "" : "b" + std::to_string((b - 1) / 2)},
                                 {"x", b == 0 ? 0 : (b % 2 ? -12 : 12)},
                                 {"y", b == 0 ? 0 : 30},
                                 {"z", b % 7},
                                 {"display", "part_" + std::to_string(b)}};
        list.push_back(bone);
    }
    j["images"] = images;
    j["bones"] = list;
    struct A {
        const char* name;
        int frames;
        bool loop;
        std::vector<std::pair<int, std::string>> named;
    };
    const A anims[] = {{"Walk_action", 28, true, {}},
                       {"Attack_action", 20, false, {{10, "Attack_action_callback"}, {19, "Attack_end"}}},
                       {"Death_action", 24, false, {}},
                       {"Jump_action", 14, false, {{3, "Jump_action_callback"}, {12, "Jump_end"}}}};
    eng::OrderedJson anims_ = eng::OrderedJson::array();
    for (const A& a : anims) {
        eng::OrderedJson tracks = eng::OrderedJson::object();
        for (int b = 0; b < bones; ++b) {
            eng::OrderedJson keys = eng::OrderedJson::array();
            // A walk of 28 frames gets 14 keys, at 0 to 26. Rotation swings within 15 either way,
            // rounded to a tenth and shifted by the bone's number so that the bones differ. Only
            // the root moves in y; the others repeat their resting 30.
            for (int f = 0; f < a.frames; f += 2)
                keys.push_back({{"frame", f},
                                {"rotation", std::round(std::sin(f * 0.4 + b) * 150) / 10},
                                {"y", b == 0 ? std::round(std::sin(f * 0.2) * 40) / 10 : 30}});
            tracks["b" + std::to_string(b)] = keys;
        }
        eng::OrderedJson events = eng::OrderedJson::array();
        // Numbered events sit on the even frames: "1" at 0, "2" at 2, "6" at 10. The named ones
        // are appended after them, so the list is not in frame order, and frame 10 of the attack
        // carries two events.
        for (int f = 0; f < a.frames; f += 2) events.push_back({{"frame", f}, {"name", std::to_string(1 + f / 2)}});
        for (auto& [f, n] : a.named) events.push_back({{"frame", f}, {"name", n}});
        anims_.push_back({{"name", a.name}, {"frames", a.frames}, {"loop", a.loop}, {"tracks", tracks}, {"events", events}});
    }
    j["animations"] = anims_;
    return j.dump(1);
}

// Ten synthetic battle exports of 12 to 20 bones in a scratch asset folder.
fs::path syntheticBattleArt() {
    fs::path dir = bench::tempDir("armatures");
    fs::create_directories(dir / "CUI/Armature");
    int i = 0;
    for (const char* n : kBattleExports) {
        std::ofstream(dir / "CUI/Armature" / (std::string(n) + ".json")) << syntheticExport(n, 12 + (i * 5) % 9);
        // The file name must match the entry syntheticExport puts under "sheets".
        writeSheet(dir / "CUI/Armature" / (std::string(n) + "_1.png"), 512, 512, unsigned(i));
        ++i;
    }
    return dir;
}

// Owns the scratch folder and deletes it at the end, so it is declared before the engine that
// reads from it. `synthetic` must stay above `dir`, whose initialiser uses it.
struct BattleArt {
    bool synthetic = !realArtPresent();
    fs::path dir = synthetic ? syntheticBattleArt() : fs::path();
    ~BattleArt() {
        if (!dir.empty()) fs::remove_all(dir);
    }
    eng::Engine::Options options() const {
        auto o = bench::options({});
        // The scratch folder goes ahead of the usual asset folder, which stays in the list.
        if (synthetic) o.assetDirs.insert(o.assetDirs.begin(), dir);
        return o;
    }
};

// Takes the draw calls and keeps nothing: what drawing costs the engine itself.
class DiscardingRenderer : public eng::Renderer {
public:
    void drawTexture(const eng::TexturePtr&, const eng::Rect&, const eng::Quad& q, eng::Color4B, eng::BlendFunc,
                     bool) override {
        // Keeps the compiler from dropping the work of computing the quad, which is what this
        // renderer is there to measure.
        benchmark::DoNotOptimize(q);
        ++calls;
    }
    void drawPolygon(const std::vector<eng::Vec2>&, eng::Color4B, float, eng::Color4B) override {}
    size_t calls = 0;
};

}  // namespace

// Reading the ten battle exports from their files, sheets included; the
// synthetic stand-ins until the art exists (label "synthetic").
static void BM_ReadTenBattleExports(benchmark::State& state) {
    eng::LogCapture quiet;
    BattleArt art;
    eng::Engine engine(art.options());
    auto& cache = eng::armatureCache();
    size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cache.clear();
        // The sheets are cached apart from the armatures, so both caches are emptied, off the
        // clock, to make each iteration read everything again.
        engine.director().getTextureCache().removeAllTextures();
        state.ResumeTiming();
        for (const char* n : kBattleExports)
            if (!cache.load(std::string("CUI/Armature/") + n)) state.SkipWithError("an export did not load");
    }
    // Sizes are taken after the timed loop, from the exports its last iteration left in the cache.
    // They are file sizes, so a sheet counts as compressed PNG.
    size_t sheets = 0;
    for (const char* n : kBattleExports) {
        auto d = cache.find(std::string("CUI/Armature/") + n);
        bytes += engine.files().readText(d->path)->size();
        for (auto& t : d->textures) sheets += engine.files().readText(t->path())->size();
    }
    state.counters["jsonKB"] = double(bytes) / 1024;
    state.counters["sheetKB"] = double(sheets) / 1024;
    state.SetLabel(art.synthetic ? "synthetic" : "assets");
}
BENCHMARK(BM_ReadTenBattleExports)->Unit(benchmark::kMillisecond);

// The same ten as the battle's loading screen asks for them: on the loader
// thread, until the last report has reached the main loop.
static void BM_ReadTenBattleExportsAsync(benchmark::State& state) {
    eng::LogCapture quiet;
    BattleArt art;
    eng::Engine engine(art.options());
    eng::HeadlessPlatform host(engine);
    auto& cache = eng::armatureCache();
    std::vector<std::string> batch;
    for (const char* n : kBattleExports) batch.push_back(std::string("CUI/Armature/") + n);
    for (auto _ : state) {
        state.PauseTiming();
        cache.clear();
        engine.director().getTextureCache().removeAllTextures();
        state.ResumeTiming();
        bool done = false;
        // The callback writes to the local `done`, which stays alive because the loop below does
        // not leave before the last report.
        cache.loadAsync(batch, [&](const eng::ArmatureCache::Progress& p) { done = p.done == p.total; });
        while (!done) {
            cache.waitIdle(std::chrono::seconds(5));
            host.step();
        }
    }
    state.SetLabel(art.synthetic ? "synthetic" : "assets");
}
BENCHMARK(BM_ReadTenBattleExportsAsync)->Unit(benchmark::kMillisecond);

// One headless frame with 60 armatures walking or striking (the battle's
// busiest): 0 steps them only (no drawing, as a headless run), 1 also works out
// and hands over every bone's quad, 2 into the recording renderer of the tests.
static void BM_SixtyArmaturesAnimating(benchmark::State& state) {
    eng::LogCapture quiet;
    BattleArt art;
    eng::Engine engine(art.options());
    eng::HeadlessPlatform host(engine);
    // Only mode 2 draws through the host; mode 1 passes its own renderer to the main loop below.
    host.setDrawing(state.range(0) == 2);
    DiscardingRenderer discard;
    auto scene = eng::Scene::create();
    engine.director().runWithScene(scene);
    host.step();
    size_t bones = 0;
    for (int i = 0; i < 60; ++i) {
        auto a = eng::ArmatureNode::create(kBattleExports[i % 10]);
        a->setPosition(float(20 + (i % 12) * 90), float(40 + (i / 12) * 110));
        a->setScale(0.5f);
        a->setColor(eng::Color3B(200, 180, 160));
        a->setFrameEventHandler([](eng::ArmatureNode&, const eng::ArmatureFrameEvent& e) {
            benchmark::DoNotOptimize(e.frame);
        });
        // Every fourth armature strikes, 15 of the 60. kForever is passed for them too, though the
        // synthetic attack is marked as not looping.
        a->play(i % 4 ? "Walk_action" : "Attack_action", eng::ArmatureNode::kForever);
        // Start frames 0 to 13 lie inside both synthetic animations, 28 and 20 frames long.
        a->gotoAndPlay(i % 14);  // not all in step
        scene->addChild(a);
        // With the synthetic art the ten exports have 156 bones together, so six of each give 936.
        bones += a->data() ? a->data()->bones.size() : 0;
    }
    host.step();
    for (auto _ : state) {
        if (state.range(0) == 1) engine.director().mainLoop(1.0 / 60, &discard);
        else host.step();
    }
    state.counters["bones"] = double(bones);
    // Indexed by the benchmark's argument, so a further Arg needs its own entry here.
    const char* mode[] = {"stepped", "drawn", "recorded"};
    state.SetLabel(std::string(art.synthetic ? "synthetic, " : "assets, ") + mode[state.range(0)]);
}
BENCHMARK(BM_SixtyArmaturesAnimating)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
