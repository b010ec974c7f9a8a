/*
 * Checks how a shot on the field becomes a body hit, a headshot or a miss. A shot point is first
 * turned into the model's own units through the object's placement, then held against the outline
 * and the head circle of the current animation frame, which frame events select and which stays
 * put between them. The pure geometry and event parsing come first, on a small hand-made model;
 * later tests join them in MonsterShapes, read placements from real armatures, and finally run
 * over the game's own monster tables.
 */
#include "entity/MonsterHitTest.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "../data/DesignTables.hpp"
#include "GameFixture.hpp"
#include "core/Armature.hpp"
#include "data/data_monsterConfig.hpp"
#include "engine/armature.hpp"
#include "engine/log.hpp"

using namespace monsterHit;

namespace {

// The same square walked in opposite directions. The answer must not depend on the order of the
// corners, so the cases below run over both.
const HitOutline kSquare = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
const HitOutline kSquareReversed = {{10, 0}, {10, 10}, {0, 10}, {0, 0}};

// A small model: frame 1 a square at the origin with its head at (5, 8);
// frame 2 the square moved 100 to the right; frames 3 and 4 repeat 1 and 2.
struct TestModel {
    BodyHitShape body;
    HeadHitShape head;
    TestModel(int bodyFrames, int headFrames) {
        body.name = "test_hurt";
        head.name = "test_head";
        for (int f = 0; f < bodyFrames; ++f) {
            int dx = f % 2 ? 100 : 0;
            // The index f counts from 0 while frames count from 1, so an odd f, such as 1 for
            // frame 2, gets the square moved to x 100.
            body.frames.push_back({{dx, 0}, {dx, 10}, {dx + 10, 10}, {dx + 10, 0}});
        }
        for (int f = 0; f < headFrames; ++f) head.frames.push_back({{f % 2 ? 105 : 5, 8}, 2});
    }
};

// Points on the border are decided by side: the right and top edges belong to the square, the left
// and bottom ones do not. Of the corners that leaves (10, 10) inside and the other three outside.
// The values at 10.01 and 9.99 pin down both sides of the border.
TEST(MonsterHitTest, EvenOddRuleOnTheSquareInBothOrders) {
    struct Case {
        LocalPoint p;
        bool inside;
    };
    const Case cases[] = {
        {{5, 5}, true},   {{10, 5}, true},  {{5, 10}, true},  {{0, 5}, false},  {{5, 0}, false},
        {{0, 0}, false},  {{0, 10}, false}, {{10, 0}, false}, {{10, 10}, true}, {{10.01, 5}, false},
        {{-1, 5}, false}, {{5, 10.01}, false}, {{9.99, 0.01}, true},
    };
    for (const HitOutline* outline : {&kSquare, &kSquareReversed})
        for (const Case& c : cases)
            EXPECT_EQ(insideOutline(*outline, c.p), c.inside)
                << "(" << c.p.x << ", " << c.p.y << ")" << (outline == &kSquare ? "" : " reversed");
}

TEST(MonsterHitTest, OutlinesThatAreNoPlainPolygon) {
    // A bow tie crosses itself: each of its two lobes is inside, the gaps above and below are not.
    const HitOutline bowTie = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    EXPECT_TRUE(insideOutline(bowTie, {8, 5}));
    EXPECT_TRUE(insideOutline(bowTie, {2, 5}));
    EXPECT_FALSE(insideOutline(bowTie, {5, 8}));
    EXPECT_FALSE(insideOutline(HitOutline{}, {0, 0})) << "an empty outline holds nothing";
    // Both edges of this two-point outline lie at y 5, so even a point right on the line is
    // outside.
    const HitOutline flat = {{0, 5}, {10, 5}};
    EXPECT_FALSE(insideOutline(flat, {5, 5})) << "horizontal edges never count";
}

TEST(MonsterHitTest, HeadCircleRadiusZeroAndMinusOne) {
    struct Case {
        int radius;
        LocalPoint p;
        bool head;
    };
    // The results follow squared distance against squared radius, border included. Radius 0
    // therefore holds just its centre, and -1 acts like 1: (45, 138) is 1 away and counts, (45,
    // 139) has a squared distance of 2 and does not. For radius 15, (55, 149) gives 121 + 121 =
    // 242, more than 225.
    const Case cases[] = {
        {0, {44, 138}, true},   {0, {44.5, 138}, false}, {0, {45, 138}, false},
        {-1, {45, 138}, true},  {-1, {44, 137}, true},   {-1, {45.5, 138}, false},
        {-1, {45, 139}, false}, {15, {44, 153}, true},   {15, {55, 149}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(insideHead({{44, 138}, c.radius}, c.p), c.head)
            << "radius " << c.radius << " at (" << c.p.x << ", " << c.p.y << ")";
}

// An event that is wholly a number selects the frame of its integer part, so 14.9 still gives 14
// while 0.5 gives 0 and is refused. The four action events keep the current frame silently.
// Anything else also keeps it, here 3, but leaves a log line.
TEST(MonsterHitTest, FrameEvents) {
    TestModel model(14, 14);
    struct Case {
        const char* event;
        int frame;
        bool logged;
    };
    const Case cases[] = {
        {"7", 7, false},
        {"7.5", 7, false},
        {"1", 1, false},
        {"14", 14, false},
        {"14.9", 14, false},
        {"Attack_action_callback", 3, false},
        {"Attack_end", 3, false},
        {"Jump_action_callback", 3, false},
        {"Jump_end", 3, false},
        {"15", 3, true},
        {"0", 3, true},
        {"0.5", 3, true},
        {"-2", 3, true},
        {"1e9", 3, true},
        {"walk", 3, true},
        {"7a", 3, true},
        {" 7", 3, true},
        {"", 3, true},
        {"nan", 3, true},
        {"inf", 3, true},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps a line logged by an earlier event from counting for
        // this one.
        eng::LogCapture log;
        EXPECT_EQ(frameAfterEvent(3, c.event, &model.body, &model.head), c.frame) << '"' << c.event << '"';
        EXPECT_EQ(!log.lines().empty(), c.logged) << '"' << c.event << '"' << log.joined();
        if (c.logged) {
            EXPECT_TRUE(log.contains(std::string("\"") + c.event + "\"")) << "the line names the event";
        }
    }
}

TEST(MonsterHitTest, TheShorterListBoundsTheFrames) {
    TestModel model(8, 28);  // the bonus object's 8 outlines beside 28 heads
    EXPECT_EQ(frameCount(&model.body, &model.head), 8);
    eng::LogCapture log;
    // Frame 9 exists among the 28 heads but not among the 8 outlines. Accepting it would leave the
    // body without an outline to test.
    EXPECT_EQ(frameAfterEvent(2, "9", &model.body, &model.head), 2);
    EXPECT_TRUE(log.contains("lies outside frames 1 to 8 of test_hurt"));
    EXPECT_EQ(frameAfterEvent(2, "8", &model.body, &model.head), 8);
    EXPECT_EQ(frameAfterEvent(2, "1", nullptr, nullptr), 2) << "no tables: no frame to select";
}

TEST(MonsterHitTest, ShotPointToTheArmaturesUnits) {
    // The offset from the object's position is divided by its scale: (230 - 200) / 2 = 15 and (160
    // - 100) / 2 = 30.
    auto p = localPoint({230, 160}, {{200, 100}, 2});
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->x, 15);
    EXPECT_DOUBLE_EQ(p->y, 30);
    EXPECT_FALSE(localPoint({230, 160}, {{200, 100}, 0})) << "scale 0: no division";
    EXPECT_FALSE(localPoint({230, 160}, {{200, 100}, -1}));
    // Every ordered comparison with NaN is false, so a check written as "scale <= 0" would let it
    // through. It has to be refused like 0 and -1.
    EXPECT_FALSE(localPoint({230, 160}, {{200, 100}, std::numeric_limits<float>::quiet_NaN()}));
}

TEST(MonsterHitTest, AMonsterIsTestedInItsCurrentFrame) {
    TestModel model(4, 4);
    MonsterShapes shapes(&model.body, &model.head);
    const Placement at{{1000, 200}, 0.5f};
    // The inverse of localPoint for this placement: the tests name points in model units and get
    // field coordinates. For example (5, 8) becomes (1002.5, 204).
    auto shot = [&](double x, double y) { return eng::Vec2(float(1000 + x * 0.5), float(200 + y * 0.5)); };

    EXPECT_EQ(shapes.frame(), 1) << "frame 1 before any event";
    EXPECT_EQ(shapes.shoot(100, at, shot(5, 5)), Hit::body);
    EXPECT_EQ(shapes.shoot(100, at, shot(5, 8)), Hit::head);
    // This point lies in the square of frame 2, so it misses until the event below selects that
    // frame.
    EXPECT_EQ(shapes.shoot(100, at, shot(105, 5)), Hit::miss);

    shapes.onFrameEvent("2");
    EXPECT_EQ(shapes.shoot(100, at, shot(5, 5)), Hit::miss);
    EXPECT_EQ(shapes.shoot(100, at, shot(105, 8)), Hit::head) << "body and head read the same frame";
    shapes.onFrameEvent("Attack_action_callback");
    shapes.onFrameEvent("Jump_end");
    EXPECT_EQ(shapes.frame(), 2) << "held across the action events";

    EXPECT_EQ(shapes.shoot(0, at, shot(105, 8)), Hit::miss) << "0 hit points: never hit";
    EXPECT_EQ(shapes.shoot(-3, at, shot(105, 5)), Hit::miss);
    EXPECT_FALSE(shapes.bodyHit(100, {{1000, 200}, 0}, {1000, 200})) << "scale 0: never hit";
    EXPECT_FALSE(shapes.headHit({{1000, 200}, 0}, {1000, 200}));

    // The head circle is not clipped to the outline: a blast's point can be a headshot off the body.
    TestModel offBody(1, 1);
    // The head spans y 24 to 36, clear of the square's top at 10, so a point can be in the head
    // without being in the body.
    offBody.head.frames[0] = {{5, 30}, 6};
    MonsterShapes tall(&offBody.body, &offBody.head);
    EXPECT_TRUE(tall.headHit(at, shot(5, 30)));
    EXPECT_EQ(tall.shoot(100, at, shot(5, 30)), Hit::miss) << "a gun's shot needs the body first";
}

// Before an armature is attached the position is already known but the scale reads 0. That value
// makes the hit tests answer no, so callers need no separate check for the absent node.
TEST(MonsterHitTest, PlacementOfAnObjectWithoutItsArmature) {
    Armature monster;
    monster.set_position(300, 120);
    Placement at = placementOf(monster);
    EXPECT_EQ(at.position, eng::Vec2(300, 120));
    EXPECT_EQ(at.scale, 0) << "no node yet: nothing can hit it";
}

class MonsterHitArmatureTest : public GameFixture {};

TEST_F(MonsterHitArmatureTest, PlacementReadsTheArmaturesScale) {
    Armature monster;
    monster.set_armature(eng::ArmatureNode::create("gunwake_monster2"));
    monster.set_position(500, 300);
    monster.get_real_armature()->setScale(0);
    TestModel model(1, 1);
    MonsterShapes shapes(&model.body, &model.head);
    EXPECT_FALSE(shapes.bodyHit(100, placementOf(monster), {505, 305})) << "created but not yet scaled";
    monster.get_real_armature()->setScale(2);
    // The point comes out as ((510 - 500) / 2, (310 - 300) / 2) = (5, 5), the middle of the
    // square.
    EXPECT_TRUE(shapes.bodyHit(100, placementOf(monster), {510, 310}));
    EXPECT_FALSE(shapes.bodyHit(100, placementOf(monster), {525, 310})) << "(12.5, 5) lies off the square";
}

// The real tables of the monster art.
TEST(MonsterHitShapesOfTheArt, DogFramesElevenToFourteenRepeatSevenToTen) {
    loadDesignTables();
    const MonsterConfig* dog = findMonster(26);
    ASSERT_NE(dog, nullptr);
    ASSERT_EQ(dog->model, "gunwake_dog1");
    // Both lists must reach frame 14 before the loops below dereference their frames. Shorter
    // tables skip the test instead of failing it.
    if (dog->collisionPoint->frames.size() < 14 || dog->headshotArea->frames.size() < 14)
        GTEST_SKIP() << "the dog1 hit tables are still empty; this runs once the monster art's tables land";

    for (int f = 11; f <= 14; ++f) {
        SCOPED_TRACE(f);
        const HitOutline& late = *dog->collisionPoint->frame(f);
        // Frame 11 is paired with 7, 12 with 8, 13 with 9 and 14 with 10.
        const HitOutline& early = *dog->collisionPoint->frame(f - 4);
        // An assertion, not an expectation, because the loop below indexes both outlines by the
        // length of one.
        ASSERT_EQ(late.size(), early.size());
        for (std::size_t i = 0; i < late.size(); ++i) {
            EXPECT_EQ(late[i].x, early[i].x);
            EXPECT_EQ(late[i].y, early[i].y);
        }
    }
    // Shot over the dog's whole extent, frame 11 answers as frame 7 does.
    MonsterShapes in7(*dog), in11(*dog);
    // Two separate objects, since each holds its own current frame. The same shot can then be put
    // to both.
    in7.onFrameEvent("7");
    in11.onFrameEvent("11");
    ASSERT_EQ(in11.frame(), 11);
    const Placement at{{640, 200}, 0.8f};
    int hits = 0, heads = 0;
    // Steps of 3 model units give 74 rows of 37 points. The shots are scaled by 0.8 as the
    // placement is, so the grid covers the same part of the model at that size.
    for (int y = -20; y <= 200; y += 3)
        for (int x = -50; x <= 60; x += 3) {
            const eng::Vec2 shot(640 + x * 0.8f, 200 + y * 0.8f);
            const Hit h = in7.shoot(dog->blood, at, shot);
            ASSERT_EQ(in11.shoot(dog->blood, at, shot), h) << x << ", " << y;
            hits += h != Hit::miss;
            heads += h == Hit::head;
        }
    // If every shot missed, the two frames would agree without proving anything, so the grid must
    // have met both body and head.
    EXPECT_GT(hits, 0);
    EXPECT_GT(heads, 0);
}

}  // namespace
