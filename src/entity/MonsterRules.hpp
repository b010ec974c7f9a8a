#pragma once
// What a ground monster does with its record beyond the hit tests: the drop
// roll at its death and the sounds it plays.
#include <optional>
#include <string>
#include <vector>

#include "data/data_monsterConfig.hpp"

namespace eng {
class Random;
}

namespace monsterRules {

// The entry a draw r (0 to 100) selects: walking the list in order, every
// entry whose threshold lies below r becomes the result, up to the first
// that does not. Null when none does (r = 0 with a first threshold of 0).
const MonsterDrop* pickDrop(const std::vector<MonsterDrop>& list, int r);

// At a ground monster's death: a record whose dropItemProbability is above 0
// draws r from 0 to 100 and drops the entry it selects; any other record
// draws nothing and drops nothing.
std::optional<MonsterDrop> rollDrop(const MonsterConfig& record, eng::Random& random);

// Plays one of the record's sound paths (MonsterConfig::headshotSoundPath and
// the like); an empty path, from an empty name, plays nothing.
std::optional<unsigned> playSound(const std::string& path);

// What a ground monster preloads when it takes its record: its headshot and
// body-hit sounds, leaving out the empty names.
std::vector<std::string> preloadSounds(const MonsterConfig& record);

}  // namespace monsterRules
