#pragma once
// A player for the whole campaign, for tests: it acts only through the real
// input paths (the console's taps on widgets, its held touch on the fire
// button and its aim, which turns the backdrop as a drag would) and reads the
// field from the console's monster lines and the battle's own objects. From a
// fresh store it follows the tutorial overlay, touching the centre of its
// hole whenever it is up. It aims for heads, reloads, throws grenades at
// bosses, uses medkits, claims gifts, and between battles spends on guns,
// ammunition, partners and armour.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.hpp"

class DlgMercenary;
class DlgWq;

namespace testPlayer {

struct LevelResult {
    int button = 0;         // the level asked for on the map
    int level = 0;          // the level played (a bonus level's own id, 9001 the endless run)
    std::string kind;       // "campaign", "bonus", "endless"
    bool reached = false;   // the battle ran
    bool won = false;
    int grade = 0;          // 1 best .. 5
    int seconds = 0;        // the battle clock at its end
    long long dollars = 0;  // what the result screen credited
    long long purse = 0;    // dollars held after the result screen
    int kills = 0;
    int gun = 0, gunLevel = 0;  // the gun in hand and its level
    int playerLevel = 0;
    int partner = 0, partnerLevel = 0;  // the partner taken into the battle (0 none) and its level
    int armourLevel = 0;
    std::string note;       // why a level was not played through
};

// One monster line of the console's "monsters" answer.
struct Monster {
    int id = 0, record = 0;
    std::string kind;
    float x = 0, y = 0, hp = 0;
    std::optional<float> headX, headY;
    bool boss() const { return kind.rfind("boss", 0) == 0; }
};
std::vector<Monster> parseMonsters(const std::string& answer);

// The fields of the console's "battle" answer the player needs.
struct BattleLine {
    std::string state;  // none, running, paused, ending, over
    int level = 0, clock = 0, kills = 0, monsters = 0;
    float hp = 0, armour = 0;
    std::optional<bool> won;
};
BattleLine parseBattle(const std::string& answer);

class TestPlayer {
public:
    // frames(n) steps the game n frames of 1/60 s.
    explicit TestPlayer(std::function<void(int)> frames) : frames_(std::move(frames)) {}

    // From a fresh store: the tutorial's holes touched from the hub into
    // the first battle, that battle fought, and back to the hub.
    LevelResult playTutorial();
    // Between battles at the hub: guns first (a better gun the level opens,
    // upgrades of the gun in hand, ammunition), then partners, always
    // keeping a reserve for ammunition and repairs.
    void spend();
    // Plays one level from the hub to the hub again.
    LevelResult play(int level);

    // A console command that must answer ok; the answer.
    std::string run(const std::string& line);
    std::string tryRun(const std::string& line);
    bool shown(const std::string& window);
    long long purse();

    std::vector<std::string> journal;  // what went wrong, for the test's message

private:
    bool selectGun(DlgWq& wq, int gun);
    void spendOnGuns();
    void spendOnPartners(long long keep);
    bool showCard(DlgMercenary& m, int partner);
    // Touches the centre of the tutorial overlay's hole when it is up; whether it did.
    bool followGuide();
    // Back at the hub with nothing over it: the overlay followed, what it opened closed.
    void settleAtHub();
    void drag(eng::Vec2 from, eng::Vec2 to, int steps);
    void prepare();
    void record(LevelResult& r);
    bool waitFor(const std::function<bool()>& done, double seconds);
    bool tapWhenShown(const std::string& window, const std::string& widget, double seconds);
    void fight(LevelResult& r);
    void backToHub(LevelResult& r);
    void say(const std::string& s) { journal.push_back(s); }

    std::function<void(int)> frames_;
    bool holding_ = false;
};

}  // namespace testPlayer
