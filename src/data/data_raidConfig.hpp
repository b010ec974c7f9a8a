#pragma once
// The level record, one form for the campaign, endless and bonus tables; the
// wave groups their schedules spawn; the lookups the briefing, the
// preparation, the chapter map and the battle share; and the campaign levels
// 1 to 120.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Position.hpp"
#include "data/DataTable.hpp"
#include "data/data_monsterConfig.hpp"
#include "engine/geometry.hpp"

namespace RaidKind {
inline constexpr int Campaign = 1;
inline constexpr int Bonus = 2;
inline constexpr int Endless = 3;
}  // namespace RaidKind

// A grade band {low, high} of whole-number scores.
struct ScoreBand {
    int low = 0;
    int high = 0;
};

// Monsters spawned together: a monster id per slot, 0 for an empty slot.
// Shared by every schedule entry that names it and never changed after load.
struct WaveGroup {
    std::string name;        // "M4_3602": four monsters, set 36, serial 02
    std::vector<int> slots;  // eight slots, seven in most bonus groups
};
using WaveGroupPtr = std::shared_ptr<const WaveGroup>;

// The groups one level table binds by name before it builds its records.
class WaveGroupTable {
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

public:
    using Groups = std::unordered_map<std::string, WaveGroupPtr, Hash, std::equal_to<>>;
    void bind(std::string name, std::vector<int> slots);
    // The group bound to the name, or null.
    WaveGroupPtr find(std::string_view name) const;
    const Groups& all() const { return groups_; }
    void clear() { groups_.clear(); }

private:
    Groups groups_;
};

struct ScheduleEntry {
    int second = 0;
    WaveGroupPtr group;
};

struct WarningCue {
    int second = 0;
    std::string image;  // read by nothing
    std::string sound;  // a file under "sounds/"
};

struct RaidConfig {
    int difficulty = 0;
    int free = 0;
    int freeGun = 0;  // bonus levels: the gun lent for the battle; 0 lends none
    int id = 0;
    std::string mapName{};  // backdrop "CUI/sence/" + name + ".jpg" and its ".tmx"
    std::string monsterInfo{};
    int monsterInfoID = 0;  // monster introduced before the battle; 0 none
    std::string raidInfo{};
    std::optional<std::array<int, 3>> raidObject{};  // read by nothing
    int raidRewardDollar = 0;
    int raidRewardEXP = 0;
    int raidRewardGold = 0;
    int raidType = 0;  // 1 ordinary, 2 boss, 3 endless, 4 bonus button
    int referenceHeight = 0;
    int weaponId = 0;
    int winMode = 0;  // 1 kill winModeValue monsters, 2 survive winModeValue seconds
    int winModeValue = 0;
    std::vector<ScoreBand> raidScore{};  // grade bands in order, grade 1 first
    std::vector<ScheduleEntry> times{};  // not sorted; a second may stand twice
    // Backdrop pixels, y up: near-left, near-right, far-left, far-right corners
    // of the ground the monsters walk on.
    std::vector<eng::Vec2> referencePoint{};
    std::vector<eng::Vec2> monsterBorthPoint{};
    std::vector<eng::Vec2> bossAttackPoint{};  // read by nothing
    std::vector<eng::Vec2> firstAttackPoint{};
    std::vector<eng::Vec2> secondAttackPoint{};  // read by nothing
    std::vector<WarningCue> warm{};
    eng::Vec2 mainPonit{};  // the button on the chapter map (campaign records)
    std::vector<int> freeItem{};  // bonus levels: props lent; {0} lends none

    // Near-edge width over far-edge width of the walking ground.
    double widthRatio() const;
    // Where monsters drawing birth point i (from 1) are born: on the far edge,
    // the point's x shrunk by the width ratio. Null outside the list.
    std::optional<Position> birthPosition(int i) const;
    // Where monsters drawing attack point j (from 1) stop: x from the near-left
    // corner, the height above the near edge shrunk by the width ratio.
    std::optional<Position> attackPosition(int j) const;
    // What the battle clock takes for a second: the first entry or cue in list
    // order, or null.
    const ScheduleEntry* entryAt(int second) const;
    const WarningCue* cueAt(int second) const;
};

// The monsters a group spawns, in slot order: empty slots are skipped, and so
// is an id the catalogue lacks, with a debug line naming it and the group.
std::vector<int> spawnedMonsters(const WaveGroup& group, const DataTable<MonsterConfig>& catalogue = monsterConfigs());

const DataTable<RaidConfig>& data_raidConfigs();
void raidConfig(RaidConfig record);

// The three tables as one list by raid kind (campaign, bonus, endless); null
// for any other kind.
const DataTable<RaidConfig>* raidTable(int kind);
const RaidConfig* findRaid(int kind, int id);

// The level a checkpoint plays: 9001 the endless stage; a campaign button of
// raidType 4 its bonus level, id + 1000, which also becomes the checkpoint;
// any other id its campaign level. Null record for an id no table holds.
struct LevelChoice {
    const RaidConfig* record = nullptr;
    int kind = RaidKind::Campaign;
    int checkpoint = 0;
};
LevelChoice chooseLevel(int checkpoint);

namespace data_raidConfig {
void load();
void unload();
// The campaign table's groups, bound by name.
const WaveGroupTable& waveGroups();
}  // namespace data_raidConfig
