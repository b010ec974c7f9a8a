// The sprite-based classes nothing creates: the barrier-bound driver, the
// sprite monster's wide zig-zag that stops short, and Goods, hurt only when flagged.
#include <gtest/gtest.h>

#include "../BattleFixture.hpp"
#include "core/GameMap.hpp"
#include "entity/Goods.hpp"
#include "entity/Monster.hpp"

namespace {

class CreatureTest : public BattleFixture {};

TEST_F(CreatureTest, ASpriteMonsterZigZagsFiveHundredWideAndNeverReachesItsAttackPoint) {
    EntityManager::register_type("Monster", [] { return std::make_shared<Monster>(); });
    auto parent = eng::Node::create();
    LayerManager::instance().get_layer_model()->addChild(parent);
    const int id = GameWorld::create_entity("Monster", {parent.get(), {{"model", std::string("effect_boom")}}});
    auto mon = std::dynamic_pointer_cast<Monster>(GameWorld::entities().at(id));
    mon->set_position(400, 500);
    mon->set_AttackPosition(400, 180);
    mon->setTypeID(1);
    // The waypoints lie at an eighth, a quarter and a half of the 320 units from y 500 to 180, and
    // swing to alternating sides by the same parts of 500: 62.5 right, 125 left, 250 right.
    EXPECT_EQ(mon->move_path, (std::vector<Position>{{462.5, 460}, {275, 420}, {650, 340}, {400, 180}}));
    seconds(30);
    // The attack point is still waiting in the path after 30 seconds, while the monster stands at
    // the waypoint before it.
    EXPECT_EQ(mon->move_path, (std::vector<Position>{{400, 180}}));
    EXPECT_NEAR(mon->m_position.x, 650, 5);
    EXPECT_NEAR(mon->m_position.y, 340, 5);
}

TEST_F(CreatureTest, ABlockedDriverStepDoesNotMoveButRenewsThePath) {
    class Walker : public MobileCreature {};
    auto w = std::make_shared<Walker>();
    w->on_enter_world();
    w->set_position(100, 100);
    w->move(300, 100);
    // No barrier map: every point outside a map is blocked.
    BarrierMapManager::instance().map_barrier = eng::TMXTiledMap::create("CUI/sence/map2.tmx");
    BarrierMapManager::instance()._initBlockMap();
    // A negative x lies outside the map just loaded, so the next step is blocked.
    w->set_position(-50, 100);
    w->move(-200, 100);
    frames(3);
    EXPECT_DOUBLE_EQ(w->m_position.x, -50);
    EXPECT_TRUE(w->m_driver->m_moving);
    // After three blocked frames the target is still in the path and the driver still counts as
    // moving, so a blocked creature goes on trying.
    EXPECT_EQ(w->m_driver->m_path, (std::vector<Position>{{-200, 100}}));
    w->on_leave_world();
}

TEST_F(CreatureTest, GoodsAreHurtOnlyWhenTheirFlagIsSet) {
    Goods::registerType();
    startBattle(1);
    const int id = GameWorld::create_armature("Goods", {"gunwake_monster10", scene().sence.get()});
    auto g = std::dynamic_pointer_cast<Goods>(GameWorld::armatures().at(id));
    g->setTypeID(5);
    EXPECT_DOUBLE_EQ(g->harm, 50);
    int blasts = 0;
    g->BoomCallFun([&] { ++blasts; });
    g->Hurt(eng::Vec2(0, 0), nullptr);
    EXPECT_EQ(blasts, 0);
    // The same call as before with only the flag changed, so the flag alone decides.
    g->run_in_or_out = true;
    g->Hurt(eng::Vec2(0, 0), nullptr);
    EXPECT_EQ(blasts, 1);
    seconds(1.1);
    // g still holds the object, so the test looks for its id in the world's table to see that it
    // was removed.
    EXPECT_FALSE(GameWorld::armatures().count(id));
}

}  // namespace
