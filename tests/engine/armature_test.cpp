// Armature exports and nodes: reading, playback and its events, the pose,
// drawing, the cache and its loading on the loader thread.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

#include "EngineFixture.hpp"
#include "engine/armature.hpp"
#include "engine/render.hpp"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A walker of two bones at 30 frames a second, so a 1/60 s frame moves the
// playhead half a frame. "Walk" has four frames, events out of file order
// (two on frame 2, kept in list order); "Wave" tweens and switches.
const char* kWalker = R"({
  "format": "armature", "version": 1, "name": "walker", "frameRate": 30,
  "sheets": ["walker_1.png"],
  "images": {
    "body": { "sheet": 1, "rect": [0, 0, 40, 20], "pivot": [20, 20] },
    "arm":  { "sheet": 1, "rect": [40, 0, 20, 10], "pivot": [0, 5] },
    "fist": { "sheet": 1, "rect": [60, 0, 10, 10] }
  },
  "bones": [
    { "name": "root" },
    { "name": "body", "parent": "root", "display": "body", "z": 1 },
    { "name": "arm", "parent": "body", "x": 10, "y": 15, "display": "arm", "z": 0, "opacity": 128 }
  ],
  "animations": [
    { "name": "Walk", "frames": 4, "loop": true,
      "tracks": { "body": [ { "frame": 0, "x": 0 }, { "frame": 2, "x": 20 } ] },
      "events": [ { "frame": 3, "name": "d" }, { "frame": 0, "name": "a" },
                  { "frame": 2, "name": "b", "bone": "arm" }, { "frame": 2, "name": "c" } ] },
    { "name": "Wave", "frames": 10,
      "tracks": {
        "arm": [ { "frame": 2, "rotation": 350, "y": 5 },
                 { "frame": 6, "rotation": 10, "tween": false, "display": "fist", "z": 5 },
                 { "frame": 8, "opacity": 0 } ] },
      "events": [ { "frame": 9, "name": "last" } ] }
  ]
})";

std::string replaced(std::string s, const std::string& from, const std::string& to) {
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

class ArmatureTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->files().addSearchPath(assets.path(), true);
        write("CUI/Armature/walker.json", kWalker);
        copySheet("CUI/Armature/walker_1.png");
        scene = runScene();
    }
    void write(const std::string& name, const std::string& text) {
        fs::path p = assets.path() / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // A 128 x 32 PNG.
    void copySheet(const std::string& name) {
        fs::create_directories((assets.path() / name).parent_path());
        fs::copy_file(fs::path(DORI_TEST_DATA_DIR) / "images/a.png", assets.path() / name,
                      fs::copy_options::overwrite_existing);
    }
    // A walker in the running scene that writes what it sends into `sent`.
    ArmatureNodePtr walker() {
        auto a = ArmatureNode::create("walker");
        EXPECT_TRUE(a->data());
        scene->addChild(a);
        a->setFrameEventHandler([this](ArmatureNode&, const ArmatureFrameEvent& e) {
            sent.push_back(e.name + "@" + std::to_string(e.frame) + (e.bone.empty() ? "" : "/" + e.bone));
        });
        a->setMovementHandler([this](ArmatureNode&, ArmatureMovement m, const std::string& anim) {
            sent.push_back(std::string(armatureMovementName(m)) + " " + anim);
        });
        return a;
    }
    // What frames(n) sent, and nothing before it.
    std::vector<std::string> during(int n) {
        sent.clear();
        frames(n);
        return sent;
    }
    using Lines = std::vector<std::string>;

    TempDir assets;
    std::shared_ptr<Scene> scene;
    std::vector<std::string> sent;
};

}  // namespace

// --- playback and events ---------------------------------------------------------------

TEST_F(ArmatureTest, FrameEventsComeInKeyFrameOrderAcrossLoopsAndSpeeds) {
    auto a = walker();
    a->play("Walk");
    // The first step sends frame 0 and takes no time; then half a frame a step.
    EXPECT_EQ(during(1), (Lines{"start Walk", "a@0"}));
    EXPECT_EQ(during(3), Lines{}) << "frames 0.5 to 1.5";
    EXPECT_EQ(during(1), (Lines{"b@2/arm", "c@2"})) << "frame 2, in list order, with the bone";
    EXPECT_EQ(during(2), (Lines{"d@3"}));
    EXPECT_EQ(during(2), (Lines{"loopComplete Walk", "a@0"})) << "the pass ends after frame 3 has shown";
    // Twice as fast: a frame a step, every event on its own frame.
    a->setSpeedScale(2);
    EXPECT_EQ(during(4), (Lines{"b@2/arm", "c@2", "d@3", "loopComplete Walk", "a@0"}));
    // Four times: two frames a step; a step sends every frame it passes, in order.
    a->setSpeedScale(4);
    EXPECT_EQ(during(2), (Lines{"b@2/arm", "c@2", "d@3", "loopComplete Walk", "a@0"}));
    EXPECT_EQ(a->currentFrame(), 0);
}

TEST_F(ArmatureTest, LoopCountsAndTheExportsOwnLooping) {
    auto a = walker();
    a->play("Walk", 2);
    EXPECT_EQ(during(17), (Lines{"start Walk", "a@0", "b@2/arm", "c@2", "d@3", "loopComplete Walk", "a@0", "b@2/arm",
                                 "c@2", "d@3", "complete Walk"}));
    EXPECT_TRUE(a->isComplete());
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(a->currentFrame(), 3) << "the last frame holds";
    EXPECT_EQ(during(30), Lines{});
    // "Wave" does not loop in the export: once.
    a->play("Wave");
    frames(21);
    EXPECT_EQ(sent.back(), "complete Wave");
    EXPECT_EQ(a->currentFrame(), 9);
    // For ever, whatever the export says.
    a->play("Wave", ArmatureNode::kForever);
    frames(100);
    EXPECT_TRUE(a->isPlaying());
}

TEST_F(ArmatureTest, GoToAFrameAndHoldShowsItAndSendsNothingUntilResumed) {
    auto a = walker();
    a->play("Walk");
    frames(2);
    a->gotoAndPause(2);
    EXPECT_FLOAT_EQ(a->boneState("body")->transform.tx, 20) << "frame 2's pose at once";
    EXPECT_EQ(during(60), Lines{});
    EXPECT_EQ(a->currentFrame(), 2);
    EXPECT_TRUE(a->isPaused());
    // Resumed, the held frame's events come first.
    a->resume();
    EXPECT_EQ(during(1), (Lines{"b@2/arm", "c@2"}));
    EXPECT_EQ(during(2), (Lines{"d@3"}));
    // Go to and play: the frame shows at once and its events go at the next step.
    a->gotoAndPlay(0);
    EXPECT_EQ(a->currentFrame(), 0);
    EXPECT_EQ(during(1), (Lines{"a@0"}));
    // Beyond the animation: its last frame.
    a->gotoAndPause(99);
    EXPECT_EQ(a->currentFrame(), 3);
}

TEST_F(ArmatureTest, PauseStopsEventsAndMotionStopEndsPlayback) {
    auto a = walker();
    a->play("Walk");
    frames(3);
    a->pause();
    float x = a->boneState("body")->transform.tx;
    EXPECT_EQ(during(60), Lines{});
    EXPECT_FLOAT_EQ(a->boneState("body")->transform.tx, x);
    a->resume();
    EXPECT_EQ(during(2), (Lines{"b@2/arm", "c@2"})) << "on from where it stood";
    a->stop();
    EXPECT_EQ(during(60), Lines{});
    EXPECT_FALSE(a->isPlaying());
    // Off the running scene time stands still as well.
    a->play("Walk");
    frames(1);
    a->removeFromParentAndCleanup(false);
    EXPECT_EQ(during(30), Lines{});
    scene->addChild(a);
    EXPECT_EQ(during(4), (Lines{"b@2/arm", "c@2"}));
}

TEST_F(ArmatureTest, AReceiverThatChangesPlaybackGetsNothingMoreOfTheStep) {
    auto a = walker();
    a->setMovementHandler(nullptr);
    a->setSpeedScale(6);  // three frames a step
    a->setFrameEventHandler([&](ArmatureNode& self, const ArmatureFrameEvent& e) {
        sent.push_back(e.name + " reached " + std::to_string(e.currentFrame));
        if (e.name == "b") self.play("Wave");
    });
    a->play("Walk");
    frames(2);
    EXPECT_EQ(sent, (Lines{"a reached 0", "b reached 3"})) << "c and d belonged to the step it cut off";
    EXPECT_EQ(a->currentAnimation(), "Wave");
    EXPECT_EQ(a->currentFrame(), 0);
}

// The receiver removes the armature and drops the last reference to it: the
// step ends there, and the node goes once the step is over.
TEST_F(ArmatureTest, AnArmatureDestroyedInItsOwnEventIsSafe) {
    std::weak_ptr<ArmatureNode> weak;
    {
        auto a = walker();
        weak = a;
        a->setSpeedScale(8);
        a->setFrameEventHandler([this](ArmatureNode& self, const ArmatureFrameEvent& e) {
            sent.push_back(e.name);
            if (e.name == "b") self.removeFromParentAndCleanup(true);
        });
        a->play("Walk");
    }
    frames(3);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(sent, (Lines{"start Walk", "a", "b"}));
}

TEST_F(ArmatureTest, UnknownNamesAndMissingExportsChangeNothing) {
    auto a = walker();
    a->play("Walk");
    EXPECT_FALSE(a->play("Run"));
    EXPECT_EQ(a->currentAnimation(), "Walk");
    EXPECT_TRUE(logs->contains("armature walker: no animation Run"));

    auto none = ArmatureNode::create("ghost");
    scene->addChild(none);
    EXPECT_EQ(none->data(), nullptr);
    EXPECT_TRUE(logs->contains("CUI/Armature/ghost.json: cannot be read"));
    EXPECT_FALSE(none->play("Walk"));
    none->gotoAndPause(3);
    host->setDrawing(true);
    frames(1);
    EXPECT_EQ(host->renderer()->calls.size(), 2u) << "the walker's two images; the empty armature draws nothing";
}

// --- the pose and its drawing --------------------------------------------------------------

TEST_F(ArmatureTest, KeyFramesTweenCarryAndSwitch) {
    auto a = walker();
    a->play("Wave");
    auto arm = [&] { return *a->boneState("arm"); };
    // Before the first key frame the bone holds it; y comes from it, x from the setup pose.
    EXPECT_FLOAT_EQ(arm().transform.tx, 10);
    EXPECT_FLOAT_EQ(arm().transform.ty, 5);
    auto image = [&] { return a->data()->images[size_t(arm().display)].name; };
    struct Case {
        int frame;
        float rotation;  // clockwise degrees, read off the transform
        const char* image;
        float opacity;   // with the parent's
        const char* why;
    };
    const Case cases[] = {
        {2, -10, "arm", 128 / 255.0f, "350 is -10"},
        {4, 0, "arm", 128 / 255.0f, "the short way round: through 0, not 180"},
        {6, 10, "fist", 128 / 255.0f, "switches at its key frame"},
        {7, 10, "fist", 128 / 255.0f, "not tweened: holds"},
        {8, 10, "fist", 0, "opacity 0 carried on"},
        {9, 10, "fist", 0, "after the last key frame: the last one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        a->gotoAndPause(c.frame);
        Affine t = arm().transform;
        float rot = -std::atan2(t.b, t.a) * 180 / float(M_PI);
        EXPECT_NEAR(rot, c.rotation, 1e-3);
        EXPECT_EQ(image(), c.image);
        EXPECT_NEAR(arm().opacity, c.opacity, 1e-4);
    }
    // Between two tweened key frames the pose moves with the playhead, half frames too.
    a->play("Walk");
    frames(2);
    EXPECT_FLOAT_EQ(a->boneState("body")->transform.tx, 5) << "frame 0.5 of 0 → 20 over two frames";
}

TEST_F(ArmatureTest, DrawsEachImageAtItsBoneWithTintOpacityAndZOrder) {
    auto a = walker();
    a->setPosition(100, 50);
    a->setScale(2);
    a->setColor(Color3B(255, 0, 0));
    a->setOpacity(200);
    host->setDrawing(true);
    frames(1);
    auto& calls = host->renderer()->calls;
    ASSERT_EQ(calls.size(), 2u);
    // z 0 (the arm) under z 1 (the body), whatever the list order.
    const Quad& arm = calls[0].quad;
    const Quad& body = calls[1].quad;
    EXPECT_EQ(calls[0].what, "CUI/Armature/walker_1.png");
    // The body's pivot (20, 20) of a 40 x 20 image is its bottom middle, on the origin.
    EXPECT_EQ(body.corners[0], Vec2(60, 50));
    EXPECT_EQ(body.corners[2], Vec2(140, 90));
    // The arm hangs from (10, 15) on the body, by its left middle.
    EXPECT_EQ(arm.corners[0], Vec2(120, 70));
    EXPECT_EQ(arm.corners[2], Vec2(160, 90));
    EXPECT_EQ(calls[1].color, Color4B(255, 0, 0, 200));
    EXPECT_EQ(calls[0].color, Color4B(255, 0, 0, 100)) << "the bone's 128 of the node's 200";
    // A bone that switches to a higher z comes last.
    a->play("Wave");
    a->gotoAndPause(6);
    frames(1);
    ASSERT_EQ(calls.size(), 2u);
    Vec2 edge = calls[1].quad.corners[1] - calls[1].quad.corners[0];
    EXPECT_NEAR(std::hypot(edge.x, edge.y), 20, 1e-3) << "the fist, 10 wide at scale 2";
}

TEST_F(ArmatureTest, TheBoxAndContentSizeComeFromTheSetupPose) {
    auto a = walker();
    // The body spans x -20..20, y 0..20; the arm x 10..30, y 10..20.
    EXPECT_EQ(a->getArmatureBox(), Rect(-20, 0, 50, 20));
    EXPECT_EQ(a->getContentSize(), Size(50, 20));
    a->setPosition(100, 100);
    a->setScale(2);
    a->setAnchorPoint(Vec2(0.5f, 0.5f));  // not used by armatures
    EXPECT_EQ(a->getBoundingBox(), Rect(60, 100, 100, 40));
    a->play("Walk");
    frames(5);
    EXPECT_EQ(a->getArmatureBox(), Rect(-20, 0, 50, 20)) << "the animation does not change it";
}

// --- reading ---------------------------------------------------------------------------------

TEST_F(ArmatureTest, BrokenExportsAreRefusedNamingFileAndField) {
    const std::string file = "CUI/Armature/walker.json: ";
    struct Case {
        std::string text;
        std::string error;
    };
    std::string deep = std::string(65, '[') + std::string(65, ']');
    std::string huge = replaced(kWalker, "\"format\"", std::string(kArmatureMaxBytes, ' ') + "\"format\"");
    const Case cases[] = {
        {"{ \"format\": \"armature\", ", "is not JSON"},
        {deep, "nests deeper than 64 levels (level 65 at byte 64)"},
        {huge, "is larger than 8 MB"},
        {replaced(kWalker, "\"parent\": \"body\"", "\"parent\": \"hand\""), "bones[2].parent: no bone \"hand\" listed before it"},
        {replaced(kWalker, "\"display\": \"arm\"", "\"display\": \"leg\""), "bones[2].display: no image \"leg\""},
        {replaced(kWalker, "{ \"frame\": 2, \"x\": 20 }", "{ \"frame\": 4, \"x\": 20 }"),
         "animations[0].tracks.body[1].frame: 4 is outside 0..3"},
        {replaced(kWalker, "{ \"frame\": 6, \"rotation\"", "{ \"frame\": 2, \"rotation\""),
         "animations[1].tracks.arm[1].frame: 2 does not come after frame 2"},
        {replaced(kWalker, "{ \"frame\": 3, \"name\": \"d\" }", "{ \"frame\": -1, \"name\": \"d\" }"),
         "animations[0].events[0].frame: -1 is outside 0..3"},
        {replaced(kWalker, "\"bone\": \"arm\"", "\"bone\": \"tail\""), "animations[0].events[2].bone: no bone \"tail\""},
        {replaced(kWalker, "\"tracks\": { \"body\"", "\"tracks\": { \"head\""), "animations[0].tracks.head: no bone \"head\""},
        {replaced(kWalker, "{ \"name\": \"arm\", \"parent\"", "{ \"name\": \"body\", \"parent\""),
         "bones[2].name: a second bone \"body\""},
        {replaced(kWalker, "\"name\": \"Wave\"", "\"name\": \"Walk\""), "animations[1].name: a second animation \"Walk\""},
        {replaced(kWalker, "\"opacity\": 128", "\"opacity\": 300"), "bones[2].opacity: 300 is outside 0..255"},
        {replaced(kWalker, "\"frames\": 4", "\"frames\": \"4\""), "animations[0].frames: must be a number, not string"},
        {replaced(kWalker, "\"frames\": 4", "\"frames\": 4.5"), "animations[0].frames: 4.5 is not a whole number"},
        {replaced(kWalker, "\"version\": 1", "\"version\": 2"), "version: 2 is not a version this reader knows (1)"},
        {replaced(kWalker, "\"name\": \"walker\"", "\"name\": \"runner\""), "name: \"runner\" is not the file's name \"walker\""},
        {replaced(kWalker, "\"sheet\": 1, \"rect\": [0, 0, 40, 20]", "\"sheet\": 2, \"rect\": [0, 0, 40, 20]"),
         "images.body.sheet: 2 is outside 1..1"},
        {replaced(kWalker, "[60, 0, 10, 10]", "[120, 0, 10, 10]"),
         "images.fist.rect: reaches outside its sheet \"walker_1.png\" (128 x 32)"},
        {replaced(kWalker, "[\"walker_1.png\"]", "[\"walker_2.png\"]"), "sheets[0]: \"walker_2.png\" does not load"},
        {replaced(kWalker, "[\"walker_1.png\"]", "[\"../walker_1.png\"]"), "sheets[0]: \"../walker_1.png\" leaves the export's folder"},
        {replaced(kWalker, "[\"walker_1.png\"]", "[\"/etc/walker_1.png\"]"), "sheets[0]: \"/etc/walker_1.png\" leaves the export's folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        write("CUI/Armature/walker.json", c.text);
        armatureCache().forget("CUI/Armature/walker");
        logs->clear();
        EXPECT_EQ(armatureCache().load("CUI/Armature/walker"), nullptr);
        std::string error = armatureCache().errorFor("CUI/Armature/walker");
        EXPECT_EQ(error.rfind(file + c.error, 0), 0u) << error;
        EXPECT_TRUE(logs->contains(error)) << "and it is logged";
    }
    // Paths that leave the asset folders are refused before anything is read.
    write("outside.json", kWalker);
    for (const char* p : {"CUI/../outside", "/etc/passwd", "CUI//Armature/walker", "CUI\\Armature\\walker"}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(armatureCache().load(p), nullptr);
        EXPECT_NE(armatureCache().errorFor(p).find("the export path leaves the asset folders"), std::string::npos);
    }
}

TEST_F(ArmatureTest, AnExportIsReadOnceAndItsFailureRemembered) {
    auto first = armatureCache().load("CUI/Armature/walker");
    ASSERT_TRUE(first);
    EXPECT_EQ(armatureCache().load("CUI/Armature/walker.json"), first) << "one export, with or without .json";
    auto a = ArmatureNode::create("walker"), b = ArmatureNode::create("walker");
    EXPECT_EQ(a->data(), first.get());
    EXPECT_EQ(b->data(), first.get());
    // Rewriting the file changes nothing until the cache forgets it; a node keeps what it plays.
    write("CUI/Armature/walker.json", "broken");
    EXPECT_EQ(armatureCache().load("CUI/Armature/walker"), first);
    armatureCache().forget("CUI/Armature/walker");
    logs->clear();
    EXPECT_EQ(armatureCache().load("CUI/Armature/walker"), nullptr);
    EXPECT_EQ(armatureCache().load("CUI/Armature/walker"), nullptr);
    EXPECT_EQ(logs->count("is not JSON"), 1u) << "a failure is read and logged once";
    EXPECT_TRUE(a->play("Walk"));
}

// --- loading on the loader thread ------------------------------------------------------------

TEST_F(ArmatureTest, AnAsynchronousBatchReportsEveryExportFailedOnesIncluded) {
    write("CUI/Armature/broken.json", replaced(kWalker, "\"name\": \"walker\"", "\"name\": \"broken\"").substr(0, 200));
    std::string second = replaced(kWalker, "\"name\": \"walker\"", "\"name\": \"walker2\"");
    write("CUI/Armature/walker2.json", replaced(second, "walker_1.png", "../walker_1.png"));
    write("CUI/Armature/walker3.json", replaced(kWalker, "\"name\": \"walker\"", "\"name\": \"walker3\""));
    ASSERT_TRUE(armatureCache().load("CUI/Armature/walker"));  // cached already

    std::vector<ArmatureCache::Progress> seen;
    const std::vector<std::string> batch = {"CUI/Armature/walker3", "CUI/Armature/broken", "CUI/Armature/missing",
                                            "CUI/Armature/walker2", "CUI/Armature/walker"};
    armatureCache().loadAsync(batch, [&](const ArmatureCache::Progress& p) { seen.push_back(p); });
    EXPECT_TRUE(seen.empty()) << "never from inside the call";
    ASSERT_TRUE(armatureCache().waitIdle(std::chrono::seconds(10)));
    EXPECT_TRUE(seen.empty()) << "only on the main loop";
    frames(1);
    ASSERT_EQ(seen.size(), batch.size());
    std::map<std::string, const ArmatureCache::Progress*> by;
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].done, i + 1);
        EXPECT_EQ(seen[i].total, batch.size());
        by[seen[i].path] = &seen[i];
    }
    EXPECT_FLOAT_EQ(seen.back().fraction(), 1.0f);
    EXPECT_TRUE(by["CUI/Armature/walker3"]->ok);
    EXPECT_TRUE(by["CUI/Armature/walker"]->ok);
    EXPECT_EQ(by["CUI/Armature/broken"]->error.rfind("CUI/Armature/broken.json: is not JSON", 0), 0u);
    EXPECT_EQ(by["CUI/Armature/missing"]->error, "CUI/Armature/missing.json: cannot be read (no such file in the asset folders)");
    EXPECT_EQ(by["CUI/Armature/walker2"]->error,
              "CUI/Armature/walker2.json: sheets[0]: \"../walker_1.png\" leaves the export's folder");
    EXPECT_TRUE(armatureCache().find("CUI/Armature/walker3")) << "in the cache for the nodes to come";
    EXPECT_EQ(armatureCache().pendingAsync(), 0u);

    // A second battle's batch: everything known, reported at the next frame.
    seen.clear();
    armatureCache().loadAsync(batch, [&](const ArmatureCache::Progress& p) { seen.push_back(p); });
    frames(1);
    EXPECT_EQ(seen.size(), batch.size());
    EXPECT_EQ(seen.back().done, batch.size());
}

TEST_F(ArmatureTest, ASteppedRunHasEveryExportOfABatchAtTheNextFrameHoweverBusyTheMachine) {
    // Simulated time runs ahead of the reads; the frame waits for them, so a
    // stepped run does the same whatever the loader's pace.
    ASSERT_TRUE(eng::engine().steppedTime);
    std::vector<std::string> batch;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "stepped" + std::to_string(i);
        write("CUI/Armature/" + name + ".json", replaced(kWalker, "\"name\": \"walker\"", "\"name\": \"" + name + "\""));
        batch.push_back("CUI/Armature/" + name);
    }
    size_t reported = 0;
    armatureCache().loadAsync(batch, [&](const ArmatureCache::Progress& p) {
        ++reported;
        EXPECT_TRUE(p.ok) << p.path << ": " << p.error;
    });
    frames(1);
    EXPECT_EQ(reported, batch.size());
}
