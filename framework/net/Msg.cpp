/*
 * Converts command-channel messages to JSON for sending, to reduced text for logs, and back from
 * received JSON. ToTable builds the member table for both JSON forms and decides whether
 * credentials go in; Dump then writes it. toLogString makes plain text through ValueText instead.
 * Both log forms filter val through WithoutSecrets before writing it, and skip it altogether when
 * logValues is off.
 */
#include "framework/net/Msg.h"

#include "framework/utils/JsonReader.h"

#include <array>
#include <cstdint>
#include <limits>
#include <utility>

namespace Nubo {
namespace {

using Table = Msg::Table;

// Names whose values never reach a log: the credentials and the usage records' record key.
constexpr std::array<std::string_view, 5> kSecretNames{"passwd", "ck", "token", "password", "key"};

bool IsSecret(std::string_view name) {
    for (std::string_view secret : kSecretNames)
        if (name == secret) return true;
    return false;
}

// Copies the value without its secret entries. A matching name drops the whole entry, nested
// tables included, so {"a":1,"token":{"b":2}} becomes {"a":1}. Array elements are filtered in turn
// and plain values come back unchanged; the source is not modified.
Table WithoutSecrets(const Table& value) {
    if (value.is_array()) {
        Table list = Table::array();
        for (const Table& element : value)
            list.push_back(WithoutSecrets(element));
        return list;
    }
    if (!value.is_object()) return value;
    Table table = Table::object();
    for (const auto& [name, entry] : value.items())
        if (!IsSecret(name)) table[name] = WithoutSecrets(entry);
    return table;
}

// The replace handler matters because the library's default handler throws on invalid UTF-8, which
// would make even logging a message fail.
std::string Dump(const Table& json) {
    return json.dump(-1, ' ', true, Table::error_handler_t::replace);
}

Table ToTable(const Msg& m, bool withSecrets) {
    Table json = Table::object();
    json["cmd"] = m.cmd;
    json["subcmd"] = m.subcmd;
    json["err"] = m.err;
    json["errmsg"] = m.errmsg;
    if (withSecrets) json["passwd"] = m.passwd;
    json["userid"] = m.userid;
    if (withSecrets) {
        json["ck"] = m.ck;
        json["token"] = m.token;
    }
    // The wire form takes val unfiltered whatever logValues says; the flag affects only the log
    // form.
    if (withSecrets)
        json["val"] = m.val;
    else if (m.logValues)
        json["val"] = WithoutSecrets(m.val);
    return json;
}

void ReadText(const Table& json, const char* name, std::string& field) {
    const auto found = json.find(name);
    if (found != json.end() && found->is_string()) field = found->get<std::string>();
}

// Readable text for logs, not JSON: strings are unquoted and each element is followed by a comma,
// the last one too. [1,"x"] gives [1,x,] and {"a":null} gives {a:,}.
std::string ValueText(const Table& value) {
    if (value.is_null()) return "";
    if (value.is_string()) return value.get<std::string>();
    std::string text;
    if (value.is_array()) {
        text = "[";
        for (const Table& element : value)
            text += ValueText(element) + ",";
        return text + "]";
    }
    if (value.is_object()) {
        text = "{";
        for (const auto& [name, entry] : value.items())
            text += name + ":" + ValueText(entry) + ",";
        return text + "}";
    }
    return Dump(value);
}

} // namespace

Msg Msg::Create(std::string cmd, std::string subcmd) {
    Msg message;
    message.cmd = std::move(cmd);
    message.subcmd = std::move(subcmd);
    return message;
}

std::string Msg::ToJsonString() const {
    return Dump(ToTable(*this, true));
}

std::string Msg::ToLogJsonString() const {
    return Dump(ToTable(*this, false));
}

std::optional<Msg> Msg::CreateFromJsonString(std::string_view text) {
    Table json = JsonReader::Parse<Table>(text);
    if (!json.is_object()) return std::nullopt;
    Msg message;
    ReadText(json, "cmd", message.cmd);
    ReadText(json, "subcmd", message.subcmd);
    ReadText(json, "errmsg", message.errmsg);
    ReadText(json, "passwd", message.passwd);
    ReadText(json, "userid", message.userid);
    ReadText(json, "ck", message.ck);
    ReadText(json, "token", message.token);
    // The range is checked in the number's own signedness before narrowing to int. An err of
    // 3000000000 is above kMax, so the message keeps its default 0.
    if (const auto err = json.find("err"); err != json.end() && err->is_number_integer()) {
        constexpr auto kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
        const bool fits = err->is_number_unsigned()
                              ? err->get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)
                              : err->get<std::int64_t>() >= kMin && err->get<std::int64_t>() <= kMax;
        if (fits) message.err = err->get<int>();
    }
    // A val that is not an object is ignored, which leaves the empty table from the default and
    // lets readers look names up without checking the type.
    if (const auto val = json.find("val"); val != json.end() && val->is_object())
        message.val = std::move(*val);
    return message;
}

std::string Msg::toLogString() const {
    // The credential fields keep their place with their values left out.
    return "MSG:cmd:" + cmd + ";subcmd:" + subcmd + ";err:" + std::to_string(err) + ";errmsg:" + errmsg +
           ";passwd:;userid:" + userid +
           ";ck:;token:;val:" + (logValues ? ValueText(WithoutSecrets(val)) : "") + ";";
}

} // namespace Nubo
