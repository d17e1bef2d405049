/*
 * Loads resources from local files or the built-in set and caches them by path, with a use count
 * for each entry. Asynchronous requests run as coroutines that UnderPathLock lines up per path; a
 * worker then answers from the cache or fills an entry and calls back. Local loads go through
 * CommonGetRes, whose download jobs report through a shared flag that the coroutine waits on. An
 * entry's isLoading flag spans its asynchronous load and keeps the unload methods away from it.
 * UnloadResource gives back one use and drops the entry at the last one.
 */
#include "framework/resources/NuboResourceManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mp3Decoder.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/ResourceBundle.h"
#include "engine/resources/Resources.h"
#include "framework/resources/ResourceKey.h"
#include "framework/storage/LoadBundleWWW.h"
#include "framework/storage/NuboFile.h"
#include "framework/threading/CoroutineManager.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

namespace Nubo::Lib {
namespace {

using engine::AudioClip;
using engine::ResourceBundle;
using engine::Texture2D;

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 may have.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The content the file loader makes of fetched bytes for the requested kind.
ResourceContent FileContent(std::type_index kind, const std::string& ext,
                            const std::optional<std::vector<std::uint8_t>>& bytes) {
    // Empty content stands for failure throughout; CommonGetRes turns it into the logged file
    // error. The extension tests below expect lower case, which the caller provides.
    if (!bytes) return {};
    if (kind == typeid(Texture2D)) {
        if (ext == ".tga") return ResourceContent::Of(NuboResourceManager::LoadTGA(*bytes));
        auto texture = std::make_shared<Texture2D>(64, 64);
        return texture->LoadImage(*bytes) ? ResourceContent::Of(texture) : ResourceContent{};
    }
    if (kind == typeid(StringObject) && ext != ".tga")
        return ResourceContent::Of(StringObject::Create(std::string(bytes->begin(), bytes->end())));
    return {};
}

// The clip the platform makes of a downloaded sound; none, with `error` set where the platform
// names the reason.
std::shared_ptr<AudioClip> ClipOf(const engine::net::HttpResponse& download, const std::string& name,
                                  const std::string& ext, bool is3D, std::string& error) {
    using engine::PlatformId;
    // Both helpers capture by reference and are called only within this function, so they don't
    // outlive the download or the name.
    const auto fromDownload = [&](bool stream) {
        return AudioClip::FromDownload(download, name, is3D, stream);
    };
    const auto fromMp3 = [&] {
        const auto* body = reinterpret_cast<const std::uint8_t*>(download.body.data());
        return NuboResourceManager::GetAudioClipFromMP3ByteArray(name, {body, download.body.size()}, is3D);
    };
    switch (const PlatformId platform = engine::Platform::Current()) {
    case PlatformId::Android:
    case PlatformId::IPhonePlayer: {
        const std::string label = platform == PlatformId::Android ? "Android" : "IPhonePlayer";
        // The comparison is also the stream argument: .wav is created with streaming on, .mp3 with
        // it off.
        if (ext == ".wav" || ext == ".mp3") return fromDownload(ext == ".wav");
        error = ext == ".ogg" ? label + " Dont Support .ogg!!! " : label + " :Dont Support ext!!! :" + ext;
        return nullptr;
    }
    case PlatformId::WindowsPlayer:
    case PlatformId::MacOSPlayer:
        // Only .mp3 goes through the decoder here; every other extension is left to the platform's
        // own download conversion.
        return ext == ".mp3" ? fromMp3() : fromDownload(false);
    case PlatformId::WindowsEditor:
    case PlatformId::MacOSEditor:
        if (ext == ".mp3") return fromMp3();
        // An unsupported extension returns no clip and leaves error empty, so LoadAudioClip
        // supplies its general file error.
        return ext == ".ogg" || ext == ".wav" ? fromDownload(false) : nullptr;
    default:
        return nullptr;
    }
}

// The built-in resource at the path as the requested kind; none when there is none of that kind.
ResourceContent BuildinContent(const std::string& path, std::type_index kind) {
    using engine::Resources;
    if (kind == typeid(StringObject)) {
        auto text = Resources::LoadText(path);
        return text ? ResourceContent::Of(StringObject::Create(std::move(*text))) : ResourceContent{};
    }
    if (kind == typeid(engine::Material)) return ResourceContent::Of(Resources::LoadMaterial(path));
    if (kind == typeid(Texture2D)) return ResourceContent::Of(Resources::LoadTexture(path));
    if (kind == typeid(engine::Sprite)) {
        // The cache hands out its objects as they are; a sprite is a small copy.
        auto sprite = Resources::LoadSprite(path);
        return sprite ? ResourceContent::Of(std::make_shared<engine::Sprite>(*sprite)) : ResourceContent{};
    }
    if (kind == typeid(AudioClip)) return ResourceContent::Of(Resources::LoadAudioClip(path));
    if (kind == typeid(Resources::Template)) return ResourceContent::Of(Resources::LoadTemplate(path));
    return {};
}

// Reads a little-endian 16-bit number: the bytes 0x80, 0x02 give 0x0280, which is 640. A high byte
// of 0x80 or more gives a negative result, so LoadTGA checks the sign. The caller must make sure
// that at + 1 is within the span.
std::int16_t Int16At(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

} // namespace

std::shared_ptr<StringObject> StringObject::Create(std::string text) {
    auto object = std::make_shared<StringObject>();
    object->textStr = std::move(text);
    return object;
}

// Scans in list order, so the first of several equal names wins; null means no match. The pointer
// refers into the package's own list and must not be kept beyond it.
const NuboResourceItem* NuboResourcePackage::getResourceItem(const std::string& itemName) const {
    for (int i = 0; i < resourceItemsList.Count(); ++i)
        if (resourceItemsList[i].name == itemName) return &resourceItemsList[i];
    return nullptr;
}

NuboResourceManager::NuboResourceManager() : EncryptedKey(resourceKey) {}

// The manager has to be owned by a shared pointer, because the request methods call
// shared_from_this, which throws without such an owner.
std::shared_ptr<NuboResourceManager> NuboResourceManager::sharedManager() {
    if (!s_shared) s_shared = std::make_shared<NuboResourceManager>();
    return s_shared;
}

// Drops only this class's reference. Coroutines that are still running hold their own, so they
// finish on the old manager while the next sharedManager call makes a new one with an empty cache.
void NuboResourceManager::resetSharedManager() {
    s_shared.reset();
}

// ErrorMessage holds just the latest failure; with several loads under way, a later one overwrites
// an earlier one.
void NuboResourceManager::Fail(std::string error) {
    ErrorMessage = std::move(error);
    engine::Debug::LogError(ErrorMessage);
}

void NuboResourceManager::LocalRequest(std::string path, std::type_index kind, ContentCallBack callBack,
                                       bool is3D) {
    auto self = shared_from_this();
    // The lock id is the entry's key, so that spellings of one path that trim alike load once.
    std::string id = Trim(path);
    auto worker = [self, path = std::move(path), kind, callBack = std::move(callBack), is3D] {
        // This lambda is not a coroutine itself: it calls one that takes its arguments by value,
        // so they are copied into that coroutine's frame and do not depend on the lambda's
        // captures.
        return LocalWorker(self, path, kind, callBack, is3D);
    };
    InternalCoroutineManager::PostCoroutine(UnderPathLock(self, std::move(id), std::move(worker)));
}

void NuboResourceManager::GetLocal3DAudio(std::string path, CallBack<AudioClip> callBack) {
    LocalRequest(std::move(path), typeid(AudioClip), Deliver(std::move(callBack)), true);
}

void NuboResourceManager::BuildinRequest(std::string path, std::type_index kind, ContentCallBack callBack) {
    auto self = shared_from_this();
    // The path is not trimmed here, since BuildinWorker uses it as the cache key exactly as given;
    // the lock id has to match that key.
    std::string id = path;
    auto worker = [self, path = std::move(path), kind, callBack = std::move(callBack)] {
        return BuildinWorker(self, path, kind, callBack);
    };
    InternalCoroutineManager::PostCoroutine(UnderPathLock(self, std::move(id), std::move(worker)));
}

// Runs the worker when its ticket reaches the front of the queue for this id, so requests for one
// path go one after another in the order they arrived, while other paths proceed independently.
// With tickets 7, 8 and 9 queued, 8 starts once 7 has left; if 8 gives up first, 9 follows 7.
engine::Routine NuboResourceManager::UnderPathLock(std::shared_ptr<NuboResourceManager> self, std::string id,
                                                   std::function<engine::Routine()> worker) {
    const std::uint64_t ticket = ++self->lastTicket;
    self->pathQueues[id].push_back(ticket);
    // Leaves the queue however the routine ends, stopped with its host included.
    struct Leave {
        NuboResourceManager& manager;
        const std::string& id;
        std::uint64_t ticket;
        ~Leave() {
            auto& queue = manager.pathQueues[id];
            std::erase(queue, ticket);
            if (queue.empty()) manager.pathQueues.erase(id);
        }
    } leave{*self, id, ticket};

    // The limit counts from the moment of queueing and covers the wait alone, not the worker's own
    // running time.
    const float deadline = engine::Time::realtimeSinceStartup() + pathWaitSeconds;
    // front() needs a non-empty queue. That holds because this request's own ticket stays in it
    // until Leave runs at the end of the routine.
    const auto myTurn = [&] { return self->pathQueues[id].front() == ticket; };
    co_await engine::Until{[&] { return myTurn() || engine::Time::realtimeSinceStartup() >= deadline; }};
    // The turn is tested again because the wait also ends at the deadline. If the turn arrived by
    // then, the worker still runs; otherwise it is never started and its callback is not called.
    if (!myTurn()) {
        engine::Debug::LogError("NuboResourceManager: gave up on \"" + id + "\" after waiting " +
                                std::to_string(static_cast<int>(pathWaitSeconds)) +
                                " s for its earlier loads");
        co_return;
    }
    // Awaiting the worker keeps the ticket at the front until the callback has returned. A
    // callback that requests the same path therefore queues behind this request rather than
    // running inside it.
    co_await worker();
}

engine::Routine NuboResourceManager::LocalWorker(std::shared_ptr<NuboResourceManager> self, std::string path,
                                                 std::type_index kind, ContentCallBack callBack, bool is3D) {
    const std::string key = Trim(path);
    if (key.empty()) {
        self->Fail("load Res Error: the res path is nil !!!");
        if (callBack) callBack({});
        co_return;
    }
    Entry entry = self->getLoadResource(key);
    // An entry without content is left from a failed load and does not count as a hit; it falls
    // through and is filled again.
    if (entry && entry->content) {
        // Content can be set while isLoading is still true, so both must be checked. The raw
        // pointer stays valid because the local entry holds a reference throughout the wait.
        co_await engine::Until{[e = entry.get()] { return !e->isLoading; }};
        entry->lastUseTime = engine::Time::realtimeSinceStartup();
        ++entry->usingCount;
        if (callBack) callBack(entry->content);
        co_return;
    }
    // The entry joins the list before its content exists, so lookups during the load find this one
    // instead of adding a second.
    if (!entry) {
        entry = std::make_shared<NuboLoadResource>();
        self->loadedResourcesList.Add(key, entry);
    }
    entry->path = key;
    entry->contentType = kind;
    entry->isBuildin = false;
    entry->lastUseTime = engine::Time::realtimeSinceStartup();
    // Set rather than incremented, so that a retry does not add to what a failed load left behind.
    // After one failure and one success the count is 1, and a single UnloadResource frees the
    // resource.
    entry->usingCount = 1;
    // Must be set before the first suspension below: from then on other code can run, and
    // UnloadResource and UnloadBundles skip an entry only while this flag is up.
    entry->isLoading = true;
    co_await CommonGetRes(self, entry, is3D);
    // Cleared before the callback, so that the callback may release what it got. A failed load
    // keeps its entry without content: the next request loads again.
    entry->isLoading = false;
    if (callBack) callBack(entry->content);
}

engine::Routine NuboResourceManager::BuildinWorker(std::shared_ptr<NuboResourceManager> self,
                                                   std::string path, std::type_index kind,
                                                   ContentCallBack callBack) {
    // Gives way for a frame before looking at the cache, so even a cached resource is delivered a
    // frame late at the earliest.
    co_await engine::NextFrame{};
    Entry entry = self->getLoadResource(path);
    if (entry && entry->content) {
        co_await engine::Until{[e = entry.get()] { return !e->isLoading; }};
        entry->lastUseTime = engine::Time::realtimeSinceStartup();
        ++entry->usingCount;
    } else {
        if (!entry) {
            entry = std::make_shared<NuboLoadResource>();
            self->loadedResourcesList.Add(path, entry);
        }
        entry->usingCount = 1;
        entry->path = path;
        entry->isBuildin = true;
        entry->isLoading = true;
        entry->lastUseTime = engine::Time::realtimeSinceStartup();
        // The load itself is synchronous. The entry then stays marked as loading for one more
        // frame with its content already in place, and UnloadResource refuses it during that time.
        entry->content = self->LoadBuildin(path, kind);
        co_await engine::NextFrame{};
        entry->isLoading = false;
    }
    if (callBack) callBack(entry->content);
}

ResourceContent NuboResourceManager::LoadBuildin(const std::string& path, std::type_index kind) {
    ResourceContent content = BuildinContent(path, kind);
    if (!content) Fail("load Buildin Res:" + path + " ,Error:file error!!! ");
    return content;
}

// Synchronous counterpart of BuildinWorker, without the path queue or any frame of delay. An entry
// that is already present is handed out as it stands, without another load, and each call counts
// as one use.
ResourceContent NuboResourceManager::BuildinNow(const std::string& path, std::type_index kind) {
    Entry entry = getLoadResource(path);
    if (!entry) {
        entry = std::make_shared<NuboLoadResource>();
        entry->path = path;
        entry->isBuildin = true;
        entry->content = LoadBuildin(path, kind);
        loadedResourcesList.Add(path, entry);
    }
    ++entry->usingCount;
    entry->lastUseTime = engine::Time::realtimeSinceStartup();
    return entry->content;
}

// Fills entry->content or reports through Fail, and returns only when the job has called back. It
// leaves isLoading and the use count to LocalWorker.
engine::Routine NuboResourceManager::CommonGetRes(std::shared_ptr<NuboResourceManager> self, Entry entry,
                                                  bool is3D) {
    std::string name, ext, url;
    ParsePath(entry->path, name, ext, url);
    if (entry->contentType == typeid(AudioClip)) {
        if (is3D) co_await engine::NextFrame{};
        co_await LoadAudioClip(self, entry, url + ext, name, ext, is3D);
        co_return;
    }
    // The jobs call back into the frame of this routine only through shared state. Waits capture
    // plain pointers: this compiler destroys a wait's temporary twice when it owns a shared_ptr.
    auto called = std::make_shared<bool>(false);
    if (entry->contentType == typeid(ResourceBundle)) {
        // The job's callback holds self and entry by shared pointer, so both outlive this
        // coroutine if it is stopped while the download is still running.
        LoadBundleWWW::Create(url, self->HasEncrypted, self->EncryptedKey,
                              [self, entry, name, called](const std::string& error,
                                                          const std::shared_ptr<ResourceBundle>& bundle) {
                                  if (!error.empty()) {
                                      self->Fail("load AssetBundle:" + entry->path + " ,Error:" + error);
                                  } else if (bundle) {
                                      bundle->name = name;
                                      entry->content = ResourceContent::Of(bundle);
                                  } else {
                                      self->Fail("load AssetBundle:" + entry->path +
                                                 " , Error:file error!!! ");
                                  }
                                  *called = true;
                              });
    } else {
        // Only the extension is lowered, for the type tests in FileContent; the url keeps the
        // spelling of the path.
        LoadFileWWW::Create(url, self->HasEncrypted, self->EncryptedKey,
                            [self, entry, ext = Lower(ext), called](
                                const std::string& error, const std::optional<LoadFileWWW::Bytes>& bytes) {
                                if (!error.empty()) {
                                    self->Fail("load File :" + entry->path + " ,Error:" + error);
                                } else {
                                    entry->content = FileContent(entry->contentType, ext, bytes);
                                    if (!entry->content)
                                        self->Fail("load File :" + entry->path + " ,Error:file error!!! ");
                                }
                                *called = true;
                            });
    }
    // The callbacks set the flag as their last step, so content and error are settled when the
    // routine resumes. The local called keeps the flag alive for the raw pointer.
    co_await engine::Until{[flag = called.get()] { return *flag; }};
}

engine::Routine NuboResourceManager::LoadAudioClip(std::shared_ptr<NuboResourceManager> self, Entry entry,
                                                   std::string url, std::string name, std::string ext,
                                                   bool is3D) {
    auto called = std::make_shared<bool>(false);
    LoadWWW::Create(
        url, [self, entry, url, name, ext = Lower(ext), is3D, called](const engine::net::HttpOperation& www) {
            // A download error is reported first and no clip is attempted. Otherwise ClipOf may
            // fill error with a platform reason, and the general message is used only if it
            // returns no clip without one.
            std::string error = ILoadWWW::ErrorOf(www.response());
            if (!error.empty()) {
                error = "load Res:" + url + " , Error:" + error;
            } else {
                entry->content = ResourceContent::Of(ClipOf(www.response(), name, ext, is3D, error));
                if (error.empty() && !entry->content) error = "load Res :" + url + " ,Error:file error!!! ";
            }
            // Cleared on success as well, so after a sound has loaded ErrorMessage no longer shows
            // an earlier failure.
            self->ErrorMessage.clear();
            if (!error.empty()) self->Fail(std::move(error));
            *called = true;
        });
    co_await engine::Until{[flag = called.get()] { return *flag; }};
}

// Reads a text file at once, bypassing the cache and the use counts. A missing file gives empty
// text without an entry in the log here, whereas an exception from reading or decrypting is
// reported through Fail and also gives empty text.
std::string NuboResourceManager::GetLocalStringResource(const std::string& filePath) {
    std::string file = filePath;
    const auto slash = file.rfind('/');
    const auto dot = file.rfind('.');
    // Only a dot after the last slash starts an extension: "cfg/v1.2/list.txt" is read as
    // "cfg/v1.2/list", while "cfg/v1.2/list" stays as it is.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) file.resize(dot);
    try {
        auto bytes = NuboFile::ReadFileContent(file);
        if (!bytes) return "";
        if (HasEncrypted) *bytes = NuboFile::DecryptDES(*bytes, EncryptedKey);
        return std::string(bytes->begin(), bytes->end());
    } catch (const std::exception& e) {
        Fail("load File :" + filePath + " ,Error:" + e.what());
        return "";
    }
}

// Gives null for an unknown path, as entry is then left empty. An entry that is found may still be
// loading or have no content, so callers check that themselves.
NuboResourceManager::Entry NuboResourceManager::getLoadResource(const std::string& path) {
    Entry entry;
    loadedResourcesList.TryGetValue(path, entry);
    return entry;
}

// Compares addresses, not values, in a linear walk over the cache. It finds an entry only through
// the very object that its content holds.
NuboResourceManager::Entry NuboResourceManager::FindByObject(const void* object) {
    for (int i = 0; i < loadedResourcesList.valueList.Count(); ++i) {
        const Entry& entry = loadedResourcesList.valueList[i];
        if (entry->content.get() == object) return entry;
    }
    return nullptr;
}

void NuboResourceManager::Forget(const Entry& entry) {
    std::lock_guard lock(lockObj);
    // The identity check protects a newer entry that has taken the same path in the meantime: only
    // the entry passed in is removed.
    if (getLoadResource(entry->path) == entry) loadedResourcesList.Remove(entry->path);
}

// Gives back one use; true means that the entry was really dropped. With a count of 2 the first
// call leaves 1 and returns false, the second reaches 0, clears the content and removes the entry.
bool NuboResourceManager::UnloadResource(const Entry& entry) {
    if (!entry || entry->isLoading) return false;
    if (--entry->usingCount > 0) return false;
    // A local bundle goes with its packed data and what was loaded from it; any other object goes
    // with its last holder.
    if (auto bundle = entry->content.As<ResourceBundle>(); bundle && !entry->isBuildin) bundle->Unload(true);
    entry->content = {};
    Forget(entry);
    return true;
}

// Removes loaded bundles regardless of their use counts, so holders must be finished with them.
// The flag decides whether objects already loaded from a bundle go too.
bool NuboResourceManager::UnloadBundles(bool unloadAllLoadedObjects) {
    std::vector<Entry> snapshot;
    // Works on a copy of the list because Forget removes entries from the original, which would
    // shift the indexes during the walk. The copies also keep each entry alive until the loop
    // ends.
    for (int i = 0; i < loadedResourcesList.valueList.Count(); ++i)
        snapshot.push_back(loadedResourcesList.valueList[i]);
    for (const Entry& entry : snapshot) {
        if (entry->isLoading) continue;
        if (auto bundle = entry->content.As<ResourceBundle>()) {
            bundle->Unload(unloadAllLoadedObjects);
            entry->content = {};
            Forget(entry);
        }
    }
    return true;
}

void NuboResourceManager::ParsePath(const std::string& path, std::string& name, std::string& ext,
                                    std::string& url) {
    using engine::PlatformId;
    const PlatformId platform = engine::Platform::Current();
    const std::string prefix = platform == PlatformId::WindowsPlayer || platform == PlatformId::WindowsEditor
                                   ? "file:///"
                                   : "file://";
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // A dot inside a directory name is not an extension: "/v1.2/readme" has the name "readme", an
    // empty extension and its whole path in the url.
    if (dot != std::string::npos && (slash == std::string::npos || slash < dot)) {
        name = path.substr(nameStart, dot - nameStart);
        ext = path.substr(dot);
        url = prefix + path.substr(0, dot);
    } else {
        name = path.substr(nameStart);
        ext.clear();
        url = prefix + path;
    }
}

// Builds a texture from uncompressed 24 or 32 bit pixels that directly follow the header. Every
// size is checked before any pixel is read, and each failure logs its reason and returns null.
std::shared_ptr<Texture2D> NuboResourceManager::LoadTGA(std::span<const std::uint8_t> stream) {
    constexpr std::size_t headerSize = 18;
    if (stream.size() < headerSize) {
        engine::Debug::LogError("TGA stream is too short for its header");
        return nullptr;
    }
    const int width = Int16At(stream, 12);
    const int height = Int16At(stream, 14);
    const int depth = stream[16];
    if (depth != 32 && depth != 24) {
        engine::Debug::LogError("TGA texture had non 32/24 bit depth.");
        return nullptr;
    }
    const std::size_t pixelBytes = static_cast<std::size_t>(depth / 8);
    // The signs are tested before the casts, which would turn a negative size into a huge one. The
    // subtraction cannot wrap, as the header length was checked above. A 2x2 image at 24 bits
    // needs 12 bytes after the header, 30 in total.
    if (width < 0 || height < 0 ||
        stream.size() - headerSize <
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * pixelBytes) {
        engine::Debug::LogError("TGA stream is too short for its " + std::to_string(width) + "x" +
                                std::to_string(height) + " pixels");
        return nullptr;
    }
    std::vector<engine::Color> colors(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const std::uint8_t* pixel = &stream[headerSize + i * pixelBytes];
        const std::uint8_t alpha = depth == 32 ? pixel[3] : 255;
        // Pixels are stored blue, green, red, so the indexes are reversed for Color, and 0 to 255
        // is scaled to 0 to 1. The bytes 0, 0, 255 give pure red; 24 bit images get full opacity.
        colors[i] = engine::Color(pixel[2] / 255.0f, pixel[1] / 255.0f, pixel[0] / 255.0f, alpha / 255.0f);
    }
    auto texture = std::make_shared<Texture2D>(width, height);
    texture->SetPixels(colors);
    return texture;
}

// Decodes the whole sound in memory, converts its 16-bit samples to floats and puts them into a
// new clip. Returns null when decoding or creating the clip fails.
std::shared_ptr<AudioClip>
NuboResourceManager::GetAudioClipFromMP3ByteArray(const std::string& name, std::span<const std::uint8_t> mp3,
                                                  bool is3D) {
    std::string error;
    const auto decoded = engine::Mp3Decoder::Decode(mp3, error);
    if (!decoded) {
        engine::Debug::LogError("MP3 " + name + ": " + error);
        return nullptr;
    }
    // Two bytes make one sample, and one sample for each channel makes a frame: 8 bytes of stereo
    // are 4 samples and 2 frames. The clip's length is given in frames, while the data array holds
    // every sample.
    const std::size_t samples = decoded->pcm.size() / 2;
    const std::size_t frames = samples / static_cast<std::size_t>(decoded->channels);
    engine::Debug::Log("MP3 file has   " + std::to_string(frames) + " length and  " +
                       std::to_string(decoded->channels) + " channels with a frequency of " +
                       std::to_string(decoded->frequency));
    engine::Debug::Log("Converted Data has " + std::to_string(decoded->pcm.size()) + " bytes of data");
    engine::Debug::Log("float Data has " + std::to_string(samples) + " bytes of data");
    std::vector<float> data(samples);
    for (std::size_t i = 0; i < samples; ++i)
        data[i] = engine::PcmSampleToFloat(&decoded->pcm[2 * i], 16);
    auto clip =
        AudioClip::Create(name, static_cast<int>(frames), decoded->channels, decoded->frequency, is3D, false);
    if (clip) clip->SetData(data);
    return clip;
}

} // namespace Nubo::Lib
