#include "framework/storage/NuboLocalSave.h"

#include "engine/core/Debug.h"
#include "engine/platform/Paths.h"
#include "framework/storage/AtomicFile.h"
#include "framework/storage/NuboFile.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace Nubo {

NuboLocalSave& NuboLocalSave::Instance() {
    // The store belongs to its data folder: the app never moves it, a test harness gives each
    // run its own.
    static std::unique_ptr<NuboLocalSave> instance;
    const std::string current = engine::Paths::PersistentDataPath() + "/" + fileName;
    if (!instance || instance->path != current) {
        if (instance) {
            instance->Save();
        }
        instance = std::make_unique<NuboLocalSave>();
    }
    return *instance;
}

NuboLocalSave::NuboLocalSave() {
    try {
        path = engine::Paths::PersistentDataPath() + "/" + fileName;
        if (const auto bytes = NuboFile::ReadFileContent(path)) {
            // Only a container that decrypts holds the store's text: garbled bytes read as
            // entries would be written back over the file by the next save.
            const std::string text = NuboFile::DecryptDESChecked(
                std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), encrypt_key);
            std::string error;
            if (!saveData.fromStringData(text, error)) {
                throw std::runtime_error(error);
            }
        }
    } catch (const std::exception& e) {
        saveData.removeAll();
        // The next save would replace the file: its entries are kept aside for a later look.
        std::error_code error;
        std::filesystem::rename(path, path + unreadableSuffix, error);
        engine::Debug::LogError("load file  error:" + path + " cannot be read (" + e.what() +
                                "); the store starts empty and the file is kept as " + path +
                                unreadableSuffix);
    }
    // Reading marks the record changed, yet it matches the file.
    saveData.toDataString();
}

template <class T> void NuboLocalSave::set(const std::string& key, T value) {
    saveData.setValue(key, std::move(value));
    Save();
}

void NuboLocalSave::setString(const std::string& key, std::string value) {
    set(key, std::move(value));
}
void NuboLocalSave::setInt(const std::string& key, std::int32_t value) {
    set(key, value);
}
void NuboLocalSave::setFloat(const std::string& key, float value) {
    set(key, value);
}
void NuboLocalSave::setBool(const std::string& key, bool value) {
    set(key, value);
}
void NuboLocalSave::setData(const std::string& key, std::shared_ptr<NuboStringData> value) {
    set(key, std::move(value));
}

std::optional<std::string> NuboLocalSave::getString(const std::string& key) const {
    return saveData.getStringValue(key);
}
std::int32_t NuboLocalSave::getInt(const std::string& key) const {
    return saveData.getIntValue(key);
}
float NuboLocalSave::getFloat(const std::string& key) const {
    return saveData.getFloatValue(key);
}
bool NuboLocalSave::getBool(const std::string& key) const {
    return saveData.getBoolValue(key);
}
std::shared_ptr<NuboStringData> NuboLocalSave::getData(const std::string& key) const {
    return saveData.getDataValue(key);
}

bool NuboLocalSave::hasKey(const std::string& key) const {
    return saveData.hasKeyValue(key);
}
void NuboLocalSave::deleteKey(const std::string& key) {
    saveData.removeKeyValue(key);
}
void NuboLocalSave::deleteAll() {
    saveData.removeAll();
}

void NuboLocalSave::Save() {
    if (!saveData.changed()) {
        return;
    }
    try {
        if (path.empty()) {
            throw std::runtime_error("the data folder is unknown");
        }
        AtomicFile::Replace(path, NuboFile::EncryptDESChecked(saveData.toDataString(), encrypt_key));
    } catch (const std::exception& e) {
        saveData.markChanged();
        engine::Debug::LogError(std::string("save values  error:") + e.what());
    }
}

} // namespace Nubo
