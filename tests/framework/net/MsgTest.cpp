/*
 * Pins down how a Msg becomes JSON and how it is read back. Writing must give pure ASCII that does
 * not depend on the locale, and reading must tolerate missing or ill-typed members but reject a
 * body that is not a JSON object. The log forms are separate writers that leave credentials out,
 * while the message itself keeps them.
 */
#include "framework/net/Msg.h"

#include <clocale>
#include <gtest/gtest.h>
#include <string>

namespace {

using Nubo::Msg;
using Json = Msg::Table;

// The JSON text of a message whose val holds one text.
std::string WrittenText(const std::string& text) {
    Msg message;
    message.val["t"] = text;
    const std::string json = message.ToJsonString();
    const std::string start = "\"val\":{\"t\":";
    const auto at = json.find(start);
    // The cut drops the last two characters, the braces that close val and the message, so val has
    // to be the last member written.
    return json.substr(at + start.size(), json.size() - at - start.size() - 2);
}

TEST(MsgTest, WritesPureAsciiWithTheShortEscapes) {
    const struct {
        std::string text, written;
    } cases[] = {
        {"plain & + % = /", R"("plain & + % = /")"},
        {"\"\\", R"("\"\\")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {"\x01\x1f\x7f", R"("\u0001\u001f\u007f")"},
        {"\xc3\xa9\xe4\xb8\xad", R"("\u00e9\u4e2d")"}, // é 中
        {"\xf0\x9f\x98\x80", R"("\ud83d\ude00")"},     // outside the BMP: a surrogate pair
        {"a\xff"
         "b",
         R"("a\ufffdb")"}, // invalid UTF-8 does not stop the writer
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrittenText(c.text), c.written) << c.written;
}

TEST(MsgTest, WritesTheNineMembersAndTypedValuesWhateverTheLocale) {
    // The name is copied because a later setlocale call may overwrite the buffer it returned.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // German formatting uses a decimal comma, which would turn 0.25 into invalid JSON if the
    // writer followed the locale.
    const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    Msg message = Msg::Create("c", "s");
    message.err = -7;
    message.val = Json::parse(R"({"i":42,"f":0.25,"b":true,"n":null,"t":{"x":[1,"y"]}})");
    const std::string json = message.ToJsonString();
    // The locale is restored before the checks, so a failure cannot leave it changed for other
    // tests.
    std::setlocale(LC_ALL, previous.c_str());

    EXPECT_NE(json.find("\"f\":0.25"), std::string::npos) << json;
    EXPECT_EQ(Json::parse(json), Json::parse(R"({"cmd":"c","subcmd":"s","err":-7,"errmsg":"","passwd":"",
        "userid":"","ck":"","token":"","val":{"i":42,"f":0.25,"b":true,"n":null,"t":{"x":[1,"y"]}}})"));
    // The skip comes last, so the checks above have run in either case.
    if (!comma) GTEST_SKIP() << "no de_DE locale: only the plain locale was checked";
}

TEST(MsgTest, ReadsMembersByNameAndKeepsDefaultsForTheRest) {
    const std::optional<Msg> full = Msg::CreateFromJsonString(
        R"({"val":{"i":3,"f":1.5,"l":[1,"x"],"o":{"p":null}},"err":200,"subcmd":"s","cmd":"c","other":1})");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->cmd, "c");
    EXPECT_EQ(full->subcmd, "s");
    EXPECT_EQ(full->err, 200);
    EXPECT_TRUE(full->val["i"].is_number_integer());
    EXPECT_TRUE(full->val["f"].is_number_float());
    EXPECT_TRUE(full->val["l"].is_array());
    EXPECT_TRUE(full->val["o"].is_object());

    // Missing and ill-typed members keep their defaults.
    for (const char* body : {R"({})", R"({"err":"200","cmd":5,"val":[1]})",
                             R"({"err":4294967496,"val":null})", R"({"err":2.5})"}) {
        const std::optional<Msg> message = Msg::CreateFromJsonString(body);
        ASSERT_TRUE(message) << body;
        // 4294967496 is 2^32 + 200. Cut to 32 bits it would pass for a 200, so a number out of
        // range has to leave err at 0.
        EXPECT_EQ(message->err, 0) << body;
        EXPECT_EQ(message->cmd, "") << body;
        EXPECT_EQ(message->val, Json::object()) << body;
    }
    // These are either not JSON or have a top level that is no object, and they give no message at
    // all.
    for (const char* body : {"", "[1]", "\"text\"", "<html><body>500</body></html>", R"({"cmd":)"})
        EXPECT_FALSE(Msg::CreateFromJsonString(body)) << body;
}

// Credentials sit at three depths: in the message's own members, directly in val, and in an object
// inside a list.
Msg WithSecrets() {
    Msg message = Msg::Create("c", "s");
    message.err = 5;
    message.errmsg = "m";
    message.passwd = "pw";
    message.userid = "u";
    message.ck = "ck-value";
    message.token = "token-value";
    message.val =
        Json::parse(R"({"a":1,"b":"x","l":[1,{"key":"k2"}],"n":null,"key":"record","password":"p2"})");
    return message;
}

TEST(MsgTest, LogFormsLeaveTheCredentialsOut) {
    const Msg message = WithSecrets();
    // The text form keeps the labels of passwd, ck and token but blanks their values, and drops
    // key and password entries at any depth shown here. The userid stays readable.
    EXPECT_EQ(message.toLogString(), "MSG:cmd:c;subcmd:s;err:5;errmsg:m;passwd:;userid:u;ck:;token:;"
                                     "val:{a:1,b:x,l:[1,{},],n:,};");
    // The JSON form leaves the credential members out altogether instead of writing them empty.
    EXPECT_EQ(Json::parse(message.ToLogJsonString()),
              Json::parse(R"({"cmd":"c","subcmd":"s","err":5,"errmsg":"m","userid":"u",
                              "val":{"a":1,"b":"x","l":[1,{}],"n":null}})"));
    // The message itself still carries them.
    EXPECT_EQ(Json::parse(message.ToJsonString())["val"]["key"], "record");
}

} // namespace
