// Key-value texts: what reads also writes, and what it writes reads again.
#include "framework/storage/NuboStringData.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Nubo::NuboStringData record;
    std::string error;
    if (!record.fromStringData(fuzz::Text(data, size), error)) return 0;
    const std::string written = record.toDataString();
    Nubo::NuboStringData again;
    // Kinds may change on the way (a whole float reads back as an integer); failing may not.
    if (!again.fromStringData(written, error)) std::abort();
    return 0;
}
