#pragma once

#include "engine/core/Routine.h"
#include "framework/utils/ImprovedList.h"
#include "framework/utils/NuboDictionary.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace engine {
class AudioClip;
class Texture2D;
} // namespace engine

namespace Nubo::Lib {

// A text held like any other resource, so that the cache can count it.
class StringObject {
  public:
    static std::shared_ptr<StringObject> Create(std::string text);
    const std::string& Content() const { return textStr; }

    std::string textStr;
};

struct NuboResourceItem {
    std::int32_t id = 0;
    std::string name;
    std::string path;
};

struct NuboResourcePackage {
    std::string name;
    Utils::ImprovedList<NuboResourceItem> resourceItemsList;

    // The first item of that name, or none.
    const NuboResourceItem* getResourceItem(const std::string& itemName) const;
};

// A loaded object of any kind together with its exact kind.
class ResourceContent {
  public:
    ResourceContent() = default;
    template <class T> static ResourceContent Of(std::shared_ptr<T> object) {
        ResourceContent content;
        if (object) {
            content.kind_ = typeid(T);
            content.object_ = std::move(object);
        }
        return content;
    }
    // The object when it is exactly a T (a derived kind is not its base), else none.
    template <class T> std::shared_ptr<T> As() const {
        return kind_ == typeid(T) ? std::static_pointer_cast<T>(object_) : nullptr;
    }
    template <class T> bool Is() const { return kind_ == typeid(T); }
    const void* get() const { return object_.get(); }
    explicit operator bool() const { return object_ != nullptr; }

  private:
    std::shared_ptr<void> object_;
    std::type_index kind_ = typeid(void);
};

// One cache entry.
struct NuboLoadResource {
    std::string path;
    float lastUseTime = 0;
    std::int32_t usingCount = 0;
    ResourceContent content;
    std::type_index contentType = typeid(void);
    bool isBuildin = false;
    bool isLoading = false;
};

// The framework's reference-counted cache of loaded resources, keyed by path. Local files are
// read through file addresses (the file on disk has no extension; the requested extension picks
// the decoder) and decrypted with the resource key; built-in resources come from the resource
// root. Requests of one path run one after another; every request counts a use, every release
// takes one back, and the last release frees the object. Main thread only: loads run as routines
// on InternalCoroutineManager and call back there.
class NuboResourceManager : public std::enable_shared_from_this<NuboResourceManager> {
  public:
    using Entry = std::shared_ptr<NuboLoadResource>;
    template <class T> using CallBack = std::function<void(std::shared_ptr<T>)>;
    using ContentCallBack = std::function<void(const ResourceContent&)>;

    // How long a request waits for the earlier requests of its path.
    static constexpr float pathWaitSeconds = 10;

    static std::shared_ptr<NuboResourceManager> sharedManager();
    // Forgets the shared instance; its running loads finish on the old one.
    static void resetSharedManager();

    // Texture2D (".tga" or PNG/JPEG), StringObject, engine::ResourceBundle or engine::AudioClip.
    template <class T> void GetLocalResource(std::string path, CallBack<T> callBack) {
        LocalRequest(std::move(path), typeid(T), Deliver(std::move(callBack)), false);
    }
    void GetLocal3DAudio(std::string path, CallBack<engine::AudioClip> callBack);
    // StringObject (a text asset), engine::Material, engine::Texture2D, engine::Sprite,
    // engine::AudioClip or engine::Resources::Template. A load that finds nothing keeps its entry,
    // counted, without content.
    template <class T> void GetBuildinResource(std::string path, CallBack<T> callBack) {
        BuildinRequest(std::move(path), typeid(T), Deliver(std::move(callBack)));
    }
    template <class T> std::shared_ptr<T> GetBuildinResource(const std::string& path) {
        return BuildinNow(path, typeid(T)).template As<T>();
    }
    // The decrypted text of the file (its extension cut off), "" when it is missing. Not cached.
    std::string GetLocalStringResource(const std::string& filePath);

    Entry getLoadResource(const std::string& path);
    // The first entry holding that object; a none object finds the first entry without content.
    template <class T> Entry getLoadResource(const std::shared_ptr<T>& object) {
        return FindByObject(object.get());
    }

    // True when the entry was freed and removed; false for none, a loading entry or a count
    // still above 0.
    bool UnloadResource(const Entry& entry);
    bool UnloadResource(const std::string& path) { return UnloadResource(getLoadResource(path)); }
    template <class T> bool UnloadResource(const std::shared_ptr<T>& object) {
        return UnloadResource(getLoadResource(object));
    }
    // Frees every idle resource bundle, with the objects loaded from them when the flag is set.
    // Returns true.
    template <std::same_as<bool> Flag> bool UnloadResource(Flag unloadAllLoadedObjects) {
        return UnloadBundles(unloadAllLoadedObjects);
    }
    void recycleMemory() {}

    // Splits a path into its name, its extension (with the dot) and the file address of the
    // path without its extension.
    static void ParsePath(const std::string& path, std::string& name, std::string& ext, std::string& url);
    // An uncompressed true-colour TGA; none, with the reason logged, for any other.
    static std::shared_ptr<engine::Texture2D> LoadTGA(std::span<const std::uint8_t> stream);
    static std::shared_ptr<engine::AudioClip>
    GetAudioClipFromMP3ByteArray(const std::string& name, std::span<const std::uint8_t> mp3, bool is3D);

    Utils::NuboDictionary<std::string, Entry> loadedResourcesList;
    std::string ErrorMessage;
    std::mutex lockObj;
    bool HasEncrypted = true;
    std::string EncryptedKey;

    NuboResourceManager();
    NuboResourceManager(const NuboResourceManager&) = delete;
    NuboResourceManager& operator=(const NuboResourceManager&) = delete;

  private:
    template <class T> static ContentCallBack Deliver(CallBack<T> callBack) {
        if (!callBack) return {};
        return
            [callBack = std::move(callBack)](const ResourceContent& content) { callBack(content.As<T>()); };
    }

    void LocalRequest(std::string path, std::type_index kind, ContentCallBack callBack, bool is3D);
    void BuildinRequest(std::string path, std::type_index kind, ContentCallBack callBack);
    ResourceContent BuildinNow(const std::string& path, std::type_index kind);
    // The built-in resource, or none with the error logged.
    ResourceContent LoadBuildin(const std::string& path, std::type_index kind);
    Entry FindByObject(const void* object);
    bool UnloadBundles(bool unloadAllLoadedObjects);
    void Forget(const Entry& entry);
    void Fail(std::string error);

    // Runs the worker once every earlier routine of the id has ended; gives up after pathWaitSeconds.
    static engine::Routine UnderPathLock(std::shared_ptr<NuboResourceManager> self, std::string id,
                                         std::function<engine::Routine()> worker);
    static engine::Routine LocalWorker(std::shared_ptr<NuboResourceManager> self, std::string path,
                                       std::type_index kind, ContentCallBack callBack, bool is3D);
    static engine::Routine BuildinWorker(std::shared_ptr<NuboResourceManager> self, std::string path,
                                         std::type_index kind, ContentCallBack callBack);
    // The loader of a local entry; with is3D, an audio entry is loaded as a 3D clip a frame later.
    static engine::Routine CommonGetRes(std::shared_ptr<NuboResourceManager> self, Entry entry, bool is3D);
    static engine::Routine LoadAudioClip(std::shared_ptr<NuboResourceManager> self, Entry entry,
                                         std::string url, std::string name, std::string ext, bool is3D);

    std::map<std::string, std::vector<std::uint64_t>> pathQueues; // tickets in arrival order
    std::uint64_t lastTicket = 0;

    static inline std::shared_ptr<NuboResourceManager> s_shared;
};

} // namespace Nubo::Lib
