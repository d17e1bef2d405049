// Packing and reading resource bundles of many assets, and looking their names up.
#include "engine/resources/ResourceBundle.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

// Every asset has its own name and the same two-byte body, so runs of different sizes differ in
// the number of entries, not in the size of one.
std::vector<engine::ResourceBundle::Asset> Assets(std::int64_t count) {
    std::vector<engine::ResourceBundle::Asset> assets;
    for (std::int64_t i = 0; i < count; ++i)
        assets.push_back({"models/m" + std::to_string(i) + ".txt", {'x', 'y'}});
    return assets;
}

void BM_PackAndLoad(benchmark::State& state) {
    // Built before the timed loop, so making the assets is not measured.
    const auto assets = Assets(state.range(0));
    std::string error;
    for (auto _ : state) {
        const auto file = engine::ResourceBundle::Pack(assets, error);
        benchmark::DoNotOptimize(engine::ResourceBundle::LoadFromMemory(*file, error));
    }
    // Counts assets rather than bundles: 10 iterations at 1000 assets report 10000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PackAndLoad)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

void BM_Contains(benchmark::State& state) {
    std::string error;
    const auto bundle = engine::ResourceBundle::LoadFromMemory(
        *engine::ResourceBundle::Pack(Assets(state.range(0)), error), error);
    // The modulo wraps from m99999 back to m0, so the loop asks only for names that were packed.
    std::int64_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            bundle->Contains("models/m" + std::to_string(i++ % state.range(0)) + ".txt"));
}
BENCHMARK(BM_Contains)->Arg(100000);

} // namespace

BENCHMARK_MAIN();
