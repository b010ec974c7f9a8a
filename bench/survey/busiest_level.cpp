// busiest_level: which level puts the most monsters on the field at once.
// Plays every campaign level (not the buttons that open a bonus level), every
// bonus level and the endless stages once, headless, as the battle benchmarks
// play (BusiestBattle.hpp), and prints per level the peak of live monsters,
// the battle frame of that peak and what the level's schedule spawns in all
// (what a player who never fires would face); the busiest level last.
//
//   busiest_level [--kind 1|2|3] [--level ID]... [--minutes 20]
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "BenchSupport.hpp"
#include "BusiestBattle.hpp"
#include "engine/engine.hpp"
#include "engine/headless.hpp"
#include "engine/log.hpp"

namespace {

// Every monster the schedule spawns before the battle's own end.
int scheduled(const RaidConfig& r) {
    int n = 0;
    for (const ScheduleEntry& e : r.times)
        if (e.group && (r.winMode != 2 || e.second <= r.winModeValue) && r.entryAt(e.second) == &e)
            n += int(spawnedMonsters(*e.group).size());
    return n;
}

struct Row {
    int kind = 0, level = 0, scheduled = 0;
    busiest::Peak peak;
    bool started = false;
};

Row survey(int kind, int level, int capFrames) {
    Row row;
    row.kind = kind;
    row.level = level;
    auto dir = bench::tempDir("survey");
    {
        eng::LogCapture quiet;
        eng::Engine engine(bench::options(dir));
        eng::HeadlessPlatform host(engine);
        if (busiest::toHub(host)) {
            if (const RaidConfig* r = findRaid(kind, level)) row.scheduled = scheduled(*r);
            auto frame = [&] { host.step(); };
            row.started = busiest::enterBattle(level, kind, frame);
            if (row.started) row.peak = busiest::playThrough(frame, capFrames);
        }
        Dorivuraver::shutdown();
    }
    std::filesystem::remove_all(dir);
    return row;
}

// The level ids of a kind, read from a started game's tables.
std::vector<int> levelsOf(int kind) {
    std::vector<int> ids;
    auto dir = bench::tempDir("survey-ids");
    {
        eng::LogCapture quiet;
        eng::Engine engine(bench::options(dir));
        Dorivuraver::run(1);
        if (const auto* t = raidTable(kind))
            for (const RaidConfig& r : *t)
                // A campaign button that opens a bonus level is played as that bonus level.
                if (kind != RaidKind::Campaign || chooseLevel(r.id).kind == RaidKind::Campaign) ids.push_back(r.id);
        Dorivuraver::shutdown();
    }
    std::filesystem::remove_all(dir);
    return ids;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"busiest_level: the level with the most monsters on the field at once"};
    std::vector<int> kinds, levels;
    double minutes = 20;
    app.add_option("--kind", kinds, "1 campaign, 2 bonus, 3 endless (default all three)")
        ->check(CLI::IsMember({1, 2, 3}));
    app.add_option("--level", levels, "only these level ids");
    app.add_option("--minutes", minutes, "battle time at most, per level (the endless run has no end)");
    CLI11_PARSE(app, argc, argv);
    if (kinds.empty()) kinds = {RaidKind::Campaign, RaidKind::Bonus, RaidKind::Endless};
    const int cap = int(minutes * 60 * 60);

    Row best;
    std::printf("%-5s %5s %5s %6s %7s %9s\n", "kind", "level", "peak", "frame", "frames", "scheduled");
    for (int kind : kinds)
        for (int level : levels.empty() ? levelsOf(kind) : levels) {
            const Row r = survey(kind, level, cap);
            if (!r.started) {
                std::printf("%-5d %5d  (the battle did not start)\n", kind, level);
                continue;
            }
            std::printf("%-5d %5d %5d %6d %7d %9d\n", kind, level, r.peak.monsters, r.peak.frame, r.peak.frames,
                        r.scheduled);
            std::fflush(stdout);
            if (r.peak.monsters > best.peak.monsters) best = r;
        }
    if (best.peak.monsters == 0) {
        std::cerr << "busiest_level: no battle was played\n";
        return 1;
    }
    std::printf("busiest: kind %d level %d, %d monsters at once at battle frame %d\n", best.kind, best.level,
                best.peak.monsters, best.peak.frame);
    return 0;
}
