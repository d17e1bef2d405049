// The desktop host of a design session: hands the session record, the language and the server map to
// the 3D part, runs its frame loop headless and reports what the session does.
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/host/DesktopHost.h"
#include "engine/platform/Paths.h"
#include "framework/GlobalData.h"
#include "session/DataManager.h"
#include "shell/ExtensionMethods.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

struct Options {
    std::string session = "examples/session.json";
    std::string servers = "examples/servers.json";
    std::string language = "1";
    std::string dataFolder;  // empty: the platform's default
    double seconds = 2;
};

void Usage() {
    std::fprintf(stderr, "usage: roomdesign [--session FILE] [--servers FILE] [--language 1|2] [--data DIR] "
                         "[--seconds N]\n");
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (i + 1 >= argc)
            return false;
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
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), options.seconds);
            if (error != std::errc() || end != value.data() + value.size() || options.seconds <= 0)
                return false;
        } else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        Usage();
        return 2;
    }
    if (!options.dataFolder.empty())
        engine::Paths::SetPersistentDataPath(options.dataFolder);

    engine::host::DesktopHost host(options.session, options.servers, options.language);
    engine::host::SetCurrent(&host);
    engine::RealClock clock;
    engine::Runtime runtime(clock);

    Nubo::GlobalData* root = Nubo::GlobalData::GetOne();
    std::printf("framework started: version %s, data folder %s\n", root->m_config.gameVersion.c_str(),
                root->m_config.localFilePath.c_str());
    const auto servers = Nubo::GlobalData::getServerAddress();
    std::printf("command server: %s\n", servers ? (*servers)[0].c_str() : "(no server map)");

    auto* session = engine::SceneObject::Create("DataManager")->AddComponent<app::DataManager>();
    if (!session->m_InterfaceData) {
        std::printf("no session record from the host: nothing to run\n");
        return 1;
    }
    std::printf("session for user %s: scene index %d, language %s\n",
                app::ExtensionMethods::GetHashtableStringValue(&*session->m_InterfaceData, "uid").c_str(), session->sceneIndex,
                session->Language == 2 ? "Chinese" : "English");

    const double end = clock.Now() + options.seconds;
    int frames = 0;
    runtime.frameHooks.Add([&] {
        ++frames;
        if (host.finishRequested() || clock.Now() >= end)
            engine::Application::Quit();
    });
    runtime.Run();
    std::printf("%s after %d frames\n", host.finishRequested() ? "the session handed control back to the host"
                                                              : "time is up",
                frames);
    engine::host::SetCurrent(nullptr);
    return 0;
}
