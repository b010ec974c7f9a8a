// Loading every design table (target: 5 ms).
#include <benchmark/benchmark.h>

#include "data/TotalData.hpp"
#include "data/data_gunConfig.hpp"

static void BM_LoadDesignTables(benchmark::State& state) {
    for (auto _ : state) {
        TotalData::unload();
        TotalData::load();
        benchmark::DoNotOptimize(data_gunConfigs().size());
    }
}
BENCHMARK(BM_LoadDesignTables)->Unit(benchmark::kMicrosecond);
