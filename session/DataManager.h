#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/net/HttpClient.h"
#include "session/FileServerAddress.h"
#include "session/JsonPost.h"

#include <array>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// The hub of one design session: the host's session record and language, and the language table
// every screen takes its texts from. One instance, in the entry scene.
class DataManager : public engine::Component {
  public:
    using Json = nlohmann::ordered_json;

    // The hub once it has been created; none before.
    static DataManager* Instance();

    // The host's session record; none without a host or a readable record. Holds the token: never logged.
    std::optional<Json> m_InterfaceData;
    // 1 photo room set-up, 2 editor on a stored room, other values AR mode.
    int sceneIndex = 2;
    // 1 English, 2 Chinese.
    int Language = 0;
    // key -> [key, English text, Chinese text], so that Language indexes it directly.
    std::map<std::string, std::array<std::string, 3>, std::less<>> DicTranslate;

    // File-read address template: built in until a hub is created, then the host's "File" entry.
    static inline std::string loadingHttp = FileServerAddress::BuiltInTemplate();
    // The session's user and design; the session start fills them.
    std::string user_id;
    std::string slide_page_id;
    // Raised once, before the session's first design save.
    engine::Event<> OnDesignFinsh;

    // Asks the host for the session record and the language index; refreshes sceneIndex and Language
    // when the host gives usable values, and keeps them otherwise.
    std::optional<Json> GetInterfaceData();
    // (Re)loads the language table from the text resource "TranslateFile".
    void parsejson();
    // The empty text for an empty key, "err" for a key the table lacks or a language index outside 0 to 2.
    std::string getLanguageValue(std::string_view key) const;
    // 0, 90, 180 or 270, from the host's orientation text for the photo; 0 without a host.
    static int GetEXIFInfo(const std::string& path);

    // Download address of a file-server path (see FileServerAddress), from the current template.
    static std::string GetTheHttp(std::string_view path);
    static std::string GetTheHttp(std::string_view path, int size);
    static std::string GetTheHttp(std::string_view path, engine::Vector2 size);

    // The session record's "token" as text; empty without one. A credential: never logged.
    std::string token() const;
    // Starts the JSON POST on this component and returns at once; the session token goes along.
    void SendPost(std::string url, engine::net::HttpHeaders headers, Json data, JsonPost::Success success,
                  JsonPost::Error error);

  protected:
    void Awake() override;

  private:
    static inline engine::Ref<DataManager> s_instance;
};

} // namespace app
