#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <concepts>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class AsyncOperation;
}

namespace app {

// What the shell needs of the session hub, which lives in a layer above it: the loading
// percentage, the held scene load, the language with its table, and the start-up sequence. The hub
// installs itself with Set when it is created.
class SessionHub {
  public:
    virtual ~SessionHub() = default;

    // The data phase's loading percentage, 0 to 100.
    virtual int LoadingPercentage() const = 0;
    // The scene load started with its activation held back; none before it starts.
    virtual std::shared_ptr<engine::AsyncOperation> HeldSceneLoad() const = 0;
    // The loading screen has shown 100 and released the load: percentage back to 0, load dropped.
    virtual void SceneLoadShown() = 0;
    // The session's language: 1 English, 2 Chinese.
    virtual int LanguageIndex() const = 0;
    // The text of a language key in the session's language.
    virtual std::string getLanguageValue(std::string_view key) const = 0;
    // (Re)starts the start-up sequence.
    virtual void Run() = 0;
    // Leaves the session back to the host.
    virtual void Return() = 0;

    // The installed hub while its object lives; none otherwise.
    static SessionHub* Current();
    template <class T>
    requires std::derived_from<T, engine::Object> && std::derived_from<T, SessionHub>
    static void Set(T* hub) { Install(engine::Ref<engine::Object>(hub), hub); }
    // The language text of key; without a hub the key itself, so that texts stay readable.
    static std::string Language(std::string_view key);

  private:
    static void Install(engine::Ref<engine::Object> owner, SessionHub* hub);
};

} // namespace app
