/*
 * Unpacks a zip archive into a folder with libzip, one entry after another, and passes over
 * entries whose name or link would lead out of that folder. UnZip logs and hands over to
 * extractAll, which fixes the canonical target path once and tests each entry against it before
 * writing. Errors travel as exceptions, and the smart-pointer handles close the entry and the
 * archive on the way.
 */
#include "framework/storage/ZipManager.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <zip.h>

namespace fs = std::filesystem;

namespace Nubo {

namespace {

constexpr std::size_t STEP_SIZE = 2048;

using ArchivePtr = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using EntryPtr = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

// On failure there is no archive to ask for a text, only a code, so the message is built from a
// temporary zip_error_t and copied before that is finished.
ArchivePtr openArchive(const std::string& path) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const std::string message =
            std::string("cannot open archive ") + path + ": " + zip_error_strerror(&error);
        zip_error_fini(&error);
        throw std::runtime_error(message);
    }
    return ArchivePtr(archive, &zip_discard);
}

bool isLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0 ||
        system != ZIP_OPSYS_UNIX) {
        return false;
    }
    // For Unix entries the file mode sits in the upper 16 bits: 0xA1FF0000 shifted gives 0xA1FF,
    // octal 120777, a link.
    return S_ISLNK(attributes >> 16);
}

bool hasEscapingName(const fs::path& name) {
    if (name.is_absolute() || name.has_root_name() || name.has_root_directory()) {
        return true;
    }
    // Whole parts are compared, so "a..b" passes, while "a/../b" is refused although it would stay
    // inside.
    for (const fs::path& part : name) {
        if (part == "..") {
            return true;
        }
    }
    return false;
}

// A folder already on disk may be a link that leads elsewhere.
bool staysUnder(const fs::path& folder, const fs::path& root) {
    // Resolves links in the part that exists and accepts a tail that does not exist yet.
    const fs::path resolved = fs::weakly_canonical(folder);
    // Comparing part by part keeps /data/pack2 from counting as inside /data/pack; root must
    // already be canonical.
    const auto [rootEnd, ignored] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    return rootEnd == root.end();
}

void extractEntry(zip_t* archive, zip_uint64_t index, const fs::path& file) {
    EntryPtr entry(zip_fopen_index(archive, index, 0), &zip_fclose);
    if (!entry) {
        throw std::runtime_error(std::string("cannot read entry: ") + zip_strerror(archive));
    }
    // Removing first replaces a link of that name instead of writing through it.
    fs::remove(file);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw std::runtime_error("cannot create " + file.string());
    }
    char buffer[STEP_SIZE];
    zip_int64_t got = 0;
    while ((got = zip_fread(entry.get(), buffer, sizeof buffer)) > 0) {
        if (!out.write(buffer, got)) {
            throw std::runtime_error("cannot write " + file.string());
        }
    }
    // The loop ends on 0 at the end of the data and on a negative value for an error; only this
    // test tells them apart.
    if (got < 0) {
        throw std::runtime_error(std::string("cannot read entry: ") + zip_file_strerror(entry.get()));
    }
}

void extractAll(const std::string& archivePath, const std::string& target) {
    fs::create_directories(target);
    // canonical needs an existing path, so the folder is created first.
    const fs::path root = fs::canonical(target);
    ArchivePtr archive = openArchive(archivePath);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* rawName = zip_get_name(archive.get(), index, 0);
        if (!rawName) {
            throw std::runtime_error(std::string("cannot read entry name: ") + zip_strerror(archive.get()));
        }
        const fs::path name(rawName);
        if (hasEscapingName(name) || isLink(archive.get(), index)) {
            engine::Debug::LogWarning(std::string("UnZip skips entry ") + rawName);
            continue;
        }
        const fs::path folder = root / name.parent_path();
        if (!staysUnder(folder, root)) {
            engine::Debug::LogWarning(std::string("UnZip skips entry ") + rawName);
            continue;
        }
        // Created only after the check, so no folder appears outside root.
        fs::create_directories(folder);
        // A folder entry such as "a/b/" has an empty filename and is complete once its folder
        // exists.
        if (name.filename().empty()) {
            continue;
        }
        extractEntry(archive.get(), index, root / name);
    }
}

} // namespace

ZipManager& ZipManager::Instance() {
    static ZipManager instance;
    return instance;
}

void ZipManager::UnZip(const std::string& archive, const std::string& target) {
    engine::Debug::Log("~~~~~~~~~~~~UnZip src~~~~~~~~~~~~~ " + archive);
    engine::Debug::Log("~~~~~~~~~~~~UnZip dir~~~~~~~~~~~~~ " + target);
    try {
        extractAll(archive, target);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Unzip Exception------------->>>>> ") + e.what());
        throw;
    }
}

} // namespace Nubo
