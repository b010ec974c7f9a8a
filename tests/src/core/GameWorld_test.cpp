/*
 * Checks the life of battle objects: creation by registered type name, id counting, and
 * destruction from outside or from the object's own callbacks. Creating returns an id, and
 * armatures() maps that id to the live object until it is destroyed. Destroying removes the entry
 * and calls on_leave_world at once, but the memory may last until the end of the frame, so several
 * tests keep weak pointers and run frames before checking them. FakeZombie counts entering and
 * leaving in static members, which SetUp sets back to zero.
 */
#include <gtest/gtest.h>

#include "GameFixture.hpp"
#include "core/GameWorld.hpp"
#include "core/LayerManager.hpp"

namespace {
// A battle object that destroys itself from its own timer after a few frames.
class FakeZombie : public Armature {
public:
    // The node is built here and not in the constructor because armaturefile and the parent come
    // from the creation parameters, which are set after the factory has run.
    void on_enter_world() override {
        Armature::on_enter_world();
        m_armature = eng::ArmatureNode::create(armaturefile);
        if (get_parent()) get_parent()->addChild(m_armature, 10);
        ++entered;
        // With interval 0 the timer ticks once a frame, so dieAfter = 3 destroys the object during
        // the third frame.
        tick.start(0, [this](float) {
            if (++frames == dieAfter) GameWorld::destroy_armature(m_id);
            afterDestroy = m_in_world;  // touching members after the destroy must be safe
        });
    }
    void on_leave_world() override {
        Armature::on_leave_world();
        ++left;
        // The timer's callback captures this, so it must be stopped before the object can be
        // freed.
        tick.stop();
    }
    // Static, so that the counts can still be read after the objects are gone.
    static inline int entered = 0, left = 0;
    // The large default keeps the object alive in tests that don't set dieAfter.
    int frames = 0, dieAfter = 1000000;
    bool afterDestroy = true;
    timer tick;
};
}  // namespace

class GameWorldTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ArmatureManager::registerType("FakeZombie", [] { return std::make_shared<FakeZombie>(); });
        FakeZombie::entered = FakeZombie::left = 0;
        // A small walker export of our own, behind the game's assets.
        engine->files().addSearchPath(DORI_TEST_DATA_DIR);
        frames(1);
    }
};

TEST_F(GameWorldTest, IdsCountFromOneAndRestartAfterDestroyAll) {
    int a = GameWorld::create_armature("FakeZombie", {"test_walker", nullptr});
    int b = GameWorld::create_armature("FakeZombie", {"test_walker", nullptr});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    auto& am = ArmatureManager::instance();
    // This shared pointer keeps the first object alive past the mass destroy; player is only a
    // weak reference and could otherwise expire before the last check.
    auto first = am.armatures.at(1);
    EXPECT_EQ(am.player.lock(), first) << "the first object ever made";
    EXPECT_EQ(first->get_parent(), LayerManager::instance().get_layer_model()) << "no parent given: the model layer";
    EXPECT_EQ(first->m_armature_type, "FakeZombie");
    EXPECT_EQ(first->armaturefile, "test_walker");
    ASSERT_TRUE(first->get_real_armature()->data()) << "the export was read";
    GameWorld::destroy_allarmature();
    EXPECT_TRUE(GameWorld::armatures().empty());
    EXPECT_EQ(FakeZombie::left, 2);
    // Unlike the entity ids, these start again at 1 after everything is destroyed.
    EXPECT_EQ(GameWorld::create_armature("FakeZombie"), 1);
    EXPECT_EQ(am.player.lock(), first) << "player is set once and never changes";
}

TEST_F(GameWorldTest, TakenIdUnknownTypeAndUnknownDestroy) {
    auto& am = ArmatureManager::instance();
    int id = am.create_armature("FakeZombie");
    // A taken id gives 0, which can't be mistaken for a new object because counting starts at 1.
    EXPECT_EQ(am.create_armature_by_id(id, "FakeZombie"), 0);
    EXPECT_EQ(am.armatures.size(), 1u);
    EXPECT_THROW(am.create_armature("Dragon"), UnknownArmatureType);
    // The counter holds the last id given out: the first object took 1, and the failed "Dragon"
    // used up 2 before its type was rejected.
    EXPECT_EQ(am.armature_id_begin, 2) << "the counter advanced all the same";
    logs->clear();
    GameWorld::destroy_armature(99);
    EXPECT_EQ(logs->lines(), std::vector<std::string>{"1:99"});
    GameWorld::destroy_armature(id);
    GameWorld::destroy_armature(id);
    // The second destroy finds no entry and stops after its "1:" line, so on_leave_world runs
    // once.
    EXPECT_EQ(logs->count("2:" + std::to_string(id)), 1u);
    EXPECT_EQ(FakeZombie::left, 1);
}

TEST_F(GameWorldTest, AnObjectMayDestroyItselfFromItsOwnTimer) {
    auto* scene = LayerManager::instance().get_layer_model();
    int id = GameWorld::create_armature("FakeZombie", {"m", scene});
    std::weak_ptr<Armature> weak = GameWorld::armatures().at(id);
    // Set before any frame runs, so the count starts from zero. The cast is unchecked and relies
    // on the type name used above.
    static_cast<FakeZombie*>(weak.lock().get())->dieAfter = 3;
    frames(3);
    EXPECT_TRUE(GameWorld::armatures().empty());
    EXPECT_EQ(FakeZombie::left, 1);
    frames(2);
    EXPECT_TRUE(weak.expired()) << "freed at the end of the frame";
}

// A monster leaves the world from its own armature's frame event (a death
// animation's last frame): the node goes at once, the object at the end of
// the frame, and the step that sent the event ends safely.
TEST_F(GameWorldTest, AnObjectMayDestroyItselfFromItsArmaturesFrameEvent) {
    auto* layer = LayerManager::instance().get_layer_model();
    int id = GameWorld::create_armature("FakeZombie", {"test_walker", layer});
    std::weak_ptr<Armature> weak = GameWorld::armatures().at(id);
    // Both pointers are weak, so the test itself doesn't keep the object or its node alive and the
    // expiry checks mean something.
    std::weak_ptr<eng::ArmatureNode> node = weak.lock()->m_armature;
    std::vector<std::string> events;
    // The id is copied into the handler, which destroys the object whose armature is sending the
    // event at that moment.
    node.lock()->setFrameEventHandler([&events, id](eng::ArmatureNode&, const eng::ArmatureFrameEvent& e) {
        events.push_back(e.name);
        if (e.name == "Attack_action_callback") GameWorld::destroy_armature(id);
    });
    weak.lock()->play_animation("Attack_action");
    seconds(1);
    EXPECT_EQ(events, (std::vector<std::string>{"5", "Attack_action_callback"})) << "nothing after the destroy";
    EXPECT_TRUE(GameWorld::armatures().empty());
    EXPECT_EQ(FakeZombie::left, 1);
    EXPECT_TRUE(node.expired());
    EXPECT_TRUE(weak.expired());
}

TEST_F(GameWorldTest, PositionRecordAndWorldClock) {
    int id = GameWorld::create_armature("FakeZombie");
    auto obj = GameWorld::armatures().at(id);
    ArmaturePosition* rec = &obj->get_position();
    obj->set_position(12, 34);
    // The address must not change, so code that holds the record sees later moves. The same call
    // also moves the armature node, whose y is checked below.
    EXPECT_EQ(&obj->get_position(), rec);
    EXPECT_FLOAT_EQ(rec->x, 12);
    EXPECT_FLOAT_EQ(obj->get_real_armature()->getPositionY(), 34);
    seconds(1);
    EXPECT_EQ(GameWorld::game_time(), 0);
}
