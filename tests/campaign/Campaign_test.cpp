// The campaign played by the test player from a fresh store, seed fixed:
// the tutorial into the first battle, then the levels in map order (a bonus
// button plays its bonus level), then an endless run, all of it by default (CI); DORI_CAMPAIGN=FIRST-LAST plays
// a range, and DORI_CAMPAIGN_CSV=FILE writes the table the balance report reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "GameFixture.hpp"
#include "TestPlayer.hpp"
#include "data/data_raidConfig.hpp"
#include "manager/UserManager.hpp"

namespace {

class Campaign : public GameFixture {
protected:
    testPlayer::TestPlayer player{[this](int n) { frames(n); }};

    static std::vector<int> levels() {
        const char* which = std::getenv("DORI_CAMPAIGN");
        const std::string w = which ? which : "";
        // All by default, or "FIRST-LAST". Skipping levels would leave the player too poor for the later ones.
        int first = 1, last = 1 << 30;
        const bool range = std::sscanf(w.c_str(), "%d-%d", &first, &last) == 2;
        std::vector<int> ids;
        for (const RaidConfig& r : data_raidConfigs())
            if (!range || (r.id >= first && r.id <= last)) ids.push_back(r.id);
        if (!range) ids.push_back(9001);
        return ids;
    }
    static void write(const std::vector<testPlayer::LevelResult>& rows) {
        const char* path = std::getenv("DORI_CAMPAIGN_CSV");
        if (!path) return;
        std::ofstream out(path);
        out << "button,level,kind,result,grade,seconds,dollars,purse,kills,gun,gun_level,player_level,partner,"
               "partner_level,armour_level,note\n";
        for (auto& r : rows)
            out << r.button << ',' << r.level << ',' << r.kind << ',' << (!r.reached ? "not played" : r.won ? "won" : "lost")
                << ',' << r.grade << ',' << r.seconds << ',' << r.dollars << ',' << r.purse << ',' << r.kills << ','
                << r.gun << ',' << r.gunLevel << ',' << r.playerLevel << ',' << r.partner << ',' << r.partnerLevel
                << ',' << r.armourLevel << ',' << r.note << '\n';
    }
    void report(const testPlayer::LevelResult& r) {
        std::printf("level %d (%s): %s grade %d %d s %lld dollars purse %lld kills %d gun %d/%d partner %d/%d "
                    "armour %d %s\n",
                    r.level, r.kind.c_str(), !r.reached ? "not played" : r.won ? "won" : "lost", r.grade, r.seconds,
                    r.dollars, r.purse, r.kills, r.gun, r.gunLevel, r.partner, r.partnerLevel, r.armourLevel,
                    r.note.c_str());
        for (auto& j : player.journal) std::printf("  %s\n", j.c_str());
        EXPECT_TRUE(r.reached) << "level " << r.button << ": " << r.note << " "
                               << ::testing::PrintToString(player.journal);
        // Every level is won with sensible spending; a loss here is a fault or a balance change to look at.
        EXPECT_TRUE(r.won) << "level " << r.level << " lost after " << r.seconds << " s with " << r.kills << " kills";
    }
};

TEST_F(Campaign, TheTestPlayerPlaysTheCampaignFromAFreshStore) {
    ASSERT_EQ(prefs().getInteger("GuideId", 1), 1) << "a fresh store starts the tutorial";
    std::vector<testPlayer::LevelResult> rows;
    // The tutorial leads the first battle on level 1.
    rows.push_back(player.playTutorial());
    report(rows.back());
    ASSERT_TRUE(rows.front().won) << "a fresh player led by the tutorial wins level 1";
    EXPECT_EQ(rows.front().level, 1);
    EXPECT_GT(prefs().getInteger("GuideId", 1), 8) << "the first battle's tutorial steps are done";
    for (int id : levels()) {
        if (id == 1) continue;
        player.journal.clear();
        player.spend();
        testPlayer::LevelResult r = player.play(id);
        r.button = id;
        report(r);
        rows.push_back(r);
    }
    write(rows);
    std::string hired;
    for (int level : UserManager::instance().getMercenaryData()) hired += " " + std::to_string(level);
    std::printf("partner levels at the end:%s; armour level %lld; tutorial step %lld\n", hired.c_str(),
                static_cast<long long>(UserManager::instance().getArmorlevel()),
                static_cast<long long>(prefs().getInteger("GuideId", 1)));
    const char* which = std::getenv("DORI_CAMPAIGN");
    if (!which || std::string(which) == "all") {
        EXPECT_EQ(prefs().getInteger("GuideId", 1), 22) << "the tutorial runs to its end on the way";
        EXPECT_GT(rows.back().partner, 0) << "a partner fights by the end";
        EXPECT_GT(rows.back().armourLevel, 1) << "the armour is upgraded by the end";
    }
}

}  // namespace
