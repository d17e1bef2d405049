// Throughput of the OBJ parse and mesh build, in bytes of OBJ text per second, with the reference
// parser reading the same text in the same run.
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "models/OBJLoader.h"

#include <benchmark/benchmark.h>
#include <tiny_obj_loader.h>

#include <cstdio>
#include <string>

namespace {

// A furniture-like model: a few objects, each a grid of quads with positions, texture
// coordinates and normals, in two materials; some 20 MB of text.
const std::string& LargeOBJ() {
    static const std::string text = [] {
        constexpr int kObjects = 8, kSide = 180;
        std::string obj = "# generated\nmtllib model.mtl\n";
        char line[160];
        int base = 0;
        for (int o = 0; o < kObjects; ++o) {
            std::snprintf(line, sizeof line, "o part_%d\n", o);
            obj += line;
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x) {
                    std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\nvt %.6f %.6f\nvn %.6f %.6f %.6f\n",
                                  x * 12.5 + o * 3000.0, y * 7.25, (x * y % 17) * 0.5, x / double(kSide),
                                  y / double(kSide), 0.0, 0.6, 0.8);
                    obj += line;
                }
            for (int y = 0; y + 1 < kSide; ++y) {
                if (y % 45 == 0) {
                    std::snprintf(line, sizeof line, "usemtl %s\n", (y / 45) % 2 ? "fabric" : "oak veneer");
                    obj += line;
                }
                for (int x = 0; x + 1 < kSide; ++x) {
                    const int a = base + y * kSide + x + 1, b = a + 1, c = a + kSide + 1, d = a + kSide;
                    std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, b, b, b, c,
                                  c, c, d, d, d);
                    obj += line;
                }
            }
            base += kSide * kSide;
        }
        return obj;
    }();
    return text;
}

void OBJLoaderParse(benchmark::State& state) {
    const std::string& text = LargeOBJ();
    for (auto _ : state) {
        std::string error;
        auto data = app::OBJLoader::Parse(text, error);
        if (!data)
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void OBJLoaderParseAndBuild(benchmark::State& state) {
    const std::string& text = LargeOBJ();
    engine::ManualClock clock;
    engine::Runtime runtime(clock);
    for (auto _ : state) {
        std::string error;
        auto data = app::OBJLoader::Parse(text, error);
        engine::SceneObject* root = engine::SceneObject::Create("model");
        if (!data || !app::OBJLoader::BuildMeshes(*data, *root->transform()))
            state.SkipWithError("the model did not build");
        state.PauseTiming();
        engine::Destroy(root);
        runtime.Frame(0.02);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void ReferenceParse(benchmark::State& state) {
    const std::string& text = LargeOBJ();
    for (auto _ : state) {
        tinyobj::ObjReader reader;
        if (!reader.ParseFromString(text, ""))
            state.SkipWithError(reader.Error().c_str());
        benchmark::DoNotOptimize(reader.GetShapes().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

} // namespace

BENCHMARK(OBJLoaderParse)->Unit(benchmark::kMillisecond);
BENCHMARK(OBJLoaderParseAndBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceParse)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
