/*
 * Fetches product descriptions, model texts and pictures through short-lived agents, each on a
 * scene object of its own. Create makes the agent, GetProductInfo or GetResource starts the work,
 * and the agent is destroyed just before the caller is called back. GetResource looks in the
 * memory caches of ResourceManager first, then, for models, on disk, and last on the network; it
 * hands back a cache key, not the content. Replies come later, so their handlers test a Ref to the
 * agent before using it.
 */
#include "session/ResourceTool.h"

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Texture2D.h"
#include "engine/text/LzString.h"
#include "session/DataManager.h"
#include "session/Interface.h"
#include "session/ProductInfoReply.h"
#include "session/ResourceManager.h"
#include "shell/ExtensionMethods.h"
#include "shell/FormatNumber.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <utility>

namespace app {
namespace {

// Works with or without a DataManager: when there is none, the request object is created on its
// own.
std::shared_ptr<Interface> NewRequest() {
    DataManager* hub = DataManager::Instance();
    return hub ? hub->CreateInterface() : Interface::Create();
}

// The body of a finished download as a picture; none, with the reason logged, when it is not one.
std::shared_ptr<engine::Texture2D> PictureOf(const std::string& address, const std::string& body) {
    auto picture = std::make_shared<engine::Texture2D>(0, 0);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(body.data());
    if (picture->LoadImage({bytes, body.size()})) return picture;
    engine::Debug::LogWarning("the file at " + address + " is no picture");
    return nullptr;
}

void LogInfoTime(const std::string& id, float start) {
    HttpLoadBean{id, "GetProductInfo", FormatNumber(engine::Time::realtimeSinceStartup() - start)}.WriteLog();
}

} // namespace

ResourceTool* ResourceTool::Create(const std::string& identity) {
    return engine::SceneObject::Create("ResourceTool_" + identity)->AddComponent<ResourceTool>();
}

void ResourceTool::Done() {
    engine::Destroy(gameObject());
}

bool ResourceTool::GetProductInfo(const ProductItemData& record, InfoFinish Finish) {
    return RequestInfo(record, std::move(Finish), engine::Time::realtimeSinceStartup());
}

// Serves the caller's request and also the second round after a section reply. start times this
// round alone, while firstStart is passed on unchanged and keeps the moment of the caller's
// request.
bool ResourceTool::RequestInfo(ProductItemData record, InfoFinish Finish, float firstStart) {
    // OBJFILES must point at a list here. Emptying it lets the second round start from an empty
    // list as well.
    record.OBJFILES->clear();
    const float start = engine::Time::realtimeSinceStartup();
    const engine::Ref<ResourceTool> self(this);
    // Shared by the reply handler: the request object outlives nothing of the agent.
    auto filled = std::make_shared<ProductItemData>(std::move(record));
    auto finish = std::make_shared<InfoFinish>(std::move(Finish));
    // Does not test self, so each reply handler has to do that before calling it.
    const auto report = [self, filled, finish](float since, bool log) {
        if (log) LogInfoTime(filled->id, since);
        // The handlers share one callback. Taking it out leaves the shared one empty, so it runs
        // at most once, and the local copy holds it while the agent goes.
        const InfoFinish call = std::exchange(*finish, {});
        self->Done();
        if (call) call(*filled);
    };
    // This kind needs a round of its own first: the section reply is read into the record, and
    // RequestInfo then runs again with that record and the original start time.
    if (filled->ProductItemDataType == ProductItemDataType::Sku_Spu) {
        const DataManager* hub = DataManager::Instance();
        NewRequest()->getSection([](int) {},
                                 [self, filled, finish, firstStart](const Json* val) {
                                     if (!self || !ProductInfoReply::ReadSection(val, *filled)) return;
                                     self->RequestInfo(*filled, std::move(*finish), firstStart);
                                     LogInfoTime(filled->id, firstStart);
                                 },
                                 filled->id, filled->type, hub ? hub->user_id : std::string());
    } else if (filled->type == "sku") {
        NewRequest()->getWebSkuInfo([](int) {},
                                    [self, filled, report, start](const Json* val) {
                                        if (!self) return;
                                        // The callback runs even when the reply could not be read;
                                        // only the time entry depends on described.
                                        const bool described = ProductInfoReply::ReadSku(val, *filled);
                                        report(start, described);
                                    },
                                    filled->id);
    } else if (filled->type == "spu") {
        NewRequest()->getarobj([](int) {},
                               [self, filled, report, start](const Json* val) {
                                   if (!self) return;
                                   if (DataManager* hub = DataManager::Instance()) hub->ItemFinish(true);
                                   ProductInfoReply::ReadSpu(val, *filled);
                                   report(start, true);
                               },
                               filled->id, filled->order() ? *filled->order() : Json::object());
    } else {
        // No request goes out and Finish is dropped uncalled; a direct caller learns it from the
        // false result.
        engine::Debug::LogWarning("the product " + filled->id + " of type \"" + filled->type +
                                  "\" has no model description to ask for");
        Done();
        return false;
    }
    return true;
}

// The sizes are part of the key, so one file can be cached at several sizes: "a.png" with 100, 50
// and 0 gives "a.png_100_50_0". A save_key in the tag replaces all of that, and requests with the
// same save_key share one entry.
std::string ResourceTool::PictureKey(const std::string& filename, std::int32_t width, std::int32_t height,
                                     std::int32_t size, const Json* tag) {
    if (tag && tag->is_object() && tag->contains("save_key"))
        return ExtensionMethods::GetHashtableStringValue(tag, "save_key");
    return filename + "_" + std::to_string(width) + "_" + std::to_string(height) + "_" + std::to_string(size);
}

// Done comes first, so the callback must not rely on this agent still being there.
void ResourceTool::Answer(const KeyAction& action, const std::string& key) {
    Done();
    if (action) action(key);
}

void ResourceTool::GetResource(const std::string& filename, ResourceType kind, KeyAction action,
                               std::int32_t width, std::int32_t height, std::int32_t size,
                               const ProductItemData* record, const Json* tag) {
    // Copied because the caller's record may be gone when the download ends; IDownResource reads
    // the copy to record the product.
    if (record) data = *record;
    ResourceManager* cache = ResourceManager::Instance();
    if (!cache) {
        // Without the caches nothing can be kept: the caller finds no entry under the key.
        engine::Debug::LogError("no file cache: " + filename + " is not fetched");
        Answer(action, kind == ResourceType::OBJ ? filename : PictureKey(filename, width, height, size, tag));
        return;
    }
    const engine::Ref<ResourceTool> self(this);
    const std::string plain = DataManager::GetTheHttp(filename);
    if (kind == ResourceType::OBJ) {
        // An entry with empty text counts as present, so a model whose download failed is not
        // asked for again while that entry stays.
        if (cache->MOBJFiles.contains(filename)) {
            Answer(action, filename);
        } else if (ResourceManager::CheckFile(filename)) {
            cache->GetLocalFileWWW(
                filename,
                [self, filename, action](std::string text) {
                    if (!self) return;
                    // Asked for again instead of captured, because the component may have been
                    // replaced or destroyed during the wait.
                    if (ResourceManager* manager = ResourceManager::Instance())
                        manager->MOBJFiles[filename] = std::move(text);
                    self->Answer(action, filename);
                },
                data ? &*data : nullptr);
        } else {
            // For a model the key is the file name itself. IDownResource puts the text into
            // MOBJFiles, so this handler only has to answer.
            StartRoutine(IDownResource(plain, filename, filename, kind,
                                       [self, action](const std::string& file, const std::string&, auto) {
                                           if (self) self->Answer(action, file);
                                       }));
        }
        return;
    }
    if (kind != ResourceType::Image && kind != ResourceType::ImageZip) return;
    const std::string key = PictureKey(filename, width, height, size, tag);
    if (cache->MTextures.contains(key)) {
        Answer(action, key);
        return;
    }
    // Image uses the plain address whatever the sizes are. ImageZip needs both width and height
    // for the sized address: 200 by 0 with size 3 falls through to the form that takes size.
    const std::string address =
        kind == ResourceType::Image ? plain
        : width != 0 && height != 0
            ? DataManager::GetTheHttp(filename,
                                      engine::Vector2(static_cast<float>(width), static_cast<float>(height)))
            : DataManager::GetTheHttp(filename, size);
    StartRoutine(IDownResource(address, filename, key, kind,
                               [self, action](const std::string&, const std::string& picked,
                                              std::variant<std::string, Picture> loaded) {
                                   if (!self) return;
                                   // get_if gives null if a text came instead, and the picture
                                   // itself is null after a failed download. An entry that another
                                   // agent stored in the meantime stays, and both callers then
                                   // share it.
                                   const Picture* picture = std::get_if<Picture>(&loaded);
                                   ResourceManager* manager = ResourceManager::Instance();
                                   // A failed download leaves no entry, so a later request tries again.
                                   if (manager && picture && *picture && !manager->MTextures.contains(picked))
                                       manager->MTextures[picked] = *picture;
                                   self->Answer(action, picked);
                               }));
}

void ResourceTool::LoadTexture(std::string address, PictureAction action) {
    StartRoutine(DownLoadTexture(std::move(address), std::move(action)));
}

// Calls loaded once in each outcome: with the picture, or with null when the download fails, times
// out or holds no picture.
engine::Routine ResourceTool::DownLoadTexture(std::string address, PictureAction loaded) {
    engine::net::HttpRequest request;
    request.url = address;
    request.timeout = std::chrono::seconds(60);
    engine::net::HttpOperation download = engine::net::HttpClient::Send(std::move(request));
    co_await download;
    Picture picture;
    if (const std::string failure = download.response().Failure(); !failure.empty()) {
        engine::Debug::LogWarning("the picture " + address + " cannot be fetched: " + failure);
    } else {
        picture = PictureOf(address, download.response().body);
    }
    if (loaded) loaded(std::move(picture));
}

engine::Routine ResourceTool::IDownResource(std::string address, std::string filename, std::string key,
                                            ResourceType kind, OnResourceLoaded done) {
    if (kind == ResourceType::Image || kind == ResourceType::ImageZip) {
        Picture result;
        // Capturing result by reference works because this frame stays suspended, with result in
        // it, until the inner routine has finished.
        co_await DownLoadTexture(std::move(address),
                                 [&result](Picture picture) { result = std::move(picture); });
        done(filename, key, std::move(result));
        co_return;
    }
    engine::net::HttpRequest request;
    request.url = std::move(address);
    // A download that never ended would keep its unit pending and the product's assembly with it.
    request.timeout = std::chrono::seconds(60);
    engine::net::HttpOperation download = engine::net::HttpClient::Send(std::move(request));
    co_await download;
    const engine::net::HttpResponse& response = download.response();
    ResourceManager* cache = ResourceManager::Instance();
    if (!response.Failure().empty() || response.body.empty()) {
        engine::Debug::LogWarning("the model file " + filename + " cannot be fetched: " +
                                  (response.Failure().empty() ? "the reply is empty" : response.Failure()));
        if (cache) cache->MOBJFiles[filename] = "";
        done(filename, key, std::string());
        co_return;
    }
    const std::string body = response.body;
    // Stored as received, still compressed, because IEGetLocalFileWWW decompresses when it reads
    // the file back. The size recorded next is therefore that of the compressed body.
    ResourceManager::WriteFile(filename, body);
    if (cache && data) cache->RecordFileModel(filename, static_cast<std::int64_t>(body.size()), data->id);
    co_await engine::NextFrame{};
    std::optional<std::string> text = engine::LzString::decompressFromBase64(body);
    if (!text) engine::Debug::LogWarning("the model file " + filename + " does not decompress");
    // Looked up afresh after the wait, since the earlier pointer may no longer be valid. A text
    // that does not decompress is kept as an empty entry.
    if ((cache = ResourceManager::Instance())) cache->MOBJFiles[filename] = text.value_or("");
    done(filename, key, text.value_or(""));
}

// Hands a model's body over as it was read: unlike IDownResource it does not decompress, fill a
// cache or touch the index.
engine::Routine ResourceTool::IDownLocalObj(std::string address, std::string filename, std::string key,
                                            ResourceType kind, OnResourceLoaded done) {
    engine::net::HttpRequest request;
    request.url = address;
    engine::net::HttpOperation read = engine::net::HttpClient::Send(std::move(request));
    co_await read;
    const std::string& body = read.response().body;
    if (kind == ResourceType::OBJ)
        done(filename, key, body);
    else if (kind == ResourceType::Image || kind == ResourceType::ImageZip)
        done(filename, key, PictureOf(address, body));
}

std::optional<std::string> ResourceTool::IsImage(std::span<const std::uint8_t> bytes) {
    // The furthest test compares four letters from offset 6, so 6 + 4 = 10 bytes must be there; at
    // does no bounds check of its own.
    if (bytes.size() < 10) return std::nullopt;
    const auto at = [&](std::size_t offset, std::string_view letters) {
        return std::equal(
            letters.begin(), letters.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset),
            [](char letter, std::uint8_t byte) { return static_cast<std::uint8_t>(letter) == byte; });
    };
    if (at(0, "GIF")) return "GIF";
    // A PNG file starts with the byte 0x89, so its letters begin at offset 1. In a JFIF file two
    // two-byte markers and a two-byte length come before the name at offset 6.
    if (at(1, "PNG")) return "PNG";
    if (at(6, "JFIF")) return "JPG";
    if (at(0, "BM")) return "BMP";
    return std::nullopt;
}

} // namespace app
