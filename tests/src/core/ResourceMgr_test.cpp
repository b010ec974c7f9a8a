/*
 * Exercises asynchronous loading through ResourceMgr, and the atlas frame lookup of ResMgr, on the
 * engine of the fixture. A load is queued to a helper that works on another thread; its result
 * then waits until the main loop takes it, one per frame. The tests therefore wait for the helper
 * first and step a counted number of frames afterwards, checking callbacks, kept resources and log
 * lines between the steps. The managers are singletons, so their state has to be reset after each
 * test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "EngineFixture.hpp"
#include "core/ResMgr.hpp"
#include "core/ResourceMgr.hpp"

class ResourceMgrTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The engine is set up by the base class, so this must follow the base SetUp. Relative
        // names such as images/a.png are looked up under this directory.
        engine->files().addSearchPath(DORI_TEST_DATA_DIR);
        rm().init();
    }
    void TearDown() override {
        // The singletons outlive a test. They are reset while the engine still exists, so the base
        // teardown has to come last.
        resetGameSingletons();
        EngineFixture::TearDown();
    }
    ResourceMgr& rm() { return ResourceMgr::instance(); }
    // Lets the worker finish what is queued, then runs frames (one result each).
    void settle(int n = 1) {
        // An ASSERT inside a helper function leaves only that function. If the worker is not idle
        // within five seconds, the frames are skipped and the calling test goes on to its own
        // checks.
        ASSERT_TRUE(rm().helper()->waitIdle(std::chrono::seconds(5)));
        frames(n);
    }
    // The lambda keeps a reference to n, so the counter must outlive every load that may still
    // call back.
    ResourceMgr::Callback counting(int& n) {
        return [&n](int, const std::string&, const std::string&, const std::any&) { ++n; };
    }
};

TEST_F(ResourceMgrTest, AnImageArrivesOnTheMainLoopThroughTheFrame) {
    int calls = 0;
    std::thread::id cbThread;
    rm().loadImage("images/a.png", [&](int kind, const std::string& type, const std::string& name, const std::any& res) {
        ++calls;
        cbThread = std::this_thread::get_id();
        EXPECT_EQ(kind, 1);
        EXPECT_EQ(type, "texture");
        EXPECT_EQ(name, "images/a.png");
        EXPECT_NE(std::any_cast<eng::TexturePtr>(res), nullptr);
    });
    EXPECT_TRUE(logs->contains("ResourceMgr:load 1 texture images/a.png"));
    ASSERT_TRUE(rm().helper()->waitIdle(std::chrono::seconds(5)));
    EXPECT_EQ(rm().getImage("images/a.png"), nullptr) << "finished on the worker, not yet taken by the loop";
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    // The ids are equal only if the callback ran on the thread that steps the frames, not on the
    // worker.
    EXPECT_EQ(cbThread, std::this_thread::get_id());
    eng::TexturePtr tex = rm().getImage("images/a.png");
    ASSERT_NE(tex, nullptr);
    EXPECT_FALSE(tex->isPlaceholder());
    EXPECT_EQ(tex->width(), 128);
    // Pointers are compared here: the manager must hand out the very object the texture cache
    // holds, not a second texture with the same picture.
    EXPECT_EQ(tex, engine->director().getTextureCache().getTextureForKey("images/a.png"));
    ASSERT_NE(rm().getDefaultRes("texture", "images/a.png"), nullptr);
    frames(3);
    EXPECT_EQ(calls, 1) << "nothing more to take";
}

TEST_F(ResourceMgrTest, ALoadTwiceWarnsTwiceAndArrivesTwiceOneFrameEach) {
    int first = 0, second = 0;
    rm().loadImage("images/a.png", counting(first));
    // The second request replaces the callback stored for this type and name, but both loads stay
    // queued. The later callback thus gets both results and ends at 2, while the first stays at 0.
    rm().loadImage("images/a.png", counting(second));
    EXPECT_TRUE(logs->contains("ResourceMgr:loadDefault Warning Had Default load Res Cb texture images/a.png"));
    settle(1);
    EXPECT_EQ(second, 1);
    // This warning belongs to a result whose name is already kept. After one frame only the first
    // result has been taken, so it must not be there yet.
    EXPECT_FALSE(logs->contains("Warning Same Default load Res"));
    frames(1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(first, 0) << "the replaced callback never runs";
    EXPECT_TRUE(logs->contains("ResourceMgr:onLoad Warning Same Default load Res texture images/a.png"));
    rm().loadImage("images/b.png", nullptr);
    EXPECT_TRUE(logs->contains("Warning cb nil"));
}

TEST_F(ResourceMgrTest, ABatchCompletesOnceWithEveryRecordAndOneBatchAtATime) {
    int done = 0;
    std::map<std::string, ResourceMgr::Record> got;
    auto cb = [&](const std::map<std::string, ResourceMgr::Record>& r) {
        ++done;
        got = r;
    };
    // Three names with one repeated give two loads, so two frames are needed: after the first,
    // done is still 0, and the second completes the batch.
    ASSERT_TRUE(rm().loadImageList({"images/a.png", "images/b.png", "images/a.png"}, cb));
    size_t queued = rm().helper()->outstanding();
    EXPECT_EQ(queued, 2u) << "a name listed twice is loaded once";
    EXPECT_FALSE(rm().loadImageList({"images/b.png"}, cb)) << "busy";
    EXPECT_EQ(rm().helper()->outstanding(), queued) << "a refused batch queues nothing";
    settle(1);
    EXPECT_EQ(done, 0);
    frames(1);
    EXPECT_EQ(done, 1);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got.at("images/b.png").type, "texture");
    EXPECT_NE(std::any_cast<eng::TexturePtr>(got.at("images/a.png").resource), nullptr);
    frames(3);
    EXPECT_EQ(done, 1);

    // An empty batch completes at once and frees the way for the next.
    EXPECT_TRUE(rm().loadImageList({}, cb));
    // No frame has run since the call, so the callback ran inside loadImageList itself. Its empty
    // map has overwritten the two records held in got.
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(rm().inLoadingImageList);
}

TEST_F(ResourceMgrTest, OtherKindsGoToTheirKindsCallbackOrAreDropped) {
    int kind3 = 0;
    // This registers the callback for kind 3 together with the load. The result of kind 4 is taken
    // and logged as well, but has nowhere to go.
    rm().loadCb(3, "texture", "images/a.png", counting(kind3));
    rm().load(4, "texture", "images/b.png");  // no callback for kind 4
    settle(2);
    EXPECT_EQ(kind3, 1);
    EXPECT_EQ(rm().getImage("images/a.png"), nullptr) << "only the default kind is kept";
    EXPECT_TRUE(logs->contains("ResourceMgr:onLoad 4 texture images/b.png"));
    // Delivering a result does not use up the callback: the one given to loadCb is still
    // registered, hence the warning.
    rm().setCbFun(3, counting(kind3));
    EXPECT_TRUE(logs->contains("ResourceMgr:setCbFun Warning Had CbFun 3"));
    rm().setCbFun(5, nullptr);
    EXPECT_TRUE(logs->contains("ResourceMgr:setCbFun Warning CbFun nil 5"));
}

TEST_F(ResourceMgrTest, UnknownTypesAndMissingFilesStillArriveAndSayWhat) {
    int calls = 0;
    std::any last;
    auto keep = [&](int, const std::string&, const std::string&, const std::any& r) {
        ++calls;
        last = r;
    };
    rm().loadDefault("sound", "sounds/x.mp3", keep);
    // Checked before any waiting, so the message has to be logged during the call to loadDefault.
    EXPECT_TRUE(logs->contains("unknown resource type 'sound' for 'sounds/x.mp3'"));
    rm().loadImage("images/none.png", keep);
    settle(2);
    EXPECT_EQ(calls, 2);
    // This relies on results arriving in the order of the requests, so that last holds the image
    // and not the sound. The cast throws if the value has any other type.
    auto tex = std::any_cast<eng::TexturePtr>(last);
    ASSERT_NE(tex, nullptr);
    EXPECT_TRUE(tex->isPlaceholder()) << "the texture cache's stand-in";
    EXPECT_TRUE(logs->contains("missing image: images/none.png"));
}

TEST_F(ResourceMgrTest, ALoadBeforeInitStartsTheHelper) {
    // SetUp has already called init, so a reset is needed to get a manager that has not been
    // started.
    resetGameSingletons();
    int calls = 0;
    ResourceMgr::instance().loadImage("images/a.png", counting(calls));
    ASSERT_NE(rm().helper(), nullptr);
    settle(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(ResourceMgrTest, SampleLoadsReportTheirListsOnce) {
    rm().loadTest1();
    rm().loadTest1();  // ignored while loading
    EXPECT_EQ(rm().helper()->outstanding(), 3u);
    rm().loadTest2();
    rm().loadTest();
    // At one result per frame, seven frames cover the three loads of loadTest1 and leave four for
    // loadTest2 and loadTest.
    settle(7);
    EXPECT_EQ(logs->count("ResourceMgr:onLoadTest1List"), 3u);
    EXPECT_EQ(logs->count("ResourceMgr:onLoadTest2List"), 3u);
    EXPECT_TRUE(logs->contains("ResourceMgr:loadTest 2 texture images/begin.png"));
    EXPECT_FALSE(rm().inLoadingTest1);
    EXPECT_FALSE(rm().inLoadingTest2);
}

TEST_F(ResourceMgrTest, UiFramesAreCutFromTheAtlasPages) {
    auto f = ResMgr::instance().GetUIFrame("common", 11);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->rect, eng::Rect(32, 0, 32, 32));
    EXPECT_EQ(f->offset, eng::Vec2(1, -2));
    EXPECT_EQ(f->originalSize, eng::Size(32, 32));
    EXPECT_FALSE(f->rotated);
    EXPECT_EQ(f->texture->path(), "ui/common_1.png");
    EXPECT_TRUE(logs->contains(std::string(32, ':') + " ui/common_1.png"));
    // Frame 13 lies on the second page of the same atlas, so the lookup must choose the right page
    // texture as well as the rectangle.
    EXPECT_EQ(ResMgr::instance().GetUIFrame("common", 13)->texture->path(), "ui/common_2.png");
    EXPECT_EQ(ResMgr::instance().GetUIFrame("common", 99), nullptr);
    // An unknown frame in a known atlas gives null, but an unknown atlas throws. FAIL is reached
    // only when nothing was thrown, and the message must name the file that was wanted.
    try {
        ResMgr::instance().GetUIFrame("nothing", 10);
        FAIL() << "a missing atlas must fail";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("ui/nothing.json"), std::string::npos);
    }
}
