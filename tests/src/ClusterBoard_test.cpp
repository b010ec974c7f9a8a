// The star board played through its touch handler on hand-made and dealt
// boards: cluster removal and scores, the fall and the column closing, the
// level end with its bonus, targets, saving and restoring, the skills, the
// idle hint, and the board's invariants over a long random game.
#include <random>

#include "BoardFixture.hpp"
#include "UI/Dlg/Dlgbad.hpp"

namespace {

// A full board where no two neighbours share a colour, except (9, 10) and
// (10, 10), which are both 5.
BoardFixture::Rows patternBoard() {
    // Colour at (c, r) is 1 + (c + 2r) % 5, rows counted from the bottom. A step sideways shifts
    // it by 1 and a step up by 2, both modulo 5, so neighbours always differ. (9, 10) gives 29 % 5
    // = 4, colour 5.
    BoardFixture::Rows rows;
    for (int r = 10; r >= 1; --r) {
        std::string line;
        for (int c = 1; c <= 10; ++c) line += char('1' + (c + 2 * r) % 5);
        rows.push_back(line);
    }
    // (10, 10) would be colour 1. Making it 5 joins it to (9, 10), the one pair that keeps the
    // level from ending.
    rows[0][9] = '5';
    return rows;
}

// The same with (10, 10) empty and the pair moved to (1, 1) and (2, 1), both 4.
BoardFixture::Rows patternWithHole() {
    // Tests use this board when they need an empty cell to touch while the level goes on.
    BoardFixture::Rows rows = patternBoard();
    // Row strings may be shorter than ten: record() leaves the cells beyond the end at "0", so
    // column 10 stops at row 9.
    rows[0] = rows[0].substr(0, 9);
    // Cutting the corner breaks the old pair. (1, 1) is already 4 and (2, 1) was 5, so this one
    // change supplies a new pair and the board still has a move.
    rows[9][1] = '4';
    return rows;
}

class ClusterBoardTest : public BoardFixture {};

// --- removal and scores ----------------------------------------------------------------------------

TEST_F(ClusterBoardTest, AClusterScoresFiveTimesItsSizeSquaredWithPopUpsInSearchOrder) {
    // Both boards hold a 44 outside the tapped cluster. Without that second pair the removal would
    // end the level, add the end bonus to the score and leave touches off.
    struct Case {
        const char* name;
        Rows rows;
        int n;
    } cases[] = {
        {"a pair", {"...44", "11232"}, 2},
        {"a row of ten", {"2323232344", "1111111111"}, 10},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run gives the case its own HUD, board state and data folder, so nothing recorded
        // for the previous row is counted here.
        fresh();
        lay(c.rows, 1, 100);
        hud->effs.clear();
        tapCell(1, 1);
        const int n = c.n;
        ASSERT_EQ(int(hud->effs.size()), n);
        // The HUD is told the old score together with the cluster size, and the pop-ups carry the
        // points; the board's own score already holds the sum.
        EXPECT_EQ(hud->shows.back().score, 100) << "the score before the removal";
        EXPECT_EQ(hud->shows.back().num, n);
        // From 100, a pair gives 100 + 5 * 4 = 120 and a row of ten 100 + 5 * 100 = 600.
        EXPECT_EQ(board().score, 100 + 5 * n * n);
        int sum = 0;
        for (int k = 1; k <= n; ++k) {
            auto& e = hud->effs[std::size_t(k - 1)];
            // The k-th star is worth 10k - 5, so a pair pays 5 + 15 = 20. These odd multiples of 5
            // add up to 5 * n * n.
            EXPECT_EQ(e.points, 10 * k - 5);
            // The delays spread over less than a quarter of a second whatever the size: 0 and
            // 0.125 for a pair, 0 to 0.225 for ten stars.
            EXPECT_DOUBLE_EQ(e.delay, double(k - 1) / (4.0 * n));
            // The search walks the row from the tapped end.
            EXPECT_FLOAT_EQ(e.x, centre(k, 1).x);
            sum += e.points;
        }
        EXPECT_EQ(sum, 5 * n * n);
        // Touches are off from the removal until the board has come to rest, so no second move can
        // start on a grid that is still falling.
        EXPECT_FALSE(board().TouchEnabled);
        settle();
        EXPECT_TRUE(board().TouchEnabled);
        expectSettled(c.name);
    }
}

TEST_F(ClusterBoardTest, TheStarsAboveFallAndEmptyColumnsCloseToTheLeft) {
    // Each resulting board keeps a pair (33, 22 or 44), so the level goes on and expectSettled can
    // check the stars where they come to rest.
    struct Case {
        const char* name;
        Rows before;
        int column, row;
        Rows fallen;  // after the fall, before the columns close
        Rows after;
    } cases[] = {
        {"a pair out of a column's middle", {"2.........", "3.........", "1.........", "13........", "452......."}, 1, 2,
         {"2.........", "33........", "452......."}, {"2.........", "33........", "452......."}},
        {"a cluster round a corner", {"1.4", "112", "342"}, 2, 2, {"..4.......", "..2.......", "342......."},
         {"..4.......", "..2.......", "342......."}},
        {"an emptied column", {"135", "1244"}, 1, 1, {".35.......", ".244......"}, {"35........", "244......."}},
        {"two emptied columns move the rest two places", {"..35.", "11244"}, 1, 1, {"..35......", "..244....."},
         {"35........", "244......."}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        lay(c.before);
        tapCell(c.column, c.row);
        // Long enough for the fall and short of the column closing, so the grid can be read
        // between the two steps. With "135" over "1244", column 1 stands empty here and columns 2
        // and 3 have not moved yet.
        seconds(0.55);
        EXPECT_EQ(grid(), c.fallen);
        settle();
        EXPECT_EQ(grid(), c.after);
        expectSettled(c.name);
    }
}

TEST_F(ClusterBoardTest, ATouchFindsItsCellWithNoLowerBoundAndNoneBeyondTheBoard) {
    // The cases fit cells of 64 by 64: the first ends at x = 102 and y = 96, the tenth at 102 + 9
    // * 64 = 678 and 96 + 9 * 64 = 672. An upper edge belongs to the next cell, and anything below
    // the first cell counts as the first.
    struct Case {
        float x, y;
        int column, row;  // 0: no cell
    } cases[] = {
        {70, 64, 1, 1},       {101.9f, 95.9f, 1, 1}, {102, 96, 2, 2},     {10, 10, 1, 1},
        {-300, 200, 1, 3},    {678, 100, 0, 0},      {300, 672, 0, 0},    {677.9f, 671.9f, 10, 10},
    };
    lay(patternBoard());
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // Cleared for each point, because a touch that finds no cell leaves the old value standing
        // and would pass for a hit on the previous case's cell.
        board().lastTouched = {0, 0};
        int before = stars();
        logs->clear();
        tap(c.x, c.y);
        // The handler logs the touch before it looks for a cell, so this holds for points off the
        // board too and shows that the touch arrived.
        EXPECT_TRUE(logs->contains("began,"));
        if (c.column == 0) {
            EXPECT_EQ(board().lastTouched, std::make_pair(0, 0));
            EXPECT_TRUE(board().TouchEnabled);
            continue;
        }
        EXPECT_EQ(board().lastTouched, std::make_pair(c.column, c.row));
        EXPECT_TRUE(logs->contains(std::to_string(c.column) + "*" + std::to_string(c.row)));
        // (10, 10) belongs to the board's one pair, so this touch removes stars and leaves no
        // move. It has to stay the last case: the others need the full board with touches on.
        if (c.column == 10) {
            EXPECT_EQ(stars(), before - 2) << "the one pair of the board";
        } else {
            EXPECT_EQ(stars(), before) << "a star without a same-colour neighbour stays";
            EXPECT_TRUE(board().TouchEnabled);
        }
    }
}

// --- level end, bonus and targets ------------------------------------------------------------------

TEST_F(ClusterBoardTest, ALevelEndsWhenNoPairIsLeftWithABonusForTenStarsOrFewer) {
    // The bonus is 2000 less 5 for each star left, up to ten stars: 10 left give 2000 - 50 = 1950.
    // Eleven give nothing. The last two boards differ by the single 4 at (2, 2), which puts them
    // on either side of that limit.
    struct Case {
        const char* name;
        Rows rows;
        int column, row;
        int left;
        long long bonus;
    } cases[] = {
        {"a cleared board", {"11"}, 1, 1, 0, 2000},
        {"ten stars left", {"1.........", "1.........", "2323232323"}, 1, 2, 10, 1950},
        {"eleven stars left", {"1.........", "14........", "2323232323"}, 1, 2, 11, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        lay(c.rows);
        // A target out of reach makes the level a missed one, so no next board is dealt onto the
        // layer before the checks at the end of the loop.
        hud->target = 1'000'000;
        tapCell(c.column, c.row);
        logs->clear();
        // The time is counted from the tap above, since until() starts its clock when called and
        // the tap's removal has just begun.
        double endedAt = until([&] { return !hud->rewards.empty(); });
        EXPECT_NEAR(endedAt, 0.7, 0.05) << "the end test follows the column closing";
        // Comparing the whole list also proves that Reward came once, with the count of stars
        // still standing.
        ASSERT_EQ(hud->rewards, std::vector<int>{c.left});
        EXPECT_TRUE(logs->contains(">>>>>>>>>>>>>>>>>isOver"));
        // The 20 is the removed pair, 5 * 2 * 2.
        EXPECT_EQ(board().score, 20 + c.bonus);
        EXPECT_FALSE(board().TouchEnabled);
        EXPECT_TRUE(board().timer.isIdle()) << "the hint timer stops at a level end";
        if (c.left == 10) {
            // The last star collected (column 10) pops first, at 2/10 seconds; the first at 2 seconds.
            Star* last = board().starlist[9][0];
            // The Star objects are taken now and read after they pop: popping empties a star's
            // view and leaves the Star itself readable.
            Star* first = board().starlist[0][0];
            seconds(0.18);
            EXPECT_TRUE(last->view);
            seconds(0.05);
            EXPECT_FALSE(last->view);
            EXPECT_TRUE(first->view);
            // 0.18 + 0.05 + 1.8 = 2.03 seconds after the end, just past the first star's turn at 2
            // seconds.
            seconds(1.8);
            EXPECT_FALSE(first->view);
        }
        seconds(3);
        EXPECT_FALSE(board().layer->getParent()) << "the board leaves the screen 3 seconds after the end";
        EXPECT_EQ(board().layer->getChildrenCount(), 0u);
    }
}

TEST_F(ClusterBoardTest, AScoreAtTheTargetDealsTheNextLevelALowerOneOffersToContinueOrQuit) {
    // The targets surround the final score of 2020: equal and lower ones pass, and 2025, one step
    // of 5 above it, misses. An empty answer means that no prompt is expected.
    struct Case {
        long long target;
        const char* answer;  // what the player does at the continue prompt
    } cases[] = {{2020, ""}, {1000, ""}, {2025, "bad_Button_Catch"}, {2025, "bad_Button_Clear"}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.target << " " << c.answer);
        fresh();
        // A best score below 2020 lets the test tell a pass, which raises it, from a miss, which
        // must leave it alone.
        user().setHighestScore(2000);
        lay({"11"});
        hud->target = c.target;
        tapCell(1, 1);  // 20 points and the 2000 of a cleared board
        // 0.75 seconds cover the removal and its end test at 0.7; 3.05 cover the 3 seconds the
        // finished board stays up.
        seconds(0.75 + 3.05);
        EXPECT_EQ(board().score, 2020);
        if (c.target <= 2020) {
            // At this moment the level number has moved on and the intro has been asked for, but
            // no board is dealt yet: that waits for the callback the HUD runs half a second later.
            EXPECT_EQ(board().level, 2);
            EXPECT_EQ(user().getHighestScore(), 2020);
            EXPECT_EQ(hud->readies, std::vector<int>{2});
            EXPECT_FALSE(ui().get_win_status("mbad"));
            seconds(0.5);
            EXPECT_EQ(board().layer->getParent(), parent.get()) << "the next board stands where the last one stood";
            EXPECT_EQ(stars(), 100);
            EXPECT_EQ(hud->shows.back().level, 2);
            EXPECT_EQ(hud->shows.back().score, 2020);
            // levelscore is the score the level begins with; a replay after a miss goes back to
            // it.
            EXPECT_EQ(board().levelscore, 2020);
            continue;
        }
        EXPECT_EQ(board().level, 1);
        EXPECT_EQ(user().getHighestScore(), 2000) << "a missed level keeps the best score";
        EXPECT_TRUE(ui().get_win_status("mbad"));
        seconds(0.5);
        tapWidget("mbad", c.answer);
        seconds(0.65);
        if (std::string(c.answer) == "bad_Button_Catch") {
            // A new run holds 10 coins, so continuing has cost 5.
            EXPECT_EQ(user().GetintOneceDataFKey(), 5);
            EXPECT_EQ(hud->readies, std::vector<int>{1});
            seconds(0.5);
            EXPECT_EQ(board().level, 1);
            // 2020 is dropped because this level started from 0.
            EXPECT_EQ(board().score, 0) << "the level is replayed from the score it started with";
            EXPECT_EQ(stars(), 100);
            EXPECT_EQ(board().layer->getParent(), parent.get());
        } else {
            auto saved = user().getLastGameData();
            ASSERT_TRUE(saved);
            // record({}) builds ten columns of ten "0" cells, the form in which an empty board is
            // stored.
            EXPECT_EQ(saved->map, record({}).map) << "the finished, cleared board";
            EXPECT_EQ(saved->levels, 1);
            EXPECT_EQ(saved->score, 2020);
            EXPECT_EQ(board().level, 1);
            EXPECT_EQ(board().score, 0);
            EXPECT_FALSE(ui().get_win_status("Game"));
            EXPECT_TRUE(logs->contains("没有初始化 SHOW：Menu")) << "leaving shows the hub";
            EXPECT_EQ(user().getHighestScore(), 2000);
        }
    }
}

// --- starting, saving and restoring ------------------------------------------------------------------

TEST_F(ClusterBoardTest, ANewBoardSlidesInTakesTouchesAtOnceAndShowsTipsThreeTimesInAll) {
    // Dropping the start-up lines makes sure the hiding of mainUI found below comes from
    // gamestart.
    logs->clear();
    board().gamestart(parent);
    EXPECT_TRUE(logs->contains("没有初始化 HIDE：mainUI"));
    EXPECT_EQ(stars(), 100);
    // The layer starts 640 above its place and slides down to 0 within about a second; the tips
    // wait for the slide to finish.
    EXPECT_FLOAT_EQ(board().layer->getPositionY(), 640);
    EXPECT_EQ(hud->shows.back().num, 0);
    EXPECT_EQ(hud->count("tips"), 0);
    seconds(0.5);
    EXPECT_GT(board().layer->getPositionY(), 0);
    EXPECT_TRUE(board().TouchEnabled) << "the first board takes touches while it slides in";
    seconds(0.55);
    EXPECT_FLOAT_EQ(board().layer->getPositionY(), 0);
    EXPECT_EQ(hud->count("tips"), 1);
    expectSettled("dealt");
    // Two removals bring the count to 3; later ones show no more.
    int removals = 0;
    for (int c = 1; c <= 10 && removals < 4; ++c)
        for (int r = 1; r <= 10 && removals < 4; ++r) {
            // A star's STAR_LIST holds its links to neighbours of the same colour, so an empty one
            // means a tap would remove nothing. The null test must come first, as emptied cells
            // have no star.
            if (!board().starlist[c - 1][r - 1] || board().starlist[c - 1][r - 1]->STAR_LIST.empty()) continue;
            tapCell(c, r);
            settle();
            ++removals;
            // Restarts the scan from (1, 1): r = 11 leaves the inner loop and the outer ++c turns
            // 0 into 1. Stars have fallen and columns may have closed, so going on from the old
            // position could pass over new pairs.
            r = 11;
            c = 0;
        }
    EXPECT_EQ(removals, 4);
    // One showing after the slide and one for each of the first two removals make 3; the third and
    // fourth removal add none.
    EXPECT_EQ(hud->count("tips"), 3);
    EXPECT_EQ(user().getIsShowTips(), 3);
}

TEST_F(ClusterBoardTest, LeavingSavesTheBoardAndARestoreRebuildsItWithoutTipsOrHidingTheStartScreen) {
    // Tapping (3, 1) takes the three 3s of the bottom row for 45 points. The 3 at (1, 3) is not
    // connected to them and stays, and the fallen board still has pairs, so leaving saves a level
    // in progress.
    Rows rows{"3.2", "12114", "12333"};
    lay(rows, 4, 7215);
    EXPECT_EQ(board().level, 4);
    EXPECT_EQ(board().score, 7215);
    EXPECT_EQ(board().levelscore, 7215);
    EXPECT_EQ(hud->shows.back().level, 4);
    EXPECT_EQ(hud->shows.back().score, 7215);
    EXPECT_EQ(hud->count("tips"), 0);
    // gamestart logs this line and lastGamestart must not.
    EXPECT_FALSE(logs->contains("HIDE：mainUI"));
    expectSettled("restored");
    tapCell(3, 1);
    settle();
    Rows after = grid();
    // Leaving stores the running level and score first and then resets the board to level 1 and
    // score 0, so the record must hold 4 and 7260 and not the reset values.
    board().gameOut();
    EXPECT_EQ(board().level, 1);
    EXPECT_EQ(board().score, 0);
    EXPECT_FALSE(board().layer->getParent());
    EXPECT_TRUE(board().timer.isIdle());
    auto saved = user().getLastGameData();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->levels, 4);
    EXPECT_EQ(saved->score, 7215 + 45);
    // A copy: the board going on does not change what was saved.
    board().gridlist[0][0] = 5;
    EXPECT_EQ(user().getLastGameData()->map, saved->map);
    ui().show_window("Game");
    board().lastGamestart(parent);
    seconds(1.05);
    EXPECT_EQ(grid(), after);
    EXPECT_EQ(board().level, 4);
    EXPECT_EQ(board().score, 7260);
}

TEST_F(ClusterBoardTest, ARestoredFinishedBoardEndsAtOnceWithoutASecondBonus) {
    // What a quit from the continue prompt saves: no pair left, the bonus counted.
    lay({"12"}, 2, 4990);
    // The restore sees that no pair is left and starts the level end itself, without a touch, and
    // skips the step that pays the bonus and calls Reward.
    EXPECT_TRUE(hud->rewards.empty()) << "no second Reward";
    EXPECT_EQ(board().score, 4990);
    EXPECT_TRUE(logs->contains("no second end bonus"));
    // Set between the right score and a wrong one: 4990 misses 5000, while a second bonus of 1990
    // for the two stars would make 6980 and pass. The prompt below therefore shows that the bonus
    // was not paid.
    hud->target = 5000;
    seconds(3.05);
    EXPECT_TRUE(ui().get_win_status("mbad"));
    EXPECT_EQ(board().score, 4990);
}

TEST_F(ClusterBoardTest, ABadSavedBoardIsDiscardedWithADebugLineAndANewBoardIsDealt) {
    // A record that passes all the checks. Each spoiled case changes one thing in a copy of it, so
    // the reported reason can come from that change alone.
    auto good = record({"11", "23"}, 2, 40);
    // The map is indexed by column and then by row from the bottom, counted from 0, while the
    // messages count from 1: map[1][0] is reported as cell 2,1. A score of 42 is refused because
    // points come in multiples of 5.
    struct Case {
        const char* name;
        std::function<void(UserManager::StarBoardRecord&)> spoil;
        const char* text;  // stored as it stands instead, when given
        const char* says;
    } cases[] = {
        {"nine columns", [](auto& r) { r.map.pop_back(); }, nullptr, "9 columns"},
        {"a long column", [](auto& r) { r.map[3].push_back("0"); }, nullptr, "column 4 has 11 cells"},
        {"colour 6", [](auto& r) { r.map[0][0] = "6"; }, nullptr, "cell 1,1 is '6'"},
        {"a word", [](auto& r) { r.map[1][0] = "red"; }, nullptr, "cell 2,1 is 'red'"},
        {"an empty text", [](auto& r) { r.map[1][0] = ""; }, nullptr, "cell 2,1 is ''"},
        {"a floating star", [](auto& r) { r.map[0][5] = "3"; }, nullptr, "floats"},
        {"a gap column", [](auto& r) { r.map[4][0] = "3"; }, nullptr, "column 5 stands right of an empty column"},
        {"level 0", [](auto& r) { r.levels = 0; }, nullptr, "level 0"},
        {"a negative score", [](auto& r) { r.score = -5; }, nullptr, "score -5"},
        {"a score no points make", [](auto& r) { r.score = 42; }, nullptr, "score 42"},
        {"not JSON", nullptr, "map=1,2,3", "nothing was saved"},
        {"no map", nullptr, R"({"levels": 1, "score": 0})", "nothing was saved"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        if (c.text) {
            // Written straight to the preference store, since setLastGameData takes a record and
            // could not produce text that fails to parse.
            prefs().setString("StarLastGame", c.text);
        } else {
            auto r = good;
            c.spoil(r);
            user().setLastGameData(r);
        }
        EXPECT_FALSE(ClusterBoard::hasSavedBoard());
        // Cleared after hasSavedBoard, so the lines checked below are those of lastGamestart
        // itself.
        logs->clear();
        board().lastGamestart(parent);
        EXPECT_TRUE(logs->contains("the saved board is not used")) << logs->joined();
        EXPECT_TRUE(logs->contains(c.says)) << logs->joined();
        EXPECT_EQ(stars(), 100) << "a new board";
        EXPECT_EQ(board().level, 1);
        EXPECT_EQ(board().score, 0);
        seconds(1.05);
        expectSettled(c.name);
    }
    fresh();
    user().setLastGameData(good);
    // The unspoiled record is accepted, which shows that the refusals above come from the spoiled
    // parts.
    EXPECT_TRUE(ClusterBoard::hasSavedBoard());
}

// --- skills ------------------------------------------------------------------------------------------

TEST_F(ClusterBoardTest, TheBombTakesTheStarAndItsEightNeighboursInAFixedOrder) {
    // The order is the touched star, right, left, above, below, then the diagonals: upper right,
    // lower right, upper left, lower left. Neighbours outside the board drop out and the rest keep
    // their order, which leaves four at the corner.
    struct Case {
        const char* name;
        int column, row;
        std::vector<std::pair<int, int>> hit;  // in the order collected; empty: an empty cell
    } cases[] = {
        {"a corner", 1, 1, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
        {"the middle", 5, 5, {{5, 5}, {6, 5}, {4, 5}, {5, 6}, {5, 4}, {6, 6}, {6, 4}, {4, 6}, {4, 4}}},
        {"an empty cell", 10, 10, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // The pattern boards keep their pair through these bombs, so the level goes on and no end
        // bonus mixes into the score.
        lay(c.hit.empty() ? patternWithHole() : patternBoard(), 1, 10);
        hud->calls.clear();
        board().setSkillType(1);
        tapCell(c.column, c.row);
        // A bomb on an empty cell is disarmed as well, though nothing is paid for it.
        EXPECT_EQ(board().UsingSkillType, 0) << "disarmed";
        if (c.hit.empty()) {
            EXPECT_EQ(user().GetintOneceDataFKey(), 10) << "free";
            EXPECT_EQ(hud->count("diamonds"), 0);
            EXPECT_TRUE(board().TouchEnabled);
            continue;
        }
        const int n = int(c.hit.size());
        ASSERT_EQ(int(hud->effs.size()), n);
        for (int k = 1; k <= n; ++k) {
            auto [cc, rr] = c.hit[std::size_t(k - 1)];
            EXPECT_EQ(hud->effs[std::size_t(k - 1)].points, 10 * k - 5);
            EXPECT_FLOAT_EQ(hud->effs[std::size_t(k - 1)].x, centre(cc, rr).x) << k;
            EXPECT_FLOAT_EQ(hud->effs[std::size_t(k - 1)].y, centre(cc, rr).y) << k;
            // The cells are cleared in the grid at once, before the fall begins, so they can be
            // read here without waiting.
            EXPECT_EQ(board().gridlist[cc - 1][rr - 1], 0);
        }
        EXPECT_EQ(hud->shows.back().score, 10);
        // A bomb pays like a cluster of the same size: 5 * 16 = 80 for four stars and 5 * 81 = 405
        // for nine.
        EXPECT_EQ(board().score, 10 + 5 * n * n) << (n == 4 ? "80 points" : "405 points");
        EXPECT_EQ(user().GetintOneceDataFKey(), 5);
        EXPECT_EQ(hud->count("diamonds"), 1);
        EXPECT_EQ(played("sounds/Props_Bomb.ogg"), 1);
        EXPECT_FALSE(board().TouchEnabled);
        settle();
        EXPECT_TRUE(board().TouchEnabled);
        expectSettled(c.name);
    }
}

TEST_F(ClusterBoardTest, ABombThatEmptiesColumnsClosesThemAndCanEndTheLevel) {
    // (2, 2) is empty, so the bomb at (1, 1) hits three stars for 45 points. The 3 left in column
    // 3 moves two places to column 1 and, standing alone, ends the level.
    lay({"1..", "233"});
    board().setSkillType(1);
    tapCell(1, 1);  // (1,1), (2,1) and (1,2)
    settle();
    EXPECT_EQ(grid(), Rows{"3........."});
    EXPECT_EQ(hud->rewards, std::vector<int>{1});
    // 1995 is the end bonus with one star left, 2000 - 5.
    EXPECT_EQ(board().score, 45 + 1995);
}

TEST_F(ClusterBoardTest, ABombHittingOneStarChangesNothingAndStaysArmed) {
    // Only a board's last star stands alone; it is touched here while a
    // restored one-star board slides in.
    user().setLastGameData(record({"4"}));
    board().lastGamestart(parent);
    board().setSkillType(1);
    tapCell(1, 1);
    EXPECT_EQ(board().UsingSkillType, 1);
    EXPECT_EQ(stars(), 1);
    EXPECT_EQ(user().GetintOneceDataFKey(), 10);
    // The HUD is asked to refresh the coins although none were taken, so this count alone does not
    // prove a payment.
    EXPECT_EQ(hud->count("diamonds"), 1);
}

TEST_F(ClusterBoardTest, ThePaintAsksForAColourAndRecoloursOneStar) {
    lay(patternBoard(), 1, 0);
    // (6, 5) has colour 2 and (5, 5) colour 1. None of the other neighbours of (5, 5) is 2, so
    // painting it gives a cluster of exactly two.
    int right = board().gridlist[5][4];  // the colour of (6, 5)
    board().setSkillType(2);
    tapCell(5, 5);
    ASSERT_EQ(hud->paints.size(), 1u);
    EXPECT_EQ(hud->paints[0].x, centre(5, 5).x);
    EXPECT_EQ(hud->paints[0].y, centre(5, 5).y);
    EXPECT_EQ(hud->count("diamonds"), 1);
    EXPECT_EQ(board().UsingSkillType, 2) << "armed until a colour comes";
    tapCell(3, 3);
    EXPECT_EQ(hud->paints.size(), 2u) << "another touch asks again, for the new cell";
    EXPECT_EQ(board().change_i_j, std::make_pair(3, 3));
    // changeStarType paints the cell touched last, kept in change_i_j, so the aim has to be
    // brought back from (3, 3) first.
    tapCell(5, 5);
    board().changeStarType(right);
    EXPECT_EQ(board().gridlist[4][4], right);
    EXPECT_EQ(board().starlist[4][4]->type, right);
    EXPECT_EQ(board().starlist[4][4]->view->getTexture()->path(), Star::imagePath(right));
    EXPECT_EQ(user().GetintOneceDataFKey(), 5);
    EXPECT_EQ(board().UsingSkillType, 0);
    EXPECT_EQ(played("sounds/Props_Paint.ogg"), 1);
    // The links are rebuilt: the new pair goes at a touch.
    tapCell(5, 5);
    // Before the paint this star had no neighbour of its colour; a num of 2 shows that the search
    // follows the new links.
    EXPECT_EQ(hud->shows.back().num, 2);
    // Ignored unless the paint is armed.
    board().changeStarType(1);
    EXPECT_EQ(user().GetintOneceDataFKey(), 5);
}

TEST_F(ClusterBoardTest, APaintCancelledOrAimedAtAnEmptyCellCostsNothing) {
    lay(patternWithHole());
    Rows before = grid();
    board().setSkillType(2);
    tapCell(10, 10);
    EXPECT_TRUE(hud->paints.empty()) << "no colour offered for an empty cell";
    EXPECT_EQ(hud->count("diamonds"), 0);
    // Unlike the bomb, which an empty cell disarms, the paint waits for a touch on a star.
    EXPECT_EQ(board().UsingSkillType, 2) << "still armed for a star";
    tapCell(2, 2);
    // 6 is outside the colours 1 to 5 and stands for a cancel: the paint is disarmed, with no
    // charge and no change to the grid.
    board().changeStarType(6);
    EXPECT_EQ(board().UsingSkillType, 0);
    EXPECT_EQ(user().GetintOneceDataFKey(), 10);
    EXPECT_EQ(grid(), before);
}

TEST_F(ClusterBoardTest, APaintThatLeavesNoPairEndsTheLevel) {
    lay({"11"});
    hud->target = 1'000'000;
    board().setSkillType(2);
    tapCell(1, 1);
    board().changeStarType(2);
    // The end test runs inside changeStarType, as nothing falls after a paint, so no waiting is
    // needed before these checks.
    EXPECT_EQ(hud->rewards, std::vector<int>{2});
    // The paint itself scores nothing; 1990 is the bonus with two stars left.
    EXPECT_EQ(board().score, 1990);
    EXPECT_FALSE(board().TouchEnabled);
}

TEST_F(ClusterBoardTest, TheRainbowRecoloursEveryStarAtOnceAndCanEndTheLevel) {
    lay(patternBoard());
    Rows before = grid();
    // The rainbow needs no cell, so arming it already runs it and UsingSkillType is back to 0 when
    // the call returns.
    board().setSkillType(3);
    EXPECT_EQ(board().UsingSkillType, 0);
    EXPECT_NE(grid(), before);
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 10; ++r) EXPECT_EQ(board().starlist[c][r]->type, board().gridlist[c][r]);
    EXPECT_EQ(user().GetintOneceDataFKey(), 5);
    EXPECT_EQ(hud->count("diamonds"), 1);
    EXPECT_EQ(played("sounds/Props_Rainbow.ogg"), 1);
    expectSettled("recoloured");
    // On a board of two stars, a rainbow that leaves them unequal ends the level at once.
    bool ended = false;
    // The new colours are random and two equal ones leave the level running, so the test tries up
    // to 20 new games until the colours differ. The checks inside hold for either result.
    for (int attempt = 0; attempt < 20 && !ended; ++attempt) {
        fresh();
        lay({"33"});
        board().setSkillType(3);
        ended = board().gridlist[0][0] != board().gridlist[1][0];
        EXPECT_EQ(hud->rewards.size(), ended ? 1u : 0u);
        EXPECT_EQ(board().TouchEnabled, !ended);
    }
    EXPECT_TRUE(ended);
}

// --- the idle hint -----------------------------------------------------------------------------------

TEST_F(ClusterBoardTest, TheLargestClusterBreathesOnTheEighthTickAfterTheLastTouch) {
    // Two clusters of three (the first in column order wins) and a pair.
    lay({"5..", "1.4", "124", "134"});
    // A hint star breathes through an action running on its view, so an action count above 0 tells
    // it from a star at rest.
    auto breathing = [this](int c, int r) { return board().starlist[c - 1][r - 1]->view->getNumberOfRunningActions() > 0; };
    // Any touch restarts the idle count, even one that finds no star, so the waits below are
    // measured from here.
    tapCell(2, 3);  // an empty cell: removes nothing
    seconds(6.9);
    EXPECT_TRUE(board().tipsStarlist.empty());
    // 6.9 + 1.15 = 8.05 seconds since the touch, just past the eighth tick.
    seconds(1.15);
    ASSERT_EQ(board().tipsStarlist.size(), 3u);
    EXPECT_TRUE(logs->contains("------------------7"));
    EXPECT_TRUE(breathing(1, 1) && breathing(1, 2) && breathing(1, 3));
    EXPECT_FALSE(breathing(3, 1));
    seconds(1.0);
    EXPECT_LT(board().starlist[0][0]->view->getScaleX(), 1.0f);
    // A paint does not end the breathing; a touch that removes nothing ends the hint but not the breathing.
    board().setSkillType(2);
    // Recolouring (2, 1) to 5 joins it to no neighbour, so both clusters of three stay as they
    // were.
    tapCell(2, 1);
    board().changeStarType(5);
    EXPECT_TRUE(breathing(1, 1));
    tapCell(3, 4);
    EXPECT_TRUE(board().tipsStarlist.empty());
    EXPECT_TRUE(breathing(1, 1));
    // A removal moves every star, which ends all breathing.
    tapCell(3, 1);
    settle();
    EXPECT_FALSE(breathing(1, 1));
    EXPECT_FLOAT_EQ(board().starlist[0][0]->view->getScaleX(), 1.0f);
    // And the next hint comes eight ticks after that touch.
    seconds(5.95);
    // settle() took 0.95 seconds, so 0.95 + 5.95 = 6.9 since the removal: the same point before
    // the eighth tick as in the first round.
    EXPECT_TRUE(board().tipsStarlist.empty());
    seconds(1.15);
    EXPECT_FALSE(board().tipsStarlist.empty());
}

// --- a long game -------------------------------------------------------------------------------------

TEST_F(ClusterBoardTest, TheBoardStaysWholeAfterEveryMoveOfALongRandomGame) {
    // A fixed seed repeats the same sequence of picks from run to run, which is also why roll, c
    // and r are drawn in separate, ordered steps.
    std::mt19937 pick(20);
    auto any = [&](int n) { return int(pick() % unsigned(n)); };
    // The fake HUD turns this into a target of 2500 times the level at each updataShow, so targets
    // keep rising and levels can be both passed and missed.
    hud->perLevel = 2500;
    board().gamestart(parent);
    seconds(1.05);
    int passed = 0, missed = 0;
    long long last = 0;
    for (int moves = 0; moves < 400; ++moves) {
        SCOPED_TRACE(testing::Message() << "move " << moves);
        // A skill costs 5 coins; the top-up keeps the later skill moves from failing for lack of
        // money.
        if (user().GetintOneceDataFKey() < 5) user().StarIntMoney(20);
        // Of 100 rolls, 0 to 79 are plain taps, 80 to 87 bombs, 88 to 94 paints and 95 to 99
        // rainbows. The cell may well be empty, which is a move worth testing too.
        int roll = any(100), c = any(10) + 1, r = any(10) + 1;
        if (roll < 80) {
            tapCell(c, r);
        } else if (roll < 88) {
            board().setSkillType(1);
            tapCell(c, r);
            // A bomb that hit a lone star stays armed; disarming it keeps the next tap a plain
            // one.
            board().setSkillType(0);
        } else if (roll < 95) {
            board().setSkillType(2);
            tapCell(c, r);
            // Colours run from 1 to 6, so the cancel is played as well. After a touch on an empty
            // cell the paint is still armed, hence the disarming that follows.
            board().changeStarType(any(6) + 1);
            board().setSkillType(0);
        } else {
            board().setSkillType(3);
        }
        settle();
        EXPECT_EQ(board().score % 5, 0);
        // Once settle() has passed, touches still being off means that the level has ended.
        if (board().TouchEnabled) {
            EXPECT_GE(board().score, last);
            last = board().score;
            expectSettled("after the move");
            // A failed ASSERT in expectSettled returns from that helper alone, so the test must
            // stop itself before it plays on with a broken board.
            if (HasFatalFailure()) return;
            continue;
        }
        // The level ended: the stars left pop, the board leaves 3 seconds after
        // the end, then comes the next level or the prompt.
        EXPECT_LE(until([&] { return !board().layer->getParent(); }), 3.05);
        EXPECT_EQ(board().layer->getChildrenCount(), 0u);
        if (ui().get_win_status("mbad")) {
            ++missed;
            seconds(0.5);
            tapWidget("mbad", "bad_Button_Catch");
            seconds(0.65);
        } else {
            ++passed;
        }
        // Half a second for the HUD's intro callback and 1.05 for the new board to slide in; both
        // ways out of a level pass through these.
        seconds(0.5 + 1.05);
        ASSERT_TRUE(board().layer->getParent());
        // After a pass this is the score carried over, after a miss the score the level had
        // started with.
        EXPECT_EQ(board().score, board().levelscore);
        // Taken anew because a replay drops the points of the missed try, and the check that the
        // score never falls holds within one try.
        last = board().score;
        expectSettled("a new level");
    }
    // Both ways out of a level were taken.
    EXPECT_GT(passed, 0);
    EXPECT_GT(missed, 0);
}

}  // namespace
