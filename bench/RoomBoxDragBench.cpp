// One frame of dragging a face of the photo room's box: the finger moves, the floor follows, the five
// faces are built again and the outlines redrawn, as every drag frame does it.
#include "engine/platform/Input.h"
#include "scenes/MeshController.h"
#include "scenes/RoomSetupTemplates.h"
#include "scenes/SceneBuildList.h"
#include "session/SceneDataController.h"
#include "shell/ShellTemplates.h"
#include "tests/support/Harness.h"

#include <benchmark/benchmark.h>

namespace {

void DragFrame(benchmark::State& state) {
    test::Harness harness;
    app::RegisterShellTemplates();
    app::RegisterRoomSetupTemplates();
    // A portrait photo to frame, as the set-up has one when the room scene opens.
    engine::SceneObject::Create("SceneDataController")->AddComponent<app::SceneDataController>()->background =
        std::make_shared<const engine::Sprite>(engine::Sprite{nullptr, {0, 0, 1080, 1920}});
    app::SceneBuildList()[app::kPhotoRoomScene].build();
    harness.Frame();
    app::MeshController* box = app::MeshController::Instance();
    box->b = false; // the frame's own swipe would move the face a second time
    engine::Input::BeginTouch(0, {540, 300});
    harness.Frame();
    float y = 300;
    for (auto _ : state) {
        y = y > 320 ? 300 : y + 1; // up and back, so the floor stays below the camera
        engine::Input::MoveTouch(0, {540, y});
        box->MoveWalls(app::WallSpace::Down);
        harness.Frame();
    }
}

} // namespace

BENCHMARK(DragFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
