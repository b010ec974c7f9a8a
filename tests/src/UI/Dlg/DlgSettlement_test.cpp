// The result screen after a win, a loss and an endless run: what it saves
// when it opens (once per settlement), the rewards it shows, the count-up,
// the grade stamp and the window that follows.
#include "BattleEndFixture.hpp"
#include "UI/Dlg/DlgLottery.hpp"
#include "data/data_gunConfig.hpp"

// These tests put a battle's figures through the books, open the result screen on them and compare
// what the user's store holds before and after. A settlement goes from BattleStats through
// settleBooks() into the books, is saved when the window opens, and is then only played out on
// screen by the count-up, the stamp and the bonus. settleBooks() must therefore run before
// showResults(), and a snapshot taken between the two separates the screen's own credit from the
// settlement. Tests that need the next window run countUp() first, because the continue button
// appears at its end.
class DlgSettlementTest : public BattleEndFixture {
protected:
    // A finished battle settled as the battle's end does it, then the screen.
    void settleBooks(BattleStats s, int kind = RaidKind::Campaign, int level = kLevel) {
        // The level, its record and its kind must be in place before Initers() settles the
        // figures. The result of findRaid() is dereferenced at once, so the kind and level must
        // name an existing record.
        menu->CurrentCheckpoint = level;
        books().setCurrentCheckpoint(level);
        books().setGameConfigDate(*findRaid(kind, level), kind);
        books().setReadyDate(std::vector<int>(8, 0));
        books().Initers(s);
    }
    void showResults() {
        // The hub is hidden first, so a later check that "Menu" is shown proves that the result
        // screen led there.
        ui().hide_window("Menu");
        ui().show_window("CSettlement");
    }
    void settle(BattleStats s, int kind = RaidKind::Campaign, int level = kLevel) {
        settleBooks(s, kind, level);
        showResults();
    }
    static BattleStats won(double dollars = 0, double exp = 0) {
        BattleStats s;
        // Zero stands for a win and one for a loss. lost() changes only this field, so both
        // outcomes can be compared on equal dollars and experience.
        s.result = 0;
        s.hp = 100;
        s.dollars = dollars;
        s.exp = exp;
        return s;
    }
    static BattleStats lost(double dollars = 0, double exp = 0) {
        BattleStats s = won(dollars, exp);
        s.result = 1;
        return s;
    }
    // What the screen saves, read from the store.
    struct Saved {
        int64_t money, gold, level, exp, passed;
        std::vector<int> record, tasks, bullets, props;
        // Compares every field, so one EXPECT_EQ on two snapshots also catches a change in a value
        // the test did not think of.
        bool operator==(const Saved&) const = default;
        // GoogleTest finds this by its name and prints the values of a failed comparison through
        // it.
        friend void PrintTo(const Saved& s, std::ostream* os) {
            auto list = [](const std::vector<int>& v) {
                std::string t;
                for (int x : v) t += std::to_string(x) + ",";
                return t;
            };
            *os << "money " << s.money << " gold " << s.gold << " level " << s.level << " exp " << s.exp << " won "
                << s.passed << " record " << list(s.record) << " tasks " << list(s.tasks) << " bullets "
                << list(s.bullets) << " props " << list(s.props);
        }
    };
    Saved saved() {
        // The values fill Saved by position, so their order must follow the fields: two swapped
        // numbers would still compile and only mislead the comparisons.
        return {user().getMoney(), user().getGold(), user().getlevel(), user().getExperience(),
                user().getPassControl(), user().getCharts("achiever"), user().getDayTask(), user().getbulletNum(),
                user().getProps()};
    }
    // Runs the count-up, the stamp and the bonus until the continue button shows.
    void countUp() {
        // The limit of 600 frames, about ten seconds, keeps a count that never ends from hanging
        // the run. The assertion after it leaves only this helper, so the calling test goes on
        // after a failure.
        for (int i = 0; i < 600 && !visible("CSettlement", "Button_01"); ++i) frames(1);
        ASSERT_TRUE(visible("CSettlement", "Button_01"));
    }
    // The values of a usage event in whichever queue its kind puts it, oldest first.
    std::vector<long long> sent(const std::string& id) {
        std::vector<long long> out;
        auto& log = LogServerManager::instance();
        for (const eng::Json* q : {&log.logData_Single(), &log.logData_Reiteration(), &log.logData_Player()})
            for (auto it = q->begin(); it != q->end(); ++it) {
                // The id needs to be only a part of the key, so an id that is the beginning of a
                // longer one would match both.
                if (it.key().find(id) == std::string::npos) continue;
                // An event is kept either as a list with one entry per sending or as a single
                // object; both give up their "v".
                if (it->is_array()) {
                    for (auto& e : *it) out.push_back(e["v"].get<long long>());
                } else if (it->contains("v")) {
                    out.push_back((*it)["v"].get<long long>());
                }
            }
        return out;
    }
    // A widget of the screen by a path of names, each found below the one before.
    eng::Node* node(const std::string& path) {
        auto r = results();
        eng::Node* at = r ? r->view.get() : nullptr;
        for (size_t start = 0; at;) {
            const size_t slash = path.find('/', start);
            // For "ImageView_2994/Label_01" the first round looks up the 14 characters before the
            // slash and moves the start to 15; the second finds no slash and takes the rest. The
            // path is needed because several parents have a child called "Label_01". A name that
            // is not found ends the walk with null.
            at = eng::ui::seekByName(at, path.substr(start, slash == std::string::npos ? slash : slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return at;
    }
    std::string textOf(const std::string& path) {
        // The cast gives null for a missing widget as well as for one that is no text, so a wrong
        // path fails as a text mismatch and does not crash the test.
        auto* t = dynamic_cast<eng::ui::Text*>(node(path));
        return t ? t->getString() : "(none)";
    }
};

TEST_F(DlgSettlementTest, WinLossAndEndlessSaveAtOpenShowTheirLookAndLeadOn) {
    struct Case {
        const char* name;
        int kind, level;
        BattleStats stats;
        const char* word;  // the result word's picture, or "" when the endless title stands instead
        eng::Color3B layer;
        const char* event;  // the player event sent, with the value
        long long value;
        // Wins added to the saved count, 1 or 0. The loop below also reads it as whether the case
        // counts as won.
        int64_t passed;
        const char* next;
    };
    // Built as a loss, as a fall in an endless run is; the loop turns its result to 0 before it is
    // settled.
    BattleStats endlessFall = lost(120, 40);
    endlessFall.seconds = 185;
    const Case cases[] = {
        {"win", RaidKind::Campaign, kLevel, won(250, 30), "CUI/game/ImageView/font/font04.png", {0, 0, 0},
         "id_31011", 1, 1, "Lottery"},
        {"loss", RaidKind::Campaign, kLevel, lost(250, 30), "CUI/game/ImageView/font/word_2.png", {53, 5, 0},
         "id_42006", kLevel, 0, "Menu"},
        {"endless", RaidKind::Endless, 9001, endlessFall, "", {0, 0, 0}, "id_31011", 1, 1, "Lottery"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleStats s = c.stats;
        // With 20 shots, 12 hits are 60% and 5 headshots 25%, the shares expected on the labels
        // after the count-up.
        s.shots = 20;
        s.hits = 12;
        s.headshots = 5;
        s.bestStreak = 3;
        s.kills = 9;
        if (std::string(c.name) == "endless") s.result = 0;  // the battle's end hands an endless fall over as won
        settleBooks(s, c.kind, c.level);
        // Taken after the books are settled and before the screen opens, so every difference from
        // here on is the screen's doing. The event counts are taken here too, because earlier
        // cases have already sent some.
        const Saved before = saved();
        const auto wins = sent("id_31011").size(), events = sent(c.event).size();
        journal.clear();
        showResults();
        auto& gdm = books();
        // Everything is in the store before the first tick.
        Saved want = before;
        // The settled amounts are doubles and the store keeps whole numbers, so the fraction is
        // cut off here as well.
        want.money += int64_t(gdm.getMoney);
        want.gold += int64_t(gdm.font10);
        want.passed += c.passed;
        // The grade counters lie behind the five battle figures, so a shorter saved list is first
        // filled up with zeros to ten entries.
        want.record.resize(10, 0);
        // Shots, hits, headshots, best streak and kills are added to entries 0 to 4 in this order.
        for (int i = 0; i < 5; ++i) want.record[size_t(i)] += std::vector<int>{20, 12, 5, 3, 9}[size_t(i)];
        // Each grade has its own counter from entry 5 on: grade 1 counts in entry 5, grade 3 in
        // entry 7.
        want.record[size_t(4 + gdm.rank)] += 1;
        want.tasks[1] += int(gdm.font2);
        want.tasks[10] = int(gdm.getDayTask().at(10));  // the career kills the settlement set, saved with the list
        // The share of headshots in all shots so far, so it must be worked out after this battle's
        // figures are added: on an empty record 5 of 20 gives 25. The cast keeps the division from
        // being done in whole numbers.
        want.tasks[7] = int(double(want.record[2]) / want.record[0] * 100);
        // font2 holds the experience gained. It is added to the level and experience saved before,
        // by the function whose own rules a later test checks.
        const auto after = DlgSettlement::addExperience({before.level, double(before.exp)}, gdm.font2);
        want.level = after.level;
        want.exp = int64_t(after.exp);
        EXPECT_EQ(saved(), want);
        // Without a payout the comparison above would hold even if the screen credited no money.
        EXPECT_GT(gdm.getMoney, 0);

        auto r = results();
        EXPECT_EQ(r->view->getColor(), c.layer);
        auto* word = dynamic_cast<eng::ui::ImageView*>(ui().find_widget("CSettlement", "ImageView_3013"));
        EXPECT_EQ(word->isVisible(), *c.word != 0);
        if (*c.word) {
            EXPECT_EQ(word->getFile(), c.word);
        }
        EXPECT_EQ(visible("CSettlement", "BitmapLabel_14"), *c.word == 0);
        // An assertion, because the next line reads the last element and an empty list has none.
        ASSERT_EQ(sent(c.event).size(), events + 1);
        EXPECT_EQ(sent(c.event).back(), c.value);
        if (!c.passed) EXPECT_EQ(sent("id_31011").size(), wins) << "a loss is no win";
        // The hub and the books use the same sense as the stats: 0 for a win, 1 for a loss.
        EXPECT_EQ(menu->getWin(), c.passed ? 0 : 1);
        EXPECT_EQ(gdm.getisWin(), c.passed ? 0 : 1);

        countUp();
        EXPECT_EQ(saved(), want) << "the end of the count-up credits nothing more";
        EXPECT_EQ(textOf("ImageView_2994/Label_01"), std::to_string(int64_t(gdm.font12)));
        EXPECT_EQ(textOf("ImageView_3001/Label_01"), std::to_string(int64_t(gdm.font11)));
        EXPECT_EQ(textOf("ImageView_2964/Label_01"), "12(60%)");
        EXPECT_EQ(textOf("ImageView_2965/Label_01"), "5(25%)");
        EXPECT_FALSE(visible("CSettlement", "Button_02")) << "the share button never shows";
        // Cleared so that the counts below see only the windows opened by leaving this screen.
        journal.clear();
        tapWidget("CSettlement", "Button_01");
        tapWidget("CSettlement", "Button_01");  // during the closing wait
        seconds(0.7);
        EXPECT_TRUE(isShown(c.next));
        EXPECT_FALSE(isShown("CSettlement"));
        if (std::string(c.next) == "Lottery") {
            EXPECT_EQ(count("event id_161 1"), 1u) << "the prize machine opens once";
            auto lottery = ui().find_window_as<DlgLottery>("Lottery");
            ASSERT_TRUE(lottery && lottery->LottoryDate);
            EXPECT_EQ(*lottery->LottoryDate, c.kind);
            ui().hide_window("Lottery");
            // The window object outlives the case, so the kind is reset; otherwise the next case
            // could pass on the value left by this one.
            lottery->LottoryDate.reset();
        } else {
            EXPECT_EQ(count("event id_31 1"), 1u) << "the hub opens once";
        }
        // Neither the second tap nor the opening of the next window may change what was saved at
        // the opening.
        EXPECT_EQ(saved(), want);
        seconds(1);
    }
}

// A won level moves the chapter map on in the screen's one save: the hub's
// next show draws the move without moving it again, and a run ended on the
// screen finds the map where that show leaves it.
TEST_F(DlgSettlementTest, AWonLevelMovesTheMapOnInTheSaveAndTheHubShowsItNext) {
    struct Case {
        const char* name;
        const char* tracks, *chapter;  // saved before the battle
        int kind, level;
        bool win;
        // In the first case the third track goes from 6 to 9 and the second chapter number from 2
        // to 3, which moves the open levels from 6 and 7 to 7 and 8. The other cases expect their
        // starting strings back.
        const char* tracksAfter, *chapterAfter;
        std::vector<int> open;
    } cases[] = {
        {"a won level frees a region", "7,8,6", "1,2,1,1", RaidKind::Campaign, kLevel, true, "7,8,9", "1,3,1,1",
         {7, 8}},
        {"a lost level moves nothing", "7,8,6", "1,2,1,1", RaidKind::Campaign, kLevel, false, "7,8,6", "1,2,1,1",
         {6, 7}},
        {"an old level won again moves nothing", "7,8,9", "1,3,1,1", RaidKind::Campaign, kLevel, true, "7,8,9",
         "1,3,1,1", {7, 8}},
        {"an endless run moves nothing", "7,8,6", "1,2,1,1", RaidKind::Endless, 9001, true, "7,8,6", "1,2,1,1",
         {6, 7}},
    };
    for (const Case& c : cases) {
        // Every case runs twice from the same saved strings, because the map must come out alike
        // whether the hub is shown next or a new run reads the save.
        for (bool endRun : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (endRun ? ", the run ended on the screen" : ", the hub next"));
            restartWith([&](eng::PreferenceStore& p) {
                p.setString("CheckpointData", c.tracks);
                p.setString("Chapter", c.chapter);
            });
            settle(c.win ? won(100) : lost(100), c.kind, c.level);
            // No frame has run since the screen opened, so the move must already be in the store
            // and cannot wait for the count-up or the hub.
            EXPECT_EQ(prefs().getString("CheckpointData"), c.tracksAfter);
            EXPECT_EQ(prefs().getString("Chapter"), c.chapterAfter);
            if (endRun) {
                restartWith(nullptr);
            } else {
                ui().hide_show_window();
                ui().show_window("Menu");
                seconds(0.5);
            }
            EXPECT_EQ(openLevels(), c.open);
            // The same strings as right after the opening: a hub that advanced the map itself
            // would show here as a second step.
            EXPECT_EQ(prefs().getString("CheckpointData"), c.tracksAfter) << "nothing moves on twice";
            EXPECT_EQ(prefs().getString("Chapter"), c.chapterAfter);
        }
    }
}

// A won battle's level-up owes the hub's level-up prompt until its reward is
// taken: a run that ends before then finds the prompt at its next start, and
// the reward is credited once however the run ended.
TEST_F(DlgSettlementTest, ALevelUpPromptIsOwedUntilItsRewardIsTakenWhereverTheRunEnds) {
    // Ordered by how far the run gets before it is ended. OnResults stops with the screen just
    // opened, and each later value passes through the steps of the ones before it.
    enum End { OnResults, OnPrizes, PromptOpen, AfterClaim };
    // One point more than level 1 needs, since experience equal to the need does not level up yet.
    // It leads to level 2.
    const double up = double(data_levelConfigs().find(1)->levelExp) + 1;
    struct Case {
        const char* name;
        bool win;
        int checkpoint;
        double exp;
        End end;
        bool promptAtStart;
    } cases[] = {
        {"ended on the result screen", true, kLevel, up, OnResults, true},
        {"ended on the prize machine", true, kLevel, up, OnPrizes, true},
        {"ended with the prompt open", true, kLevel, up, PromptOpen, true},
        {"ended after the claim", true, kLevel, up, AfterClaim, false},
        {"a lost battle owes no prompt", false, kLevel, up, OnResults, false},
        {"checkpoint 1 owes no prompt", true, 1, up, OnResults, false},
        {"no level gained", true, kLevel, 1, OnResults, false},
    };
    auto promptShown = [&] { return ui().get_win_status("CSJPrompt"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartWith([](eng::PreferenceStore& p) {
            p.setInteger("level", 1);
            p.setInteger("Experience", 0);
            p.setInteger("dayend", 1);  // today's login reward is taken: its popup stays away
        });
        // The battle's experience is the case's alone.
        RaidConfig record = *findRaid(RaidKind::Campaign, c.checkpoint);
        record.raidRewardEXP = 0;
        raidConfig(record);
        settle(c.win ? won(0, c.exp) : lost(0, c.exp), RaidKind::Campaign, c.checkpoint);
        const int64_t level = user().getlevel();
        // A lost battle gains the level as well; what it does not get is the prompt. The
        // comparison of doubles is exact because the cases hold the very value of up.
        ASSERT_EQ(level, c.exp == up ? 2 : 1);
        // The reward belongs to the level just reached, not to the one left behind.
        const auto& reward = data_levelConfigs().find(level)->levelReward;
        // After the battle's own credit; the prompt adds its dollars and gold bricks.
        int64_t money = user().getMoney(), gold = user().getGold();
        // Takes the reward through the prompt and moves the expected totals along with it. The
        // totals are raised at most once per case, so a second credit at any later start would
        // show as a difference.
        auto claim = [&] {
            ASSERT_TRUE(promptShown());
            auto* dollars = dynamic_cast<eng::ui::Text*>(ui().find_widget("CSJPrompt", "Label_mony"));
            ASSERT_TRUE(dollars);
            EXPECT_EQ(dollars->getString(), "X " + std::to_string(reward[0].count)) << "the same reward";
            tapWidget("CSJPrompt", "Button2");
            EXPECT_FALSE(promptShown());
            money += reward[0].count;
            gold += reward[1].count;
        };
        if (c.end != OnResults) {
            countUp();
            tapWidget("CSettlement", "Button_01");
            seconds(0.7);
            ASSERT_TRUE(isShown("Lottery"));
        }
        if (c.end == PromptOpen || c.end == AfterClaim) {
            // Leaves the prize machine by a direct call, without playing it, so that no prize
            // changes the expected totals.
            ui().find_window_as<DlgLottery>("Lottery")->FunButtleClear();
            seconds(0.5);
            ASSERT_TRUE(isShown("Menu"));
            ASSERT_TRUE(promptShown()) << "the hub's next show opens it";
        }
        if (c.end == AfterClaim) claim();

        // Ends the run at the point the case names and starts a new one on what was saved, with
        // nothing edited in between.
        restartWith(nullptr);
        seconds(0.5);
        EXPECT_EQ(promptShown(), c.promptAtStart);
        if (c.promptAtStart) claim();
        EXPECT_EQ(user().getMoney(), money);
        EXPECT_EQ(user().getGold(), gold);

        // Taken is final: the next start opens nothing and credits nothing.
        restartWith(nullptr);
        seconds(0.5);
        EXPECT_FALSE(promptShown());
        EXPECT_EQ(user().getMoney(), money);
        EXPECT_EQ(user().getGold(), gold);
    }
}

TEST_F(DlgSettlementTest, LeavingDuringTheCountUpLosesNothingAndNothingIsCreditedTwice) {
    // Starts from no props, so the saved list shows exactly what this battle brought.
    user().setProps(std::vector<int>(8, 0));
    BattleStats s = won(400, 60);
    // The third number of a reward is its count: two of item 5, which goes into the props, and
    // three gift packs, which pay dollars.
    s.rewards = RewardList{{5, 5, 2}, {101, 101, 3}};
    settle(s);
    // Ten frames are far too few to count up 400 dollars, so the snapshot falls in the middle of
    // the animation; the assertion on the step makes sure of it.
    frames(10);
    ASSERT_EQ(results()->stepFrame, 1) << "still counting";
    const Saved atOpen = saved();
    // Shown again for the same settlement: nothing more.
    ui().show_window("CSettlement");
    // Runs the reopened screen to its end, so a credit made at the end of the count would also be
    // caught.
    countUp();
    EXPECT_EQ(saved(), atOpen);
    restartWith(nullptr);
    EXPECT_EQ(saved().money, atOpen.money) << "a new run finds the battle's dollars saved";
    EXPECT_EQ(saved().props, atOpen.props);
    EXPECT_EQ(saved().record, atOpen.record);
    EXPECT_EQ(saved().level, atOpen.level);
    EXPECT_EQ(saved().exp, atOpen.exp);
    // A result screen with no new settlement behind it credits nothing.
    ui().show_window("CSettlement");
    frames(2);
    EXPECT_EQ(saved().money, atOpen.money);
    EXPECT_EQ(saved().props, atOpen.props);
}

TEST_F(DlgSettlementTest, TheBattlesEndOpensTheScreenWhichCreditsTheBattleOnce) {
    startBattle();
    const int64_t money = user().getMoney(), gold = user().getGold();
    // The figures are put into the running battle and reach the books through the battle's real
    // end, not through settleBooks() as in the other tests.
    battle().destroy_monster_num = 3;
    battle().deathRrewardDollar = 150;
    battle().fire_all_indest = 10;
    battle().hit_rate = 6;
    scene().gameResult("win");
    // The win banner stands for bannerSeconds before the result screen opens; the extra 0.1 s
    // keeps the check off the exact edge.
    seconds(hud().bannerSeconds + 0.1);
    ASSERT_TRUE(isShown("CSettlement"));
    EXPECT_FALSE(battle().inBattle());
    EXPECT_EQ(books().font7, 3);
    // Compared with the amount the books settled and not with the 150 put in, so the test does not
    // depend on how the books work out a payout.
    EXPECT_EQ(user().getMoney(), money + int64_t(books().getMoney));
    EXPECT_EQ(user().getGold(), gold + int64_t(books().font10));
    countUp();
    EXPECT_EQ(user().getMoney(), money + int64_t(books().getMoney));
}

TEST_F(DlgSettlementTest, RewardsAreCreditedAndTheFirstTwoShown) {
    const GunConfig* gun3 = findGun(3);
    ASSERT_TRUE(gun3);
    const ItemConfig* gift = findItem(101);
    ASSERT_TRUE(gift);
    struct Case {
        const char* name;
        RewardList rewards;
        // Clip cells are named "clip1", "clip2" by their place, the two fixed places by their
        // widget.
        std::vector<std::string> cells;  // "cell name count" of the shown places
        bool hint;
        // Item 5 counts in entry 0, item 6 in entry 1 and item 7 in entry 2.
        std::vector<int> props;          // "Props" after
        int gun3Rounds;                  // reserve of gun 3 added
        int64_t giftDollars;
    };
    // Two and three clips of one gun share a cell showing x5 and add five packs of rounds. Gift
    // packs turn into dollars and get no cell. Of three kinds the props 5 and 6 are shown in the
    // order of their ids, although 6 came first, and the clip is credited without a cell. A clip
    // whose gun has no record neither shows nor credits anything.
    const Case cases[] = {
        {"props", {{5, 5, 2}, {7, 7, 1}}, {"ImageView_3006 5 x2", "ImageView_3008 7 x1"}, false,
         {2, 0, 1, 0, 0, 0, 0, 0}, 0, 0},
        {"two clips of one gun", {{53, 53, 2}, {53, 53, 3}}, {"clip1 53 x5"}, false, std::vector<int>(8, 0),
         gun3->bulletPack * 5, 0},
        {"gift packs only", {{101, 101, 3}}, {}, false, std::vector<int>(8, 0), 0,
         int64_t(3 * gift->itemEffectValue)},
        {"nothing picked up", {}, {}, true, std::vector<int>(8, 0), 0, 0},
        {"a third item", {{6, 6, 1}, {5, 5, 1}, {53, 53, 1}}, {"ImageView_3006 5 x1", "ImageView_3008 6 x1"},
         false, {1, 1, 0, 0, 0, 0, 0, 0}, gun3->bulletPack, 0},
        {"a clip of a gun without a record", {{61, 61, 4}}, {}, false, std::vector<int>(8, 0), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Props and rounds are set back for each case, so the expected lists are totals; the money
        // keeps growing and is compared with its value just before.
        user().setProps(std::vector<int>(8, 0));
        user().setbulletNum(std::vector<int>(10, 0));
        const int64_t money = user().getMoney();
        BattleStats s = lost();
        s.rewards = c.rewards;
        settle(s);
        EXPECT_EQ(user().getProps(), c.props);
        EXPECT_EQ(user().getbulletNum().at(2), c.gun3Rounds);
        EXPECT_EQ(user().getMoney(), money + c.giftDollars + int64_t(books().getMoney));
        auto r = results();
        // "cell item count": the item known by the cell's icon and name.
        std::vector<std::string> cells;
        auto describe = [&](const std::string& name, eng::Node& cell) {
            const std::string icon = dynamic_cast<eng::ui::ImageView&>(cell).getFile();
            auto label = [&](const char* n) { return dynamic_cast<eng::ui::Text*>(cell.getChildByName(n).get())->getString(); };
            // Stays 0 when no item has both this icon and this name, so a cell that mixes two
            // items does not match its expected text.
            int id = 0;
            for (const ItemConfig& it : data_itemConfigs())
                if (icon == "CUI/game/ImageView/Stop/" + it.iconPng && label("Label_01") == it.itemName) id = it.id;
            cells.push_back(name + " " + std::to_string(id) + " " + label("Label_02"));
        };
        for (const char* n : {"ImageView_3006", "ImageView_3008"})
            if (node(n)->isVisible()) describe(n, *node(n));
        for (size_t k = 0; k < r->viewPre.size(); ++k) {
            auto& cell = *r->viewPre[k];
            // A cell that is hidden or stands left of the screen's edge counts as not shown.
            if (!cell.isVisible() || cell.getPositionX() < 0) continue;
            // Shown clips stand 160 apart: the first at x 268, the second at 428.
            EXPECT_EQ(cell.getPosition(), eng::Vec2(268 + 160 * float(k), 20));
            describe("clip" + std::to_string(k + 1), cell);
        }
        EXPECT_EQ(cells, c.cells);
        EXPECT_EQ(visible("CSettlement", "Label_15"), c.hint);
        if (c.hint) {
            EXPECT_EQ(textOf("Label_15"), DlgSettlement::kEmptyHint);
        }
        ui().hide_window("CSettlement");
        seconds(0.7);
    }
}

TEST_F(DlgSettlementTest, ExperienceLevelsWhenItPassesTheLevelAndNeverBeyondTheTable) {
    const LevelConfig* one = data_levelConfigs().find(1);
    const int top = data_levelConfigs().back().id;
    const double topNeed = data_levelConfigs().back().levelExp;
    ASSERT_TRUE(one);
    using P = DlgSettlement::Progress;
    struct Case {
        P from;
        double gained;
        P to;
        bool levelled;
    };
    // Experience equal to the need stays on the level; one point more moves to level 2 with 1 left
    // over. On the top level it goes on adding up without a new level.
    const Case cases[] = {
        {{1, 0}, double(one->levelExp), {1, double(one->levelExp)}, false},
        {{1, 0}, double(one->levelExp) + 1, {2, 1}, true},
        {{top, 0}, 5 * topNeed, {top, 5 * topNeed}, false},
        {{top + 3, 10}, 50, {top + 3, 60}, false},  // an edited save beyond the table stays where it is
    };
    for (const Case& c : cases) {
        // Starts as true, so the cases that expect false prove that the function writes the flag
        // even when no level is gained.
        bool up = true;
        EXPECT_EQ(DlgSettlement::addExperience(c.from, c.gained, &up), c.to) << c.from.level << " +" << c.gained;
        EXPECT_EQ(up, c.levelled);
    }

    // On the screen: the flag is raised at the opening, the count ends on the new level.
    user().setlevel(1);
    user().setExperience(0);
    // Lowered first, so finding it raised right after the opening proves that this settlement did
    // it.
    books().setupgrade(false);
    settle(lost(0, one->levelExp + 1));
    EXPECT_TRUE(books().getupgrade());
    EXPECT_EQ(user().getlevel(), 2);
    countUp();
    EXPECT_EQ(textOf("ImageView_01/Label_01"), "等级2");

    // Past the top level the bar stays full.
    ui().hide_window("CSettlement");
    seconds(0.7);
    user().setlevel(top);
    user().setExperience(0);
    // Three times the need of the top level: all of it is saved, yet the bar must stop at 100
    // percent.
    settle(lost(0, 3 * topNeed));
    countUp();
    EXPECT_EQ(user().getlevel(), top);
    EXPECT_EQ(user().getExperience(), int64_t(3 * topNeed));
    auto* bar = dynamic_cast<eng::ui::LoadingBar*>(ui().find_widget("CSettlement", "ProgressBar_214"));
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);
}

TEST_F(DlgSettlementTest, CountsMoveByTheirStepOncePerFrame) {
    struct Case {
        double exp;
        int ticks;
    };
    // 50 points in 50 ticks is a step of 1, and 130 points in 65 ticks a step of 2.
    for (const Case c : {Case{50, 50}, Case{130, 65}}) {
        SCOPED_TRACE(c.exp);
        user().setlevel(5);
        user().setExperience(0);
        settle(lost(0, c.exp));
        auto r = results();
        EXPECT_EQ(r->Data[2], DlgSettlement::stepOf(c.exp));
        // One tick before the end something must be left, and the next must bring it to exactly
        // zero, which pins the number of ticks from both sides.
        frames(c.ticks - 1);
        EXPECT_GT(r->SurplusEx, 0);
        frames(1);
        EXPECT_EQ(r->SurplusEx, 0);
        EXPECT_EQ(r->temoEx, c.exp) << "each tick adds exactly its step";
        ui().hide_window("CSettlement");
        seconds(0.7);
    }
    // No shots give 0% and no division by zero. More hits than shots are not capped, so 6 of 4
    // reads 150%, and a third is shown as the whole number 33.
    EXPECT_EQ(DlgSettlement::ofShots(3, 0), "3(0%)");
    EXPECT_EQ(DlgSettlement::ofShots(6, 4), "6(150%)");
    EXPECT_EQ(DlgSettlement::ofShots(1, 3), "1(33%)");
}

TEST_F(DlgSettlementTest, TheGradeIsStampedAfterTheCountWithTheBonusAndTheShareOfPlayersBeaten) {
    settle(won(300));
    auto r = results();
    const int rank = books().rank;
    // The later checks follow the bonus as it appears and counts, so a settlement without one
    // would not reach them.
    ASSERT_GT(books().font8, 0) << "a grade with a bonus";
    auto* grade = dynamic_cast<eng::ui::ImageView*>(ui().find_widget("CSettlement", "bg"));
    auto* stamp = dynamic_cast<eng::ui::ImageView*>(ui().find_widget("CSettlement", "Image_17"));
    EXPECT_EQ(grade->getFile(), "CUI/game/ImageView/word" + std::to_string(rank) + "_1.png");
    EXPECT_FALSE(stamp->isVisible());
    // Advances frame by frame to stop right where the count ends. The stamp has then only just
    // begun to shrink, which the scale check below relies on.
    for (int i = 0; i < 300 && r->stepFrame == 1; ++i) frames(1);
    ASSERT_EQ(r->stepFrame, 2);
    EXPECT_TRUE(stamp->isVisible());
    EXPECT_EQ(stamp->getFile(), "CUI/game/ImageView/word" + std::to_string(rank) + "_2.png");
    EXPECT_GT(stamp->getScale(), 3.5f) << "pressed from four times its size";
    EXPECT_FALSE(visible("CSettlement", "ImageView_2993"));
    // Long enough for the stamp to shrink to its normal size; the bonus line appears with it.
    seconds(0.55);
    EXPECT_FLOAT_EQ(stamp->getScale(), 1);
    EXPECT_TRUE(visible("CSettlement", "ImageView_2993"));
    EXPECT_EQ(textOf("ImageView_2993/Label_01"), std::to_string(int(books().font8)) + "%");
    // The sentence already has its text while it is still hidden; only its appearance waits for
    // the next 0.75 s.
    EXPECT_EQ(textOf("LabelBMFont_3015"),
              "您已经成功击败了" + std::to_string(int(books().pGrand)) + "%的玩家！");
    EXPECT_FALSE(visible("CSettlement", "LabelBMFont_3015"));
    seconds(0.75);
    EXPECT_TRUE(visible("CSettlement", "LabelBMFont_3015"));
    // At least 3 and not exactly 3, because the bonus may already have finished counting and moved
    // the step on.
    EXPECT_GE(r->stepFrame, 3) << "the bonus counts on";
}
