/*
 * Checks the hit shape tables that monsterHitShapes serves against numbers written out here. One
 * table of expected sizes and bounds drives the sweeping tests, while a few outlines and circles
 * are compared point by point. Two lookup helpers turn a model name into a table reference for the
 * tests, and small integer geometry helpers decide whether an outline crosses itself and which way
 * it runs. The tests share only constant data, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "HitShapeTests.hpp"
#include "data/data_monsterHitShapes.hpp"

// Comparisons for the tests only (the tables' types have none); found by
// argument lookup in the global namespace.
static bool operator==(const HitPoint& a, const HitPoint& b) { return a.x == b.x && a.y == b.y; }
// Orders by x and then by y, so two points tie only when both coordinates match. The std::set in
// plainOutline depends on that to drop true duplicates and nothing else.
static bool operator<(const HitPoint& a, const HitPoint& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }
static bool operator==(const HeadCircle& a, const HeadCircle& b) {
    return a.centre == b.centre && a.radius == b.radius;
}

namespace {

// Both ends are inclusive.
struct Range {
    int lo, hi;
};

// points is the size of each body outline. x and y bound the outline points over all frames; hx,
// hy and r bound the head circles' centres and radii.
struct ModelRow {
    const char* model;
    std::size_t bodyFrames, points, headFrames;
    Range x, y, hx, hy, r;
};

// The models in the order their tables are defined, with their bounds.
const ModelRow kModels[] = {
    {"monster1", 28, 30, 28, {-132, 118}, {-2, 254}, {-51, 78}, {150, 238}, {7, 23}},
    {"monster2", 14, 30, 14, {-90, 87}, {-7, 221}, {-40, 38}, {146, 206}, {-1, 18}},
    {"monster3", 14, 30, 14, {-129, 79}, {-23, 239}, {-39, 33}, {152, 210}, {10, 21}},
    {"monster4", 14, 30, 14, {-80, 58}, {-42, 207}, {-43, 44}, {132, 186}, {0, 24}},
    {"dog1", 14, 30, 14, {-40, 48}, {-9, 182}, {-11, 16}, {47, 163}, {13, 20}},
    {"boss1", 14, 30, 14, {-100, 89}, {-5, 280}, {-23, 28}, {134, 210}, {6, 21}},
    {"boss2", 14, 30, 14, {-100, 155}, {-9, 233}, {-11, 64}, {152, 190}, {7, 26}},
    {"monster10", 8, 15, 28, {-48, 42}, {-4, 87}, {-51, 78}, {150, 238}, {7, 23}},
    {"monster11", 8, 15, 14, {-40, 39}, {-2, 76}, {-40, 38}, {146, 206}, {-1, 18}},
    {"monster12", 14, 30, 14, {-129, 79}, {-23, 239}, {-39, 33}, {152, 210}, {10, 21}},
    {"monster13", 14, 30, 14, {-80, 58}, {-42, 207}, {-43, 44}, {132, 186}, {0, 24}},
    {"monster14", 14, 30, 14, {-80, 58}, {-42, 207}, {-43, 44}, {132, 186}, {0, 24}},
};

// An unknown name records a failure without stopping the test, and the caller still gets a valid
// reference, to a shared default-constructed shape.
const BodyHitShape& bodyOf(const char* model) {
    const BodyHitShape* b = monsterHitShapes::body(model);
    EXPECT_NE(b, nullptr) << model;
    static const BodyHitShape none;
    return b ? *b : none;
}

const HeadHitShape& headOf(const char* model) {
    const HeadHitShape* h = monsterHitShapes::head(model);
    EXPECT_NE(h, nullptr) << model;
    static const HeadHitShape none;
    return h ? *h : none;
}

// Positive when b lies to the left of the line from o to a with y up, negative to the right, zero
// on the line. For o (0,0), a (1,0), b (0,1) it gives 1. The casts make the products long long, so
// they don't overflow int.
long long cross(const HitPoint& o, const HitPoint& a, const HitPoint& b) {
    return (long long)(a.x - o.x) * (b.y - o.y) - (long long)(a.y - o.y) * (b.x - o.x);
}

// Tests only the bounding box, so the answer means "on the segment" only if p is already known to
// lie on the line through a and b. End points count.
bool onSegment(const HitPoint& a, const HitPoint& b, const HitPoint& p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool segmentsMeet(const HitPoint& a, const HitPoint& b, const HitPoint& c, const HitPoint& d) {
    auto sgn = [](long long v) { return (v > 0) - (v < 0); };
    int o1 = sgn(cross(a, b, c)), o2 = sgn(cross(a, b, d)), o3 = sgn(cross(c, d, a)), o4 = sgn(cross(c, d, b));
    // Each segment's ends fall on different sides of the other. For (0,0)-(2,2) against
    // (0,2)-(2,0) the signs are 1, -1, -1, 1, so they cross.
    if (o1 != o2 && o3 != o4) return true;
    // What remains is touching or overlapping along a line: a zero sign means that end is
    // collinear, which is what onSegment needs.
    return (o1 == 0 && onSegment(a, b, c)) || (o2 == 0 && onSegment(a, b, d)) || (o3 == 0 && onSegment(c, d, a)) ||
           (o4 == 0 && onSegment(c, d, b));
}

// No point twice, no edge meeting another edge but its two neighbours at their shared point.
bool plainOutline(const HitOutline& p) {
    std::set<HitPoint> seen(p.begin(), p.end());
    if (seen.size() != p.size()) return false;
    std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            // The first and last edges share point 0, so they are neighbours although their
            // indices are far apart. Without this skip every closed outline would fail.
            if (i == 0 && j == n - 1) continue;
            if (segmentsMeet(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    return true;
}

// Shoelace sum, closing from the last point back to the first. The sign gives the direction:
// (0,0), (0,1), (1,1), (1,0) runs clockwise with y up and gives -2. An empty outline gives 0.
long long twiceArea(const HitOutline& p) {
    long long s = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const HitPoint &a = p[i], &b = p[(i + 1) % p.size()];
        s += (long long)a.x * b.y - (long long)b.x * a.y;
    }
    return s;
}

TEST(MonsterHitShapes, EveryModelHasItsFramesPointsAndBounds) {
    const auto& models = monsterHitShapes::models();
    // Fatal on purpose of the loop below, which uses the same index into kModels.
    ASSERT_EQ(models.size(), std::size(kModels));
    for (std::size_t i = 0; i < models.size(); ++i) {
        const ModelRow& row = kModels[i];
        SCOPED_TRACE(row.model);
        EXPECT_STREQ(models[i].name, row.model);
        const BodyHitShape& body = bodyOf(row.model);
        const HeadHitShape& head = headOf(row.model);
        // Compares addresses: the list entry and the lookup by name must lead to the same object,
        // not to equal copies.
        EXPECT_EQ(models[i].body, &body);
        EXPECT_EQ(models[i].head, &head);
        EXPECT_EQ(std::string(body.name), std::string(row.model) + "_hurt");
        EXPECT_EQ(std::string(head.name), std::string(row.model) + "_head");
        ASSERT_EQ(body.frames.size(), row.bodyFrames);
        ASSERT_EQ(head.frames.size(), row.headFrames);
        // Starts inverted, low end above high end, so the first value widened in sets both ends:
        // -6 turns 1048576 and -1048576 into -6 and -6.
        Range x{1 << 20, -(1 << 20)}, y = x, hx = x, hy = x, r = x;
        auto widen = [](Range& g, int v) {
            g.lo = std::min(g.lo, v);
            g.hi = std::max(g.hi, v);
        };
        for (const HitOutline& f : body.frames) {
            EXPECT_EQ(f.size(), row.points);
            for (const HitPoint& p : f) widen(x, p.x), widen(y, p.y);
        }
        for (const HeadCircle& c : head.frames) widen(hx, c.centre.x), widen(hy, c.centre.y), widen(r, c.radius);
        EXPECT_EQ(x.lo, row.x.lo);
        EXPECT_EQ(x.hi, row.x.hi);
        EXPECT_EQ(y.lo, row.y.lo);
        EXPECT_EQ(y.hi, row.y.hi);
        EXPECT_EQ(hx.lo, row.hx.lo);
        EXPECT_EQ(hx.hi, row.hx.hi);
        EXPECT_EQ(hy.lo, row.hy.lo);
        EXPECT_EQ(hy.hi, row.hy.hi);
        EXPECT_EQ(r.lo, row.r.lo);
        EXPECT_EQ(r.hi, row.r.hi);
        // Frame numbers count from 1, so 0 and one past the last give null; with 14 frames,
        // frame(15) is null and frame(1) is frames[0].
        EXPECT_EQ(body.frame(0), nullptr);
        EXPECT_EQ(body.frame(int(body.frames.size()) + 1), nullptr);
        EXPECT_EQ(head.frame(int(head.frames.size()) + 1), nullptr);
        EXPECT_EQ(body.frame(1), &body.frames[0]);
    }
    EXPECT_EQ(monsterHitShapes::body("gunwake_monster1"), nullptr);
    EXPECT_EQ(monsterHitShapes::head("monster5"), nullptr);
}

TEST(MonsterHitShapes, TellingRowsAsGiven) {
    const HitOutline monster2Frame1 = {
        {-6, 195}, {3, 177},  {0, 170},  {9, 164},   {32, 135},  {36, 119},  {50, 107},  {39, 98},
        {28, 113}, {19, 134}, {10, 143}, {18, 105},  {20, 64},   {43, -5},   {29, -7},   {25, 8},
        {4, 60},   {-4, 94},  {-25, 28}, {-22, 17},  {-44, 9},   {-35, 24},  {-30, 99},  {-22, 134},
        {-26, 142}, {-51, 100}, {-66, 99}, {-52, 118}, {-25, 168}, {-33, 172}};
    EXPECT_EQ(*bodyOf("monster2").frame(1), monster2Frame1);
    EXPECT_EQ(*headOf("monster2").frame(1), (HeadCircle{{-14, 182}, 15}));
    // The negative radius is kept as stored, not clamped. This one circle also sets three of
    // monster2's bounds in kModels: hx.lo -40, hy.lo 146 and r.lo -1.
    EXPECT_EQ(*headOf("monster2").frame(2), (HeadCircle{{-40, 146}, -1}));
    EXPECT_EQ(*headOf("monster4").frame(12), (HeadCircle{{44, 138}, 0}));
    const HitOutline monster10Frame1 = {{-27, 78}, {-14, 69}, {6, 57},   {24, 49},   {40, 35},
                                        {37, 22},  {30, 12},  {22, 10},  {1, 20},    {-16, 29},
                                        {-30, 34}, {-38, 42}, {-48, 47}, {-44, 61},  {-36, 73}};
    EXPECT_EQ(*bodyOf("monster10").frame(1), monster10Frame1);
}

TEST(MonsterHitShapes, EqualTablesAreListsOfTheirOwn) {
    struct Same {
        const char *model, *as;
        bool body, head;
    };
    // monster11 shares only its heads with monster2; its body has 8 frames of 15 points against 14
    // of 30.
    const Same same[] = {{"monster12", "monster3", true, true},
                         {"monster13", "monster4", true, true},
                         {"monster14", "monster4", true, true},
                         {"monster11", "monster2", false, true}};
    for (const Same& s : same) {
        SCOPED_TRACE(s.model);
        if (s.body) {
            EXPECT_EQ(bodyOf(s.model).frames, bodyOf(s.as).frames);
            // Equal contents at different addresses, so neither name is an alias for the other's
            // list.
            EXPECT_NE(&bodyOf(s.model).frames, &bodyOf(s.as).frames);
        }
        if (s.head) {
            EXPECT_EQ(headOf(s.model).frames, headOf(s.as).frames);
            EXPECT_NE(&headOf(s.model).frames, &headOf(s.as).frames);
        }
    }
    // monster10's heads are monster1's but for frames 7 to 14, its own.
    const auto &h10 = headOf("monster10").frames, &h1 = headOf("monster1").frames;
    for (int n = 1; n <= 28; ++n) {
        bool own = n >= 7 && n <= 14;
        // Works both ways: frames 7 to 14 must each differ, and the others must each match.
        EXPECT_EQ(h10[n - 1] == h1[n - 1], !own) << "frame " << n;
    }
    // Repeated frames within a table.
    for (const char* dog : {"dog1"}) {
        // Frames 11 to 14 repeat 7 to 10, in the body and the head alike.
        for (int n = 11; n <= 14; ++n) {
            EXPECT_EQ(*bodyOf(dog).frame(n), *bodyOf(dog).frame(n - 4)) << "frame " << n;
            EXPECT_EQ(*headOf(dog).frame(n), *headOf(dog).frame(n - 4)) << "frame " << n;
        }
    }
    for (const char* m : {"monster3", "monster12"}) {
        EXPECT_EQ(*bodyOf(m).frame(6), *bodyOf(m).frame(5)) << m;
        // The body repeats but the head moves, which is why frame 6 is in the outside set of the
        // head circle test and frame 5 is not.
        EXPECT_FALSE(*headOf(m).frame(6) == *headOf(m).frame(5)) << m;
    }
}

TEST(MonsterHitShapes, OutlinesArePlainAndRunClockwise) {
    for (const ModelRow& row : kModels) {
        const BodyHitShape& body = bodyOf(row.model);
        for (std::size_t f = 0; f < body.frames.size(); ++f) {
            SCOPED_TRACE(std::string(row.model) + " frame " + std::to_string(f + 1));
            EXPECT_TRUE(plainOutline(body.frames[f]));
            // Strictly below zero, so an empty or flat outline fails here even though plainOutline
            // accepts an empty one.
            EXPECT_LT(twiceArea(body.frames[f]), 0);  // clockwise with y up
        }
    }
}

TEST(MonsterHitShapes, HeadCirclesAgainstTheirOutlines) {
    // The frames whose head centre lies outside its outline (an open mouth).
    const std::set<std::pair<std::string, int>> outside = {
        {"monster3", 2}, {"monster3", 6}, {"monster12", 2}, {"monster12", 6}, {"dog1", 10}, {"dog1", 14}};
    const std::set<std::pair<std::string, int>> radiusMinusOne = {{"monster2", 2}, {"monster11", 2}};
    const std::set<std::pair<std::string, int>> radiusZero = {{"monster4", 12}, {"monster13", 12}, {"monster14", 12}};
    for (const ModelRow& row : kModels) {
        const BodyHitShape& body = bodyOf(row.model);
        const HeadHitShape& head = headOf(row.model);
        // The 15-point models have 8 body frames but 28 or 14 heads, so a head index can't be used
        // on their outlines. They are compared through the highest outline point instead.
        bool small = row.points == 15;
        int top = -1000;
        for (const HitOutline& f : body.frames)
            for (const HitPoint& p : f) top = std::max(top, p.y);
        for (std::size_t i = 0; i < head.frames.size(); ++i) {
            int n = int(i) + 1;
            SCOPED_TRACE(std::string(row.model) + " frame " + std::to_string(n));
            const HeadCircle& c = head.frames[i];
            auto key = std::make_pair(std::string(row.model), n);
            if (radiusMinusOne.count(key)) EXPECT_EQ(c.radius, -1);
            else if (radiusZero.count(key)) EXPECT_EQ(c.radius, 0);
            else {
                EXPECT_GE(c.radius, 2);
                EXPECT_LE(c.radius, 26);
            }
            if (small) {
                // The canister and the crow: every circle wholly above every outline.
                EXPECT_LE(top, 87);
                // std::abs makes a radius of -1 reach downwards like 1: monster11's frame 2 has
                // its centre at y 146, giving 145.
                EXPECT_GE(c.centre.y - std::abs(c.radius), 143);
            } else {
                // Pairs head and outline by index, which relies on equal frame counts; kModels has
                // them equal for each 30-point model. The test fails both for an unlisted centre
                // outside and for a listed one inside.
                EXPECT_EQ(insideEvenOdd(body.frames[i], c.centre.x, c.centre.y), !outside.count(key));
            }
        }
    }
}

}  // namespace
