/*
 * Checks the pieces that build an encrypted command body. Param keeps key and value pairs in order
 * and writes them as XML or post data, while Encrypt cuts a text into chunks of at most 38 UTF-16
 * units, encrypts each one and percent-encodes the resulting XML record. The public key is state
 * shared between calls, so it has to be set before encrypt is used.
 */
#include "framework/net/Encrypt.h"

#include "framework/net/Param.h"
#include "tests/support/StandInServer.h"

#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

using Nubo::Encrypt;
using Nubo::Param;

TEST(ParamTest, WritesItsEntriesInOrderWithoutEscaping) {
    Param empty;
    EXPECT_EQ(empty.cmd, Param::CMD_TEST);
    EXPECT_EQ(empty.GetPostData(), "");
    EXPECT_EQ(empty.GetXml(), "<para></para>");

    Param one("login");
    EXPECT_EQ(one.GetPostData(), "cmd=login");

    Param param;
    EXPECT_EQ(param.AddPara("msgcount", 2), 0);
    EXPECT_EQ(param.AddPara("a", "x&y<z>"), 0);
    EXPECT_EQ(param.AddPara("a", "again"), -1); // a key is added once; the first value stays
    // SetPara replaces the value in place, so msgcount keeps its first position in both outputs.
    EXPECT_EQ(param.SetPara("msgcount", "3"), 0);
    EXPECT_EQ(param.GetXml(), "<para><msgcount>3</msgcount><a>x&y<z></a></para>");
    EXPECT_EQ(param.GetPostData(), "msgcount=3&a=x&y<z>");
}

// Chunk sizes in UTF-16 units.
std::vector<int> UnitsOfChunks(const std::string& text) {
    std::vector<int> units;
    for (const std::string& chunk : Encrypt::Chunks(text)) {
        int count = 0;
        for (std::size_t i = 0; i < chunk.size(); ++i) {
            const auto byte = static_cast<unsigned char>(chunk[i]);
            // Bytes of the form 10xxxxxx continue a character and add nothing. A lead byte from
            // 0xF0 up starts a four-byte character, which takes two UTF-16 units.
            if ((byte & 0xC0) != 0x80) count += byte >= 0xF0 ? 2 : 1;
        }
        units.push_back(count);
    }
    return units;
}

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(EncryptTest, CutsTheTextInto38UnitChunks) {
    const std::string smile = "\xf0\x9f\x98\x80"; // two UTF-16 units
    // After 37 letters the pair would need units 38 and 39, so the first chunk stops at 37 and the
    // next holds 2 + 1 = 3. After 36 letters the pair ends exactly at 38.
    const struct {
        std::string name, text;
        std::vector<int> units;
    } cases[] = {
        {"empty", "", {}},
        {"38 units", Repeat("a", 38), {38}},
        {"39 units", Repeat("a", 39), {38, 1}},
        {"76 units", Repeat("a", 76), {38, 38}},
        {"three-byte characters", Repeat("\xe4\xb8\xad", 39), {38, 1}},
        {"a pair across the cut stays whole", Repeat("a", 37) + smile + "b", {37, 3}},
        {"a pair that fits", Repeat("a", 36) + smile + "b", {38, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnitsOfChunks(c.text), c.units) << c.name;
        std::string joined;
        for (const std::string& chunk : Encrypt::Chunks(c.text))
            joined += chunk;
        EXPECT_EQ(joined, c.text) << c.name;
    }
}

TEST(EncryptTest, ThePayloadIsAPercentEncodedRecordOfOneBlockPerChunk) {
    testing_support::StandInServer keyHolder;
    const std::string key = keyHolder.PublicKeyXml();
    EXPECT_EQ(key.size(), 243u);
    Encrypt::SetPublicKey(key);

    const std::optional<std::string> payload = Encrypt::encrypt(Repeat("x", 39));
    ASSERT_TRUE(payload);
    EXPECT_TRUE(std::regex_match(*payload, std::regex("(%[0-9a-f]{2})+")));
    std::string xml;
    // Each byte is written as three characters, a percent sign and two hex digits.
    for (std::size_t i = 0; i < payload->size(); i += 3)
        xml += static_cast<char>(std::stoi(payload->substr(i + 1, 2), nullptr, 16));
    // A 128-byte block fills 42 groups of three bytes with two left over, so its Base64 form is
    // 171 characters and one "=".
    EXPECT_TRUE(std::regex_match(xml, std::regex("<para><msgcount>2</msgcount><msg0>[A-Za-z0-9+/]{171}=</"
                                                 "msg0><msg1>[A-Za-z0-9+/]{171}=</msg1></para>")))
        << xml;

    EXPECT_EQ(Encrypt::encrypt(""), Encrypt::UrlEncode("<para><msgcount>0</msgcount></para>"));
    EXPECT_EQ(Encrypt::UrlEncode("<a b>"), "%3c%61%20%62%3e");

    // No key, a modulus that is not Base64 and a missing exponent each have to give an empty
    // result instead of a payload.
    for (const char* bad : {"", "<RSAKeyValue><Modulus>!!</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>",
                            "<RSAKeyValue><Modulus>AQAB</Modulus></RSAKeyValue>"}) {
        Encrypt::SetPublicKey(bad);
        EXPECT_FALSE(Encrypt::encrypt("x")) << bad;
    }
}

} // namespace
