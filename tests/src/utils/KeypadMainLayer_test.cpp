/*
 * Sends key releases through the game fixture and reads the log and a counter to see which handler
 * answered. The key layer either sits on the UI layer with its logging handlers or is attached by
 * addKeypadMainLayer to a screen with a close callback.
 */
#include <gtest/gtest.h>

#include "GameFixture.hpp"
#include "core/LayerManager.hpp"
#include "utils/KeypadMainLayer.hpp"

class KeypadTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        frames(1);
    }
};

TEST_F(KeypadTest, OnTheUILayerTheBackKeyLogs) {
    logs->clear();
    key(eng::KeyCode::Back);
    EXPECT_TRUE(logs->contains("KeypadLayer···onKeyReleased:6"));
    EXPECT_TRUE(logs->contains("BACK clicked!+"));
    logs->clear();
    key(eng::KeyCode::Menu);
    EXPECT_TRUE(logs->contains("MENU clicked!+"));
    logs->clear();
    key(42);
    // A key other than Back or Menu leaves the general line and nothing else.
    EXPECT_EQ(logs->lines(), std::vector<std::string>{"KeypadLayer···onKeyReleased:42"});
}

TEST_F(KeypadTest, AScreenThatTakesTheKeysAndHides) {
    auto* ui = LayerManager::instance().get_layer_ui();
    auto& kp = KeypadMainLayer::instance();
    auto view = eng::LayerColor::create(eng::Color4B(0, 0, 0, 100));
    int closes = 0;
    // Shown and hidden three times, then shown again.
    std::function<void()> close;
    close = [&] {
        ++closes;
        view->removeFromParentAndCleanup(false);  // the screen hides
    };
    // The first three rounds hide the view again and the fourth leaves it shown. After four
    // registrations one key press must still close only once.
    for (int i = 0; i < 4; ++i) {
        ui->addChild(view, 10);
        kp.addKeypadMainLayer(view.get(), close);
        if (i < 3) view->removeFromParentAndCleanup(false);
    }
    key(eng::KeyCode::Back);
    EXPECT_EQ(closes, 1) << "one listener, however often the layer moved";
    // Hidden with the key layer under it: the keys do nothing at all.
    logs->clear();
    key(eng::KeyCode::Back);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(logs->contains("onKeyReleased"));
    // The same parent again re-installs the handlers.
    ui->addChild(view, 10);
    // Without a callback the logging handlers return, so the old close is not called and the count
    // stays at 1.
    kp.addKeypadMainLayer(view.get());
    key(eng::KeyCode::Back);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(logs->contains("BACK clicked!+"));
}
