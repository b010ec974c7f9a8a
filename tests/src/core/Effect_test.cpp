/*
 * Follows an effect from creation to its own destruction by running the engine frame by frame and
 * looking at its sprite, the log and the layer's child count. The fixture adds the test data
 * directory to the search path before any effect is made, and each test gives the effect that
 * layer as parent before calling play. The helper watch reduces the frames shown to a list of
 * texture path and x offset, so a test compares a sequence and not timings.
 */
#include <gtest/gtest.h>

#include "GameFixture.hpp"
#include "core/GameWorld.hpp"
#include "core/LayerManager.hpp"

class EffectTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine->files().addSearchPath(DORI_TEST_DATA_DIR);
        frames(1);
        layer = LayerManager::instance().get_layer_effect();
    }
    // The texture rectangles the sprite shows, one entry per change.
    std::vector<std::string> watch(Effect& fx, int n) {
        std::vector<std::string> seen;
        // The destroyed check must come before the sprite is read, because get_real_sprite returns
        // null once the effect is gone.
        for (int i = 0; i < n && !fx.is_destroyed(); ++i) {
            auto* s = fx.get_real_sprite();
            auto& f = s->getSpriteFrame();
            if (f) {
                std::string k = f->texture->path() + "@" + std::to_string(int(f->rect.origin.x));
                // Only the last entry is compared, so a rectangle held for several frames counts
                // once, but a later return to it would be listed again.
                if (seen.empty() || seen.back() != k) seen.push_back(k);
            }
            frames(1);
        }
        return seen;
    }
    eng::Layer* layer = nullptr;
};

TEST_F(EffectTest, OncePlayStopsAtTheFirstMissingFrameSwitchesSheetsAndDestroysItself) {
    auto fx = GameWorld::effect("testfx");
    fx->set_parent(layer, 3);
    fx->setAnimationPlaySpeed(0.05);
    std::weak_ptr<Effect> weak = fx;
    fx->play("playeffect", true);
    fx.reset();  // the running effect keeps itself until its end
    ASSERT_FALSE(weak.expired());
    // The temporary shared_ptr lives until the end of this statement, so the reference stays valid
    // inside watch even when the effect destroys itself there.
    auto seen = watch(*weak.lock(), 60);
    EXPECT_EQ(seen, (std::vector<std::string>{"models/testfx_1.png@0", "models/testfx_1.png@10",
                                              "models/testfx_2.png@0", "models/testfx_2.png@10"}))
        << "steps after the missing frame 9 are not played";
    EXPECT_TRUE(logs->contains(">>>>>>>>>>Effect:destroy()"));
    frames(1);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(EffectTest, HideOnlyMissingActionSpeedAndCallsAfterDestroy) {
    auto fx = GameWorld::effect("testfx");
    fx->set_parent(layer, 0);
    fx->play("playeffect", true, std::nullopt, true);
    seconds(1);
    EXPECT_FALSE(fx->is_destroyed());
    EXPECT_FALSE(fx->get_real_sprite()->isVisible()) << "hide only hides at the end";
    fx->play("playeffect", true, 30.0f, true);
    EXPECT_TRUE(fx->get_real_sprite()->isVisible());
    frames(2);
    EXPECT_FLOAT_EQ(fx->get_real_sprite()->getRotation(), 30);

    auto other = GameWorld::effect("testfx");
    other->set_parent(layer, 0);
    // Hidden first, so that the check below proves play shows the sprite even when it finds no
    // action to run.
    other->get_real_sprite()->setVisible(false);
    other->play("nosuchaction", true);
    EXPECT_TRUE(other->get_real_sprite()->isVisible());
    EXPECT_EQ(other->get_real_sprite()->getNumberOfRunningActions(), 0u);

    // The speed applies to animations built later only.
    auto slow = GameWorld::effect("testfx");
    slow->set_parent(layer, 0);
    slow->play("playeffect", false);
    slow->setAnimationPlaySpeed(5);
    // The animation was built by the play call above with 0.1 s per frame, and the later speed of
    // 5 leaves it alone.
    EXPECT_DOUBLE_EQ(slow->m_animations.at("playeffect")->delayPerUnit, 0.1);
    slow->destroy();
    slow->destroy();
    EXPECT_EQ(logs->count(">>>>>>>>>>Effect:destroy()"), 1u);
    // After destroy, play and set_position must be harmless and must not bring the sprite back.
    slow->play("playeffect", true);
    slow->set_position(1, 1);
    EXPECT_EQ(slow->get_real_sprite(), nullptr);
}
