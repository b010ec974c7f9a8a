/*
 * Picks the item a monster drops from a list of thresholds and handles its hit sounds.
 */
#include "entity/MonsterRules.hpp"

#include "core/AudioManager.hpp"
#include "engine/platform.hpp"

namespace monsterRules {

const MonsterDrop* pickDrop(const std::vector<MonsterDrop>& list, int r) {
    const MonsterDrop* result = nullptr;
    for (const MonsterDrop& e : list) {
        // Relies on thresholds in rising order, as the walk ends at the first one not below r.
        // With 0, 40 and 80, r = 50 selects the 40 entry and r = 40 the 0 entry.
        if (e.threshold >= r) break;
        result = &e;
    }
    return result;
}

std::optional<MonsterDrop> rollDrop(const MonsterConfig& record, eng::Random& random) {
    if (record.dropItemProbability <= 0) return std::nullopt;
    const MonsterDrop* e = pickDrop(record.dropItemId, random.randomInt(0, 100));
    if (!e) return std::nullopt;
    // Returned as a copy, so the result does not depend on the record's list.
    return *e;
}

std::optional<unsigned> playSound(const std::string& path) {
    if (path.empty()) return std::nullopt;
    return AudioManager::instance().playEffect(path, false);
}

std::vector<std::string> preloadSounds(const MonsterConfig& record) {
    std::vector<std::string> paths;
    for (std::string p : {record.headshotSoundPath(), record.bodyHitSoundPath()})
        if (!p.empty()) paths.push_back(std::move(p));
    return paths;
}

}  // namespace monsterRules
