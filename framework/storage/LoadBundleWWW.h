#pragma once

#include "engine/resources/ResourceBundle.h"
#include "framework/storage/ILoadWWW.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace Nubo {

// Hands over a resource bundle made from the fetched bytes, decrypted first when asked. A failed
// request gives its error text and no bundle; bytes that are no bundle give no bundle and no error.
class LoadBundleWWW : public DecryptingLoadWWW<std::shared_ptr<engine::ResourceBundle>> {
  public:
    static std::shared_ptr<LoadBundleWWW> Create(std::string address, bool encrypted, std::string key,
                                                 CallBack callBack);
    void DoWhenDone() override;
    engine::Routine Load() override;

    std::shared_ptr<engine::ResourceBundle> bundle;

  private:
    LoadBundleWWW() = default;
};

} // namespace Nubo
