#pragma once

#include <string>

namespace Nubo {

// The key of the shipped encrypted resource files and of the content packs: a setting of 16 ASCII
// characters that must equal the key the files were encrypted with.
inline constexpr const char* defaultResourceKey = "DATA_QX_VM_CELLO";
inline std::string resourceKey = defaultResourceKey;

} // namespace Nubo
