/*
 * Builds a resource bundle on top of the shared fetch: Load awaits FetchBytes, parses the bytes in
 * memory and leaves the result in bundle for DoWhenDone to hand over.
 */
#include "framework/storage/LoadBundleWWW.h"

#include "engine/core/Debug.h"

#include <utility>

namespace Nubo {

std::shared_ptr<LoadBundleWWW> LoadBundleWWW::Create(std::string address, bool encrypted, std::string key,
                                                     CallBack callBack) {
    std::shared_ptr<LoadBundleWWW> job(new LoadBundleWWW);
    job->Init(std::move(address), encrypted, std::move(key), std::move(callBack));
    return job;
}

void LoadBundleWWW::DoWhenDone() {
    if (resCallBack) resCallBack(ErrorMessage, bundle);
}

engine::Routine LoadBundleWWW::Load() {
    std::optional<Bytes> bytes;
    co_await FetchBytes(isEncrypted, EncryptKey, isDecrypting, bytes);
    if (bytes) {
        std::string error;
        bundle = engine::ResourceBundle::LoadFromMemory(*bytes, error);
        // A parse failure is only logged; ErrorMessage stays empty, so a callback must test the
        // bundle as well as the error text.
        if (!bundle) engine::Debug::LogWarning("LoadBundleWWW " + path + ": " + error);
    }
    isDone = true;
    www.reset();
}

} // namespace Nubo
