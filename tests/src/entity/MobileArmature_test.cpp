// The path follower: a fixed step per frame, arrival, clamping onto the
// target, the depth order it gives, and nothing while its owner is stopped or gone.
#include <gtest/gtest.h>

#include "../BattleFixture.hpp"
#include "config/action_config.hpp"

namespace {

// A moving object that does nothing of its own: only its follower moves it.
class Walker : public MobileArmature {
public:
    void setTypeID(int) override {}
    bool isBeShoot(eng::Vec2) const override { return false; }
    void Hurt(std::optional<eng::Vec2>, const Hero*) override {}
    void Hurt_by_mercenary(const Mercenary&) override {}
    void pause() override { stopped = true; }
    void Continue() override { stopped = false; }
    bool getInstop() const override { return stopped; }
    bool stopped = false;
};

class DriverTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        parent = eng::Node::create();
        LayerManager::instance().get_layer_model()->addChild(parent);
        m = std::make_shared<Walker>();
        m->set_parent(parent.get());
        m->on_enter_world();
        m->m_armature = eng::ArmatureNode::create("gunwake_monster10");
        parent->addChild(m->m_armature, 10);
        m->set_position(600, 300);
    }
    void TearDown() override {
        m->on_leave_world();
        BattleFixture::TearDown();
    }
    void go(double x, double y, double speed) {
        m->move(x, y);
        m->setSpeed(speed);
    }
    eng::NodePtr parent;
    std::shared_ptr<Walker> m;
};

TEST_F(DriverTest, DepthOrderGrowsNearer) {
    EXPECT_EQ(depthOrder(512), 304);
    EXPECT_EQ(depthOrder(100), 388);
    EXPECT_EQ(depthOrder(0), 408);
}

TEST_F(DriverTest, AStepIsTheSpeedOverSixtyAndTheLastStepLandsOnTheTarget) {
    // Speed 50 covers 50 units in 60 frames.
    go(600, 400, 50);
    frames(60);
    EXPECT_NEAR(m->m_position.y, 350, 1e-3);
    EXPECT_FLOAT_EQ(m->m_position.x, 600);
    EXPECT_EQ(m->get_real_armature()->getLocalZOrder(), depthOrder(350 - 50.0 / 60));
    // A step longer than what is left lands on the target, and the next stops.
    m->set_position(600, 392);
    go(600, 400, 600);
    frames(1);
    EXPECT_FLOAT_EQ(m->m_position.y, 400);
    EXPECT_TRUE(m->m_driver->m_moving);
    frames(1);
    EXPECT_FALSE(m->m_driver->m_moving);
    EXPECT_FLOAT_EQ(m->m_position.y, 400);
}

TEST_F(DriverTest, AMoveToItsOwnSpotStopsWithoutMoving) {
    go(600, 300, 50);
    EXPECT_TRUE(m->m_driver->m_moving);
    frames(1);
    EXPECT_FALSE(m->m_driver->m_moving);
    EXPECT_EQ(m->m_state, action_config::STATE_STAND);
    EXPECT_FLOAT_EQ(m->m_position.x, 600);
    EXPECT_FLOAT_EQ(m->m_position.y, 300);
}

TEST_F(DriverTest, AStoppedOrDepartedOwnerIsNeitherMovedNorReordered) {
    go(600, 900, 600);
    m->pause();
    const int z = m->get_real_armature()->getLocalZOrder();
    frames(5);
    EXPECT_FLOAT_EQ(m->m_position.y, 300);
    EXPECT_EQ(m->get_real_armature()->getLocalZOrder(), z);
    m->Continue();
    frames(1);
    EXPECT_GT(m->m_position.y, 300);
    const float y = m->m_position.y;
    m->on_leave_world();
    frames(5);
    EXPECT_FLOAT_EQ(m->m_position.y, y);
}

}  // namespace
