// Loading the monster catalogue (target: 5 ms) and testing one shot against
// one monster's body and head (target: 0.5 us).
#include <benchmark/benchmark.h>

#include "data/data_monsterConfig.hpp"
#include "entity/MonsterHitTest.hpp"

static void BM_LoadMonsterCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        data_monsterConfig::unload();
        data_monsterConfig::load();
        benchmark::DoNotOptimize(monsterConfigs().size());
    }
}
BENCHMARK(BM_LoadMonsterCatalogue)->Unit(benchmark::kMicrosecond);

// A 30-point outline and its head: monster2's first frame.
static void BM_BodyAndHeadTest(benchmark::State& state) {
    BodyHitShape body;
    HeadHitShape head;
    body.frames.push_back({{-6, 195}, {3, 177},   {0, 170},   {9, 164},  {32, 135},  {36, 119},  {50, 107},
                           {39, 98},  {28, 113},  {19, 134},  {10, 143}, {18, 105},  {20, 64},   {43, -5},
                           {29, -7},  {25, 8},    {4, 60},    {-4, 94},  {-25, 28},  {-22, 17},  {-44, 9},
                           {-35, 24}, {-30, 99},  {-22, 134}, {-26, 142}, {-51, 100}, {-66, 99}, {-52, 118},
                           {-25, 168}, {-33, 172}});
    head.frames.push_back({{-14, 182}, 15});
    monsterHit::MonsterShapes shapes(&body, &head);
    const monsterHit::Placement at{{812, 240}, 0.85f};
    // A spread of points over the figure: misses, body hits and headshots.
    std::vector<eng::Vec2> shots;
    for (int y = -10; y <= 200; y += 15)
        for (int x = -70; x <= 55; x += 12) shots.emplace_back(812 + x * 0.85f, 240 + y * 0.85f);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(shapes.shoot(103, at, shots[i]));
        if (++i == shots.size()) i = 0;
    }
}
BENCHMARK(BM_BodyAndHeadTest)->Unit(benchmark::kNanosecond);
