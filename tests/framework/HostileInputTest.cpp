/*
 * Feeds texts nested thousands of levels deep to the message, JSON and record readers and expects
 * an ordinary failure result from each. Nested builds the texts with loops, so their depth costs
 * the test itself no stack. A message exactly at the limit has to be read and printed.
 */
#include "framework/net/Msg.h"
#include "framework/storage/NuboStringData.h"
#include "framework/utils/InputLimits.h"
#include "framework/utils/JsonReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// Writes open depth times, then inner, then close depth times: a depth of 2 with "[" and "]" gives
// "[[]]".
std::string Nested(int depth, const std::string& open, const std::string& close,
                   const std::string& inner = "") {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

// Texts that crashed readers once: each is refused with its reason, nothing recurses over it.
TEST(HostileInputTest, DeepTextsAreRefusedBeforeTheyAreRead) {
    const std::string deepReply =
        "{\"cmd\":\"c\",\"subcmd\":\"s\",\"err\":200,\"val\":" + Nested(20000, "[", "]") + "}";
    const std::string deepObjects =
        "{\"cmd\":\"c\",\"val\":" + Nested(48000, "{\"bomorder\":", "}", "1") + "}";
    EXPECT_FALSE(Nubo::Msg::CreateFromJsonString(deepReply));
    EXPECT_FALSE(Nubo::Msg::CreateFromJsonString(deepObjects));
    EXPECT_TRUE(Nubo::JsonReader::Parse<nlohmann::json>(Nested(100000, "[", "]")).is_discarded());

    // The limit itself passes, and what passed prints and copies.
    const std::string atLimit =
        "{\"cmd\":\"c\",\"val\":" + Nested(Nubo::kMaxNestingDepth - 1, "{\"a\":", "}", "1") + "}";
    // The outer object is a level itself, so kMaxNestingDepth - 1 levels inside it reach the limit
    // exactly.
    const auto message = Nubo::Msg::CreateFromJsonString(atLimit);
    ASSERT_TRUE(message);
    EXPECT_NE(message->ToLogJsonString().find("\"a\""), std::string::npos);

    const std::string deepRecord = "k:" + Nested(15600, "{", "}") + ";";
    Nubo::NuboStringData record;
    std::string error;
    // This reader hands its reason back through error, and the text has to speak of the depth, not
    // of some other fault in the record.
    EXPECT_FALSE(record.fromStringData(deepRecord, error));
    EXPECT_NE(error.find("deeper"), std::string::npos) << error;
}

} // namespace
