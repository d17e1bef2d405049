#pragma once

#include "engine/core/Debug.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace storage_test {

// A fresh folder per test, removed afterwards.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "storage_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::string at(const std::string& relative) const { return (root / relative).string(); }

    std::filesystem::path root;
};

// Collects the engine log while it lives.
class LogCapture {
public:
    LogCapture() {
        previous = engine::Debug::SetSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { engine::Debug::SetSink(previous); }

    bool contains(const std::string& part) const {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> lines;

private:
    engine::Debug::Sink previous;
};

inline std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace storage_test
