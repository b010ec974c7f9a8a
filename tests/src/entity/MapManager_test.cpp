// The chapter map in the hub: which levels open, regions freed and chapters
// left as the three tracks move on, the saved lists, the chapter arrows, the
// level markers and the pointer tour.
#include "../UI/HubFixture.hpp"
#include "data/data_mapConfig.hpp"
#include "engine/ui/scroll_view.hpp"

namespace {
const std::string kPictures = "CUI/game/ImageView/Checkpoint/";
}

class ChapterMapTest : public HubFixture {
protected:
    // Sets both preferences within the restart, so that the map is built from them and a test sees
    // what building makes of the saved text.
    void startAt(const char* tracks, const char* chapter) {
        restartWith([&](eng::PreferenceStore& p) {
            p.setString("CheckpointData", tracks);
            p.setString("Chapter", chapter);
        });
    }
    eng::ui::ImageView* picture(const char* name) {
        // The cast is unchecked, so the name must belong to an ImageView.
        return static_cast<eng::ui::ImageView*>(eng::ui::seekByName(map->getView(), name));
    }
    int flagsShown() {
        int n = 0;
        for (auto& f : map->tflags) n += f->isVisible();
        return n;
    }
    // Entry 2 of png marks the lowest open level. Entries 0 and 1 are the two pointers of the tour
    // tested further down.
    eng::Node* marker() { return map->png[2].get(); }
};

TEST_F(ChapterMapTest, WhatTheSavedProgressOpens) {
    struct Case {
        // Each track holds its current level and moves in steps of three from 1, 2 or 3. For
        // "16,14,15" that is 5 + 4 + 4 = 13 levels won, the number in the caption. The second
        // number of chapter is the region, three levels each: nine won give region 4.
        const char* tracks, *chapter;
        std::vector<int> open;
        const char* caption;
        const char* chapterAfter;
        const char* overlay;
        int flags;
        bool next, previous, marker;
    } cases[] = {
        {"1,2,3", "1,1,1,1", {1}, "收复失地一:0/15", "1,1,1,1", "0.png", 0, false, false, true},
        {"4,2,3", "1,1,1,1", {2}, "收复失地一:1/15", "1,1,1,1", "0.png", 0, false, false, true},
        {"4,5,6", "1,1,1,1", {4, 5}, "收复失地一:3/15", "1,2,1,1", "1.png", 1, false, false, true},
        {"10,11,12", "1,2,1,1", {10, 11, 12}, "收复失地一:9/15", "1,4,1,1", "1-2-3.png", 3, false, false, true},
        // 13 won: 16 lies on the next chapter and stays closed.
        {"16,14,15", "1,5,1,1", {14, 15}, "收复失地一:13/15", "1,5,1,1", "1-2-3-4.png", 4, false, false, true},
        // The last three of chapter 1 won: chapter 2 from its first region, the way back open.
        {"16,17,18", "1,5,1,1", {16, 17, 18}, "收复失地二:0/15", "2,1,1,1", "0.png", 0, false, true, true},
        // The last chapter counts as finished as soon as every track stands on its last row.
        {"118,119,120", "8,5,1,1", {118, 119, 120}, "收复失地八:15/15", "8,6,1,1", "00.png", 5, false, true, false},
        {"121,122,123", "8,6,1,1", {}, "收复失地八:15/15", "8,6,1,1", "00.png", 5, false, true, false},
        // Saved lists that cannot be: taken back to what they can mean, no progress lost.
        {"5,1", "0,9", {2}, "收复失地一:1/15", "1,1,1,1", "0.png", 0, false, false, true},
        {"46,47,48", "1,1,7,9", {46, 47, 48}, "收复失地四:0/15", "4,1,7,9", "0.png", 0, false, true, true},
    };
    for (auto& c : cases) {
        startAt(c.tracks, c.chapter);
        std::string what = std::string(c.tracks) + " on " + c.chapter;
        // The damaged "5,1" is read as 4, 2, 3: 5 falls back to 4 on the first track, 1 is raised
        // to 2 on the second, and the missing third starts at 3. That leaves one level won and
        // level 2 open.
        EXPECT_EQ(openLevels(), c.open) << what;
        EXPECT_EQ(map->caption(), c.caption) << what;
        // Building the map already writes the corrected chapter back, without a win. The last two
        // numbers are kept as saved, as "1,1,7,9" becoming "4,1,7,9" shows.
        EXPECT_EQ(prefs().getString("Chapter"), c.chapterAfter) << what << ": stored at building";
        EXPECT_EQ(picture("Image")->getFile(), kPictures + c.overlay) << what;
        EXPECT_EQ(flagsShown(), c.flags) << what;
        EXPECT_EQ(map->button01->isVisible(), c.next) << what;
        EXPECT_EQ(map->button02->isVisible(), c.previous) << what;
        EXPECT_EQ(marker()->isVisible(), c.marker) << what;
        EXPECT_EQ(picture("ImageView_bg")->getFile(),
                  kPictures + data_mapConfigs().find(map->currentChapter())->bgPng)
            << what;
    }
}

TEST_F(ChapterMapTest, WinsOpenOneLevelThenTwoThenThree) {
    std::vector<std::vector<int>> seen;
    for (int won : {1, 2, 3, 4, 5, 6, 7, 8}) {
        // Each win builds on the one before, so the order counts. A level that is not the current
        // one of its track would move nothing.
        map->upgrade(won);
        seen.push_back(openLevels());
    }
    // One level is open until three are won, then two, and three once nine are won. After win 8
    // the tracks stand at 10, 11 and 9, which opens 9 and 10.
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{2}, {3}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}}));
    map->upgrade(9);
    EXPECT_EQ(openLevels(), (std::vector<int>{10, 11, 12})) << "from level 10 all three tracks are open";
    EXPECT_EQ(prefs().getString("CheckpointData"), "10,11,12");
    EXPECT_EQ(prefs().getString("Chapter"), "1,4,1,1");
    // The marker stands 40 above the lowest open level.
    EXPECT_EQ(marker()->getPosition(), levelButton(10)->getPosition() + eng::Vec2(0, 40));
}

// What the result screen saves after a win: only the won level's own track
// moves on, and only from that level; regions and chapters follow.
TEST_F(ChapterMapTest, AWinMovesOnTheTrackWhoseCurrentLevelItIs) {
    using L = std::vector<int>;
    // A level belongs to track (won - 1) % 3, counted from 0, and that track goes up by three.
    // Winning 6 on {7, 8, 6} changes the third entry to 9. This completes levels 4 to 6, so the
    // region goes from 2 to 3.
    struct Case {
        const char* what;
        L chapter, tracks;
        int won;
        std::optional<std::pair<L, L>> after;  // chapter, tracks; none: nothing moves
    } cases[] = {
        {"the first level", {1, 1, 1, 1}, {1, 2, 3}, 1, std::pair{L{1, 1, 1, 1}, L{4, 2, 3}}},
        {"a region freed", {1, 2, 1, 1}, {7, 8, 6}, 6, std::pair{L{1, 3, 1, 1}, L{7, 8, 9}}},
        {"a chapter left", {1, 5, 1, 1}, {16, 17, 15}, 15, std::pair{L{2, 1, 1, 1}, L{16, 17, 18}}},
        {"lists that cannot be, read as the map reads them", {0, 9}, {5, 1}, 2, std::pair{L{1, 1, 1, 1}, L{4, 5, 3}}},
        {"a level passed before", {1, 1, 1, 1}, {4, 2, 3}, 1, std::nullopt},
        {"a level not reached", {1, 1, 1, 1}, {1, 2, 3}, 4, std::nullopt},
        {"no level", {1, 1, 1, 1}, {1, 2, 3}, 0, std::nullopt},
    };
    for (auto& c : cases) {
        // Works on plain lists and needs no map, so a result can be worked out without the hub.
        auto got = MapManager::afterWin(c.chapter, c.tracks, c.won);
        ASSERT_EQ(got.has_value(), c.after.has_value()) << c.what;
        // Both sides are known to agree at this point, so an empty result is the expected one and
        // there is nothing more to compare.
        if (!got) continue;
        EXPECT_EQ(got->chapter, c.after->first) << c.what;
        EXPECT_EQ(got->checkpoints, c.after->second) << c.what;
    }
    // The map still stands at 1, 2, 3, where 4 is not the current level of any track.
    map->upgrade(4);
    EXPECT_EQ(map->SaveCheckpoint, (L{1, 2, 3})) << "the hub's map takes the same rule";
}

TEST_F(ChapterMapTest, TheArrowsStepBackToFreedChaptersAndForwardToTheCurrentOne) {
    startAt("16,17,18", "2,1,1,1");
    seconds(0.5);
    tapNode(*map->button02);
    EXPECT_EQ(map->mapid, 1);
    EXPECT_EQ(openLevels(), std::vector<int>{}) << "an earlier chapter shows no level";
    EXPECT_EQ(picture("Image")->getFile(), kPictures + "00.png");
    EXPECT_EQ(flagsShown(), 5);
    EXPECT_EQ(map->caption(), "收复失地一:15/15");
    EXPECT_FALSE(marker()->isVisible());
    EXPECT_TRUE(map->button01->isVisible());
    EXPECT_FALSE(map->button02->isVisible()) << "chapter 1 has no chapter before it";
    // Stepping back changed only the chapter on show. The tracks kept their values, so stepping
    // forward brings levels 16 to 18 back.
    tapNode(*map->button01);
    EXPECT_EQ(map->mapid, 2);
    EXPECT_EQ(openLevels(), (std::vector<int>{16, 17, 18}));
    EXPECT_EQ(map->caption(), "收复失地二:0/15");
    EXPECT_TRUE(marker()->isVisible());
    EXPECT_FALSE(map->button01->isVisible()) << "never past the current chapter";
}

TEST_F(ChapterMapTest, EachLevelsMarkerPlaysItsKindsAnimations) {
    startAt("10,11,12", "1,4,1,1");
    struct Case {
        int level;
        // The animations follow the track: level 10 is on the first, 11 on the second and 12 on
        // the third.
        const char* rest, *begin;
    } cases[] = {{10, "red_02", "red_01"}, {11, "greed_02", "greed_01"}, {12, "yellow_02", "yellow_01"}};
    // The resting animation is expected only after this wait. A tap starts the other one, which is
    // read at once in the second loop.
    seconds(1.2);
    for (auto& c : cases) {
        Checkpoint* cp = map->checkpoint(c.level);
        EXPECT_EQ(cp->armature->getArmatureName(), "wvlorn");
        EXPECT_EQ(cp->armature->currentAnimation(), c.rest) << c.level;
        EXPECT_EQ(levelButton(c.level)->getTitleText(), std::to_string(c.level));
        EXPECT_EQ(levelButton(c.level)->getPosition(), campaignButton(c.level).mainPonit);
    }
    // A separate loop, so that every resting animation has been read before the first tap.
    for (auto& c : cases) {
        map->checkpoint(c.level)->tap();
        EXPECT_EQ(map->checkpoint(c.level)->armature->currentAnimation(), c.begin) << c.level;
    }
}

TEST_F(ChapterMapTest, ThePointerTourVisitsTheOpenLevelsInTurnAndStopsWhenAScreenOpens) {
    startAt("10,11,12", "1,4,1,1");
    auto* scroll = menu->scrollview.get();
    eng::Node* across = map->png[0].get();
    eng::Node* onto = map->png[1].get();
    const auto& chapter1 = *data_mapConfigs().find(1);
    frames(1);
    EXPECT_TRUE(scroll->isAutoScrolling()) << "the first pass scrolls to level 10's region";
    for (int level : {10, 11, 12}) {
        frames(1);
        // One round of this loop takes a frame, 0.85 and 0.7 seconds, about 1.55 in all, and has
        // to keep step with one pass of the tour. A change to the tour's timing means changing
        // these waits too.
        seconds(0.85);
        EXPECT_EQ(onto->getPosition(), levelButton(level)->getPosition()) << level;
        // This pointer takes only the height of the level and stays at x 700, while the other one
        // goes to the button itself.
        EXPECT_EQ(across->getPosition(), eng::Vec2(700, levelButton(level)->getPositionY())) << level;
        seconds(0.7);  // waits, fades, and the next level's pass begins
    }
    // Levels 10, 11 and 12 lie in region 4: every pass scrolls to its place.
    EXPECT_NEAR(scroll->getScrolledPercentHorizontal(), chapter1.camera[3].x, 0.5);
    // camera counts from 0, so region 4 is entry 3.
    EXPECT_NEAR(scroll->getScrolledPercentVertical(), chapter1.camera[3].y, 0.5);
    EXPECT_EQ(map->Indexes, 1) << "after the third level the tour goes back to the first without pointers";

    // Opening another screen stops the tour: both pointers back to their start.
    map->setIndexes(1);
    // Starts a new tour by hand. After 0.4 seconds it is in the middle of its first pass, so the
    // tap has to interrupt pointers that are on their way.
    map->Actions(scroll);
    seconds(0.4);
    tapNode(*menu->Buttle[7]->button);
    EXPECT_EQ(across->getPosition(), eng::Vec2(700, -70));
    EXPECT_EQ(onto->getPosition(), eng::Vec2(-70, 360));
    // Longer than a whole pass, so a step left over from the stopped tour would show up here.
    seconds(3);
    EXPECT_EQ(onto->getPosition(), eng::Vec2(-70, 360)) << "nothing moves them again";
}

TEST_F(ChapterMapTest, SteppingBackWhileThePointerTourRunsShowsTheEarlierChapterDoneAndStaysSo) {
    startAt("16,17,18", "2,1,1,1");
    frames(1);
    // Puts the tap inside the first pass of the tour.
    seconds(0.3);
    ASSERT_TRUE(map->button02->isVisible());
    tapNode(*map->button02);
    // Every later step of the tour, and its end, leave the earlier chapter as it is shown.
    for (double t = 0; t < 6; t += 0.25) {
        // Checked every quarter of a second for six seconds. Three passes of about 1.55 seconds
        // end before that, so the end of the tour is covered as well.
        EXPECT_EQ(map->caption(), "收复失地一:15/15") << t << " s after the tap";
        EXPECT_FALSE(marker()->isVisible()) << t << " s after the tap";
        seconds(0.25);
    }
    tapNode(*map->button01);
    EXPECT_EQ(map->caption(), "收复失地二:0/15");
    EXPECT_TRUE(marker()->isVisible());
}

TEST_F(ChapterMapTest, ASecondMapKeepsItsListsToItself) {
    auto second = MapManager::Createl();
    // Clones the scroll panel so that the second map has widgets of its own. With a shared panel
    // it would change the buttons of the hub's map.
    auto view = std::dynamic_pointer_cast<eng::ui::Widget>(
        eng::ui::seekPtrByName(menu->view.get(), "Panel_ScrollView"))->clone();
    second->setView(view);
    // The null is the save callback. Without it a win changes only this map's own lists.
    second->loaddata({3, 2, 1, 1}, nullptr, {40, 41, 42});
    second->Init();
    second->upgrade(40);
    // 40 is the current level of the first track, so that one goes to 43 and the other two stay.
    EXPECT_EQ(second->SaveCheckpoint, (std::vector<int>{43, 41, 42}));
    EXPECT_EQ(second->mapid, 3);
    EXPECT_EQ(map->SaveCheckpoint, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(map->mapid, 1);
    EXPECT_EQ(openLevels(), std::vector<int>{1}) << "the hub's map shows its own buttons";
    EXPECT_TRUE(second->checkpoint(41)->getView()->isVisible());
    EXPECT_EQ(prefs().getString("CheckpointData"), "1,2,3") << "a map without a save callback stores nothing";
}

TEST_F(ChapterMapTest, TheArrowsStepRoundTheChapters) {
    struct Case {
        const char* op;
        int value, expect;
    } cases[] = {{"Add", 1, 2}, {"Add", 7, 8}, {"Add", 8, 1}, {"Sub", 2, 1}, {"Sub", 1, 8}, {"Mul", 5, 5}};
    // The range 1 to 8 is closed into a ring: adding to 8 gives 1 and subtracting from 1 gives 8.
    // An operation other than Add or Sub, such as "Mul", returns the value unchanged.
    for (auto& c : cases) EXPECT_EQ(ViewObject::setoperation(c.op, c.value, 1, 8), c.expect) << c.op << c.value;
    EXPECT_EQ(ViewObject::FindMin({5, 2, 2, 9}), 2);
    // An empty list gives 0, which a caller can't tell from a list whose smallest value is 0.
    EXPECT_EQ(ViewObject::FindMin({}), 0);
}
