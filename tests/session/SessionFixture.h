#pragma once

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "session/DataManager.h"
#include "session/ResourceManager.h"
#include "shell/EventManager.h"
#include "shell/ShellTemplates.h"
#include "shell/UIRoot.h"
#include "tests/support/Harness.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/StandInServer.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <stb_image_write.h>
#include <string>
#include <string_view>
#include <vector>

namespace session_test {

using Json = nlohmann::ordered_json;

inline void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

// A grey JPEG of the given size.
inline std::string Jpeg(int width, int height) {
    const std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width * height * 3), 128);
    std::string file;
    stbi_write_jpg_to_func(AppendBytes, &file, width, height, 3, rgb.data(), 90);
    return file;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The messages of today's dated log of a folder, in the order written, each entry's stamp checked.
inline std::vector<std::string> LogMessages(std::string_view folder) {
    const std::string text = app::ResourceManager::ReadFile(
        "log/" + std::string(folder) + "/" + Nubo::Utils::DateTime::Now().ToString("yyyyMMdd") + ".txt");
    std::vector<std::string> messages;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\n\n", at);
        const std::string entry = text.substr(at, end - at);
        EXPECT_EQ(entry.find(':'), 14u) << entry;
        messages.push_back(entry.substr(15));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return messages;
}

// A session against the stand-in server: the host's server map points at it, the build list holds
// empty scenes 0 to 3 and the engine log is kept.
class SessionTest : public testing::Test {
  protected:
    void SetUp() override {
        previousSink = engine::Debug::SetSink(
            [this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
        app::EventManager::ResetInstance();
        host.language = "1";
        host.serverAddress = Json{
            {"Tarnwell", server.ChannelAddress()},
            {"Olvey", server.Address() + "/upload"},
            {"Velmo", server.Address() + "/velmor"},
            {"File", server.Address() + "/files/"},
            {"Durrak", server.Address()},
            {"Key",
             "record-key"}}.dump();
        std::vector<engine::SceneBuild> scenes;
        for (const char* name : {"Entry", "PhotoRoom", "Editor", "AR"})
            scenes.push_back({static_cast<int>(scenes.size()), name, [] {}});
        engine::SceneManager::SetBuildList(std::move(scenes));
        // The session only has to put the panel up.
        CountWarnings();
    }
    void TearDown() override {
        engine::Debug::SetSink(previousSink);
        app::EventManager::ResetInstance();
    }

    app::DataManager* CreateHub(const Json& record) {
        host.interfaceData = record.dump();
        return engine::SceneObject::Create("DataManager")->AddComponent<app::DataManager>();
    }

    bool Logged(std::string_view text) const {
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // A new run: hub, scene state and scenes from nothing, a fresh data folder.
    test::Harness& Restart() {
        run.reset();
        app::EventManager::ResetInstance();
        warnings = 0;
        return run.emplace();
    }
    test::Harness& harness() { return *run; }
    // Waits on the loopback server, which game time does not move.
    bool Until(const std::function<bool()>& predicate) { return run->RunUntilReal(predicate); }
    // A tenth of a second of real time, for what must not happen meanwhile.
    void Settle() {
        run->RunUntilReal([] { return false; }, 0.1);
    }
    // The shell's templates and a UI root; the warning panel stays counted.
    app::UIRoot& WithUI() {
        app::RegisterShellTemplates();
        CountWarnings();
        return *engine::Resources::Instantiate("Prefabs/UIRoot")->GetComponent<app::UIRoot>();
    }
    void CountWarnings() {
        engine::Resources::RegisterTemplate("Prefabs/Panel_Warning",
                                            [this](engine::SceneObject&) { ++warnings; });
    }

    std::filesystem::path DataFolder() { return harness().dataFolder() / "data"; }
    // The stored room of the demo: its camera-setting reply and its pictures.
    std::filesystem::path Examples() { return harness().resourceRoot().parent_path() / "examples"; }
    std::filesystem::path StoredRoom() { return Examples() / "rooms" / "camerasetting.json"; }
    void ServeStoredRoom() {
        server.ServeCameraSetting(StoredRoom());
        server.ServeFolder("/files/", Examples());
    }

    std::optional<test::Harness> run{std::in_place};
    testing_support::RecordingHost host;
    testing_support::StandInServer server;
    engine::Debug::Sink previousSink;
    std::vector<std::string> log;
    int warnings = 0;
};

} // namespace session_test
