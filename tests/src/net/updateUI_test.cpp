/*
 * Follows the update screen through its life: building, showing, percent updates, button taps,
 * teardown and building again. create makes the controls without attaching them, show puts the
 * view under the game root, Updata writes the percent to label and bar, and distroy detaches and
 * releases it all. The screen is one shared instance, so the last test can let a real download
 * feed it with no link made in the test.
 */
#include "net/updateUI.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../../engine/http_loopback_server.hpp"
#include "GameFixture.hpp"
#include "GameStateManager.hpp"
#include "config/Settings.hpp"
#include "net/UpdateDownloader.hpp"

class UpdateScreen : public GameFixture {
protected:
    updateUI& ui() { return updateUI::instance(); }
    // Built, shown and past its opening animation, so taps land.
    updateUI& shown() {
        ui().create().show();
        seconds(0.5);
        return ui();
    }
};

TEST_F(UpdateScreen, TheGameNeverBuildsItAndCreateBuildsTheControls) {
    // Asked before ui() is first called here, so the answer is about start-up alone.
    EXPECT_FALSE(updateUI::exists()) << "nothing at start-up makes the screen";

    // Clears the start-up lines so that the two absence checks on the log below judge only what
    // create writes.
    logs->clear();
    auto& u = ui().create();
    EXPECT_EQ(&u, &ui());
    ASSERT_TRUE(u.view);
    EXPECT_EQ(u.view->getParent(), nullptr) << "built, not shown";
    EXPECT_EQ(u.view->getColor(), eng::Color3B(255, 44, 44));
    EXPECT_EQ(u.view->getOpacity(), 40);
    EXPECT_EQ(u.view->getChildByTag(updateUI::kRootTag), u._widget);
    EXPECT_GT(u._widget->getNumberOfRunningActions(), 0u) << "the layout's animation plays";
    ASSERT_TRUE(u.okbtn && u.closebtn && u.loadingtext && u.loanding);
    EXPECT_EQ(u.okbtn->getName(), "Button_ok");
    EXPECT_EQ(u.closebtn->getName(), "Button_no");
    EXPECT_TRUE(u.okbtn->getParent() && u.closebtn->getParent() && u.loadingtext->getParent() && u.loanding->getParent())
        << "the controls are the layout's own";
    EXPECT_EQ(u.loadingtext->getString(), "0%");
    EXPECT_EQ(u.loanding->getPercent(), 0);
    EXPECT_FALSE(logs->contains("has no widget")) << logs->joined();
    EXPECT_FALSE(logs->contains("Animation0")) << logs->joined();

    u.show();
    eng::Size w = director().getWinSize();
    EXPECT_EQ(u.view->getParent(), GameStateManager::instance().get_game_root());
    EXPECT_EQ(u.view->getPosition(), eng::Vec2(w.width / 2, w.height / 2));
    u.show();
    EXPECT_EQ(std::count(GameStateManager::instance().get_game_root()->getChildren().begin(),
                         GameStateManager::instance().get_game_root()->getChildren().end(), u.view),
              1)
        << "shown once however often show is called";
}

TEST_F(UpdateScreen, UpdataShowsThePercentOnLabelAndBar) {
    ui().Updata(30);  // not built yet: nothing to show, nothing breaks
    ui().create();
    // The values go up and down on purpose: each call sets the percent outright, so 7 after 100
    // must show 7%.
    for (int p : {42, 0, 100, 7}) {
        ui().Updata(p);
        EXPECT_EQ(ui().loadingtext->getString(), std::to_string(p) + "%");
        EXPECT_EQ(ui().loanding->getPercent(), p);
    }
}

TEST_F(UpdateScreen, OkRunsTheInstalledActionAndNoGoesToLoading) {
    auto& u = shown();
    logs->clear();
    tapNode(*u.okbtn);  // the empty action until one is set
    EXPECT_TRUE(logs->contains("eventType:")) << logs->joined();

    int runs = 0;
    // Installed after the button was built and shown, so the tap must look up the current action
    // rather than one fixed at creation.
    u.setok_fun([&] { ++runs; });
    tapNode(*u.okbtn);
    EXPECT_EQ(runs, 1);

    std::vector<std::string> entered;
    // Replaces the state's enter function with a recorder, so the test sees that it ran exactly
    // once without running the usual one.
    GameStateManager::instance().state("loading").enter = [&] { entered.push_back("loading"); };
    tapNode(*u.closebtn);
    EXPECT_EQ(entered, std::vector<std::string>{"loading"});
    EXPECT_EQ(GameStateManager::instance().get_state(), "loading");
    // Still 1 from the earlier tap: the no button must not run the ok action.
    EXPECT_EQ(runs, 1);
}

TEST_F(UpdateScreen, DistroyDetachesAndDropsEverything) {
    auto& u = shown();
    int runs = 0;
    u.setok_fun([&] { ++runs; });
    // A weak pointer watches the view without owning it. A shared one would keep it alive and the
    // expired check could not pass.
    std::weak_ptr<eng::Node> view = u.view;
    // Held strongly for the opposite reason: the widget must outlive distroy so that its parent
    // and running actions can still be read.
    eng::NodePtr widget = u._widget;
    // The button's centre in world coordinates, worked out now because distroy clears okbtn. The
    // later tap goes to this bare position to show that nothing there still reacts.
    eng::Vec2 okAt = u.okbtn->convertToWorldSpace(
        eng::Vec2(u.okbtn->getContentSize().width / 2, u.okbtn->getContentSize().height / 2));
    u.distroy();
    EXPECT_FALSE(u.view || u._widget || u.okbtn || u.closebtn || u.loadingtext || u.loanding);
    EXPECT_TRUE(view.expired()) << "nothing keeps the old screen";
    EXPECT_EQ(widget->getParent(), nullptr);
    EXPECT_EQ(widget->getNumberOfRunningActions(), 0u);
    tap(okAt.x, okAt.y);
    EXPECT_EQ(runs, 0);
    u.Updata(50);  // after distroy: nothing to show, nothing breaks
    u.distroy();   // twice is harmless

    // It can be built again.
    u.create();
    EXPECT_EQ(u.loadingtext->getString(), "0%");
}

TEST_F(UpdateScreen, TheDownloadersProgressFeedsTheScreen) {
    // Built but never shown: label and bar take the progress even while the view has no parent.
    ui().create();
    LoopbackHttpServer server([](const httplib::Request& req, httplib::Response& res) {
        // The package is 300000 bytes of x, which downloads completely but is no zip. Progress
        // therefore reaches 100% before the refusal that ends the wait loop.
        if (req.path == "/game/testgame/version/") res.set_content("9", "text/plain");
        else if (req.path == "/game/testgame/package.zip") res.set_content(std::string(300000, 'x'), "application/zip");
        else res.status = 404;
    });
    Settings::current().set("update_server", server.url());
    ASSERT_TRUE(UpdateDownloader::instance().start());
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!logs->contains("update refused") && std::chrono::steady_clock::now() < end) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(logs->contains("downloading 100%")) << logs->joined();
    EXPECT_EQ(ui().loadingtext->getString(), "100%");
    EXPECT_EQ(ui().loanding->getPercent(), 100);
}
