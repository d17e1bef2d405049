// Model texts as the file server compresses them.
#include "engine/text/LzString.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)engine::LzString::decompressFromBase64(fuzz::Text(data, size));
    return 0;
}
