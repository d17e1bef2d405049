/*
 * Brings a content pack up to a new version: archives from the file list are fetched, unpacked and
 * arranged in the pack's tmp folder, and when the list is done tmp is merged into sync and the
 * version saved. Sync runs the loop and waits while isDowning is set; the downloader's callback,
 * OnDownComplete, either advances curSyncCount or goes through Retry or Abort. Each of these
 * clears isDowning as its last step, which hands control back to the loop. failure and syncMsg are
 * guarded by messageLock.
 */
#include "framework/sync/NuboSyncObject.h"

#include "engine/core/Debug.h"
#include "framework/resources/ResourceKey.h"
#include "framework/storage/NuboFile.h"
#include "framework/storage/ZipManager.h"
#include "framework/sync/LogWriter.h"
#include "framework/utils/JsonReader.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Nubo {
namespace {

// Empty parts are kept: "a;b;" gives "a", "b" and "", and an empty text gives one empty part.
// Create and Sync therefore test for an empty file list first, and a trailing ";" there makes an
// item that Sync refuses.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Names from the file list, the info file and the archives stay inside the pack's folder.
void CheckInsidePack(const std::string& name, const char* source) {
    bool inside = !name.empty() && name.front() != '/' && name.find('\\') == std::string::npos;
    for (const std::string& part : Split(name, '/'))
        inside = inside && part != "..";
    if (!inside)
        throw std::runtime_error(std::string("the name \"") + name + "\" in " + source +
                                 " would leave the pack's folder");
}

std::string TextOf(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

} // namespace

// The object has to live in a shared_ptr, because Sync calls shared_from_this to keep it alive for
// the downloader's callback.
std::shared_ptr<NuboSyncObject> NuboSyncObject::Create(std::string folder, std::int32_t version,
                                                       std::string fileList, const std::string& logFolder,
                                                       Downloader downloader) {
    std::shared_ptr<NuboSyncObject> object(new NuboSyncObject);
    object->m_path = std::move(folder);
    object->curVer = version;
    object->curSyncStr = std::move(fileList);
    object->logPath = logFolder + "/log.txt";
    object->encryptKey = resourceKey;
    object->downloader = downloader ? std::move(downloader) : Downloader(NuboFile::DownloadFile);
    object->totalSyncCount =
        object->curSyncStr.empty() ? 0 : static_cast<std::int32_t>(Split(object->curSyncStr, ';').size());
    return object;
}

std::int32_t NuboSyncObject::GetVer(const std::string& folder) {
    const auto bytes = NuboFile::ReadFileContent(folder + "/config.txt");
    // A pack without config.txt counts as version 0; a file that holds no integer "ver" raises
    // instead of being taken for 0.
    if (!bytes) return 0;
    const auto record = JsonReader::Parse<nlohmann::json>(TextOf(*bytes));
    if (!record.is_object() || !record.contains("ver") || !record["ver"].is_number_integer())
        throw std::runtime_error(folder + "/config.txt is not a version record");
    return record["ver"].get<std::int32_t>();
}

int NuboSyncObject::SaveVer(std::int32_t version) {
    const std::string text = nlohmann::json{{"ver", NuboSyncConfig{version}.ver}}.dump();
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    if (NuboFile::WriteFileContent(m_path + "/config.txt", bytes) != 0)
        throw std::runtime_error("cannot write " + m_path + "/config.txt");
    return 0;
}

// Blocks the calling thread until the list is done. Returns 0 after an update, 1 when the stored
// version is already at least curVer, and -1 on an exception, whose text is left in syncMsg.
int NuboSyncObject::Sync() {
    try {
        if (GetVer() >= curVer) return 1;
        engine::Debug::Log("<<<-------curSyncStr----->>> " + curSyncStr);
        LogWriter::Write(logPath, curSyncStr);
        // An empty list asks for no file, only the new version.
        const std::vector<std::string> items =
            curSyncStr.empty() ? std::vector<std::string>{} : Split(curSyncStr, ';');
        // Leftovers of an earlier run that stopped midway would otherwise be merged into sync with
        // the new files.
        NuboFile::RmDirs(m_path + "/tmp");
        totalSyncCount = static_cast<std::int32_t>(items.size());
        curSyncCount = 0;
        failedAttempts = 0;
        isDowning = false;
        while (curSyncCount < totalSyncCount) {
            if (isDowning) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                continue;
            }
            // Reached only while isDowning is clear. Abort stores failure before it clears the
            // flag, so the reason is seen here before another download starts.
            if (std::lock_guard lock(messageLock); !failure.empty()) throw std::runtime_error(failure);
            const std::string& item = items[static_cast<std::size_t>(curSyncCount.load())];
            const std::vector<std::string> parts = Split(item, ',');
            if (parts.size() < 2)
                throw std::runtime_error("the item \"" + item + "\" of the file list has no \",\"");
            const std::string& target = parts[0];
            const std::string& second = parts[1];
            engine::Debug::Log("<<<---------Load count---------->>>" + std::to_string(curSyncCount) + "/" +
                               std::to_string(totalSyncCount));
            engine::Debug::Log("<<<---------file info--------->>> " + target + "-->" + second);
            CheckInsidePack(target, "the file list");
            if (second == "delete") {
                ResetBytes();
                ++curSyncCount;
                continue;
            }
            std::cout << "Download file ---- " << target << std::endl;
            curWritePath = m_path + "/tmp/" + target;
            curTarget = target;
            NuboFile::MkDirs(std::filesystem::path(curWritePath).parent_path().string());
            SetSyncMsg("download file:" + target);
            // Set before the call, since the callback may run before downloader returns; set
            // afterwards, it would overwrite the cleared flag and the loop would keep waiting.
            isDowning = true;
            auto self = shared_from_this();
            downloader(second,
                       [self](const std::string& error, const std::optional<LoadFileWWW::Bytes>& bytes) {
                           self->OnDownComplete(error, bytes);
                       });
        }
        if (std::lock_guard lock(messageLock); !failure.empty()) throw std::runtime_error(failure);
        NuboFile::MergeFolder(m_path + "/tmp/", m_path + "/sync/");
        NuboFile::RmDirs(m_path + "/tmp");
        // Saved last: an exception before this line leaves the old version in config.txt, so the
        // next Sync does the whole list again.
        SaveVer(curVer);
        return 0;
    } catch (const std::exception& e) {
        SetSyncMsg(e.what());
        engine::Debug::LogError("NuboSyncObject " + m_path + ": " + e.what());
        return -1;
    }
}

void NuboSyncObject::OnDownComplete(const std::string& error,
                                    const std::optional<LoadFileWWW::Bytes>& bytes) {
    if (!error.empty()) {
        std::cout << "download file error,path ---- " << error << std::endl;
        Retry(error);
        return;
    }
    std::cout << "write file to path---- " << curWritePath << std::endl;
    if (NuboFile::WriteFileContent(curWritePath, bytes) != 0) {
        DeleteFile(curWritePath);
        Retry("cannot write " + curWritePath);
        return;
    }
    const std::string tmp = m_path + "/tmp/";
    try {
        // An archive that does not unpack counts as a bad download and is fetched again, unlike
        // errors in its contents below.
        ZipManager::Instance().UnZip(curWritePath, tmp);
    } catch (const std::exception& e) {
        Retry(e.what());
        return;
    }
    try {
        // Removed first, or the archive itself would be merged into sync along with its files.
        DeleteFile(curWritePath);
        MoveRenameFiles(tmp + GetFileBody(curTarget), tmp);
    } catch (const std::exception& e) {
        // What the archive says does not change by fetching it again.
        Abort(curTarget + ": " + e.what());
        return;
    }
    ResetBytes();
    failedAttempts = 0;
    ++curSyncCount; // before isDowning clears, so the run loop goes on to the next item
    isDowning = false;
}

// Clearing isDowning without advancing curSyncCount makes the loop in Sync start the same item
// again. With a maximum of 3, two failures in a row each lead to a new fetch and the third to
// Abort; a success sets the count back to 0.
void NuboSyncObject::Retry(const std::string& reason) {
    if (++failedAttempts >= maxDownloadAttempts) {
        Abort("download of " + curTarget + " failed " + std::to_string(maxDownloadAttempts) +
              " times: " + reason);
        return;
    }
    engine::Debug::LogWarning("NuboSyncObject: " + curTarget + " is fetched again: " + reason);
    ResetBytes();
    isDowning = false;
}

// The reason must not be empty, as Sync reads an empty failure as none.
void NuboSyncObject::Abort(std::string reason) {
    {
        std::lock_guard lock(messageLock);
        failure = std::move(reason);
    }
    ResetBytes();
    isDowning = false;
}

// Moves the unpacked files from their own folder up into to, then carries out __info.txt, a JSON
// object whose text members hold "target,second" pairs joined by ";". With "a/b.png,0001" the file
// 0001 becomes a/b.png; with "a/b.png,delete" the target is deleted. The path in to must end in
// "/", since names are appended directly.
void NuboSyncObject::MoveRenameFiles(const std::string& from, const std::string& to) {
    if (NuboFile::MergeFolder(from, to) != 0)
        engine::Debug::Log("NuboSyncObject: no folder " + from + " to merge");
    NuboFile::RmDirs(from);
    const auto info = NuboFile::ReadFileContent(to + "__info.txt");
    if (!info) return;
    const std::string text = TextOf(*info);
    LogWriter::Write(logPath, "Update List ---> " + text);
    if (text.empty()) return;
    const auto members = JsonReader::Parse<nlohmann::json>(text);
    if (!members.is_object()) return;
    for (const auto& [key, value] : members.items()) {
        if (!value.is_string()) continue;
        for (const std::string& item : Split(value.get<std::string>(), ';')) {
            const std::vector<std::string> parts = Split(item, ',');
            if (item.empty() || parts.size() != 2) continue;
            const std::string& target = parts[0];
            const std::string& second = parts[1];
            CheckInsidePack(target, "__info.txt");
            if (second == "delete") {
                DeleteFile(getSyncFilePath() + target);
                continue;
            }
            CheckInsidePack(second, "__info.txt");
            const auto source = NuboFile::ReadFileContent(to + second);
            if (!source) continue;
            // An encrypted file loses its extension: "a/b.txt" is written as "a/b", and a reader
            // must look for it under that name.
            if (ShouldEncrypt(target))
                NuboFile::WriteFileContent(to + GetFileBody(target),
                                           NuboFile::EncryptDES(*source, encryptKey));
            else
                NuboFile::WriteFileContent(to + target, *source);
            DeleteFile(to + second);
        }
    }
    // The tmp folder lasts through the whole list, so a file left here would be carried out again
    // for the next item.
    DeleteFile(to + "__info.txt");
}

bool NuboSyncObject::ShouldEncrypt(const std::string& target) const {
    if (!isEncrypt) return false;
    const std::string ext = GetFileExt(target);
    // Files without an extension are encrypted too. encryptExtFilter lists the extensions left
    // plain, dot included and joined by "|", as in ".mp4|.png"; the comparison is case-sensitive.
    if (ext.empty()) return true;
    for (const std::string& plain : Split(encryptExtFilter, '|'))
        if (plain == ext) return false;
    return true;
}

// The dot belongs to the extension: "a.tar.gz" gives ".gz". A dot at position 0 starts no
// extension, so ".cfg" gives an empty text.
std::string NuboSyncObject::GetFileExt(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
}

std::string NuboSyncObject::GetFileBody(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

void NuboSyncObject::DeleteFile(const std::string& path) {
    // A missing file is no error, and a failed removal does not raise, so cleaning up cannot hide
    // the first failure.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// Leaves curSyncCount alone, so a Sync that is waiting starts the current item again.
void NuboSyncObject::Reload() {
    isDowning = false;
    ResetBytes();
}

void NuboSyncObject::ResetBytes() {
    curBytesDown = 0;
    curFileBytesToDown = 0;
}

void NuboSyncObject::SetSyncMsg(std::string message) {
    std::lock_guard lock(messageLock);
    syncMsg = std::move(message);
}

// Returns a copy made under the lock, so another thread may set a new message while the caller
// reads this one.
std::string NuboSyncObject::syncMessage() const {
    std::lock_guard lock(messageLock);
    return syncMsg;
}

} // namespace Nubo
