// Mutates valid armature exports a fixed number of times and feeds each
// through the reader, the cache and, when it is taken, playback, the pose and
// drawing. Built with the address and undefined-behaviour sanitizers, so any
// bad read or write stops the run; otherwise it checks that a refusal names
// the file and that playback stays inside what the export allows.
//
//   armature_fuzz CORPUS_DIR SHEET_PNG [runs] [seed]
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/armature.hpp"
#include "engine/engine.hpp"
#include "engine/headless.hpp"
#include "engine/json.hpp"
#include "engine/render.hpp"

namespace fs = std::filesystem;
using eng::Json;

namespace {

// Every random choice draws from this one generator, so adding or reordering a draw changes all
// inputs after it for the same seed.
std::mt19937_64 rng;
size_t pick(size_t n) { return n ? size_t(rng() % n) : 0; }
// True for that many of the hundred remainders: chance(5) holds for 0 to 4.
bool chance(int percent) { return int(rng() % 100) < percent; }

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int failures = 0;
// Counts and goes on, so one run can report several failures; main() turns the count into the exit
// status. The printed text stops after 2000 bytes or at the first zero byte, so the size in the
// heading may be larger.
void failure(const std::string& what, const std::string& input) {
    ++failures;
    std::fprintf(stderr, "armature_fuzz: %s\n--- input (%zu bytes) ---\n%.2000s\n", what.c_str(), input.size(),
                 input.c_str());
}

// --- mutations ----------------------------------------------------------------

Json randomValue(int depth = 0) {
    // From depth 3 on only the first six cases, the plain values, can be drawn, which ends the
    // recursion.
    switch (pick(depth > 2 ? 6 : 9)) {
        case 0: return nullptr;
        case 1: return chance(50);
        case 2: {
            const double odd[] = {0, -1, 1, 0.5, -0.0, 1e9, -1e9, 1e300, 2147483647.0, 4294967296.0, 27, 28, 255, 256};
            return odd[pick(std::size(odd))];
        }
        // Small whole numbers from -8 to 55, so indices just below zero turn up as well.
        case 3: return int64_t(rng() % 64) - 8;
        case 4: {
            const char* texts[] = {"", "..", "/", "a/../b", "root", "body", "Walk", "1", "x.png", "\\", "\xff\xfe"};
            return texts[pick(std::size(texts))];
        }
        case 5: return std::string(pick(300), 'z');
        case 6: {
            Json a = Json::array();
            for (size_t i = pick(4); i > 0; --i) a.push_back(randomValue(depth + 1));
            return a;
        }
        case 7: {
            Json o = Json::object();
            const char* keys[] = {"name", "frame", "x", "display", "parent", "sheet", "rect", "frames", "tracks"};
            // A key drawn twice overwrites its first value, so the object may end up with fewer
            // members than rounds.
            for (size_t i = pick(4); i > 0; --i) o[keys[pick(std::size(keys))]] = randomValue(depth + 1);
            return o;
        }
        default: {
            // A deep nest, sometimes past the reader's limit.
            Json v = 1;
            // Wraps the number 1 in 40 to 79 lists.
            for (size_t i = 40 + pick(40); i > 0; --i) v = Json::array({v});
            return v;
        }
    }
}

// Every value of the tree, by pointer, so one can be picked and changed.
void collect(Json& j, std::vector<Json*>& out) {
    // The value itself goes in before its children, so the list has at least the root. The
    // pointers hold only until a container in the tree changes.
    out.push_back(&j);
    if (j.is_object())
        for (auto& [k, v] : j.items()) collect(v, out);
    else if (j.is_array())
        for (auto& v : j) collect(v, out);
}

std::string mutateTree(const std::string& text) {
    // Parses without exceptions; a text that isn't JSON comes back unchanged.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) return text;
    for (size_t n = 1 + pick(3); n > 0; --n) {
        // Gathered anew each round, because the previous change may have moved or freed the values
        // the old pointers named.
        std::vector<Json*> all;
        collect(j, all);
        Json& v = *all[pick(all.size())];
        switch (pick(6)) {
            case 0: v = randomValue(); break;
            case 1:
                // Shifts by -30 to 30. The sum is a double, so a whole number turns into a
                // floating one: 12 with a pick of 35 is written as 17.0.
                if (v.is_number()) v = v.get<double>() + double(int64_t(pick(61)) - 30);
                break;
            case 2:
                if (v.is_object() && !v.empty()) {
                    auto it = v.begin();
                    std::advance(it, pick(v.size()));
                    v.erase(it);
                }
                break;
            case 3:
                if (v.is_array() && !v.empty()) {
                    size_t a = pick(v.size()), b = pick(v.size());
                    // Both picks may be the same element, which leaves the order alone; the push
                    // then sometimes adds a duplicate at the end.
                    std::swap(v[a], v[b]);
                    if (chance(30)) v.push_back(v[a]);
                }
                break;
            case 4:
                if (v.is_array() && !v.empty()) v.erase(v.begin() + long(pick(v.size())));
                break;
            default:
                // Adds the key where the object has none, and replaces its value otherwise.
                if (v.is_object()) v["frame"] = randomValue();
                break;
        }
    }
    // A random string may be invalid UTF-8, on which a strict dump would throw; here the bad bytes
    // become replacement characters.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string mutateBytes(std::string s) {
    // The loop ends as soon as the string is empty, since the cases below need a valid position.
    for (size_t n = 1 + pick(4); n > 0 && !s.empty(); --n) {
        size_t at = pick(s.size());
        switch (pick(5)) {
            case 0: s[at] = char(s[at] ^ (1 << pick(8))); break;
            case 1: s.erase(at, 1 + pick(16)); break;
            // The literal has 22 characters, so index 22 is its closing zero: one draw in 23
            // inserts a zero byte.
            case 2: s.insert(at, 1, "{}[]\",:-.0123456789eE\\"[pick(23)]); break;
            case 3: s.insert(at, s.substr(pick(s.size()), pick(64))); break;
            default: s.resize(at); break;
        }
    }
    return s;
}

// --- what one input goes through --------------------------------------------------

struct Run {
    // Both references belong to main(), which declares the engine and the host before this object.
    eng::Engine& engine;
    eng::HeadlessPlatform& host;
    std::shared_ptr<eng::Scene> scene;
    fs::path assets;
    std::string sheet;  // a valid PNG's bytes
    size_t accepted = 0, refused = 0;

    void feed(const std::string& input, const std::string& corpusName) {
        // Straight through the reader.
        eng::ArmatureParse p = eng::parseArmatureExport(input);
        if (!p.data && p.error.empty()) failure("refused without a reason", input);
        // Through the cache, as a file beside sheets of the names it asks for.
        fs::path file = assets / "CUI/Armature" / (corpusName + ".json");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the load below.
        std::ofstream(file, std::ios::binary) << input;
        if (p.data)
            for (auto& s : p.data->sheets) {
                fs::path sp = assets / "CUI/Armature" / s;
                // Normalising resolves the ".." parts before the prefix is compared. The border is
                // the asset root, not the armature folder: "../../x" still lands inside it, while
                // "../../../x" leaves it and is reported.
                if (sp.lexically_normal().string().rfind(assets.string(), 0) != 0) {
                    failure("a sheet path outside the folder was taken: " + s, input);
                    continue;
                }
                std::error_code ec;
                fs::create_directories(sp.parent_path(), ec);
                if (!ec && !fs::exists(sp, ec)) std::ofstream(sp, std::ios::binary) << sheet;
            }
        auto& cache = eng::armatureCache();
        // Inputs reuse the corpus names, so the entry left by an earlier input is dropped before
        // this one is loaded.
        cache.forget("CUI/Armature/" + corpusName);
        auto d = cache.load("CUI/Armature/" + corpusName);
        if (!d) {
            ++refused;
            std::string e = cache.errorFor("CUI/Armature/" + corpusName);
            if (e.rfind("CUI/Armature/" + corpusName + ".json: ", 0) != 0) failure("a refusal without its file: " + e, input);
            return;
        }
        ++accepted;
        play(d, input);
    }

    void play(const eng::ArmatureDataPtr& d, const std::string& input) {
        auto a = eng::ArmatureNode::createWithData(d);
        scene->addChild(a);
        const eng::ArmatureAnimation* anim = nullptr;
        // The handler captures anim by reference and judges each event against the animation the
        // loop below has set, so anim must change before play() is called.
        a->setFrameEventHandler([&](eng::ArmatureNode& self, const eng::ArmatureFrameEvent& e) {
            // The event's frame must lie in the animation and the playhead at or after it: with 10
            // frames and an event at 4, playheads 4 to 9 pass.
            if (!anim || e.frame < 0 || e.frame >= anim->frames || e.currentFrame < e.frame ||
                e.currentFrame >= anim->frames)
                failure("an event outside its animation: " + e.name, input);
            // Targets run from -1 to frames, one step outside the valid range at either end. These
            // calls change the node from within its own event.
            if (chance(5)) self.gotoAndPlay(int(pick(size_t(anim->frames) + 2)) - 1);
            if (chance(3)) self.pause();
            if (chance(2)) self.removeFromParentAndCleanup(true);
        });
        eng::RecordingRenderer rec;
        for (auto& an : d->animations) {
            anim = &an;
            a->play(an.name, int(pick(4)) - 1);
            // Speeds go from 0 to 4.875 in steps of an eighth, so a standstill is covered too.
            a->setSpeedScale(float(pick(40)) / 8);
            for (int step = 0; step < 12; ++step) {
                // With 10 frames the target lies between -3 and 16, so positions on both sides of
                // the animation are asked for.
                if (chance(10)) a->gotoAndPause(int(pick(size_t(an.frames) * 2)) - 3);
                if (chance(10)) a->resume();
                // The event handler may have taken the node out of the scene in an earlier step.
                if (!a->getParent()) scene->addChild(a);
                // One step in ten lasts half a second, as long as thirty ordinary ones, so a
                // single step may have to cross many frames.
                host.step(chance(10) ? 0.5 : 1.0 / 60);
                int f = a->currentFrame();
                if (f < 0 || f >= an.frames) failure("the playhead left its animation", input);
                for (auto& b : d->bones) {
                    const auto* s = a->boneState(b.name);
                    // Written as a negated range so that NaN fails as well: both comparisons are
                    // false for it.
                    if (!s || !(s->opacity >= 0 && s->opacity <= 1)) failure("a bone opacity outside 0..1", input);
                }
                rec.calls.clear();
                a->draw(rec, eng::Affine::identity());
            }
        }
        (void)a->getBoundingBox();
        // The handler refers to locals of this call, so the node must be out of the scene before
        // they go.
        a->removeFromParent();
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: armature_fuzz CORPUS_DIR SHEET_PNG [runs] [seed]\n");
        return 2;
    }
    fs::path corpusDir = argv[1];
    long runs = argc > 3 ? std::stol(argv[3]) : 2000;
    rng.seed(argc > 4 ? std::stoull(argv[4]) : 20261227);

    std::vector<std::pair<std::string, std::string>> corpus;  // name, text
    for (auto& e : fs::directory_iterator(corpusDir))
        if (e.path().extension() == ".json") corpus.emplace_back(e.path().stem().string(), readFile(e.path()));
    // Directory order is unspecified, and pick() chooses by index, so a seed repeats its run only
    // over a sorted corpus.
    std::sort(corpus.begin(), corpus.end());
    if (corpus.empty()) {
        std::fprintf(stderr, "armature_fuzz: no exports in %s\n", corpusDir.c_str());
        return 2;
    }

    eng::LogCapture quiet;
    // The process id keeps runs that go on at the same time in separate folders.
    fs::path assets = fs::temp_directory_path() / ("dorivuraver-armature-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(assets / "CUI/Armature");
    int status = 0;
    {
        // The block around these objects ends them before the asset folder is removed.
        eng::Engine::Options o;
        o.clock = std::make_shared<eng::ManualClock>();
        o.assetDirs = {assets};
        eng::Engine engine(o);
        eng::HeadlessPlatform host(engine);
        auto scene = eng::Scene::create();
        engine.director().runWithScene(scene);
        host.step();
        Run run{engine, host, scene, assets, readFile(argv[2])};

        // The corpus itself must be taken as it stands.
        for (auto& [name, text] : corpus) {
            run.feed(text, name);
            if (!eng::armatureCache().find("CUI/Armature/" + name))
                failure("a corpus export was refused: " + eng::armatureCache().errorFor("CUI/Armature/" + name), text);
        }
        for (long i = 0; i < runs; ++i) {
            auto& [name, text] = corpus[pick(corpus.size())];
            // Tree changes keep the text valid JSON and so reach past the parser; byte changes
            // also break the syntax. The next line puts byte changes on top of either kind one
            // time in five.
            std::string input = chance(60) ? mutateTree(text) : mutateBytes(text);
            if (chance(20)) input = mutateBytes(input);
            run.feed(input, name);
        }
        std::printf("armature_fuzz: %ld runs over %zu exports: %zu taken, %zu refused, %d failures\n", runs,
                    corpus.size(), run.accepted, run.refused, failures);
        // A refused input is a normal outcome and doesn't count here.
        status = failures ? 1 : 0;
    }
    std::error_code ec;
    fs::remove_all(assets, ec);
    return status;
}
