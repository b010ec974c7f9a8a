// One cell of the star board on its own: its cluster search over the shared
// list, its moves and breathing, and its pop.
#include "../BoardFixture.hpp"
#include "engine/ui/particles.hpp"

namespace {

class StarTest : public BoardFixture {
protected:
    // Cells for the colours of a small grid (rows top first, "." empty),
    // linked as the board links them, on a node of the UI layer.
    void build(const Rows& rows) {
        cells.clear();
        at = {};
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t c = 0; c < rows[i].size(); ++c) {
                if (rows[i][c] == '.') continue;
                auto s = Star::create();
                s->setTpye(rows[i][c] - '0');
                parent->addChild(s->view);
                std::size_t r = rows.size() - 1 - i;
                s->setPosition(70 + 64 * float(c), 64 + 64 * float(r));
                at[c][r] = s.get();
                cells.push_back(s);
            }
        auto cell = [this](int c, int r) -> Star* { return c < 0 || c > 9 || r < 0 || r > 9 ? nullptr : at[c][r]; };
        for (int c = 0; c < 10; ++c)
            for (int r = 0; r < 10; ++r)
                if (Star* s = at[c][r]) s->setUDLF(c + 1, r + 1, cell(c - 1, r), cell(c + 1, r), cell(c, r - 1), cell(c, r + 1));
    }
    // The search from a cell as the board starts it: the cell first.
    std::vector<std::pair<int, int>> search(int column, int row, Star::Grid* copy = nullptr) {
        STAR_SAME_LIST.clear();
        Star* s = at[column - 1][row - 1];
        STAR_SAME_LIST.push_back(s);
        s->Search(copy);
        std::vector<std::pair<int, int>> out;
        for (Star* x : STAR_SAME_LIST) out.emplace_back(x->row, x->col);
        return out;
    }
    std::vector<StarPtr> cells;
    std::array<std::array<Star*, 10>, 10> at{};
};

TEST_F(StarTest, ASearchListsEveryCellOfTheClusterOnceInTraversalOrder) {
    using Cells = std::vector<std::pair<int, int>>;
    struct Case {
        const char* name;
        Rows rows;
        int column, row;
        Cells listed;
    } cases[] = {
        {"no neighbour of its colour", {"12", "21"}, 1, 1, {{1, 1}}},
        {"a line of three from one end", {"111"}, 1, 1, {{1, 1}, {2, 1}, {3, 1}}},
        {"a line of three from the middle", {"111"}, 2, 1, {{2, 1}, {1, 1}, {3, 1}}},
        // Previous column, next column, row below, row above, depth first.
        // The lists are shared: (3, 1) is reached through (2, 1) again, before (1, 2).
        {"an L", {"1..", "1..", "111"}, 2, 1, {{2, 1}, {1, 1}, {3, 1}, {1, 2}, {1, 3}}},
        {"a square", {"22", "22"}, 1, 1, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.rows);
        EXPECT_EQ(search(c.column, c.row), c.listed);
        // The lists it walked are spent: a second search before the links are rebuilt adds nothing.
        EXPECT_EQ(search(c.column, c.row).size(), 1u);
    }
}

TEST_F(StarTest, ASearchWithAGridCopyZeroesTheWholeClusterWithoutOneItLeavesTheGrid) {
    build({"3..", "1.4", "114"});
    Star::Grid grid{};
    grid[0] = {1, 1, 3};
    grid[1] = {1};
    grid[2] = {4, 4};
    Star::Grid copy = grid;
    search(1, 1, &copy);
    EXPECT_EQ(copy[0][0], 0) << "the starting cell is reached again through its neighbours";
    EXPECT_EQ(copy[0][1], 0);
    EXPECT_EQ(copy[1][0], 0);
    EXPECT_EQ(copy[0][2], 3);
    EXPECT_EQ(copy[2], grid[2]);
    build({"3..", "1.4", "114"});
    copy = grid;
    EXPECT_EQ(search(1, 1).size(), 3u);
    EXPECT_EQ(copy, grid);
}

TEST_F(StarTest, AMoveEndsExactlyWhereItShouldAndStopsBreathing) {
    build({"1", "2", "3"});
    Star* s = at[0][2];
    eng::Vec2 from = s->getPosition();
    s->move(1, 2);
    seconds(0.1);
    EXPECT_GT(s->getPosition().y, from.y - 128);
    seconds(0.15);
    EXPECT_FLOAT_EQ(s->getPosition().y, from.y - 128);
    s->move(2, 1);
    seconds(0.25);
    EXPECT_FLOAT_EQ(s->getPosition().x, from.x - 64);
    // Breathing: down to 0.8 in a second and back, without end, until a move.
    s->breath();
    seconds(1.0);
    EXPECT_NEAR(s->view->getScaleX(), 0.8f, 0.01f);
    seconds(1.0);
    EXPECT_NEAR(s->view->getScaleX(), 1.0f, 0.01f);
    seconds(0.5);
    eng::Vec2 here = s->getPosition();
    s->move(1, 0);
    EXPECT_FLOAT_EQ(s->view->getScaleX(), 1.0f);
    EXPECT_EQ(s->view->getNumberOfRunningActions(), 0u);
    seconds(0.5);
    EXPECT_EQ(s->getPosition(), here);
}

TEST_F(StarTest, APopBurstsInTheColoursPopColourWithItsSoundAndDropsTheView) {
    build({"12"});
    Star* s = at[0][0];  // orange
    s->setOnTaget();
    EXPECT_EQ(s->view->getTexture()->path(), "CUI/orange_heart.png");
    s->destroy(0.2);
    seconds(0.15);
    EXPECT_TRUE(s->view);
    EXPECT_EQ(played("sounds/pop.ogg"), 0);
    seconds(0.1);
    EXPECT_FALSE(s->view);
    EXPECT_EQ(s->right, nullptr);
    ASSERT_TRUE(s->emitter);
    EXPECT_EQ(s->emitter->getParent(), uiLayer());
    EXPECT_EQ(s->emitter->getLocalZOrder(), 10);
    EXPECT_EQ(s->emitter->getPosition(), eng::Vec2(70, 64));
    auto& d = s->emitter->def();
    EXPECT_EQ(d.texture, "CUI/star.png");
    const float yellow[4] = {255, 255, 0, 255};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.startColor[i], yellow[i]);
        EXPECT_EQ(d.endColor[i], yellow[i]);
    }
    EXPECT_EQ(played("sounds/pop.ogg"), 1);
    seconds(1.5);
    EXPECT_FALSE(s->emitter->getParent()) << "the burst removes itself";
    // A popped cell keeps its colour number only; with the music switch off it pops silently.
    s->setTpye(3);
    EXPECT_EQ(s->type, 3);
    EXPECT_FALSE(s->view);
    user().setBgSongState(false);
    at[1][0]->destroy(0);
    seconds(0.1);
    EXPECT_FALSE(at[1][0]->view);
    EXPECT_EQ(played("sounds/pop.ogg"), 1);
    // Only the five colours exist.
    logs->clear();
    at[1][0]->setTpye(6);
    EXPECT_EQ(at[1][0]->type, 2);
    EXPECT_TRUE(logs->contains("there is no colour 6"));
}

}  // namespace
