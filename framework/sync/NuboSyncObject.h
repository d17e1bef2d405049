#pragma once

#include "framework/storage/ILoadWWW.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace Nubo {

// A pack's version record, the JSON {"ver": n} of its "config.txt".
struct NuboSyncConfig {
    std::int32_t ver = 0;
};

// One pack's sync work: downloads the zips of the file list one at a time, unpacks each,
// renames and encrypts what its "__info.txt" lists, merges the result into the pack's "sync"
// folder and records the version. The run loop (Sync) runs on a background thread; downloads
// complete on the main thread.
class NuboSyncObject : public std::enable_shared_from_this<NuboSyncObject> {
  public:
    // Starts a download of the address and calls the completion on the main thread with the error
    // text (empty on success) and the bytes; NuboFile::DownloadFile unless a test puts in its own.
    using Downloader = std::function<int(std::string address, LoadFileWWW::CallBack completion)>;

    // Tries of one item before the run fails.
    static constexpr int maxDownloadAttempts = 3;

    static std::shared_ptr<NuboSyncObject> Create(std::string folder, std::int32_t version,
                                                  std::string fileList, const std::string& logFolder,
                                                  Downloader downloader = {});

    // The stored version of the folder, 0 without "config.txt"; raises for a record that is not one.
    static std::int32_t GetVer(const std::string& folder);
    std::int32_t GetVer() const { return GetVer(m_path); }
    static bool ifNeedUpdate(const std::string& folder, std::int32_t version) {
        return GetVer(folder) < version;
    }
    bool ifNeedUpdate(std::int32_t version) const { return GetVer() < version; }
    // Writes "config.txt"; returns 0, raises when the write fails.
    int SaveVer(std::int32_t version);
    std::string getSyncFilePath() const { return m_path + "/sync/"; }

    // One run: 1 already up to date, 0 done, -1 failed (the reason in syncMsg).
    int Sync();
    // The completion of one download, on the main thread.
    void OnDownComplete(const std::string& error, const std::optional<LoadFileWWW::Bytes>& bytes);
    // Applies one unpacked zip: merges `from` into `to`, then renames, encrypts and deletes what
    // to + "__info.txt" lists. Raises for a name that would leave the pack's folder.
    void MoveRenameFiles(const std::string& from, const std::string& to);

    static std::string GetFileExt(const std::string& name);
    static std::string GetFileBody(const std::string& name);
    static void DeleteFile(const std::string& path);
    void Reload();

    std::string syncMessage() const;

    std::string m_path;
    std::atomic<std::int32_t> totalSyncCount = 0;
    std::atomic<std::int32_t> curSyncCount = 0;
    std::atomic<std::int64_t> curBytesDown = 0;
    std::atomic<std::int64_t> curFileBytesToDown = 0;
    std::string curWritePath;
    std::atomic<bool> isDowning = false;
    bool isEncrypt = true;
    std::string encryptKey;
    std::string encryptExtFilter = ".mp3|.wav|.ogg";
    std::int32_t curVer = 0;
    std::string curSyncStr;
    std::string logPath;

  private:
    NuboSyncObject() = default;

    void SetSyncMsg(std::string message);
    // A failed try of the current item: fetched again, or the run fails after the last try.
    void Retry(const std::string& reason);
    // Ends the run with this reason, seen by the run loop.
    void Abort(std::string reason);
    void ResetBytes();
    bool ShouldEncrypt(const std::string& target) const;

    Downloader downloader;
    std::string curTarget; // the item being downloaded
    std::atomic<int> failedAttempts = 0;
    mutable std::mutex messageLock; // guards syncMsg and failure, shared by both threads
    std::string syncMsg;
    std::string failure;
};

} // namespace Nubo
