// Encrypted containers (local save, packs, resources), in both the stream and the text form.
#include "framework/storage/DESFileClass.h"
#include "framework/storage/NuboFile.h"
#include "fuzz/FuzzSupport.h"

#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(fuzz::Text(data, size)));
    std::ostringstream out;
    try {
        Nubo::DESFileClass::Decrypt(in, out, "fuzz");
    } catch (const std::exception&) {
    }
    (void)Nubo::NuboFile::DecryptDES(fuzz::Text(data, size), "fuzz");
    return 0;
}
