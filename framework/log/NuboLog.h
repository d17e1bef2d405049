#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Nubo {

// One kept entry: the content as kept (with its "[warning]"/"[error]" prefix) and its colour.
struct LogObject {
    std::string tag;
    std::string content;
    engine::Color contentColor;
};

enum class LogKind { Message = 0, Error = 1, Warning = 2 };

// The framework's tagged logger: every call goes to the engine log as "[stamp][tag]content", and the
// newest entries stay in memory for a display to read. Main thread only.
class NuboLog : public engine::Component {
  public:
    static constexpr int Level_Nubo_Base = 6;
    static constexpr int Level_Nubo_Object = 5;
    static constexpr int Level_Nubo_Layer = 4;
    static constexpr int Level_Game_Base = 3;
    static constexpr int Level_Game_Object = 2;
    static constexpr int Level_Game_Layer = 1;
    static constexpr std::size_t MAXLOGCOUNT = 5;

    NuboLog() { contents.reserve(MAXLOGCOUNT); }

    // Kept entries, oldest first.
    std::vector<LogObject> contents;
    bool m_enableGameLog = true;
    // Lowest level that is kept; the engine log gets every level.
    int m_enableLogLevel = 0;
    bool m_enableTolkaLog = true;
    // Also write each kept entry's content to the file "log" of the persistent data folder.
    bool m_writelog = false;

    // The logger, made on first use as "LogSystem" under the framework root; none once quitting.
    static NuboLog* Instance();

    static void Log(std::string_view tag, int level, std::string_view content);
    static void LogError(std::string_view tag, int level, std::string_view content);
    static void LogWarning(std::string_view tag, int level, std::string_view content);

    void _Log(LogKind kind, std::string_view tag, int level, std::string_view content);

  private:
    static void LogWith(LogKind kind, std::string_view tag, int level, std::string_view content);

    static inline engine::Ref<NuboLog> s_nubolog;
};

} // namespace Nubo
