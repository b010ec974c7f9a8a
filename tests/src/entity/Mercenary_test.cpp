// The partner in battle: its fire cadence, reload (through a pause, and at
// once without a reload time), its fall and the medkit that raises it.
#include <gtest/gtest.h>

#include "../BattleFixture.hpp"

namespace {

class MercenaryTest : public BattleFixture {
protected:
    // The partner is chosen before startBattle, and one frame runs before a test takes hold of it,
    // so partner() has an object to dereference. It would dereference null in a battle without
    // one.
    void SetUp() override {
        BattleFixture::SetUp();
        user().setMercenaryData({1, 1, 1, 1, 1});
        user().setMercenaryIndex(1);
        level(940, {});
        startBattle(940);
        frames(1);
    }
    Mercenary& partner() { return *battle().mercenary(); }
};

TEST_F(MercenaryTest, ItFiresEveryFrequencyPlusOneFramesOnlyWhileAnythingIsOnTheField) {
    partner().Frequency = 17;
    // With Frequency 17 a counter of 18 is already due, so the first frame with a target fires.
    // The shots then fall at 0, 18, 36 and 54, each 17 + 1 frames apart.
    partner().counter = 18;
    partner().bulletPack = 100;
    frames(30);
    EXPECT_EQ(partner().bulletPack, 100) << "an empty field";
    auto z = spawn(1, {900, 300}, {900, 100});
    std::vector<int> shots;
    for (int f = 0; f < 60; ++f) {
        const int before = partner().bulletPack;
        frames(1);
        if (partner().bulletPack != before) shots.push_back(f);
    }
    EXPECT_EQ(shots, (std::vector<int>{0, 18, 36, 54}));
}

TEST_F(MercenaryTest, AnEmptyMagazineReloadsForItsTimeEvenAcrossAPause) {
    // So much blood keeps the target alive, and the field occupied, for the whole test.
    spawn(1, {900, 300}, {900, 100})->blood = 1e9;
    partner().bulletPack = 0;
    partner().bulletPackChangeTime = 1;
    frames(2);
    EXPECT_TRUE(partner().reloading);
    battle().gamePusefun();
    // Slightly more than the one second reload passes while the game is paused, so the reload has
    // to run on through the pause.
    seconds(1.05);
    EXPECT_FALSE(partner().reloading);
    EXPECT_EQ(partner().bulletPack, partner().m_MercenaryCF->bulletPack);
    battle().gameContinuefun();
    // Without a reload time the magazine is full at once.
    partner().bulletPack = 0;
    partner().bulletPackChangeTime = 0;
    partner().counter = partner().Frequency + 1;
    frames(1);
    EXPECT_FALSE(partner().reloading);
    EXPECT_EQ(partner().bulletPack, partner().m_MercenaryCF->bulletPack);
}

TEST_F(MercenaryTest, ABlowBeyondItsBloodFellsItAndTheMedkitRaisesIt) {
    // The blow of 30 exceeds the partner's 20, yet the 10 left over is not passed on: the player
    // still has 100 afterwards.
    partner().blood = 20;
    battle().Attack_hero(30);
    EXPECT_DOUBLE_EQ(partner().blood, 0);
    EXPECT_DOUBLE_EQ(scene().fubenHp, 100);
    EXPECT_EQ(partner().view->currentAnimation(), "Death_action");
    battle().Attack_hero(30);
    EXPECT_LT(scene().armor + scene().fubenHp, 100 + double(user().getArmorHP())) << "the next blow reaches the player";
    spawn(1, {900, 300}, {900, 100})->blood = 1e9;
    const int mag = partner().bulletPack;
    // The target spawned above matters here: with an empty field the magazine would stay unchanged
    // for a standing partner too.
    frames(40);
    EXPECT_EQ(partner().bulletPack, mag) << "a fallen partner fires no more";
    scene().fubenHp = 40;
    battle().addFubenHP();
    EXPECT_DOUBLE_EQ(scene().fubenHp, 100);
    EXPECT_DOUBLE_EQ(partner().blood, partner().fullBlood);
    frames(40);
    EXPECT_LT(partner().bulletPack, mag);
}

}  // namespace
