/*
 * Drives the engine frame by frame for tests, on a manual clock that each frame moves by one fixed
 * step. The constructor points the engine's paths at a new folder before it starts the runtime,
 * and the destructor ends the runtime before it takes the folder away. The waiting methods all go
 * through Frame, so they differ just in when they stop.
 */
#include "tests/support/Harness.h"

#include "engine/core/Screen.h"
#include "engine/platform/Input.h"
#include "engine/platform/Paths.h"
#include "engine/resources/Resources.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

namespace test {
namespace {

std::filesystem::path MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "roomdesign-test-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so afterwards the pattern holds the real
    // folder name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("Harness: cannot create a temporary folder");
    return pattern;
}

} // namespace

Harness::Harness() : dataFolder_(MakeTempFolder()) {
    engine::Paths::SetPersistentDataPath((dataFolder_ / "data").string());
    engine::Paths::SetTemporaryCachePath((dataFolder_ / "tmp").string());
    engine::Input::Reset();
    runtime_.emplace(clock_);
    engine::Screen::SetSize(kScreenWidth, kScreenHeight);
}

Harness::~Harness() {
    runtime_.reset(); // objects go first: their OnDestroy may still use the data folder
    engine::Paths::SetPersistentDataPath("");
    engine::Paths::SetTemporaryCachePath("");
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder_, ignored);
}

void Harness::Frame() {
    clock_.Advance(kFrameTime);
    runtime_->Frame(kFrameTime);
}

void Harness::Advance(double seconds) {
    // The slack absorbs rounding before ceil: 0.1 s gives 3 frames even if the quotient lands a
    // hair above 3. Zero seconds run no frame.
    const int frames = static_cast<int>(std::ceil(seconds / kFrameTime - 1e-6));
    for (int i = 0; i < frames; ++i)
        Frame();
}

bool Harness::RunUntil(const std::function<bool()>& predicate, double limitSeconds) {
    for (double passed = 0; !predicate(); passed += kFrameTime) {
        // The predicate is asked before the limit is looked at, so a condition met by the last
        // frame still counts.
        if (passed >= limitSeconds - 1e-6) return false;
        Frame();
    }
    return true;
}

bool Harness::RunUntilReal(const std::function<bool()>& predicate, double realLimitSeconds,
                           int settleFrames) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realLimitSeconds);
    while (!predicate() && std::chrono::steady_clock::now() < deadline) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // These frames run after a timeout too, and the predicate is then asked afresh, so the result
    // describes the state after settling.
    for (int i = 0; i < settleFrames; ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return predicate();
}

std::filesystem::path Harness::resourceRoot() const {
    return engine::Resources::Root();
}

} // namespace test
