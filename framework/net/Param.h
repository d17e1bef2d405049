#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Nubo {

// A small parameter table, written as an XML record or as key=value pairs; entries keep the order
// they were added in.
class Param {
  public:
    static constexpr int CMD_TEST = -999;

    int cmd = CMD_TEST;
    std::vector<std::pair<std::string, std::string>> m_paralist;

    Param();
    // The table starts with the entry "cmd" → command.
    explicit Param(std::string command);

    // 0; -1 with an error log when the key is already there (the first value stays).
    int AddPara(const std::string& key, int value);
    int AddPara(const std::string& key, std::string value);
    // 0; replaces the value of a key that is present.
    int SetPara(const std::string& key, std::string value);

    // "<para><key>value</key>...</para>"; nothing is escaped.
    std::string GetXml() const;
    // "key=value&key=value"; nothing is escaped.
    std::string GetPostData() const;

  private:
    std::string* Find(const std::string& key);
};

} // namespace Nubo
