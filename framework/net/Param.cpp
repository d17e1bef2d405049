/*
 * Stores parameters as name and text pairs and joins them into an XML record or post data. Both
 * ways of adding go through Find, which keeps each name unique as long as m_paralist is changed
 * only through them.
 */
#include "framework/net/Param.h"

#include "engine/core/Debug.h"

namespace Nubo {

Param::Param() {
    // The engine log: a record is also made on worker threads, where the framework logger cannot go.
    engine::Debug::Log("this is init of the inputpara");
}

Param::Param(std::string command) {
    m_paralist.emplace_back("cmd", std::move(command));
}

// The pointer refers into the vector, so it must be used before anything is appended, since growth
// may move the entries.
std::string* Param::Find(const std::string& key) {
    for (auto& [name, value] : m_paralist)
        if (name == key) return &value;
    return nullptr;
}

int Param::AddPara(const std::string& key, int value) {
    return AddPara(key, std::to_string(value));
}

int Param::AddPara(const std::string& key, std::string value) {
    if (Find(key)) {
        engine::Debug::LogError("Param: the key " + key + " is already there");
        return -1;
    }
    m_paralist.emplace_back(key, std::move(value));
    return 0;
}

int Param::SetPara(const std::string& key, std::string value) {
    // A replaced value keeps its original position in the output; only a new key goes to the end.
    if (std::string* present = Find(key))
        *present = std::move(value);
    else
        m_paralist.emplace_back(key, std::move(value));
    return 0;
}

std::string Param::GetXml() const {
    std::string xml = "<para>";
    for (const auto& [key, value] : m_paralist)
        xml += "<" + key + ">" + value + "</" + key + ">";
    return xml + "</para>";
}

std::string Param::GetPostData() const {
    std::string data;
    // The separator depends on data being empty: the first pair gets none, later ones get "&", as
    // in a=1&b=2.
    for (const auto& [key, value] : m_paralist)
        data += (data.empty() ? "" : "&") + key + "=" + value;
    return data;
}

} // namespace Nubo
