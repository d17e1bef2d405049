// The desktop host of a design session: hands the session record, the language and the server map to
// the 3D part, runs its frame loop in a window where a display exists (headless otherwise), and tells
// in plain words what the session does.
#include "app/ScriptedSteps.h"
#include "ar/ARScene.h"
#include "devtests/LauncherScene.h"
#include "engine/ar/ARSession.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/Snapshot.h"
#include "engine/host/Window.h"
#include "engine/platform/Input.h"
#include "engine/platform/Paths.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "scenes/SceneBuildList.h"
#include "session/DataManager.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The default paths are relative, so they fit a start from the folder that holds examples.
struct Options {
    std::string session = "examples/session.json";
    std::string servers = "examples/servers.json";
    std::string language = "1";
    std::string dataFolder; // empty: the platform's default
    std::string snapshot;   // empty: no picture of the screen at the end
    std::string steps;      // empty: no scripted input
    std::string arScript;   // empty: the AR session tracks nothing
    // How long the session runs; unset: 8 seconds headless, until the window is closed in a window.
    std::optional<double> seconds;
    // Opens the developers' launcher instead of a design session.
    bool launcher = false;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: roomdesign [--session FILE] [--servers FILE] [--language 1|2] [--data DIR] "
                 "[--seconds N] [--snapshot FILE.png] [--steps FILE] [--ar-script FILE] [--launcher]\n");
}

// Fills options from left to right and returns false at the first flag or value it cannot take;
// main then stops, so half-filled options are not used. A flag given twice keeps its last value.
// File names and the language are stored as given.
bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--launcher") {
            options.launcher = true;
            continue;
        }
        // The launcher flag stands alone and is handled above. Any other flag needs a word after
        // it, and that word is taken as its value even if it starts with dashes.
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (flag == "--session")
            options.session = value;
        else if (flag == "--servers")
            options.servers = value;
        else if (flag == "--language")
            options.language = value;
        else if (flag == "--data")
            options.dataFolder = value;
        else if (flag == "--snapshot")
            options.snapshot = value;
        else if (flag == "--steps")
            options.steps = value;
        else if (flag == "--ar-script")
            options.arScript = value;
        else if (flag == "--seconds") {
            double seconds = 0;
            // The whole text has to be the number: "8s" stops at the s and is refused, as are 0
            // and negative values.
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
            if (error != std::errc() || end != value.data() + value.size() || seconds <= 0) return false;
            options.seconds = seconds;
        } else
            return false;
    }
    return true;
}

// Engine log lines worth telling, by their start, and how to tell them.
struct Telling {
    // Both views point into string literals, which live as long as the program.
    std::string_view start;
    std::string_view words;
    bool withRest = true; // the rest of the line follows the words
};
// The first row that matches is used. No start here is the beginning of another, so the order of
// the rows is free; a new row that breaks this has to stand with the longer start first.
constexpr std::array kTellings{
    Telling{"-----LoadLocalTexture begin----", "reading the room photo "},
    Telling{"----GetTexturePath is NULL----", "the session names no room photo"},
    Telling{"--------DataManager LoadScene----------", "loading scene "},
    Telling{"----Load Background Texture------", "downloading the room's background "},
    Telling{"----Load Background Success------", "background downloaded: "},
    Telling{"url:", "request sent: "},
    Telling{"request.error:", "request failed: "},
    Telling{"==================SendPostRequest Back", "request answered", false},
    Telling{"usage event ", "usage record: "},
    Telling{"-----------------Return-----------------", "the user pressed return"},
    Telling{"------------CallIosMethod-------------", "host call: "},
    Telling{"AR: ", "AR mode: "},
    Telling{"the design's ", "the design's "},
    Telling{"the local draft is saved", "the local draft is saved"},
    Telling{"the product ", "the product "},
};

// Warnings and errors are printed whole, indented and labelled. An Info line is printed when a row
// of kTellings fits its start; otherwise it is found in the log file alone. A string_view has no
// closing zero, hence the explicit lengths in the formats.
void Tell(engine::LogLevel level, std::string_view line) {
    if (level != engine::LogLevel::Info) {
        std::printf("  %s: %.*s\n", level == engine::LogLevel::Error ? "error" : "warning",
                    static_cast<int>(line.size()), line.data());
        return;
    }
    for (const Telling& telling : kTellings)
        if (line.starts_with(telling.start)) {
            // "AR: scanning" is told as "AR mode: scanning". A row with withRest false prints its
            // words and drops the remainder.
            const std::string_view rest = telling.withRest ? line.substr(telling.start.size()) : "";
            std::printf("%.*s%.*s\n", static_cast<int>(telling.words.size()), telling.words.data(),
                        static_cast<int>(rest.size()), rest.data());
            return;
        }
}

} // namespace

// Returns 2 when the command line, the steps or the AR script cannot be used, 1 when a design
// session ends without its interface data, and 0 otherwise. These inputs are checked first, so a
// typing error ends the run before a log, host or window is opened.
int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        Usage();
        return 2;
    }
    std::vector<app::ScriptedStep> steps;
    if (!options.steps.empty()) {
        const std::optional<std::vector<app::ScriptedStep>> read = app::ReadSteps(options.steps);
        if (!read) {
            std::fprintf(stderr, "roomdesign: %s is no readable list of steps\n", options.steps.c_str());
            return 2;
        }
        steps = *read;
    }
    std::shared_ptr<const engine::ar::ARScript> arScript;
    if (!options.arScript.empty()) {
        std::string error;
        std::optional<engine::ar::ARScript> read = engine::ar::ARScript::Load(options.arScript, error);
        if (!read) {
            std::fprintf(stderr, "roomdesign: %s\n", error.c_str());
            return 2;
        }
        arScript = std::make_shared<const engine::ar::ARScript>(std::move(*read));
    }
    // Has to come before the log path is formed, because that path is built from this folder.
    if (!options.dataFolder.empty()) engine::Paths::SetPersistentDataPath(options.dataFolder);
    const std::filesystem::path logFile =
        std::filesystem::path(engine::Paths::PersistentDataPath()) / "roomdesign.log";
    // Opened for appending, so runs that share a data folder add to one log.
    std::ofstream log(logFile, std::ios::app);
    // The sink refers to the local log stream, which is why it is taken out again before main
    // returns.
    engine::Debug::SetSink([&log](engine::LogLevel level, std::string_view line) {
        log << line << '\n';
        Tell(level, line);
    });
    std::printf("design session on %s (data folder %s; engine log in %s)\n", options.session.c_str(),
                engine::Paths::PersistentDataPath().c_str(), logFile.string().c_str());

    engine::host::DesktopHost host(options.session, options.servers, options.language);
    engine::host::SetCurrent(&host);
    engine::RealClock clock;
    // Declared outside the block so that it survives it. The window, renderer and runtime are
    // destroyed at the block's closing brace, while the log sink and the current host are still
    // set for whatever their teardown calls.
    int exitCode = 0;
    {
        engine::Runtime runtime(clock);
        engine::ar::ARSession::SetScript(arScript);
        engine::Renderer renderer(runtime);
        std::unique_ptr<engine::host::Window> window;
        // Without an active renderer no window is opened, and a null window means headless for the
        // rest of main.
        if (renderer.active())
            window =
                engine::host::Window::Open("Room design", engine::Screen::width(), engine::Screen::height());
        if (window) {
            std::printf("the screen is shown in a window at %g%% (F12 writes a snapshot)\n",
                        window->fit().scale * 100);
            // With --snapshot given, F12 and the picture at the end use the same file; without it
            // F12 still has a place to write to in the data folder.
            const std::string keyed =
                options.snapshot.empty()
                    ? (std::filesystem::path(engine::Paths::PersistentDataPath()) / "snapshot.png").string()
                    : options.snapshot;
            // A close request is turned into Quit here, so closing the window ends the loop by the
            // same way as the time limit. The request for a snapshot is asked before the picture,
            // so frames without one write nothing.
            runtime.inputHooks.Add([&window, &renderer, keyed] {
                window->PumpEvents();
                if (window->closeRequested()) engine::Application::Quit();
                if (window->TakeSnapshotRequest() &&
                    engine::host::WriteSnapshot(renderer.ScreenPicture(), keyed))
                    std::printf("snapshot written to %s\n", keyed.c_str());
            });
            runtime.renderHooks.Add([&window, &renderer] { window->Present(renderer.ScreenPicture()); });
        } else {
            std::printf("running headless\n");
        }
        std::vector<engine::SceneBuild> scenes = app::SceneBuildList(app::BuildARScene);
        for (engine::SceneBuild& scene : app::LauncherScenes())
            scenes.push_back(std::move(scene));
        // LoadScene below refers to a scene of this list, so the list is set first.
        engine::SceneManager::SetBuildList(std::move(scenes));
        engine::SceneManager::LoadScene(options.launcher ? app::kLauncherScene : app::kEntryScene);

        // Step times count from here, after the window is open and the first scene is asked for,
        // not from the start of the program.
        const double start = clock.Now();
        std::size_t next = 0;
        std::deque<std::function<void()>> touches;
        // Tells whether the next unplayed step is of the wanted kind and its time has come. Only
        // steps[next] is looked at, so file order beats the times: after "5 tap" a line "2
        // snapshot" waits until the tap has been played.
        const auto due = [&](bool snapshot) {
            return next < steps.size() && (steps[next].verb == "snapshot") == snapshot &&
                   clock.Now() - start >= steps[next].at;
        };
        runtime.inputHooks.Add([&] {
            // A new gesture is fetched when the queue is empty, and one closure runs per call. Two
            // taps both due at second 1 therefore play one after the other: begin, end, begin, end
            // over four frames.
            if (touches.empty() && due(false)) touches = app::Touches(steps[next++]);
            if (touches.empty()) return;
            // Run before it is popped, since pop_front destroys the closure.
            touches.front()();
            touches.pop_front();
        });
        runtime.frameHooks.Add([&] {
            // A snapshot waits for the queue to empty, so the gesture before it has lifted its
            // fingers. At most one is written in a call.
            if (!touches.empty() || !due(true)) return;
            const std::string& file = steps[next++].file;
            if (engine::host::WriteSnapshot(renderer.ScreenPicture(), file))
                std::printf("picture of the screen written to %s\n", file.c_str());
        });

        // Infinity makes the end time infinite too, so the clock never reaches it and a window
        // stays until closed; --seconds limits a window as well.
        const double seconds =
            options.seconds.value_or(window ? std::numeric_limits<double>::infinity() : 8.0);
        const double end = clock.Now() + seconds;
        std::string scene;
        // Starts below any percentage so that the first value read counts as a change. A value of
        // 0 is remembered but not told.
        int percent = -1;
        // Whether async was set at the last frame. The message about the loading screen is due on
        // the change from set to null, and would be repeated or missed without this memory.
        bool held = false;
        int frames = 0;
        runtime.frameHooks.Add([&] {
            ++frames;
            if (const std::string& active = engine::SceneManager::GetActiveScene().name(); active != scene) {
                scene = active;
                std::printf("scene opened: %s\n", scene.c_str());
            }
            // There may be no DataManager yet, so it is asked for again on each frame.
            if (const app::DataManager* hub = app::DataManager::Instance()) {
                if (hub->Loadingpercent() != percent) {
                    percent = hub->Loadingpercent();
                    if (percent > 0) std::printf("data loaded: %d%%\n", percent);
                }
                if (held && !hub->async) std::printf("the loading screen reached 100%%: the scene opens\n");
                held = hub->async != nullptr;
            }
            if (host.finishRequested() || clock.Now() >= end) engine::Application::Quit();
        });
        runtime.Run();
        // Several reasons can hold at once; the host's request is told before a closed window, and
        // that before the time limit.
        if (host.finishRequested()) {
            std::printf("the session handed control back to the host after %d frames\n", frames);
        } else if (window && window->closeRequested()) {
            std::printf("the window was closed after %d frames in scene %s\n", frames, scene.c_str());
        } else {
            std::printf("stopped after %g seconds (%d frames) in scene %s\n", seconds, frames, scene.c_str());
        }
        // Still inside the block because the picture comes from the renderer.
        if (!options.snapshot.empty() &&
            engine::host::WriteSnapshot(renderer.ScreenPicture(), options.snapshot))
            std::printf("the screen at the end is written to %s\n", options.snapshot.c_str());
        // The launcher opens no design session, so the lack of interface data is no failure there.
        if (!options.launcher &&
            (!app::DataManager::Instance() || !app::DataManager::Instance()->m_InterfaceData))
            exitCode = 1;
    }
    // Both calls drop references to locals of main, the log and the host, before these are
    // destroyed.
    engine::Debug::SetSink({});
    engine::host::SetCurrent(nullptr);
    return exitCode;
}
