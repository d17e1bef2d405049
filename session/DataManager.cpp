#include "session/DataManager.h"

#include "engine/core/Debug.h"
#include "engine/host/HostActivity.h"
#include "engine/resources/Resources.h"
#include "framework/GlobalData.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace app {
namespace {

using Json = DataManager::Json;

// A decimal integer and nothing else; the locale plays no part.
std::optional<int> ParseIndex(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "SceneIndex" comes as a JSON number or as numeric text.
std::optional<int> ReadIndex(const Json& record, const char* key) {
    const auto found = record.find(key);
    if (found == record.end()) return std::nullopt;
    if (found->is_string()) return ParseIndex(found->get_ref<const std::string&>());
    if (found->is_number_integer()) {
        const auto value = found->get<std::int64_t>();
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            return static_cast<int>(value);
    }
    return std::nullopt;
}

} // namespace

DataManager* DataManager::Instance() {
    return s_instance.get();
}

void DataManager::Awake() {
    s_instance = this;
    if (const std::optional<std::string> file = Nubo::GlobalData::getFileServerAddress(); file && !file->empty())
        loadingHttp = *file;
    m_InterfaceData = GetInterfaceData();
    parsejson();
}

std::optional<Json> DataManager::GetInterfaceData() {
    engine::host::HostActivity* host = engine::host::Current();
    if (!host) {
        engine::Debug::Log("the host activity is missing: no session record");
        return std::nullopt;
    }
    // The record carries the session token, so neither its text nor parse errors quoting it are logged.
    std::optional<Json> record = Json::parse(host->GetInterfaceData().value_or(""), nullptr, false);
    if (!record->is_object()) {
        engine::Debug::LogWarning("the host's session record is missing or not a JSON object");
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

void DataManager::parsejson() {
    engine::Debug::Log("-------------parsejson--------------");
    DicTranslate.clear();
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
            continue;
        }
        DicTranslate[key] = {key, en->get<std::string>(), zh->get<std::string>()};
    }
}

std::string DataManager::getLanguageValue(std::string_view key) const {
    if (key.empty()) return "";
    const auto found = DicTranslate.find(key);
    if (found == DicTranslate.end() || Language < 0 || Language > 2) return "err";
    return found->second[static_cast<std::size_t>(Language)];
}

int DataManager::GetEXIFInfo(const std::string& path) {
    const std::string orientation = engine::host::CallHost([&](engine::host::HostActivity& host) {
                                        return host.GetEXIFInfo(path);
                                    }).value_or("");
    for (const int angle : {90, 180, 270})
        if (orientation.find(std::to_string(angle)) != std::string::npos) return angle;
    return 0;
}

std::string DataManager::GetTheHttp(std::string_view path) {
    return FileServerAddress::GetTheHttp(loadingHttp, path);
}

std::string DataManager::GetTheHttp(std::string_view path, int size) {
    return FileServerAddress::GetTheHttp(loadingHttp, path, size);
}

std::string DataManager::GetTheHttp(std::string_view path, engine::Vector2 size) {
    return FileServerAddress::GetTheHttp(loadingHttp, path, size);
}

std::string DataManager::token() const {
    if (!m_InterfaceData) return "";
    const auto found = m_InterfaceData->find("token");
    if (found == m_InterfaceData->end() || found->is_null()) return "";
    return found->is_string() ? found->get<std::string>() : found->dump();
}

void DataManager::SendPost(std::string url, engine::net::HttpHeaders headers, Json data, JsonPost::Success success,
                           JsonPost::Error error) {
    StartRoutine(JsonPost::SendPostRequest(std::move(url), token(), std::move(headers), std::move(data),
                                           std::move(success), std::move(error)));
}

} // namespace app
