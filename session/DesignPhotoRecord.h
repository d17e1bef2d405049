#pragma once

#include "session/Interface.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app {

// The value of the design-save request: the design's identity, the room it stands in and every placed
// product, in server units. The editor and AR mode send it; each fills what differs for it.
struct DesignPhotoRecord {
    using Json = nlohmann::ordered_json;
    // What a sku or spu entry of "select" carries as its fixed brightness.
    static constexpr double kBrightness = 0.41;

    std::string design_photo_id; // empty: a new design
    std::string user_id;
    std::string name;
    std::string application; // the room type as the user's language shows it
    std::string camersetting_id;
    std::string type; // the room's camera-setting type
    Json pagesetting = {{"width", 0}, {"height", 0}};
    std::string floorTexture = "board";
    std::string light_direction = "top";
    std::vector<PlacedProduct> products;

    // The editor's record from the session: the design and user ids, the room's camera setting and
    // render choices, and the background picture's size in pixels as floating-point numbers.
    static DesignPhotoRecord FromSession(std::string name, std::string application,
                                         std::vector<PlacedProduct> products);

    Json ToJson() const;
};

} // namespace app
