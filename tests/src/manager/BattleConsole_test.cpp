// The console's battle commands over a real battle and HUD: the battle
// line through a battle's life, the monsters on the field, aiming, and a
// touch held on the fire button; bad arguments answer an error line.
#include "manager/BattleConsole.hpp"

#include <gtest/gtest.h>

#include "../BattleFixture.hpp"
#include "UI/Dlg/DlgGame.hpp"

namespace {

// Commands go in as text through DebugConsole and the answer lines are compared, while the battle
// and the HUD behind them are the real ones.
class BattleConsoleTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // The HUD has to be registered under this name before a battle starts, since the press
        // commands look the fire button up in that window. The first entry of the bullet list
        // gives 100 rounds to fire; the others stay empty.
        ui().registerClass("CGame", DlgGame::create);
        user().setbulletNum({100, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    }
    std::string run(const std::string& line) { return DebugConsole::execute(line); }
    // The window is dereferenced without a check, so call this only once a battle has opened it.
    DlgGame& game() { return *ui().find_window_as<DlgGame>("CGame"); }
};

TEST_F(BattleConsoleTest, TheBattleLineFollowsTheBattlesLife) {
    EXPECT_EQ(run("battle"), "ok battle none");
    level(210, {}, 2, 3);
    startBattle(210);
    frames(15);
    // Searching backwards from position 0 can match only at the very start, so comparing the
    // result with 0 tests a prefix. The fields after the monster count are left open.
    EXPECT_EQ(run("battle").rfind("ok battle running level 210 kind 1 clock 0 hp 100.0 armour 0.0 shots 0 hits 0 "
                                  "headshots 0 kills 0 monsters 0", 0), 0u)
        << run("battle");
    battle().gamePuse();
    EXPECT_EQ(run("battle").rfind("ok battle paused", 0), 0u);
    battle().gameContinue();
    // With nobody to fight, the battle runs out its time and is won: it is ending after 4.5 s and
    // over 3 s later. The clock then stands at 4, so it no longer counted during the ending.
    seconds(4.5);
    EXPECT_EQ(run("battle").rfind("ok battle ending", 0), 0u) << run("battle");
    seconds(3);
    const std::string over = run("battle");
    EXPECT_EQ(over.rfind("ok battle over", 0), 0u) << over;
    EXPECT_NE(over.find(" clock 4 "), std::string::npos) << over;
    // The last ten characters are exactly the length of the expected ending, so nothing may follow
    // the result.
    EXPECT_EQ(over.substr(over.size() - 10), "result won") << over;
}

TEST_F(BattleConsoleTest, MonstersAreListedOneALineWithTheirHeads) {
    level(211, {});
    startBattle(211);
    EXPECT_EQ(run("monsters"), "ok monsters 0");
    // Straight walk, no jump and no boss, so that the kind printed for it is the plain walker.
    const int walker = monsterWhere([](const MonsterConfig& m) {
        return m.monsterType == 1 && m.moveRule.amplitude == 0 && m.moveRule.jump == 0 && m.attackType == 0 && !m.boss;
    });
    auto z = spawn(walker, {1000, 400}, {1000, 200});
    // The monster needs its first update before it has a size, and with it a head circle to list.
    frames(2);
    const std::string out = run("monsters");
    // The answer is a header with the count, then one line for each monster.
    ASSERT_EQ(out.rfind("ok monsters 1\nmonster ", 0), 0u) << out;
    EXPECT_NE(out.find(" record " + std::to_string(walker) + " kind walker at "), std::string::npos) << out;
    EXPECT_NE(out.find(" head "), std::string::npos);
    EXPECT_EQ(out.find(" head -"), std::string::npos) << "a ground monster has a head circle";
    EXPECT_NE(run("battle").find(" monsters 1"), std::string::npos);
}

TEST_F(BattleConsoleTest, AimTurnsTheBackdropUnderTheCrosshair) {
    // Asked before startBattle, so the command has to refuse; the same command works once the
    // battle runs.
    EXPECT_EQ(run("aim 100 100"), "error: aim: no battle is in progress");
    level(212, {});
    startBattle(212);
    EXPECT_EQ(run("aim 1000 500"), "ok aim 1000 500 reached 1000.0 500.0");
    const eng::Vec2 p = battle().aimPoint();
    EXPECT_NEAR(p.x, 1000, 0.01);
    EXPECT_NEAR(p.y, 500, 0.01);
    // The backdrop stops at its edges; the answer says where the crosshair stands.
    const std::string edge = run("aim 0 0");
    EXPECT_EQ(edge.rfind("ok aim 0 0 reached ", 0), 0u);
    // The answer repeats the requested point and then gives the one reached, to one decimal. For 0
    // 0 the two differ, because the backdrop cannot turn far enough to bring that corner under the
    // crosshair.
    EXPECT_EQ(edge, "ok aim 0 0 reached " + eng::strfmt("%.1f %.1f", battle().aimPoint().x, battle().aimPoint().y));
    EXPECT_GT(battle().aimPoint().x, 100);
}

TEST_F(BattleConsoleTest, PressHoldsTheFireButtonUntilRelease) {
    level(213, {});
    startBattle(213);
    frames(15);
    EXPECT_EQ(run("release"), "error: release: no touch is held (press first)");
    const std::string pressed = run("press CGame Button_fire");
    EXPECT_EQ(pressed.rfind("ok press CGame Button_fire at ", 0), 0u) << pressed;
    EXPECT_TRUE(game().getFireBtnIsHold());
    // Only one touch can be held. The refused press must not replace the first one, which the
    // shots counted during the next second confirm.
    EXPECT_EQ(run("press 10 10").rfind("error: press: a touch is already held at ", 0), 0u);
    seconds(1);
    EXPECT_GT(battle().fire_all_indest, 0);
    EXPECT_EQ(run("release").rfind("ok release at ", 0), 0u);
    EXPECT_FALSE(game().getFireBtnIsHold());
    // A point works as well, and a drag may aim meanwhile with the other finger.
    const eng::Vec2 c = game().fireButton->convertToWorldSpace({40, 40});
    EXPECT_EQ(run("press " + eng::strfmt("%g %g", c.x, c.y)).rfind("ok press at ", 0), 0u);
    EXPECT_TRUE(game().getFireBtnIsHold());
    EXPECT_EQ(run("release").rfind("ok release", 0), 0u);
}

TEST_F(BattleConsoleTest, BadArgumentsAnswerAnError) {
    // Covers surplus and missing arguments, text and nan in place of numbers, points outside the
    // screen, and window or widget names that are incomplete or unknown.
    for (const char* line : {"battle now", "monsters 1", "release x", "aim", "aim 1", "aim x 2", "aim 1 nan",
                             "aim 99999 1", "press", "press 1", "press 1 2 3", "press 2000 10", "press CGame",
                             "press CGame //", "press CGame Button_nothing"})
        EXPECT_TRUE(DebugConsole::isError(run(line))) << line << " -> " << run(line);
    // The usage text is part of the contract as well, so a renamed command has to be changed there
    // too.
    EXPECT_NE(run("help").find("press X Y|NAME WIDGET | release | aim X Y | battle | monsters"), std::string::npos);
}

}  // namespace
