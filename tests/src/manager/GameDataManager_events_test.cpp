// Player statistics reach the usage log through the player event table.
#include <gtest/gtest.h>

#include "GameFixture.hpp"
#include "UI/LogServerManager.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/UserManager.hpp"

class PlayerEventsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        frames(1);
    }
    // The values queued under an event id, oldest first.
    std::vector<long long> queued(const std::string& eventId) {
        // An id with nothing queued gives an empty list, so a missing event fails the comparison
        // instead of the lookup.
        std::vector<long long> out;
        const eng::Json& q = LogServerManager::instance().logData_Player();
        if (q.contains("c" + eventId))
            for (auto& e : q["c" + eventId]) out.push_back(e["v"].get<long long>());
        return out;
    }
};

// Gun n goes out as id_43000 plus n with its lock level as the value, and a gun at level 0 is sent
// too. setLock writes the store, and LoadData brings it into the manager before getGunLock
// reports.
TEST_F(PlayerEventsTest, EachGunLevelGoesOutUnderItsOwnRow) {
    UserManager::instance().setLock({1, 0, 3, 0, 0, 0, 0, 0, 0, 5});
    auto& gdm = GameDataManager::instance();
    gdm.LoadData();
    gdm.getGunLock();
    EXPECT_EQ(queued("id_43001"), std::vector<long long>{1});
    EXPECT_EQ(queued("id_43002"), std::vector<long long>{0});
    EXPECT_EQ(queued("id_43003"), std::vector<long long>{3});
    EXPECT_EQ(queued("id_43010"), std::vector<long long>{5});
}

// Row 2 carries id_31001, while row 99 is missing and leaves just a log line. The counter
// therefore rises by one over the two calls.
TEST_F(PlayerEventsTest, ARowTheTableLacksIsLoggedNotSent) {
    const size_t before = LogServerManager::instance().logData_Player_indext();
    reportPlayerStat(2, 1234);
    EXPECT_EQ(queued("id_31001"), std::vector<long long>{1234});
    reportPlayerStat(99, 5);
    EXPECT_TRUE(logs->contains("no player event row 99"));
    EXPECT_EQ(LogServerManager::instance().logData_Player_indext(), static_cast<int64_t>(before) + 1);
}
