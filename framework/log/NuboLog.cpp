/*
 * Sends tagged messages to the engine log and keeps the latest few in memory. Log, LogError and
 * LogWarning differ only in the kind they hand to LogWith, which finds the shared logger through
 * Instance and calls its _Log. Without a logger, LogWith writes the engine line directly, so the
 * logger's switches don't apply then.
 */
#include "framework/log/NuboLog.h"

#include "engine/core/Debug.h"
#include "engine/platform/Paths.h"
#include "framework/GlobalData.h"
#include "framework/storage/NuboFile.h"
#include "framework/utils/NuboUtils.h"

#include <cstdint>
#include <span>

namespace Nubo {
namespace {

void WriteLine(LogKind kind, std::string_view tag, std::string_view content) {
    const std::int64_t stamp = Utils::NuboUtils::ConvertDateTimeInt(Utils::DateTime::Now());
    std::string line = "[" + std::to_string(stamp) + "][";
    line.append(tag).append("]").append(content);
    switch (kind) {
    case LogKind::Message:
        engine::Debug::Log(line);
        break;
    case LogKind::Error:
        engine::Debug::LogError(line);
        break;
    case LogKind::Warning:
        engine::Debug::LogWarning(line);
        break;
    }
}

} // namespace

NuboLog* NuboLog::Instance() {
    if (s_nubolog) return s_nubolog.get();
    GlobalData* root = GlobalData::GetOne();
    // Nothing is stored in this case, so the next call asks for the root again.
    if (!root) return nullptr;
    NuboLog* log = GlobalData::CreateBindingGameObject<NuboLog>("LogSystem", root->transform());
    s_nubolog = log;
    return log;
}

void NuboLog::Log(std::string_view tag, int level, std::string_view content) {
    LogWith(LogKind::Message, tag, level, content);
}
void NuboLog::LogError(std::string_view tag, int level, std::string_view content) {
    LogWith(LogKind::Error, tag, level, content);
}
void NuboLog::LogWarning(std::string_view tag, int level, std::string_view content) {
    LogWith(LogKind::Warning, tag, level, content);
}

void NuboLog::LogWith(LogKind kind, std::string_view tag, int level, std::string_view content) {
    if (NuboLog* log = Instance())
        log->_Log(kind, tag, level, content);
    else // quitting: no logger can be made, but the line still reaches the engine log
        WriteLine(kind, tag, content);
}

void NuboLog::_Log(LogKind kind, std::string_view tag, int level, std::string_view content) {
    // This switch alone governs the engine log. The level and m_enableGameLog govern keeping: with
    // m_enableLogLevel at 3, a level 2 message is written here but not kept, and a level 3 one is
    // both.
    if (m_enableTolkaLog) WriteLine(kind, tag, content);
    if (level < m_enableLogLevel || !m_enableGameLog) return;
    if (m_writelog) {
        const std::span bytes(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
        NuboFile::WriteFileContent(engine::Paths::PersistentDataPath() + "/log", bytes);
    }
    std::string kept = kind == LogKind::Warning ? "[warning]" : kind == LogKind::Error ? "[error]" : "";
    kept.append(content);
    const engine::Color colour = kind == LogKind::Warning ? engine::Color::yellow()
                                 : kind == LogKind::Error ? engine::Color::red()
                                                          : engine::Color::white();
    // Room is made before adding, so the list stays within its reserved size: with five entries
    // the oldest goes and the new one becomes the fifth. MAXLOGCOUNT must be at least 1, or this
    // would erase from an empty vector.
    while (contents.size() >= MAXLOGCOUNT)
        contents.erase(contents.begin());
    contents.push_back({std::string(tag), std::move(kept), colour});
}

} // namespace Nubo
