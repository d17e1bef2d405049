#pragma once

#include "framework/storage/ILoadWWW.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Nubo {

// The framework's file helpers and the in-memory wrappers of the encrypted container.
class NuboFile {
  public:
    // Container bytes of the bytes; the input unchanged on any failure.
    static std::vector<std::uint8_t> EncryptDES(std::span<const std::uint8_t> bytes, std::string_view key);
    // The data of a container; the input unchanged on any failure, so data that is not a
    // container passes as plain data.
    static std::vector<std::uint8_t> DecryptDES(std::span<const std::uint8_t> bytes, std::string_view key);
    // Base64 of the container of the text's bytes; the text unchanged on any failure.
    static std::string EncryptDES(std::string_view text, std::string_view key);
    // The same, raising on failure, for callers that must not store the text in the clear.
    static std::string EncryptDESChecked(std::string_view text, std::string_view key);
    // The text inside a Base64 container; the input text unchanged on any failure, never the
    // bytes of a container that did not decrypt.
    static std::string DecryptDES(std::string_view text, std::string_view key);
    // The same, raising when the text is not a container that decrypts under the key, for
    // callers that must tell a failure from plain text.
    static std::string DecryptDESChecked(std::string_view text, std::string_view key);

    // The ciphers' own folder; empty until the framework root sets it at start. The ciphers work in
    // memory, so only what an earlier version of them left behind can lie there.
    static inline std::string encryptLocalPath;
    // The next number of the ciphers' temporary files: 1, 2, ... 1000, 0, 1, ... Any thread.
    static std::int32_t GetTempIndex();
    // Deletes the ciphers' leftovers, the files "tmp" + number with or without ".bin", directly in
    // encryptLocalPath; nothing else, and nothing when the folder is not set or missing.
    static void CleanEncryptTempFiles();

    // 0 written; -1 no bytes given; -2 write failed (logged, the old file unchanged). Creates the
    // file's folder; the file is replaced whole or not at all.
    static int WriteFileContent(const std::string& path, std::optional<std::span<const std::uint8_t>> bytes);
    // None when there is no such file; read errors are raised.
    static std::optional<std::vector<std::uint8_t>> ReadFileContent(const std::string& path);
    static bool isFileExists(const std::string& path);
    // Both return 0; file-system errors are raised, a missing folder is none.
    static int MkDirs(const std::string& path);
    static int RmDirs(const std::string& path);
    static std::string GetPath(const std::string& path);
    // Copies the source tree into the target, replacing files of the same name. 0 done,
    // -1 source missing (the target is created all the same); copy errors are raised.
    static int MergeFolder(const std::string& source, const std::string& target);
    // Any thread. Starts, on the main thread and without waiting, a download of the address
    // without decryption; the completion runs there too, with the error text (empty on
    // success) and the bytes (none on failure). Returns 0 at once.
    static int DownloadFile(std::string address, LoadFileWWW::CallBack completion);
};

} // namespace Nubo
