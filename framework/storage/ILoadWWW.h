#pragma once

#include "engine/core/Routine.h"
#include "engine/net/HttpClient.h"
#include "framework/threading/NuboThreadManager.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Nubo {

// The download jobs' work item is the pool's own.
using LoadWWWWorker = NuboThreadWorker;

// A download job: fetches one address (web or "file://") on the main thread across frames, then
// hands its result to a callback on the main thread. Jobs are made by their Create, which starts
// them; the job's routine keeps it alive until the callback has run.
class ILoadWWW : public std::enable_shared_from_this<ILoadWWW> {
  public:
    virtual ~ILoadWWW() = default;
    ILoadWWW(const ILoadWWW&) = delete;
    ILoadWWW& operator=(const ILoadWWW&) = delete;

    // Starts the job's routine on InternalCoroutineManager; none runs without that host.
    virtual void Init();
    // Calls the callback with the job's result, if one is set.
    virtual void DoWhenDone() = 0;
    // The load steps; sets isDone at the end, with or without success.
    virtual engine::Routine Load() = 0;

    // The request's error text as the jobs report it: empty when it is blank.
    static std::string ErrorOf(const engine::net::HttpResponse& response);

    std::optional<engine::net::HttpOperation> www;
    std::string path;
    bool isDone = false;
    std::string ErrorMessage;

  protected:
    using Bytes = std::vector<std::uint8_t>;

    ILoadWWW() = default;
    void SendRequest();
    // The steps the byte and bundle jobs share: fetch `path`; keep a non-blank error in
    // ErrorMessage, else hand the body to `out`, decrypted on a pool thread when `encrypted`.
    engine::Routine FetchBytes(bool encrypted, std::string key, std::atomic<bool>& isDecrypting,
                               std::optional<Bytes>& out);

  private:
    static engine::Routine Run(std::shared_ptr<ILoadWWW> job);
};

// A job that hands over what it makes of the fetched bytes, decrypted from the container format
// on a pool thread first when asked; the byte and bundle jobs differ only in that result.
template <class Result> class DecryptingLoadWWW : public ILoadWWW {
  public:
    using CallBack = std::function<void(const std::string& error, const Result& result)>;

    using ILoadWWW::Init;
    void Init(std::string address, bool encrypted, std::string key, CallBack callBack) {
        path = std::move(address);
        isEncrypted = encrypted;
        EncryptKey = std::move(key);
        resCallBack = std::move(callBack);
        isDone = false;
        ILoadWWW::Init();
    }

    bool isEncrypted = false;
    std::string EncryptKey;
    CallBack resCallBack;
    std::atomic<bool> isDecrypting = false;

  protected:
    DecryptingLoadWWW() = default;
};

// Hands over the finished request itself.
class LoadWWW : public ILoadWWW {
  public:
    using CallBack = std::function<void(const engine::net::HttpOperation&)>;

    static std::shared_ptr<LoadWWW> Create(std::string address, CallBack callBack);
    using ILoadWWW::Init;
    void Init(std::string address, CallBack callBack);
    void DoWhenDone() override;
    engine::Routine Load() override;

    CallBack resCallBack;

  private:
    LoadWWW() = default;
};

// Hands over the fetched bytes, decrypted from the container format on a pool thread when asked.
// A failed request gives its error text and no bytes; bytes that do not decrypt under the key
// are handed over as they came, with no error.
class LoadFileWWW : public DecryptingLoadWWW<std::optional<std::vector<std::uint8_t>>> {
  public:
    using Bytes = ILoadWWW::Bytes;

    static std::shared_ptr<LoadFileWWW> Create(std::string address, bool encrypted, std::string key,
                                               CallBack callBack);
    void DoWhenDone() override;
    engine::Routine Load() override;

    std::optional<Bytes> fileObject;

  private:
    LoadFileWWW() = default;
};

} // namespace Nubo
