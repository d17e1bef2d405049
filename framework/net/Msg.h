#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Nubo {

// One request or reply of the command channel.
struct Msg {
    using Table = nlohmann::ordered_json;

    std::string cmd;
    std::string subcmd;
    int err = 0;
    std::string errmsg;
    std::string passwd;
    std::string userid;
    std::string ck;
    std::string token;
    Table val = Table::object();
    // Off for records that must never reach a log (usage records): the log forms then leave `val` out.
    // Not part of the wire format.
    bool logValues = true;

    static Msg Create(std::string cmd, std::string subcmd);

    // Pure-ASCII JSON: everything outside 32..126 other than the short escapes as "\u" and four
    // lower-case hex digits; invalid UTF-8 is written as U+FFFD rather than failing.
    std::string ToJsonString() const;
    // The same without `passwd`, `ck` and `token`, and with credential entries of `val` left out at
    // any depth (all of `val` unless logValues): the only form of a message that may reach a log.
    std::string ToLogJsonString() const;
    // Members looked up by name; missing or ill-typed ones keep their defaults. None when the text is
    // not a JSON object.
    static std::optional<Msg> CreateFromJsonString(std::string_view text);
    // "MSG:cmd:...;subcmd:...;...": fields in declaration order, credential values left out.
    std::string toLogString() const;
};

} // namespace Nubo
