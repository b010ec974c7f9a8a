/*
 * Covers what a monster leaves behind and the sounds it makes. For drops, a random draw is looked
 * up in the monster's list, first with given draws, then through rollDrop with seeded generators,
 * where the number of draws spent matters as much as the result. For sounds, the recorded calls of
 * the audio backend show which paths were played, and the returned values tell whether anything
 * was.
 */
#include "entity/MonsterRules.hpp"

#include <gtest/gtest.h>

#include <map>

#include "../data/DesignTables.hpp"
#include "GameFixture.hpp"
#include "core/AudioManager.hpp"
#include "engine/platform.hpp"

using namespace monsterRules;

namespace {

const MonsterDrop kA{0, 59, 5}, kB{60, 60, 3};

TEST(MonsterDropRoll, TheDrawPicksTheLastEntryBelowIt) {
    const std::vector<MonsterDrop> two = {kA, kB}, one = {{0, 57, 3}};
    struct Case {
        const std::vector<MonsterDrop>* list;
        int r;
        const MonsterDrop* drop;
    };
    // An entry starts at the draw just above its first number. Draw 60 still gives kA because 60
    // is not below 60, and 61 moves on to kB. Draw 0 lies above no entry, so even a first number
    // of 0 leaves one draw without a drop.
    const Case cases[] = {
        {&two, 0, nullptr}, {&two, 1, &two[0]},  {&two, 60, &two[0]},  {&two, 61, &two[1]},
        {&two, 100, &two[1]}, {&one, 0, nullptr}, {&one, 1, &one[0]},  {&one, 100, &one[0]},
    };
    for (const Case& c : cases) EXPECT_EQ(pickDrop(*c.list, c.r), c.drop) << c.list->size() << " entries, r " << c.r;
    EXPECT_EQ(pickDrop({}, 50), nullptr);
}

TEST(MonsterDropRoll, WithAFixedSeed) {
    loadDesignTables();
    const MonsterConfig& runner = *findMonster(335);  // {0, 59, 5}, {60, 60, 3} at probability 1
    ASSERT_EQ(runner.dropItemId, (std::vector<MonsterDrop>{kA, kB}));
    eng::Random random(20240601);
    std::map<int, int> drops;
    const int rolls = 101 * 200;
    for (int i = 0; i < rolls; ++i) {
        auto d = rollDrop(runner, random);
        // Item and count are packed into one key: five of item 59 become 595, three of item 60
        // become 603, and no drop is 0. Any unexpected pair would add a fourth key and break the
        // size check below.
        ++drops[d ? d->item * 10 + d->count : 0];
    }
    // Each of the 101 draws is equally likely: 1 nothing, 60 five of item 59, 40 three of item 60.
    EXPECT_NEAR(drops[0], 200, 60);
    EXPECT_NEAR(drops[595], 60 * 200, 250);
    EXPECT_NEAR(drops[603], 40 * 200, 250);
    EXPECT_EQ(drops.size(), 3u);

    // The same seed gives the same deaths the same drops, whatever the flag's size.
    MonsterConfig always = runner, rarely = runner;
    // Any probability other than 0 must act the same. Were its size part of the draw, the two
    // generators would drift apart.
    always.dropItemProbability = 100;
    rarely.dropItemProbability = 1;
    eng::Random a(99), b(99);
    for (int i = 0; i < 500; ++i) ASSERT_EQ(rollDrop(always, a), rollDrop(rarely, b)) << i;
}

TEST(MonsterDropRoll, ARecordWithoutDropsDrawsNothing) {
    loadDesignTables();
    const MonsterConfig& boss = *findMonster(529);
    ASSERT_EQ(boss.dropItemProbability, 0);
    // Two generators with one seed stay in step only while both have drawn equally often, so their
    // next numbers reveal any draw spent on the boss.
    eng::Random used(5), fresh(5);
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(rollDrop(boss, used));
    EXPECT_EQ(used.randomInt(0, 1000000), fresh.randomInt(0, 1000000)) << "no draw was spent";

    MonsterConfig listButNoFlag = *findMonster(335);
    // The list is still filled here, so the zero flag alone has to stop the drop.
    listButNoFlag.dropItemProbability = 0;
    EXPECT_FALSE(rollDrop(listButNoFlag, used));
}

class MonsterSoundTest : public GameFixture {};

TEST_F(MonsterSoundTest, AnEmptySoundNamePlaysNothing) {
    const MonsterConfig& m = *findMonster(2);
    audio->calls.clear();
    EXPECT_FALSE(playSound(m.bodyHitSoundPath())) << "body hits are silent";
    EXPECT_TRUE(playSound(m.headshotSoundPath()));
    EXPECT_TRUE(playSound(m.deathSoundPath()));
    EXPECT_EQ(audio->calls, (std::vector<std::string>{"playEffect sounds/headshotSound1_3.mp3",
                                                      "playEffect sounds/deathSoundn1.mp3"}));

    // The death sound is played above but is absent from the preload list, and the empty body hit
    // name adds no entry.
    EXPECT_EQ(preloadSounds(m), (std::vector<std::string>{"sounds/headshotSound1_3.mp3"}));
    AudioManager::instance().set_play_sound_effect(false);
    EXPECT_FALSE(playSound(m.headshotSoundPath())) << "effects off";
}

}  // namespace
