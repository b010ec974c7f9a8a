/*
 * Checks how the player's state is kept in the preference store. The manager holds no copy of its
 * own: a getter reads the store and a setter writes it, so the tests go behind its back through
 * prefs() to plant or inspect raw values. init() comes first at a start; it fills in missing keys
 * and passes the saved music and sound switches on to the audio manager. Lists are stored as
 * comma-separated text, and amounts are cut to a fixed range. Damaged values are read as a
 * harmless default and leave a debug line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <variant>

#include "PlayerStateFixture.hpp"
#include "core/AudioManager.hpp"
#include "manager/UserManager.hpp"
#include "engine/json.hpp"

namespace {

using IntList = UserManager::IntList;

class UserManagerTest : public PlayerStateFixture {
protected:
    UserManager& user() { return UserManager::instance(); }
};

TEST_F(UserManagerTest, AFreshStoreHoldsEveryKeyWithItsFirstRunValue) {
    ASSERT_FALSE(prefs().has("GameFirst"));
    // Both switches are turned off first, so that finding them on at the end shows that init() set
    // them.
    AudioManager::instance().set_is_play_music(false);
    AudioManager::instance().set_play_sound_effect(false);
    user().init();

    struct Key {
        const char* key;
        std::variant<bool, int64_t, std::string> value;
    };
    // The type held by the variant chooses the getter used below, and the explicit int64_t keeps a
    // number from being taken for a bool. The two 45s are the day the fixture sets on the clock;
    // fisttimedata starts at 0, so the first daily reset sees a new day.
    const Key keys[] = {
        {"GameFirst", true},         {"BgSong", true},          {"Sound", true},
        {"DiaFirst", false},         {"FirstGame", false},      {"MoreGame", true},
        {"Money", int64_t(3000)},    {"Gold", int64_t(0)},      {"level", int64_t(1)},
        {"Experience", int64_t(0)},  {"Grenade", int64_t(2)},   {"kit", int64_t(2)},
        {"Armorlevel", int64_t(1)},  {"ArmorHP", int64_t(0)},   {"Use", int64_t(0)},
        {"Sensitivity", int64_t(60)}, {"Luckmout1", int64_t(1)}, {"Luckmout2", int64_t(1)},
        {"Luckmout3", int64_t(1)},   {"luck_refre", int64_t(45)}, {"MercenaryIndex", int64_t(0)},
        {"day", int64_t(0)},         {"fisttimedata", int64_t(0)}, {"GuideId", int64_t(1)},
        {"GuideIdIndex", int64_t(0)}, {"killZombies", int64_t(0)}, {"killboss", int64_t(0)},
        {"passControl", int64_t(0)}, {"EndlessChall", int64_t(0)}, {"EndlessTimer", int64_t(45)},
        {"CoolingTime", int64_t(0)}, {"IcoWidth", int64_t(47)},  {"Icoheight", int64_t(47)},
        {"CheckpointData", "1,2,3"}, {"Chapter", "1,1,1,1"},     {"Props", "0,0,0,0,0,0,0,0"},
        {"Lock", "0,0,0,0,0,0,0,0,0,0"}, {"bulletNum", "0,0,0,0,0,0,0,0,0,0"},
        {"Cooling", "0,0,0,0,0,0,0,0,0,0"}, {"GunToview", "0,0,0,0,0,0,0,0,0,0"},
        {"sendLock", "0"},           {"MercenaryData", "0,0,0,0,0"}, {"PartnerToview", "0,0,0,0,0"},
        {"achiever", "0,0,0,0,0,0,0,0,0,0"},
        {"achievement", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"},
        {"DayTask", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"}, {"UnlockDayTask", "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1"},
        {"ZPANFirst", "1,1,1"},      {"Achievementpngid", "11,1,1,1"}, {"Freebag", "0,0,0,0,0,0"},
        {"button", "1,1,1"},         {"LevelUpPending", int64_t(0)},
        {"StarTips", int64_t(0)},    {"StarHighScore", int64_t(0)}, {"StarLastGame", ""},
        {"StarMoney", int64_t(10)},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.key);
        EXPECT_TRUE(prefs().has(k.key));
        if (auto b = std::get_if<bool>(&k.value)) {
            EXPECT_EQ(prefs().getBool(k.key), *b);
        } else if (auto i = std::get_if<int64_t>(&k.value)) {
            EXPECT_EQ(prefs().getInteger(k.key), *i);
        } else {
            EXPECT_EQ(prefs().getString(k.key), std::get<std::string>(k.value));
        }
    }
    // Never written, and reads 0.
    EXPECT_FALSE(prefs().has("dayend"));
    EXPECT_EQ(user().getDayend(), 0);
    EXPECT_TRUE(AudioManager::instance().is_play_music());
    EXPECT_TRUE(AudioManager::instance().is_play_sound_effect());

    EXPECT_EQ(user().getMoney(), 3000);
    EXPECT_EQ(user().getLock(), IntList(10, 0));
    // The stored text "0" reads as a list with one zero, not as an empty list.
    EXPECT_EQ(user().getScendGunLock(), IntList{0});
    EXPECT_EQ(user().getUnlockDayTask(), IntList(16, 1));
    EXPECT_EQ(user().getAchievementpngid(), (IntList{11, 1, 1, 1}));
}

TEST_F(UserManagerTest, ALaterInitChangesNoKeyButAppliesTheSavedSwitches) {
    user().init();
    user().setMoney(12);
    user().setLock({1, 0, 2});
    // The switches are written straight to the store, because the manager's setters would also
    // change the audio switches. They stay on until init() reads the saved values.
    prefs().setBool("BgSong", false);
    prefs().setBool("Sound", false);
    AudioManager::instance().set_is_play_music(true);
    AudioManager::instance().set_play_sound_effect(true);

    user().init();
    EXPECT_EQ(user().getMoney(), 12);
    // The list is shorter than the ten entries of a first run and is still left as it is: init()
    // looks at whether a key is there, not at its shape.
    EXPECT_EQ(user().getLock(), (IntList{1, 0, 2}));
    EXPECT_FALSE(user().getBgSongState());
    EXPECT_FALSE(AudioManager::instance().is_play_music());
    EXPECT_FALSE(AudioManager::instance().is_play_sound_effect());
}

TEST_F(UserManagerTest, TheSwitchSettersAlsoSetTheAudioSwitches) {
    user().setBgSongState(false);
    EXPECT_FALSE(user().getBgSongState());
    EXPECT_FALSE(AudioManager::instance().is_play_music());
    EXPECT_TRUE(AudioManager::instance().is_play_sound_effect());
    user().setSoundState(false);
    EXPECT_FALSE(AudioManager::instance().is_play_sound_effect());
    user().setBgSongState(true);
    EXPECT_TRUE(AudioManager::instance().is_play_music());
}

// Without init() the keys are missing, and a missing switch reads as off even though its first-run
// value is on.
TEST_F(UserManagerTest, AnAbsentSwitchReadsOffWithADebugLine) {
    ASSERT_FALSE(prefs().has("BgSong"));
    EXPECT_FALSE(user().getBgSongState());
    EXPECT_FALSE(user().getSoundState());
    EXPECT_TRUE(logs->contains("BgSong state is nil")) << logs->joined();
    EXPECT_TRUE(logs->contains("Sound state is nil")) << logs->joined();
    logs->clear();
    user().setBgSongState(true);
    user().setSoundState(false);
    EXPECT_TRUE(user().getBgSongState());
    EXPECT_FALSE(user().getSoundState());
    // A saved false is silent. The debug line is about the missing key, not about the value read.
    EXPECT_FALSE(logs->contains("state is nil")) << logs->joined();
}

TEST_F(UserManagerTest, KeysAreReadAndWrittenAtOnceWithoutACache) {
    // The number becomes part of the key, so 3 writes "Luckmout3".
    user().setluckmout(3, 0);
    EXPECT_EQ(prefs().getInteger("Luckmout3"), 0);
    EXPECT_TRUE(prefs().has("Luckmout3"));
    prefs().setInteger("Luckmout2", 4);
    EXPECT_EQ(user().getLockmout(2), 4);

    prefs().setString("Props", "0,0,3");
    IntList props = user().getProps();
    props[2] = 9;  // a fresh list: the store keeps its value
    EXPECT_EQ(prefs().getString("Props"), "0,0,3");
    user().setProps(props);
    EXPECT_EQ(prefs().getString("Props"), "0,0,9");

    // The settlement may pay a fractional amount: the fraction is dropped.
    user().setMoney(2640.6);
    EXPECT_EQ(user().getMoney(), 2640);
}

TEST_F(UserManagerTest, TheStarBoardsStateKeepsItsRecordAsTextAndItsCurrencySaturates) {
    EXPECT_FALSE(user().getLastGameData()) << "nothing saved";
    // The currency reads 10 while its key is missing, the same as its first-run value.
    EXPECT_EQ(user().GetintOneceDataFKey(), 10) << "a save from before the board";
    UserManager::StarBoardRecord r;
    r.map.assign(10, std::vector<std::string>(10, "0"));
    r.map[0][0] = "3";
    r.map[9][0] = "5";
    r.levels = 2;
    r.score = 3135;
    user().setLastGameData(r);
    auto back = user().getLastGameData();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->map, r.map);
    EXPECT_EQ(back->levels, 2);
    EXPECT_EQ(back->score, 3135);
    std::string stored = prefs().getString("StarLastGame");
    EXPECT_EQ(stored.find(R"("levels":2)") != std::string::npos, true) << stored;
    // Cells stored as numbers come back as their decimal text; what the record holds is the board's to check.
    prefs().setString("StarLastGame", R"({"map": [[1, "2"], []], "levels": 1, "score": 0})");
    back = user().getLastGameData();
    ASSERT_TRUE(back);
    // Reading checks the types and not the size of the board: a row of two cells and an empty row
    // pass, and the number 1 becomes "1".
    EXPECT_EQ(back->map, (std::vector<std::vector<std::string>>{{"1", "2"}, {}}));
    // One fault at a time: text cut short, a list at the top, a map that is no list, levels given
    // as text, no score, a row that is no list, and levels that are not whole. All of them read as
    // no record.
    for (const char* text : {"{", "[1, 2]", R"({"map": 3, "levels": 1, "score": 0})",
                             R"({"map": [], "levels": "1", "score": 0})", R"({"map": [], "levels": 1})",
                             R"({"map": [5], "levels": 1, "score": 0})", R"({"map": [], "levels": 1.5, "score": 0})"}) {
        SCOPED_TRACE(text);
        prefs().setString("StarLastGame", text);
        logs->clear();
        EXPECT_FALSE(user().getLastGameData());
        EXPECT_TRUE(logs->contains("\"StarLastGame\" is not a board record")) << logs->joined();
    }
    // A record nested or grown past the readers' limits is refused unwalked
    // (nested 100,000 deep it once overflowed the stack).
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The second text is valid JSON as well; a filler string as long as the byte limit, plus the
    // text around it, takes it over.
    const std::pair<std::string, const char*> limits[] = {
        {R"({"map": )" + deep + R"(, "levels": 1, "score": 0})", "nested 257 levels deep, more than the 256 allowed"},
        {R"({"map": [], "levels": 1, "score": 0, "x": ")" + std::string(eng::kMaxJsonBytes, ' ') + "\"}",
         "bytes long, more than the 16777216 allowed"},
    };
    for (auto& [text, said] : limits) {
        prefs().setString("StarLastGame", text);
        logs->clear();
        EXPECT_FALSE(user().getLastGameData());
        EXPECT_TRUE(logs->contains("\"StarLastGame\" is not a board record: its text: ")) << logs->joined();
        EXPECT_TRUE(logs->contains(said)) << logs->joined().substr(0, 500);
    }
    // The call adds to the amount and a negative value spends: 10 - 5 = 5. Adding INT64_MAX twice
    // would overflow a plain sum, but the amount stops at kAmountLimit.
    user().StarIntMoney(-5);
    EXPECT_EQ(user().GetintOneceDataFKey(), 5);
    user().StarIntMoney(INT64_MAX);
    user().StarIntMoney(INT64_MAX);
    EXPECT_EQ(user().GetintOneceDataFKey(), UserManager::kAmountLimit);
}

TEST_F(UserManagerTest, IntegerListsRoundTripInTheirTextForm) {
    struct Case {
        std::vector<double> list;
        const char* text;
        IntList back;
    };
    // Fractions are cut towards zero on writing, so -2.7 becomes -2 and not -3. An empty list and
    // the empty text stand for each other.
    const Case cases[] = {
        {{}, "", {}},
        {{12.9}, "12", {12}},
        {{-2.7, 0, 7}, "-2,0,7", {-2, 0, 7}},
        {{11, 1, 1, 1}, "11,1,1,1", {11, 1, 1, 1}},
        {{1000000, 3000000}, "1000000,3000000", {1000000, 3000000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        user().setCharts(c.list, "achiever");
        EXPECT_EQ(prefs().getString("achiever"), c.text);
        EXPECT_EQ(user().getCharts("achiever"), c.back);
        // Writing back what was read gives the same text, so a list loses its fractions once and
        // then stays stable.
        user().setCharts(c.back, "achiever");
        EXPECT_EQ(prefs().getString("achiever"), c.text);
    }
    EXPECT_FALSE(prefs().has("nothing"));
    EXPECT_EQ(user().getCharts("nothing"), IntList{});
    // The two readers differ on a missing key: the integer list is empty, while the text list
    // holds one empty string.
    EXPECT_EQ(user().getListstring("nothing"), std::vector<std::string>{""});
    prefs().setString("button", "1,2,3");
    EXPECT_EQ(user().getListstring("button"), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(UserManagerTest, APieceThatIsNoNumberReadsZeroWithADebugLine) {
    struct Case {
        const char* text;
        IntList list;
        size_t logged;
    };
    // A bad piece becomes 0 in its own place, so the entries after it keep their index. Text is
    // stricter than setCharts: "12.9" is no whole number here, though 12.9 is cut to 12 when
    // written. 99999999999 does not fit in 32 bits, and spaces around a number are accepted.
    const Case cases[] = {
        {"1,x,3", {1, 0, 3}, 1},
        {"1,,3", {1, 0, 3}, 1},
        {"4,", {4, 0}, 1},
        {"12.9,5", {0, 5}, 1},
        {"0x10", {0}, 1},
        {"99999999999,2", {0, 2}, 1},
        {" 7 ,-8", {7, -8}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        logs->clear();
        prefs().setString("Lock", c.text);
        EXPECT_EQ(user().getLock(), c.list);
        EXPECT_EQ(logs->count("is not a whole number"), c.logged);
        if (c.logged) {
            EXPECT_TRUE(logs->contains("\"Lock\""));
        }
    }
}

TEST_F(UserManagerTest, DailyResetsFollowTheDayOfTheYear) {
    user().init();  // day 45
    // The saved day equals the day passed in next, so that first call must leave the changed
    // values alone.
    user().setfistTime(45);
    user().setDayend(1);
    user().setDay(3);
    user().setluckmout(1, 0);
    user().setluckmout(2, 0);
    user().setEndlessChallenge(4);

    user().applyDailyResets(45);
    EXPECT_EQ(user().getDayend(), 1);
    EXPECT_EQ(user().getLockmout(1), 0);
    EXPECT_EQ(user().getEndlessChallenge(), 4);

    // The saved 45 differs from 46. The login reward opens again, the three draws return to 1, the
    // endless count goes back to 0, and the day is saved under all three date keys.
    user().applyDailyResets(46);
    EXPECT_EQ(user().getDayend(), 0);
    EXPECT_EQ(user().getfistTime(), 46);
    EXPECT_EQ(user().getLockmout(1), 1);
    EXPECT_EQ(user().getLockmout(2), 1);
    EXPECT_EQ(user().getLockmout(3), 1);
    EXPECT_EQ(user().getrefTimer(), 46);
    EXPECT_EQ(user().getEndlessChallenge(), 0);
    EXPECT_EQ(user().getEndlesstimer(), 46);

    // With every login reward taken, today's stays taken.
    user().setDay(7);
    user().setDayend(1);
    // Called without an argument, the reset takes the day from the clock.
    clock->setDayOfYear(47);
    user().applyDailyResets();
    // At day 7 no reward is left, so the taken mark stays at 1 although the date still moves on to
    // 47.
    EXPECT_EQ(user().getDayend(), 1);
    EXPECT_EQ(user().getfistTime(), 47);
}

// This case uses no fixture, because it needs an engine with a real data folder in place of the
// in-memory store. It therefore captures the log, loads the tables and resets the singletons
// itself.
TEST(UserManagerOnDisk, AnEmptyDataFolderGetsTheFirstRunValues) {
    eng::LogCapture quiet;
    loadDesignTables();
    TempDir dir;
    {
        eng::Engine::Options o;
        o.dataDir = dir.path();
        eng::Engine e(o);
        UserManager::instance().init();
        // The singletons go while the engine still exists, and the engine goes at the end of the
        // block. Only then is the folder opened by a second store.
        resetGameSingletons();
    }
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "prefs.sqlite3"));
    eng::PreferenceStore p;
    ASSERT_TRUE(p.open(dir.path()));
    EXPECT_TRUE(p.getBool("GameFirst"));
    EXPECT_EQ(p.getInteger("Money"), 3000);
    EXPECT_EQ(p.getInteger("Gold"), 0);
    EXPECT_TRUE(p.has("Gold"));
    EXPECT_EQ(p.getString("UnlockDayTask"), "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1");
}

// A store holding a player's progress keeps it whatever its first-run flag
// reads; only keys it lacks get their first-run values.
TEST_F(UserManagerTest, AFlagThatDoesNotReadTrueNeverWipesSavedProgress) {
    struct Case {
        const char* name;
        std::function<void(eng::PreferenceStore&)> flag;
        const char* said;  // how the debug line names the flag
    };
    // The flag is spoiled in four ways: two texts, a false, which is stored as 0, and a missing
    // key. None of them may be taken for a first run, because Money, level and Lock hold progress.
    const Case cases[] = {
        {"'yes'", [](eng::PreferenceStore& p) { p.setString("GameFirst", "yes"); }, "\"GameFirst\" is 'yes'"},
        {"'abc'", [](eng::PreferenceStore& p) { p.setString("GameFirst", "abc"); }, "\"GameFirst\" is 'abc'"},
        {"false", [](eng::PreferenceStore& p) { p.setBool("GameFirst", false); }, "\"GameFirst\" is '0'"},
        {"deleted", [](eng::PreferenceStore& p) { p.remove("GameFirst"); }, "\"GameFirst\" is absent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This adds only what is missing, so later rounds start from the store the round before
        // left, and the setters below bring back the values to be kept.
        user().init();
        user().setMoney(123456);
        user().setlevel(42);
        user().setLock({3, 0, 1, 0, 0, 0, 0, 0, 0, 2});
        user().setBgSongState(false);
        // One missing key among kept ones shows that filling goes key by key and is not given up
        // because progress was found.
        prefs().remove("Chapter");  // one key the store lacks
        c.flag(prefs());
        logs->clear();

        user().init();
        EXPECT_TRUE(user().getOpenGameFirst()) << "the flag is set again";
        EXPECT_EQ(user().getMoney(), 123456);
        EXPECT_EQ(user().getlevel(), 42);
        EXPECT_EQ(user().getLock(), (IntList{3, 0, 1, 0, 0, 0, 0, 0, 0, 2}));
        EXPECT_FALSE(user().getBgSongState());
        EXPECT_EQ(user().getChapter(), (IntList{1, 1, 1, 1})) << "a missing key gets its first-run value";
        EXPECT_TRUE(logs->contains(c.said)) << logs->joined();
        EXPECT_TRUE(logs->contains("they are kept")) << logs->joined();
        EXPECT_TRUE(logs->contains("Money")) << "the line names what was found";
    }
}

// A start cut short after some keys were written (an older build wrote them
// one by one) gets every missing key at the next start, flag or no flag.
TEST_F(UserManagerTest, EveryMissingFirstRunKeyIsFilledAtEveryStart) {
    user().init();
    const auto table = UserManager::firstRunTable();
    // The size is pinned, so a key added to or taken from the first-run table has to be changed
    // here too.
    ASSERT_EQ(table.size(), 56u);
    // A cut keeps the rows before it and removes the rest. With 56 rows the cuts are 1, 11, 28 and
    // 55, from a single key left to a single key missing.
    for (size_t cut : {size_t(1), size_t(11), table.size() / 2, table.size() - 1}) {
        SCOPED_TRACE(cut);
        for (size_t i = cut; i < table.size(); ++i) prefs().remove(table[i].key);
        user().init();
        for (auto& row : table) EXPECT_TRUE(prefs().has(row.key)) << row.key;
        EXPECT_EQ(user().getLock(), IntList(10, 0));
        EXPECT_EQ(user().getMoney(), 3000);
    }
    EXPECT_TRUE(logs->contains("keys of the first run are missing"));
}

TEST_F(UserManagerTest, SavedAmountsReadWithinTheirRangeAndCreditsSaturate) {
    user().init();
    const int64_t L = UserManager::kAmountLimit;
    struct Stored {
        std::function<void()> put;
        int64_t read;
    };
    // The first four values lie outside the range, as integers, as a double and as text, and are
    // cut on reading. The last lies inside and comes back unchanged.
    const Stored stored[] = {
        {[&] { prefs().setInteger("Money", INT64_MAX); }, L},
        {[&] { prefs().setInteger("Money", INT64_MIN); }, -L},
        {[&] { prefs().setDouble("Money", 1e300); }, L},
        {[&] { prefs().setString("Money", "99999999999999999999999"); }, L},
        {[&] { prefs().setInteger("Money", 123456); }, 123456},
    };
    for (auto& s : stored) {
        s.put();
        EXPECT_EQ(user().getMoney(), s.read);
    }
    EXPECT_TRUE(logs->contains("outside the amounts kept"));

    struct Sum {
        int64_t a, b, sum;
    };
    // The sum stops at the limit on either side: L - 5 plus 10 gives L and not L + 5. In the rows
    // with INT64_MAX and INT64_MIN the operand itself is far outside the range.
    const Sum sums[] = {{L, 1, L}, {L - 5, 10, L}, {-L, -1, -L}, {1, INT64_MAX, L}, {5, INT64_MIN, -L}, {2, 3, 5}};
    for (auto& c : sums) EXPECT_EQ(UserManager::addAmount(c.a, c.b, "dollars"), c.sum) << c.a << " + " << c.b;
    // List entries are 32-bit, so they stop at the ends of that range and not at kAmountLimit.
    EXPECT_EQ(UserManager::addListValue(INT32_MAX, 1, "props"), INT32_MAX);
    EXPECT_EQ(UserManager::addListValue(1, INT64_MIN, "props"), INT32_MIN);
    EXPECT_EQ(UserManager::wholeAmount(1e300), L);
    EXPECT_EQ(UserManager::wholeAmount(-12.9), -12);
    // NaN has no whole part and no nearest limit, so it counts as 0.
    EXPECT_EQ(UserManager::wholeAmount(std::nan("")), 0);
    // The cut to 32 bits happens when the text is made, so a list written from doubles can be read
    // back without a piece being too large.
    EXPECT_EQ(UserManager::encodeList(std::vector<double>{1e300, -1e300, 7.5}), "2147483647,-2147483648,7");
}

}  // namespace
