// Content-pack archives, extracted into a scratch folder of this process.
#include "framework/storage/ZipManager.h"
#include "fuzz/FuzzSupport.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The process id in the name keeps fuzz programs running side by side out of each other's
    // files.
    static const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("fuzz_zip_" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    const std::string archive = (scratch / "pack.zip").string();
    // The temporary stream is closed at the end of this statement, so the archive is complete
    // before UnZip opens it.
    std::ofstream(archive, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        Nubo::ZipManager::Instance().UnZip(archive, (scratch / "out").string());
    } catch (const std::runtime_error&) {
    }
    // Reached after a refused archive too, so no extracted file carries over to the next input.
    std::filesystem::remove_all(scratch / "out");
    return 0;
}
