// The campaign played by the test player from a fresh store, seed fixed:
// the levels in map order (a bonus button plays its bonus level), then an
// endless run, all of it by default (CI); DORI_CAMPAIGN=tenth plays level 1
// and every tenth, DORI_CAMPAIGN=FIRST-LAST a range, and
// DORI_CAMPAIGN_CSV=FILE writes the table the balance report reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "GameFixture.hpp"
#include "TestPlayer.hpp"
#include "data/data_raidConfig.hpp"

namespace {

class Campaign : public GameFixture {
protected:
    // The tutorial is walked by its own play-through test; this player starts past it.
    void SetUp() override {
        startGameOnSetUp = false;
        GameFixture::SetUp();
        startEngine();
        prefs().setInteger("GuideId", 22);
        startGame();
    }
    testPlayer::TestPlayer player{[this](int n) { frames(n); }};

    static std::vector<int> levels() {
        const char* which = std::getenv("DORI_CAMPAIGN");
        const std::string w = which ? which : "";
        // all by default, "FIRST-LAST", or "tenth": level 1 and every tenth.
        int first = 1, last = 1 << 30;
        const bool all = w != "tenth", range = std::sscanf(w.c_str(), "%d-%d", &first, &last) == 2;
        std::vector<int> ids;
        for (const RaidConfig& r : data_raidConfigs())
            if (range ? r.id >= first && r.id <= last : all || r.id == 1 || r.id % 10 == 0) ids.push_back(r.id);
        if (!range) ids.push_back(9001);
        return ids;
    }
    static void write(const std::vector<testPlayer::LevelResult>& rows) {
        const char* path = std::getenv("DORI_CAMPAIGN_CSV");
        if (!path) return;
        std::ofstream out(path);
        out << "button,level,kind,result,grade,seconds,dollars,purse,kills,gun,gun_level,player_level,note\n";
        for (auto& r : rows)
            out << r.button << ',' << r.level << ',' << r.kind << ',' << (!r.reached ? "not played" : r.won ? "won" : "lost")
                << ',' << r.grade << ',' << r.seconds << ',' << r.dollars << ',' << r.purse << ',' << r.kills << ','
                << r.gun << ',' << r.gunLevel << ',' << r.playerLevel << ',' << r.note << '\n';
    }
};

TEST_F(Campaign, TheTestPlayerPlaysTheCampaignFromAFreshStore) {
    ASSERT_TRUE(player.equipFirstGun()) << ::testing::PrintToString(player.journal);
    std::vector<testPlayer::LevelResult> rows;
    for (int id : levels()) {
        player.journal.clear();
        player.spend();
        testPlayer::LevelResult r = player.play(id);
        r.button = id;
        std::printf("level %d (%s): %s grade %d %d s %lld dollars purse %lld kills %d gun %d/%d %s\n", r.level,
                    r.kind.c_str(), !r.reached ? "not played" : r.won ? "won" : "lost", r.grade, r.seconds, r.dollars,
                    r.purse, r.kills, r.gun, r.gunLevel, r.note.c_str());
        for (auto& j : player.journal) std::printf("  %s\n", j.c_str());
        rows.push_back(r);
        EXPECT_TRUE(r.reached) << "level " << id << ": " << r.note << " " << ::testing::PrintToString(player.journal);
        // Every level is won with sensible spending; a loss here is a fault or a balance change to look at.
        EXPECT_TRUE(r.won) << "level " << r.level << " lost after " << r.seconds << " s with " << r.kills << " kills";
    }
    write(rows);
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(rows.front().won) << "a fresh player with the first gun wins level 1";
}

}  // namespace
