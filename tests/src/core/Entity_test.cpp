/*
 * Drives EntityManager with small entity classes registered by name, and checks ids, the player,
 * parents, fields and models over an entity's life. The scene and LayerManager are set up first,
 * because an entity created without a parent goes to the model layer. Creation returns an id and
 * get_entity turns it into a shared pointer; destroying removes the manager's entry, while a
 * pointer held by a test stays usable. Several tests rely on ids starting at 1, which is why the
 * singletons are reset after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.hpp"
#include "core/Entity.hpp"
#include "core/LayerManager.hpp"

namespace {
// Has the same body as Plain, so a difference in their update counts comes from the type and not
// from the override.
class Monster : public Entity {
public:
    void update() override { ++updates; }
    int updates = 0;
};
class Plain : public Entity {
public:
    void update() override { ++updates; }
    int updates = 0;
};
// Takes one creation parameter itself.
class Named : public Entity {
public:
    // The label must arrive as a std::string, since any_cast throws on another type. Other names
    // go on to the base class, which is how map_id ends up in m_fields.
    void set_field(const std::string& name, const std::any& value) override {
        if (name == "label") label = std::any_cast<std::string>(value);
        else Entity::set_field(name, value);
    }
    std::string label;
};
}  // namespace

class EntityTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene();
        LayerManager::instance().init(scene.get());
        EntityManager::register_type("Monster", [] { return std::make_shared<Monster>(); });
        EntityManager::register_type("Plain", [] { return std::make_shared<Plain>(); });
        EntityManager::register_type("Named", [] { return std::make_shared<Named>(); });
    }
    void TearDown() override {
        // The singletons are reset while the scene still exists, because LayerManager was
        // initialised with a raw pointer to it.
        resetGameSingletons();
        scene.reset();
        EngineFixture::TearDown();
    }
    EntityManager& em() { return EntityManager::instance(); }
    std::shared_ptr<eng::Scene> scene;
};

TEST_F(EntityTest, IdsKeepCountingAfterDestroyAllAndTheFirstStaysThePlayer) {
    EXPECT_EQ(em().create_entity("Plain"), 1);
    EXPECT_EQ(em().create_entity("Monster"), 2);
    EntityPtr first = em().get_entity(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(em().get_player(), first);
    EXPECT_EQ(first->m_entity_type, "Plain");
    EXPECT_TRUE(first->m_in_world);
    EXPECT_EQ(first->get_parent(), LayerManager::instance().get_layer_model()) << "no parent given";

    em().destroy_all_entity();
    EXPECT_TRUE(em().get_entities().empty());
    EXPECT_FALSE(first->m_in_world);
    // Ids 1 and 2 are free again but not reused, so an old id held somewhere can't come to mean a
    // new entity.
    EXPECT_EQ(em().create_entity("Plain"), 3);
    EXPECT_EQ(em().get_player(), first) << "the destroyed player is still the player";
    em().set_player(em().get_entity(3));
    EXPECT_EQ(em().get_player()->m_id, 3);
}

TEST_F(EntityTest, ATakenIdMakesNothingAndChangesNothing) {
    int made = 0;
    EntityManager::register_type("Counted", [&] {
        ++made;
        return std::make_shared<Plain>();
    });
    ASSERT_EQ(em().create_entity_by_id(5, "Counted"), std::optional<int>(5));
    EntityPtr before = em().get_entity(5);
    EXPECT_EQ(em().create_entity_by_id(5, "Counted"), std::nullopt);
    // The factory ran for the first call only, so a taken id is refused before an object is built.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(em().get_entity(5), before);
    EXPECT_EQ(em().get_entities().size(), 1u);
    EXPECT_THROW(em().create_entity("NoSuchClass"), std::invalid_argument);
}

TEST_F(EntityTest, ParametersSetParentAndFieldsButNotTheIdOrType) {
    // This local variable owns the node, while the parameters carry just a raw pointer, so it has
    // to outlive the creation and the parent check.
    auto other = eng::Node::create();
    EntityParams p;
    p.parent = other.get();
    // The explicit std::string matters: a bare literal would be stored as const char* and the cast
    // in Named would throw.
    p.fields["label"] = std::string("boss");
    p.fields["map_id"] = 7;
    // An attempt to override the id by a field; the entity must keep the id that create_entity
    // returned.
    p.fields["m_id"] = 99;
    int id = em().create_entity("Named", p);
    auto e = std::dynamic_pointer_cast<Named>(em().get_entity(id));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->get_parent(), other.get());
    EXPECT_EQ(e->label, "boss");
    EXPECT_EQ(std::any_cast<int>(e->m_fields.at("map_id")), 7);
    EXPECT_EQ(e->m_id, id);
    EXPECT_EQ(e->m_entity_type, "Named");
}

TEST_F(EntityTest, DestroyLogsAndUnknownIdsStopAtTheFirstLine) {
    em().destroy_entity(99);
    // The line "1:" is logged before the lookup and "2:" only once the entity is found, so an
    // unknown id leaves the first alone.
    EXPECT_TRUE(logs->contains("1:99"));
    EXPECT_FALSE(logs->contains("2:99"));
    int id = em().create_entity("Plain");
    em().destroy_entity(id);
    EXPECT_TRUE(logs->contains("2:" + std::to_string(id)));
    EXPECT_EQ(em().get_entity(id), nullptr);
}

TEST_F(EntityTest, UpdateReachesMonstersOnly) {
    em().create_entity("Monster");
    em().create_entity("Plain");
    em().create_entity("Monster");
    em().update();
    // The casts are unchecked and depend on the creation order above: ids 1 and 3 are monsters, id
    // 2 is plain.
    EXPECT_EQ(std::static_pointer_cast<Monster>(em().get_entity(1))->updates, 1);
    EXPECT_EQ(std::static_pointer_cast<Plain>(em().get_entity(2))->updates, 0);
    EXPECT_EQ(std::static_pointer_cast<Monster>(em().get_entity(3))->updates, 1);
}

TEST_F(EntityTest, CircleSelectionIsStrictAndLeavesOutThePlayer) {
    em().create_entity("Plain");  // the player, at the centre
    int inside = em().create_entity("Plain");
    int onEdge = em().create_entity("Plain");
    int outside = em().create_entity("Plain");
    // Offsets from the centre (100,100) are (3,4), (0,10) and (100,0), giving distances 5, 10 and
    // 100. With radius 10 only the first is selected, as a distance equal to the radius does not
    // count. The player at distance 0 is left out as well.
    em().get_entity(inside)->set_position(103, 104);
    em().get_entity(onEdge)->set_position(100, 110);
    em().get_entity(outside)->set_position(200, 100);
    em().get_player()->set_position(100, 100);
    auto ids = em().get_targetid_in_circle(100, 100, 10);
    EXPECT_EQ(ids, std::vector<int>{inside});
}

TEST_F(EntityTest, ModelFollowsTheEntityAndDiesWhenItLeavesTheWorld) {
    int id = em().create_entity("Plain");
    EntityPtr e = em().get_entity(id);
    // Kept as a reference to show that set_position changes the same record, so code that holds it
    // sees each move without asking again.
    const Position& pos = e->get_position();
    // A model name without data still yields a sprite, which is enough to test parent and
    // position.
    auto model = std::make_shared<Model>("no_such_model");
    e->set_model(model);
    eng::Sprite* sprite = e->get_real_sprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getParent(), LayerManager::instance().get_layer_model());
    e->set_position(40, 50);
    EXPECT_EQ(pos, (Position{40, 50})) << "the record itself follows";
    EXPECT_EQ(sprite->getPosition(), eng::Vec2(40, 50));

    // A new parent applies from the next model on.
    auto other = eng::Node::create();
    e->set_parent(other.get());
    EXPECT_EQ(sprite->getParent(), LayerManager::instance().get_layer_model());

    e->play_animation("walk", false);
    EXPECT_TRUE(logs->contains("play_animation Plain walk"));

    // The test still holds both the entity and the model, so the checks below see what leaving the
    // world does to them and not the effect of freeing memory.
    em().destroy_entity(id);
    EXPECT_TRUE(model->m_is_destroy);
    EXPECT_EQ(e->get_Model(), nullptr);
    EXPECT_EQ(e->get_real_sprite(), nullptr);
    EXPECT_EQ(LayerManager::instance().get_layer_model()->getChildrenCount(), 0u);
    e->play_animation("walk", false);  // without a model it only logs
    EXPECT_EQ(logs->count("play_animation Plain walk"), 2u);
}
