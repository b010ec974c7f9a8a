/*
 * Puts the player and settlement singletons into a known state for a test and supplies level
 * records and a replaceable battle. SetUp builds the base state first, then runs UserManager's
 * init and GameDataManager's Initer. A battle that a test makes current is dropped again on
 * tear-down.
 */
#pragma once
// A first-run player with the bookkeeping loaded, and small stand-in level
// records for the settlement.
#include "PlayerStateFixture.hpp"
#include "data/data_raidConfig.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/GameSenceManager.hpp"
#include "manager/UserManager.hpp"

// Bands run from best to worst: the first earns rank 1, the fourth rank 4, and a score below them
// all rank 5.
inline RaidConfig campaignLevel() {
    return {.id = 5, .raidRewardDollar = 300, .raidRewardEXP = 120, .raidRewardGold = 2,
            .raidScore = {{90, 100}, {75, 89}, {40, 74}, {1, 39}}};
}
inline RaidConfig bonusLevel() {
    return {.id = 1004, .raidRewardDollar = 500, .raidRewardEXP = 80, .raidRewardGold = 1,
            .raidScore = {{75, 100}, {72, 74}, {20, 71}, {1, 19}}};
}
inline RaidConfig endlessLevel() {
    return {.id = 9001, .raidRewardDollar = 0, .raidRewardEXP = 0, .raidRewardGold = 0,
            .raidScore = {{16, 30}, {9, 15}, {2, 8}, {1, 2}}};
}

// A running battle with or without a partner.
class FakeBattle : public GameSenceManager {
public:
    void gamePusefun() override {}
    void gameContinue() override {}
    void gameContinuefun() override {}
    const MercenarySkill* get_Mercenary() const override { return partner ? &*partner : nullptr; }
    std::optional<MercenarySkill> partner;
};

class GameDataFixture : public PlayerStateFixture {
protected:
    void SetUp() override {
        PlayerStateFixture::SetUp();
        UserManager::instance().init();
        gdm().Initer();
    }
    void TearDown() override {
        // A battle local to the test body is already destroyed by now, so it must not stay
        // current.
        GameSenceManager::setCurrent(nullptr);
        PlayerStateFixture::TearDown();
    }
    GameDataManager& gdm() { return GameDataManager::instance(); }
    UserManager& user() { return UserManager::instance(); }
};
