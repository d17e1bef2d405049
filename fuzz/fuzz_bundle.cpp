// Resource bundles from the content packs: read, then every asset asked for as a text.
#include "engine/resources/ResourceBundle.h"
#include "fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    if (const auto bundle = engine::ResourceBundle::LoadFromMemory({data, size}, error))
        for (const std::string& name : bundle->GetAllAssetNames())
            (void)bundle->LoadText(name);
    return 0;
}
