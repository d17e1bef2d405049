// Milliseconds per frame of the editor screen at 1080 x 1920, drawn headless: the example room's
// stored design opened from the stand-in server, its products assembled, then frames stepped with
// the renderer drawing each one.
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "tests/scenes/EditorSession.h"
#include "tests/support/Harness.h"

#include <benchmark/benchmark.h>

namespace {

void EditorScreen(benchmark::State& state) {
    test::Harness harness;
    scenes_test::EditorSession session(harness);
    engine::Renderer renderer(harness.runtime());
    if (!renderer.active()) {
        state.SkipWithError("no GL context");
        return;
    }
    if (!session.Open()) {
        state.SkipWithError("the editor did not open");
        return;
    }
    // The products are assembled over frames; drawing is measured once their meshes stop arriving.
    std::size_t shown = 0;
    int steady = 0;
    harness.RunUntilReal(
        [&] {
            const std::size_t now = engine::MeshRenderer::allRenderers().size();
            steady = now == shown ? steady + 1 : 0;
            shown = now;
            return shown > 0 && steady > 60;
        },
        20);
    for (auto _ : state)
        harness.Frame();
    state.counters["renderers"] = static_cast<double>(shown);
}

BENCHMARK(EditorScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
