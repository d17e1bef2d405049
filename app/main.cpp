// The desktop host of a design session: hands the session record, the language and the server map to
// the 3D part, runs its frame loop headless and tells in plain words what the session does.
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/host/DesktopHost.h"
#include "engine/platform/Paths.h"
#include "engine/scene/SceneManager.h"
#include "scenes/SceneBuildList.h"
#include "session/DataManager.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

struct Options {
    std::string session = "examples/session.json";
    std::string servers = "examples/servers.json";
    std::string language = "1";
    std::string dataFolder; // empty: the platform's default
    double seconds = 8;
};

void Usage() {
    std::fprintf(stderr, "usage: roomdesign [--session FILE] [--servers FILE] [--language 1|2] [--data DIR] "
                         "[--seconds N]\n");
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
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
        else if (flag == "--seconds") {
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), options.seconds);
            if (error != std::errc() || end != value.data() + value.size() || options.seconds <= 0)
                return false;
        } else
            return false;
    }
    return true;
}

// Engine log lines worth telling, by their start, and how to tell them.
struct Telling {
    std::string_view start;
    std::string_view words;
    bool withRest = true;  // the rest of the line follows the words
};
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

void Tell(engine::LogLevel level, std::string_view line) {
    if (level != engine::LogLevel::Info) {
        std::printf("  %s: %.*s\n", level == engine::LogLevel::Error ? "error" : "warning",
                    static_cast<int>(line.size()), line.data());
        return;
    }
    for (const Telling& telling : kTellings)
        if (line.starts_with(telling.start)) {
            const std::string_view rest = telling.withRest ? line.substr(telling.start.size()) : "";
            std::printf("%.*s%.*s\n", static_cast<int>(telling.words.size()), telling.words.data(),
                        static_cast<int>(rest.size()), rest.data());
            return;
        }
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        Usage();
        return 2;
    }
    if (!options.dataFolder.empty()) engine::Paths::SetPersistentDataPath(options.dataFolder);
    const std::filesystem::path logFile =
        std::filesystem::path(engine::Paths::PersistentDataPath()) / "roomdesign.log";
    std::ofstream log(logFile, std::ios::app);
    engine::Debug::SetSink([&log](engine::LogLevel level, std::string_view line) {
        log << line << '\n';
        Tell(level, line);
    });
    std::printf("design session on %s (data folder %s; engine log in %s)\n", options.session.c_str(),
                engine::Paths::PersistentDataPath().c_str(), logFile.string().c_str());

    engine::host::DesktopHost host(options.session, options.servers, options.language);
    engine::host::SetCurrent(&host);
    engine::RealClock clock;
    int exitCode = 0;
    {
        engine::Runtime runtime(clock);
        engine::SceneManager::SetBuildList(app::SceneBuildList());
        engine::SceneManager::LoadScene(app::kEntryScene);

        const double end = clock.Now() + options.seconds;
        std::string scene;
        int percent = -1;
        bool held = false;
        int frames = 0;
        runtime.frameHooks.Add([&] {
            ++frames;
            if (const std::string& active = engine::SceneManager::GetActiveScene().name(); active != scene) {
                scene = active;
                std::printf("scene opened: %s\n", scene.c_str());
            }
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
        if (host.finishRequested()) {
            std::printf("the session handed control back to the host after %d frames\n", frames);
        } else {
            std::printf("stopped after %g seconds (%d frames) in scene %s\n", options.seconds, frames,
                        scene.c_str());
        }
        if (!app::DataManager::Instance() || !app::DataManager::Instance()->m_InterfaceData) exitCode = 1;
    }
    engine::Debug::SetSink({});
    engine::host::SetCurrent(nullptr);
    return exitCode;
}
