// Path search on a 100 x 100 grid with obstacles (target: at most 2 ms a search).
#include <benchmark/benchmark.h>

#include <random>

#include "utils/Astar.hpp"

namespace {
constexpr int kSize = 100;

// A fifth of the cells blocked at random, corners kept free.
Astar::Grid scattered(unsigned seed) {
    std::mt19937 rng(seed);
    std::bernoulli_distribution wall(0.2);
    Astar::Grid g(kSize, std::vector<int>(kSize, 0));
    for (int x = 0; x < kSize; ++x)
        for (int y = 0; y < kSize; ++y) g[x][y] = wall(rng) ? 1 : 0;
    g[0][0] = g[kSize - 1][kSize - 1] = 0;
    return g;
}

// Long walls with one gap each, alternating ends: the way snakes across the whole map.
Astar::Grid serpentine() {
    Astar::Grid g(kSize, std::vector<int>(kSize, 0));
    for (int y = 2; y < kSize - 1; y += 3) {
        for (int x = 0; x < kSize; ++x) g[x][y] = 1;
        g[(y / 3) % 2 ? 0 : kSize - 1][y] = 0;
    }
    return g;
}

void run(benchmark::State& state, const Astar::Grid& grid, int gx, int gy) {
    Astar a;
    a.set_map(grid);
    size_t length = 0;
    for (auto _ : state) {
        auto path = a.findWay(0, 0, gx, gy);
        length = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["path_cells"] = double(length);
}
}  // namespace

// The first scattered map on which the far corner can be reached from the near one.
Astar::Grid reachable() {
    for (unsigned seed = 1;; ++seed) {
        Astar a;
        Astar::Grid g = scattered(seed);
        a.set_map(g);
        if (!a.findWay(0, 0, kSize - 1, kSize - 1).empty()) return g;
    }
}

static void BM_PathSearchScatteredObstacles(benchmark::State& state) {
    run(state, reachable(), kSize - 1, kSize - 1);
}
BENCHMARK(BM_PathSearchScatteredObstacles)->Unit(benchmark::kMicrosecond);

static void BM_PathSearchSerpentine(benchmark::State& state) {
    run(state, serpentine(), kSize - 1, kSize - 1);
}
BENCHMARK(BM_PathSearchSerpentine)->Unit(benchmark::kMicrosecond);

// No way through: the search exhausts every reachable cell.
static void BM_PathSearchWalledGoal(benchmark::State& state) {
    Astar::Grid g = reachable();
    for (int x = kSize - 3; x < kSize; ++x) g[x][kSize - 3] = 1;
    for (int y = kSize - 3; y < kSize; ++y) g[kSize - 3][y] = 1;
    run(state, g, kSize - 1, kSize - 1);
}
BENCHMARK(BM_PathSearchWalledGoal)->Unit(benchmark::kMicrosecond);
