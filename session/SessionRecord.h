#pragma once

#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// The host's session record and language with the language table every screen takes its texts
// from: the part of the session hub that is plain data, read from the host and the text resources.
class SessionRecord {
  public:
    using Json = nlohmann::ordered_json;

    // The host's session record; none without a host or a readable record. Holds the token: never logged.
    std::optional<Json> m_InterfaceData;
    // 1 photo room set-up, 2 editor on a stored room, other values AR mode.
    int sceneIndex = 2;
    // 1 English, 2 Chinese.
    int Language = 0;
    // key -> [key, English text, Chinese text], so that Language indexes it directly.
    std::map<std::string, std::array<std::string, 3>, std::less<>> DicTranslate;

    // Asks the host for the session record and the language index; refreshes sceneIndex and Language
    // when the host gives usable values, and keeps them otherwise.
    std::optional<Json> GetInterfaceData();
    // (Re)loads the language table from the text resource "TranslateFile".
    void parsejson();
    // The empty text for an empty key, "err" for a key the table lacks or a language index outside 0 to 2.
    std::string Translate(std::string_view key) const;
    // The session record's "token" as text; empty without one. A credential: never logged.
    std::string token() const;

    // A decimal integer and nothing else; the locale plays no part.
    static std::optional<int> ParseIndex(std::string_view text);
};

} // namespace app
