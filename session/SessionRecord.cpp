/*
 * Reads the host's session record and language index, and serves translated texts from a table
 * loaded by parsejson. Unusable input is logged and leaves the earlier index in place, so a bad
 * host reply does not reset the session's settings. Translate combines the two sources: the table
 * gives the row and Language the column, so texts are available once both have been read.
 */
#include "session/SessionRecord.h"

#include "engine/core/Debug.h"
#include "engine/host/HostActivity.h"
#include "engine/resources/Resources.h"
#include "framework/utils/JsonReader.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace app {
namespace {

using Json = SessionRecord::Json;

// "SceneIndex" comes as a JSON number or as numeric text.
std::optional<int> ReadIndex(const Json& record, const char* key) {
    const auto found = record.find(key);
    if (found == record.end()) return std::nullopt;
    if (found->is_string()) return SessionRecord::ParseIndex(found->get_ref<const std::string&>());
    if (found->is_number_integer()) {
        // Read as 64 bits so that the range is tested before narrowing: 3000000000 is refused
        // instead of wrapping to a negative index. A fraction such as 2.0 is no integer and gives
        // none.
        const auto value = found->get<std::int64_t>();
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            return static_cast<int>(value);
    }
    return std::nullopt;
}

} // namespace

std::optional<int> SessionRecord::ParseIndex(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12a", "+5", " 5" and the empty text give none, as does a
    // number too large for int, while "-1" is accepted.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<Json> SessionRecord::GetInterfaceData() {
    engine::host::HostActivity* host = engine::host::Current();
    if (!host) {
        engine::Debug::Log("the host activity is missing: no session record");
        return std::nullopt;
    }
    // The record carries the session token, so neither its text nor parse errors quoting it are logged.
    std::optional<Json> record = Nubo::JsonReader::Parse<Json>(host->GetInterfaceData().value_or(""));
    if (!record->is_object()) {
        engine::Debug::LogWarning("the host's session record is missing or not a JSON object");
        // The caller then gets no record, but the language below is still read, as it does not
        // depend on the record.
        record.reset();
    } else if (const std::optional<int> index = ReadIndex(*record, "SceneIndex")) {
        sceneIndex = *index;
    } else {
        engine::Debug::LogWarning("the session record's SceneIndex is missing or not an integer: keeping " +
                                  std::to_string(sceneIndex));
    }

    const std::string language = host->Getlanguage().value_or("");
    engine::Debug::Log("data From Android :" + language);
    if (const std::optional<int> index = ParseIndex(language))
        Language = *index;
    else
        engine::Debug::LogWarning("the host's language index is not an integer: keeping " +
                                  std::to_string(Language));
    return record;
}

void SessionRecord::parsejson() {
    engine::Debug::Log("-------------parsejson--------------");
    // Cleared before parsing, so a failed reload leaves an empty table and Translate answers "err"
    // for non-empty keys.
    DicTranslate.clear();
    // Parsing is set not to throw: malformed or missing text gives a discarded value, which the
    // object test below rejects.
    const Json table = Json::parse(engine::Resources::LoadText("TranslateFile").value_or(""), nullptr, false);
    if (!table.is_object()) {
        engine::Debug::LogError("the language table TranslateFile is missing or not a JSON object");
        return;
    }
    for (const auto& [key, texts] : table.items()) {
        // find gives end() on a value that is not an object.
        const auto en = texts.find("en");
        const auto zh = texts.find("zh");
        if (en == texts.end() || zh == texts.end() || !en->is_string() || !zh->is_string()) {
            engine::Debug::LogError("the language table entry \"" + key +
                                    "\" lacks its \"en\" or \"zh\" text");
            // One bad entry costs only its own key; the remaining entries still load.
            continue;
        }
        DicTranslate[key] = {key, en->get<std::string>(), zh->get<std::string>()};
    }
}

std::string SessionRecord::Translate(std::string_view key) const {
    if (key.empty()) return "";
    const auto found = DicTranslate.find(key);
    // Language can hold any integer the host sent, so the range is checked before it indexes the
    // three-element array.
    if (found == DicTranslate.end() || Language < 0 || Language > 2) return "err";
    // Index 0 returns the key itself, 1 the English text and 2 the Chinese text.
    return found->second[static_cast<std::size_t>(Language)];
}

std::string SessionRecord::token() const {
    if (!m_InterfaceData) return "";
    const auto found = m_InterfaceData->find("token");
    if (found == m_InterfaceData->end() || found->is_null()) return "";
    // A token that is not text is written out as JSON, so the number 42 becomes "42".
    return found->is_string() ? found->get<std::string>() : found->dump();
}

} // namespace app
