#pragma once
// The monster catalogue: one record per monster id, read by the battle when a
// wave group names the id and by the new-monster intro. Built once when the
// module loads (hit shapes first, then the records in ascending id order) and
// read-only after. Ids 1 to 529 are ground monsters, 1001 to 1003 the bonus
// level's flying targets, 2001 to 2006 the gift-drop monsters.
#include <string>
#include <string_view>
#include <vector>

#include "data/DataTable.hpp"
#include "data/data_monsterHitShapes.hpp"
#include "engine/geometry.hpp"

// A drop entry {threshold, item id, count}.
struct MonsterDrop {
    int threshold = 0;
    int item = 0;
    int count = 0;
    bool operator==(const MonsterDrop&) const = default;
};

// {zig-zag amplitude, jump flag}: an amplitude swings a walker's path
// sideways; a jump flag above 0 makes it hop from point to point instead.
struct MoveRule {
    int amplitude = 0;
    int jump = 0;
    bool operator==(const MoveRule&) const = default;
};

namespace monsterType {
constexpr int walker = 1;  // walkers, zig-zag walkers, jumpers, dogs and bosses
constexpr int thrower = 3;
constexpr int goldRunner = 4;
constexpr int bonusObject = 5;
}  // namespace monsterType

namespace attackType {
constexpr int blow = 0;
constexpr int thrower = 2;  // throws a missile instead of striking
}  // namespace attackType

// The 34 fields in their written order: the single values by name (capitals
// first), then the lists.
struct MonsterConfig {
    std::string RemoteBulletPng;
    int Special = 0;
    std::string attackSound;  // with its extension, under "sounds/"
    int attackTime = 0;       // seconds between attacks at the end of the path
    int attackType = 0;
    int blood = 0;  // hit points at spawn
    double bodyDefenseValue = 1;
    int boss = 0;
    int deathRrewardDollar = 0;
    int deathRrewardEXP = 0;
    std::string deathSound;  // with its extension
    int dropItemProbability = 0;  // above 0: one drop roll at every death
    int dropItemValue = 0;
    int goldMonsterDollar = 0;
    int goldMonsterblood = 0;
    int harm = 0;
    int harmSize = 0;
    double headDefenseValue = 1;
    int headshotComboDollar = 0;
    int headshotDollar = 0;
    std::string headshotEffect1;  // the body-hit flash
    std::string headshotEffect2;  // the headshot flash
    std::string headshotShowPng;
    std::string headshotSound1;  // the headshot sound, without extension
    std::string headshotSound2;  // the body-hit sound, without extension
    int id = 0;
    std::string model;  // the armature, "gunwake_monster2"
    int monsterType = 0;
    int speed = 0;
    MoveRule moveRule;
    eng::Color3B monsterColor;
    std::vector<MonsterDrop> dropItemId;  // empty: no drop list
    const HeadHitShape* headshotArea = nullptr;
    const BodyHitShape* collisionPoint = nullptr;

    // The paths the battle plays: "sounds/" + name, with ".mp3" added to the
    // headshot fields. Empty for an empty name, which plays nothing.
    std::string attackSoundPath() const;
    std::string deathSoundPath() const;
    std::string headshotSoundPath() const;
    std::string bodyHitSoundPath() const;
};

// The model's name without "gunwake_", which also names its hit tables.
std::string_view monsterModelShapeName(std::string_view model);

const DataTable<MonsterConfig>& monsterConfigs();
// Enters the record under its id; a record already held there is replaced.
void monsterConfig(MonsterConfig record);
// Null for an id without a record.
inline const MonsterConfig* findMonster(int id) { return monsterConfigs().find(id); }

namespace data_monsterConfig {
void load();
void unload();
}  // namespace data_monsterConfig
