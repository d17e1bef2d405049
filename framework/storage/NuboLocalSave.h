#pragma once

#include "framework/storage/NuboStringData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Nubo {

// The framework's small persistent key-value store: one record, kept as the Base64 container
// text of its text form in "NLS.bin" of the persistent data folder. Every typed set writes the
// file; deletes reach it with the next set or Save. Main thread only; no call throws.
class NuboLocalSave {
  public:
    static constexpr const char* fileName = "NLS.bin";
    static constexpr const char* defaultEncryptKey = "QT_MORSE";
    static constexpr const char* unreadableSuffix = ".unreadable";

    // The store's password, a setting made before the first Instance call. A file written
    // under one password reads back only under the same one.
    static inline std::string encrypt_key = defaultEncryptKey;

    // The store of the current persistent data folder, loaded on the first call and again when
    // that folder has changed (the previous store's pending changes are saved first).
    static NuboLocalSave& Instance();

    // Loads the file of the current persistent data folder. A missing file gives an empty
    // store; an unreadable one also does (logged) and is moved aside to the file's name with
    // unreadableSuffix, so no later save overwrites it.
    NuboLocalSave();
    NuboLocalSave(const NuboLocalSave&) = delete;
    NuboLocalSave& operator=(const NuboLocalSave&) = delete;

    void setString(const std::string& key, std::string value);
    void setInt(const std::string& key, std::int32_t value);
    void setFloat(const std::string& key, float value);
    void setBool(const std::string& key, bool value);
    void setData(const std::string& key, std::shared_ptr<NuboStringData> value);

    // None, 0, 0.0, false and none for an absent key or one holding another kind.
    std::optional<std::string> getString(const std::string& key) const;
    std::int32_t getInt(const std::string& key) const;
    float getFloat(const std::string& key) const;
    bool getBool(const std::string& key) const;
    std::shared_ptr<NuboStringData> getData(const std::string& key) const;

    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes the file when the record changed since it was last written. The file is replaced
    // whole or not at all; after a failed write (logged) the record stays marked changed, so
    // the next Save writes it.
    void Save();

    const std::string& filePath() const { return path; }

  private:
    template <class T> void set(const std::string& key, T value);

    std::string path;
    NuboStringData saveData;
};

} // namespace Nubo
