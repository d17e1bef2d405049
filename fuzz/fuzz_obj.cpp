// OBJ model texts, parsed as the loader's background job does.
#include "fuzz/FuzzSupport.h"
#include "models/OBJLoader.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    (void)app::OBJLoader::Parse(fuzz::Text(data, size), error);
    return 0;
}
