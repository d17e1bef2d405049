/*
 * Runs each download job as one coroutine: Create makes the shared_ptr and starts it, Run awaits
 * the job's Load and then calls DoWhenDone. The byte and bundle jobs go through FetchBytes, which
 * sends the request, turns its outcome into ErrorMessage or bytes and, for encrypted data, waits
 * on isDecrypting until a pool thread has finished. The callback sees the state that Load left in
 * the job.
 */
#include "framework/storage/ILoadWWW.h"

#include "framework/storage/NuboFile.h"
#include "framework/threading/CoroutineManager.h"

#include <utility>

namespace Nubo {

void ILoadWWW::Init() {
    // shared_from_this needs an owning shared_ptr already in place, which is why Create wraps the
    // new job before it calls Init.
    InternalCoroutineManager::PostCoroutine(Run(shared_from_this()));
}

engine::Routine ILoadWWW::Run(std::shared_ptr<ILoadWWW> job) {
    co_await job->Load();
    job->DoWhenDone();
}

std::string ILoadWWW::ErrorOf(const engine::net::HttpResponse& response) {
    std::string error = response.Failure();
    return error.find_first_not_of(" \t\r\n") == std::string::npos ? "" : error;
}

void ILoadWWW::SendRequest() {
    engine::net::HttpRequest request;
    request.url = path;
    www = engine::net::HttpClient::Send(std::move(request));
}

std::shared_ptr<LoadWWW> LoadWWW::Create(std::string address, CallBack callBack) {
    std::shared_ptr<LoadWWW> job(new LoadWWW);
    job->Init(std::move(address), std::move(callBack));
    return job;
}

void LoadWWW::Init(std::string address, CallBack callBack) {
    path = std::move(address);
    resCallBack = std::move(callBack);
    isDone = false;
    ILoadWWW::Init();
}

void LoadWWW::DoWhenDone() {
    // Load leaves www set here, unlike in the byte and bundle jobs, because the callback receives
    // the request itself.
    if (resCallBack && www) resCallBack(*www);
}

engine::Routine LoadWWW::Load() {
    SendRequest();
    co_await *www;
    isDone = true;
}

std::shared_ptr<LoadFileWWW> LoadFileWWW::Create(std::string address, bool encrypted, std::string key,
                                                 CallBack callBack) {
    std::shared_ptr<LoadFileWWW> job(new LoadFileWWW);
    job->Init(std::move(address), encrypted, std::move(key), std::move(callBack));
    return job;
}

void LoadFileWWW::DoWhenDone() {
    if (resCallBack) resCallBack(ErrorMessage, fileObject);
}

engine::Routine LoadFileWWW::Load() {
    co_await FetchBytes(isEncrypted, EncryptKey, isDecrypting, fileObject);
    isDone = true;
    www.reset();
}

engine::Routine ILoadWWW::FetchBytes(bool encrypted, std::string key, std::atomic<bool>& isDecrypting,
                                     std::optional<Bytes>& out) {
    SendRequest();
    co_await *www;
    ErrorMessage = ErrorOf(www->response());
    if (!ErrorMessage.empty()) co_return;
    const std::string& body = www->response().body;
    Bytes bytes(body.begin(), body.end());
    if (!encrypted) {
        out = std::move(bytes);
    } else if (NuboThreadManager* pool = NuboThreadManager::sharedManager()) {
        // Set before the work is queued: were it set afterwards, a fast pool thread could clear it
        // first and the wait below would not end.
        isDecrypting.store(true, std::memory_order_relaxed);
        // The work item keeps the job (and so the flag) alive should its routine be stopped meanwhile;
        // the pool thread writes the result before it clears the flag.
        auto decrypted = std::make_shared<Bytes>();
        pool->QueueThreadWork([self = shared_from_this(), &isDecrypting, decrypted, key = std::move(key),
                               bytes = std::move(bytes)] {
            *decrypted = NuboFile::DecryptDES(bytes, key);
            isDecrypting.store(false, std::memory_order_release);
        });
        // The acquire load pairs with the release store, so the decrypted bytes are visible here
        // once the flag reads false. The pool thread never touches out, which may be a local of
        // the awaiting Load.
        co_await engine::Until{[&isDecrypting] { return !isDecrypting.load(std::memory_order_acquire); }};
        out = std::move(*decrypted);
    } else { // quitting: the pool is gone, so decrypt here
        out = NuboFile::DecryptDES(bytes, key);
    }
}

} // namespace Nubo
