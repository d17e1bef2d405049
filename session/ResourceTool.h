#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "session/ProductItemData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace engine {
class Texture2D;
}

namespace app {

enum class ResourceType { OBJ = 0, ImageZip = 1, Image = 2 };

// A one-shot agent on its own scene object: fetches one product description or one file and then
// destroys itself. Everything it waits for runs as routines of the agent, so destroying its object
// ends the work and no answer comes. Main thread only.
class ResourceTool : public engine::Component {
  public:
    using Json = nlohmann::ordered_json;
    using Picture = std::shared_ptr<engine::Texture2D>;
    // The description's record, filled; the caller takes what it needs from it.
    using InfoFinish = std::function<void(ProductItemData& filled)>;
    // The memory key under which the file now lies in ResourceManager's caches.
    using KeyAction = std::function<void(const std::string& key)>;
    using PictureAction = std::function<void(Picture picture)>;
    // (file name, memory key, the text or the picture downloaded)
    using OnResourceLoaded = std::function<void(const std::string& filename, const std::string& Key_filename,
                                                std::variant<std::string, Picture> loaded)>;

    // The record on whose behalf a model file is fetched: the file's index row names its id.
    std::optional<ProductItemData> data;

    // A new agent on a new scene object named "ResourceTool_" + identity.
    static ResourceTool* Create(const std::string& identity);

    // Fills a copy of the record (units, size, order; an spu chosen through a section reply also
    // changes id and type) and hands it to Finish once. False, the agent gone, for a record that is
    // neither sku nor spu: nothing is asked. A section reply without an spu never finishes: the
    // caller bounds its wait.
    bool GetProductInfo(const ProductItemData& record, InfoFinish Finish);
    // Fetches one file from memory, the disk cache or the file server and answers with its memory
    // key, once, also when the download failed (the cache then holds nothing usable under the key).
    // A file already in memory answers before this returns. tag: a table whose "save_key" names the
    // picture's key; none for the standard key.
    void GetResource(const std::string& filename, ResourceType kind, KeyAction action, std::int32_t width,
                     std::int32_t height, std::int32_t size, const ProductItemData* record, const Json* tag);
    // Downloads one picture from a full address; the agent stays.
    void LoadTexture(std::string address, PictureAction action);

    engine::Routine DownLoadTexture(std::string address, PictureAction loaded);
    engine::Routine IDownResource(std::string address, std::string filename, std::string key,
                                  ResourceType kind, OnResourceLoaded done);
    // Reads an address (meant for local file addresses) with a plain GET and hands its body to done as a
    // picture (none when it is not one) or as text, whatever the request's outcome; another kind gets no
    // answer. The agent stays.
    engine::Routine IDownLocalObj(std::string address, std::string filename, std::string key,
                                  ResourceType kind, OnResourceLoaded done);

    // "GIF", "PNG", "JPG" (JFIF) or "BMP" by the bytes' signature; none for anything else or fewer than
    // ten bytes.
    static std::optional<std::string> IsImage(std::span<const std::uint8_t> bytes);

    // The memory key of a picture request.
    static std::string PictureKey(const std::string& filename, std::int32_t width, std::int32_t height,
                                  std::int32_t size, const Json* tag);

  private:
    bool RequestInfo(ProductItemData record, InfoFinish Finish, float start);
    void Answer(const KeyAction& action, const std::string& key);
    void Done();
};

} // namespace app
