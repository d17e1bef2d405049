// Pictures from the file server and the host's photo.
#include "engine/render/Texture2D.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Texture2D texture(0, 0);
    texture.LoadImage({data, size});
    return 0;
}
