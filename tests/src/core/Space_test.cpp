/*
 * Checks how a Space streams its background chunks around the current camera, and how SpaceManager
 * drives camera, space and entities frame by frame. The manager needs init with a scene before
 * set_space, which creates the space, hangs its layer in the scene and bounds the current camera
 * if there is one. Each update then drops the chunks that are no longer wanted and adds at most
 * one new one. The expected numbers follow from a view of 1136 by 640 and chunks of 256 in a space
 * of 6241 by 6000.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.hpp"
#include "core/Camera.hpp"
#include "core/Entity.hpp"
#include "core/Space.hpp"

namespace {
// Counts its updates, so that a test can tell on how many frames the entities were driven.
class Monster : public Entity {
public:
    void update() override { ++updates; }
    int updates = 0;
};
}  // namespace

class SpaceTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene();
        cam = CameraManager::instance().create_camera();
    }
    void TearDown() override {
        // The manager was given only a raw pointer to the scene, so it is reset before the scene
        // is released.
        resetGameSingletons();
        scene.reset();
        EngineFixture::TearDown();
    }
    SpaceManager& sm() { return SpaceManager::instance(); }
    // A space on the scene with the camera current, its view centred on (x, y).
    Space& spaceAt(double x, double y) {
        // The camera must be current before set_space, which writes the camera's limits. The wide
        // limits set afterwards replace them, so that a test can place the view freely.
        CameraManager::instance().set_current_camera(cam);
        sm().init(scene.get());
        sm().set_space(1);
        cam->set_min_max_xy(-1e6, -1e6, 1e6, 1e6);
        cam->set_position(x, y);
        // Use the reference only until the next init or set_space, which clear or replace the
        // current space.
        return *sm().current_space;
    }
    static std::vector<int> keys(const Space& s) {
        std::vector<int> k;
        for (auto& [key, sprite] : s.chunks()) k.push_back(key);
        return k;
    }
    std::shared_ptr<eng::Scene> scene;
    CameraPtr cam;
};

TEST_F(SpaceTest, EveryIdGivesTheBigSpaceAndBoundsTheCameraToIt) {
    CameraManager::instance().set_current_camera(cam);
    sm().init(scene.get());
    sm().set_space(42);
    ASSERT_NE(sm().current_space, nullptr);
    EXPECT_EQ(sm().current_space->setting().resname, "zhucheng");
    EXPECT_EQ(sm().current_space->layer()->getParent(), scene.get());
    // The limits keep the camera's centre half a view away from each edge, so that the view stays
    // inside the space: x runs from 568 to 5673 and y from 320 to 5680.
    EXPECT_DOUBLE_EQ(cam->m_minx, 568);
    EXPECT_DOUBLE_EQ(cam->m_miny, 320);
    EXPECT_DOUBLE_EQ(cam->m_maxx, 6241 - 568);
    EXPECT_DOUBLE_EQ(cam->m_maxy, 6000 - 320);
    EXPECT_TRUE(logs->contains("set_space2 Space"));
    // A second space replaces the first and takes its layer away.
    eng::NodePtr oldLayer = sm().current_space->layer();
    sm().set_space(2);
    EXPECT_EQ(oldLayer->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    // Setting a space loads no chunks by itself; they come with the updates.
    EXPECT_EQ(sm().current_space->m_chunks.size(), 0u);
    EXPECT_EQ(sm().current_space->chunk_path(3, 5), "spaces/zhucheng/zhucheng_3_5.jpg");
    EXPECT_EQ(space_settings::s59700().spacecw, 13);
}

TEST_F(SpaceTest, AViewAtTheOriginWantsItsChunksPlusOneColumnRightAndOneRowAbove) {
    Space& s = spaceAt(568, 320);
    // The view covers x 0 to 1136 and y 0 to 640, which touches columns 0 to 4 and rows 23 to 21.
    // One more column and one more row make 6 by 4, so 24 chunks.
    std::vector<int> want = s.wanted_chunks({568, 320});
    // Columns 0 to 5; rows 23 down to 20 (row 24 lies outside the space).
    std::vector<int> expected;
    for (int c = 0; c <= 5; ++c)
        for (int r = 23; r >= 20; --r) expected.push_back(Space::chunk_key(c, r));
    EXPECT_EQ(want, expected);

    // One chunk per frame until the view is filled.
    for (size_t i = 1; i <= expected.size(); ++i) {
        s.update();
        EXPECT_EQ(s.chunks().size(), i);
    }
    // With nothing missing, a further update must leave the 24 chunks as they are.
    s.update();
    EXPECT_EQ(s.chunks().size(), expected.size());
    std::vector<int> loaded = keys(s);
    // The wanted list goes column by column with falling rows, while the loaded chunks come in
    // ascending key order, so the list is sorted before comparing.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(loaded, expected);
    // A chunk sits centred on its square: column 2, row 21 spans x 512-768, y 512-768.
    const eng::SpritePtr& c = s.chunks().at(Space::chunk_key(2, 21));
    // Row numbers fall as y grows: row 23 starts at y 0, so row 21 starts at (23 - 21) * 256 = 512
    // and has its centre at 640.
    EXPECT_EQ(c->getPosition(), eng::Vec2(640, 640));
    EXPECT_EQ(c->getParent(), s.layer().get());
    EXPECT_EQ(c->getTexture()->path(), "spaces/zhucheng/zhucheng_2_21.jpg");
    EXPECT_EQ(s.layer()->getChildrenCount(), expected.size());
}

TEST_F(SpaceTest, MovingTheViewDropsUnwantedChunksAtOnceAndLoadsOneNew) {
    Space& s = spaceAt(568, 320);
    // The view is full after 24 updates; the other six load nothing.
    for (int i = 0; i < 30; ++i) s.update();
    ASSERT_EQ(s.chunks().size(), 24u);
    // One chunk to the right: column 0 leaves, column 6 comes in.
    cam->set_position(568 + 256, 320);
    s.update();
    // Column 0 takes its four chunks with it, 24 - 4 = 20, and only one of the four new ones in
    // column 6 arrives in the same update.
    EXPECT_EQ(s.chunks().size(), 20u + 1u);
    EXPECT_EQ(s.chunks().count(Space::chunk_key(0, 22)), 0u);
    // Far away: everything goes in one step, one new chunk comes.
    cam->set_position(4000, 4000);
    s.update();
    EXPECT_EQ(s.chunks().size(), 1u);
    EXPECT_EQ(s.layer()->getChildrenCount(), 1u);
    std::vector<int> want = s.wanted_chunks({4000, 4000});
    EXPECT_NE(std::find(want.begin(), want.end(), s.chunks().begin()->first), want.end());
    // Beyond the space's corner only the chunks inside it are wanted.
    EXPECT_TRUE(s.wanted_chunks({-5000, -5000}).empty());
}

TEST_F(SpaceTest, TheFrameDriveMovesCameraSpaceAndMonstersOnlyWhileASpaceIsCurrent) {
    EntityManager::register_type("Monster", [] { return std::make_shared<Monster>(); });
    // The cast is unchecked. It holds because the factory registered just above for this name
    // makes a Monster.
    auto monster = std::static_pointer_cast<Monster>(
        EntityManager::instance().get_entity(EntityManager::instance().create_entity("Monster")));
    CameraManager::instance().set_current_camera(cam);
    sm().init(scene.get());
    frames(3);
    EXPECT_EQ(monster->updates, 0) << "no space yet";

    sm().set_space(1);
    cam->set_position(1000, 1000);
    monster->set_position(1500, 1000);
    cam->set_target(monster);
    frames(3);
    EXPECT_EQ(monster->updates, 3);
    EXPECT_EQ(sm().current_space->chunks().size(), 3u);
    // The camera started at 1000 and its target stands at 1500, so after three frames it is still
    // 30 short: it follows the target without being placed on it.
    EXPECT_DOUBLE_EQ(cam->get_position().x, 1470) << "the camera jumped toward the monster";
    sm().init(scene.get());  // a second init keeps one drive
    EXPECT_EQ(sm().current_space, nullptr);
    // The second init has cleared the current space, so these frames must leave the count at 3.
    frames(2);
    EXPECT_EQ(monster->updates, 3);
}

TEST_F(SpaceTest, WithoutACameraNothingStreamsAndAfterDestroyNothingHappens) {
    sm().init(scene.get());
    sm().set_space(1);  // no current camera: no bounds to set
    Space& s = *sm().current_space;
    s.update();
    EXPECT_TRUE(s.chunks().empty());
    // Once a camera is current, the same space starts to stream without another set_space.
    CameraManager::instance().set_current_camera(cam);
    cam->set_position(568, 320);
    s.update();
    EXPECT_EQ(s.chunks().size(), 1u);
    s.destroy();
    EXPECT_EQ(s.layer(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Both calls are allowed after destroy and change nothing. The chunk map still holds its one
    // entry, although the layer is gone.
    s.update();
    s.destroy();
    EXPECT_EQ(s.chunks().size(), 1u);
}
