#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Nubo {

// One row of the command table.
struct CMD {
    std::string name;     // the message's cmd
    std::string subname;  // the message's subcmd
    bool needCK = false;  // the user's credentials go with it
    bool encrypt = false; // the payload goes RSA-encrypted
    std::string desc;
};

// The command table, the built-in asset "CMDManage".
class CMDManager {
  public:
    std::vector<CMD> CMDList;

    // The asset, loaded on first use and kept; none while it is missing or unreadable (every call
    // tries again).
    static const CMDManager* sharedManager();
    // The first row with exactly that name and subname (case-sensitive); none without one.
    const CMD* getCMD(std::string_view name, std::string_view subName) const;

    // The table in the asset's JSON text; none, with an error log, when it is not a well-formed table.
    static std::optional<CMDManager> FromJsonString(std::string_view text);

  private:
    static std::optional<CMDManager> s_manager;
};

} // namespace Nubo
