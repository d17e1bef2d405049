#pragma once

#include "engine/core/Debug.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace fuzz

// Each fuzz program includes this once. Logging every refused input would cost most of the run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetSink([](engine::LogLevel, std::string_view) {});
    return 0;
}
