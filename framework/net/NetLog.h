#pragma once

#include "engine/core/Debug.h"

#include <string>
#include <string_view>

namespace Nubo {

// The channel's log lines, tagged as the framework logger tags them.
inline void NetLog(std::string_view tag, int level, std::string_view content) {
    engine::Debug::Log("[" + std::string(tag) + "|" + std::to_string(level) + "] " + std::string(content));
}

inline void NetLogError(std::string_view content) {
    engine::Debug::LogError(content);
}

} // namespace Nubo
