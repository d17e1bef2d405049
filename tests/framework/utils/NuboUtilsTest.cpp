/*
 * Exercises the utility functions one by one: wall-clock conversion, hashing, time texts, digits,
 * list conversion, raw bytes, filling a record from JSON, deep copies and audio samples. Most
 * tests feed fixed input and compare exact output, with the rounding, sign and range limits
 * spelled out as cases. The JSON tests work together through Reply, whose field table drives the
 * filling, and a fixture that captures the log, since a bad value is reported there instead of
 * thrown.
 */
#include "framework/utils/NuboUtils.h"

#include "engine/core/Debug.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Platform.h"
#include "framework/utils/IntVector2.h"
#include "framework/utils/ObjectCopier.h"

#include <cmath>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Nubo::Utils {
namespace {

using Json = nlohmann::ordered_json;

TEST(ConvertDateTimeInt, ReadsTheWallClockAsUtcPlusEight) {
    const std::int64_t eight = DateTime::FromParts(1970, 1, 1, 8).ticks;
    const std::int64_t epoch = DateTime::FromParts(1970, 1, 1).ticks;
    EXPECT_EQ(epoch, DateTime::UnixEpochTicks);
    EXPECT_EQ(NuboUtils::ConvertDateTimeInt({eight}), 0);
    // The epoch's wall clock in UTC+8 lies eight hours before the true epoch: -8 * 3600 * 1000
    // milliseconds.
    EXPECT_EQ(NuboUtils::ConvertDateTimeInt({epoch}), -28'800'000);
    EXPECT_EQ(NuboUtils::ConvertDateTimeInt(DateTime::FromParts(2020, 1, 1)), 1'577'808'000'000);
    EXPECT_EQ(NuboUtils::ConvertDateTimeInt(DateTime::FromParts(2020, 1, 1, 0, 0, 0, 7)), 1'577'808'000'007);
    // Truncation toward zero, before the eight hours are taken off.
    EXPECT_EQ(NuboUtils::ConvertDateTimeInt({eight + 3 * 10'000 + 9'999}), 3);
    // A tick is 100 nanoseconds, so 5,000 ticks are half a millisecond. Here 28,799,999.5 is cut
    // to 28,799,999 and less eight hours gives -1. Below, -0.5 is cut to 0, so the result is the
    // plain eight hours and not one less.
    EXPECT_EQ(NuboUtils::ConvertDateTimeInt({eight - 5'000}), -1);
    EXPECT_EQ(NuboUtils::ConvertDateTimeInt({epoch - 5'000}), -28'800'000);
}

TEST(ConvertDateTimeInt, NowIsTheLocalWallClock) {
    // The same clock as the reading: time() may lag it by a tick.
    const auto milliseconds = [] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
    };
    // Readings before and after enclose the stamp, so the test needs no tolerance for the time
    // that passes.
    const std::int64_t before = milliseconds();
    const std::int64_t stamp = NuboUtils::ConvertDateTimeInt(DateTime::Now());
    const std::int64_t after = milliseconds();
    const std::time_t seconds = static_cast<std::time_t>(before / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The zone's distance from UTC, and from it the shift that taking the reading as UTC+8 gives.
    const std::int64_t shift = (local.tm_gmtoff - 8 * 3600) * 1000;
    EXPECT_GE(stamp, before + shift);
    EXPECT_LE(stamp, after + shift);
}

TEST(DateTimeText, FillsThePatternsFieldsZeroPadded) {
    const DateTime reading = DateTime::FromParts(2025, 3, 7, 9, 5, 4, 999);
    // The 999 milliseconds have no field in the pattern and are dropped without rounding the
    // seconds. Characters that are no field, such as the dashes and the exclamation mark below,
    // are copied as they are.
    EXPECT_EQ(reading.ToString("yyyyMMddHHmmss"), "20250307090504");
    EXPECT_EQ(reading.ToString("MMdd"), "0307");
    EXPECT_EQ(DateTime::FromParts(812, 12, 31, 23, 59, 59).ToString("yyyy-MM-dd HH:mm:ss!"),
              "0812-12-31 23:59:59!");
}

TEST(ConvertIntDateTime, CountsWholeSecondsInUtcPlusEight) {
    EXPECT_EQ(NuboUtils::ConvertIntDateTime(0), DateTime::FromParts(1970, 1, 1, 8));
    EXPECT_EQ(NuboUtils::ConvertIntDateTime(1), DateTime::FromParts(1970, 1, 1, 8, 0, 1));
    // Seconds go in and milliseconds come out, so the round trip multiplies by 1000 while the two
    // eight-hour shifts cancel.
    EXPECT_EQ(NuboUtils::ConvertDateTimeInt(NuboUtils::ConvertIntDateTime(1'577'808'000)), 1'577'808'000'000);
    EXPECT_THROW(NuboUtils::ConvertIntDateTime(std::numeric_limits<std::int64_t>::max()), std::out_of_range);
    // Seventy billion seconds are about 2,218 years, which lands before year 1. Such values throw
    // instead of wrapping to a wrong date.
    EXPECT_THROW(NuboUtils::ConvertIntDateTime(-70'000'000'000), std::out_of_range);
}

TEST(Md5, MatchesTheReferenceVectors) {
    // These are the test strings of RFC 1321. The empty one hashes padding alone, and the last, at
    // 80 bytes, needs more than one 64-byte block.
    const std::pair<const char*, const char*> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : vectors) {
        EXPECT_EQ(NuboUtils::md5(text), digest) << text;
    }
}

TEST(TimeTexts, FormatSecondsAsSpecifiedForEachForm) {
    struct Case {
        std::int32_t seconds;
        const char* full;
        const char* dynamic;
        const char* hours;
    };
    // The full form shows hours, minutes and seconds; the dynamic one drops leading units that are
    // zero but keeps the seconds. The last column is hours to one decimal: 900 / 3600 = 0.25 gives
    // 0.3. A negative that rounds to zero loses its sign, as -65 does. The minimum has a magnitude
    // of 2147483648, which does not fit a 32-bit int, so it cannot simply be negated first.
    const Case cases[] = {
        {0, "00:00:00", "00", "0.0"},
        {59, "00:00:59", "59", "0.0"},
        {65, "00:01:05", "01:05", "0.0"},
        {900, "00:15:00", "15:00", "0.3"}, // a tenth's half rounds away from zero
        {1260, "00:21:00", "21:00", "0.4"},
        {3605, "01:00:05", "01:00:05", "1.0"},
        {3725, "01:02:05", "01:02:05", "1.0"},
        {5400, "01:30:00", "01:30:00", "1.5"},
        {40'000, "11:06:40", "11:06:40", "11.1"},
        {360'000, "100:00:00", "100:00:00", "100.0"},
        {-65, "-00:01:05", "-01:05", "0.0"},
        {-5400, "-01:30:00", "-01:30:00", "-1.5"},
        {std::numeric_limits<std::int32_t>::min(), "-596523:14:08", "-596523:14:08", "-596523.2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NuboUtils::ConvertTimeIntToString(c.seconds), c.full) << c.seconds;
        EXPECT_EQ(NuboUtils::ConvertTimeIntToStringdynamic(c.seconds), c.dynamic) << c.seconds;
        EXPECT_EQ(NuboUtils::ConvertTimeIntToDouble(c.seconds), c.hours) << c.seconds;
    }
}

TEST(GetNumberTen, GivesTheDigitAtAPosition) {
    // Positions count from 1 at the units, and the digit keeps the number's sign. Positions
    // outside the number give 0, including 0 itself. Position 10 of the largest int must work
    // although 10^10 does not fit in 32 bits.
    const std::int32_t cases[][3] = {{4321, 1, 1},   {4321, 2, 2},   {4321, 4, 4},        {4321, 5, 0},
                                     {-4321, 1, -1}, {-4321, 3, -3}, {2147483647, 10, 2}, {4321, 0, 0}};
    for (const auto& [x, index, digit] : cases) {
        EXPECT_EQ(NuboUtils::GetNumberTen(x, index), digit) << x << " at " << index;
    }
}

TEST(Converters, GiveNoneForEmptySourcesOrNoConverter) {
    const std::function<std::string(const int&)> text = [](const int& i) { return std::to_string(i * 2); };
    const std::vector<int> numbers{1, 2, 3};
    EXPECT_EQ(NuboUtils::ConvertToList(numbers, text), (std::vector<std::string>{"2", "4", "6"}));
    EXPECT_EQ((NuboUtils::ConvertToArray<int, std::string>(std::span<const int>(numbers).first(1), text)),
              std::vector<std::string>{"2"});
    // The result is absent, not an empty list, so callers must test it before use. An empty
    // std::function counts as no converter; calling it would throw.
    EXPECT_EQ(NuboUtils::ConvertToList(std::vector<int>{}, text), std::nullopt);
    EXPECT_EQ(NuboUtils::ConvertToList(numbers, std::function<std::string(const int&)>{}), std::nullopt);
}

TEST(RawSerialize, RoundTripsAPlainRecordAndRefusesShortBytes) {
    struct Record {
        std::int32_t id;
        double weight;
        char tag[3];
    };
    const Record record{7, 2.5, {'a', 'b', 'c'}};
    std::vector<std::uint8_t> bytes = NuboUtils::RawSerializeEx(record);
    // The bytes are the object's memory image with its padding, so the size is sizeof(Record) and
    // not the 15 bytes of its members.
    ASSERT_EQ(bytes.size(), sizeof(Record));
    bytes.push_back(0xFF); // extra bytes are ignored
    const auto back = NuboUtils::RawDeserializeEx<Record>(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, 7);
    EXPECT_EQ(back->weight, 2.5);
    EXPECT_EQ(back->tag[2], 'c');
    // One byte short is enough to get no record, since a partial one would leave members unfilled.
    EXPECT_FALSE(NuboUtils::RawDeserializeEx<Record>(std::span(bytes).first(sizeof(Record) - 1)));
}

TEST(GetDeviceUniqueIdentifier, IsThePlatformsIdentifier) {
    engine::DeviceInfo::Set({"Model", "Name", engine::DeviceType::Handheld, "device-42"});
    EXPECT_EQ(NuboUtils::GetDeviceUniqueIdentifier(), "device-42");
}

TEST(IntVector2, ComparesAndHashesBothFields) {
    EXPECT_EQ(IntVector2(1, 2), IntVector2(1, 2));
    EXPECT_NE(IntVector2(1, 2), IntVector2(2, 1));
    // The repeated pair collapses while the swapped one stays, leaving two of three entries.
    const std::unordered_set<IntVector2> set{{1, 2}, {2, 1}, {1, 2}};
    EXPECT_EQ(set.size(), 2u);
}

// A request result as the request layer fills it.
struct Reply {
    std::int32_t count = 0;
    std::int64_t stamp = 0;
    float scale = 0;
    double ratio = 0;
    bool active = false;
    std::string name;
    Json extra;
    std::string title; // a property

    // The table ties JSON keys to members, and a third value of true marks a property, which a
    // caller can leave out. Its order is also the order of the log lines that the tests compare by
    // index.
    static const auto& Fields() {
        static const auto table = std::to_array<Field<Reply>>({
            {"count", &Reply::count},
            {"stamp", &Reply::stamp},
            {"scale", &Reply::scale},
            {"ratio", &Reply::ratio},
            {"active", &Reply::active},
            {"name", &Reply::name},
            {"extra", &Reply::extra},
            {"title", &Reply::title, true},
        });
        return table;
    }
};

class SetValueByHashtable : public testing::Test {
  protected:
    void SetUp() override {
        // Anything that is not a warning lands in errors, so an unexpected message of another
        // level also breaks the counts. The sink captures this fixture, so TearDown must put the
        // previous one back before the fixture dies.
        previous = engine::Debug::SetSink([this](engine::LogLevel level, std::string_view line) {
            (level == engine::LogLevel::Warning ? warnings : errors).emplace_back(line);
        });
    }
    void TearDown() override { engine::Debug::SetSink(previous); }

    engine::Debug::Sink previous;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
};

TEST_F(SetValueByHashtable, ConvertsBetweenKindsByTheFieldTable) {
    Reply reply;
    reply.name = "old";
    // The first flag allows errors, which keeps failures and nulls out of the log; the second
    // leaves out properties. With both false, title is filled as well. Values are converted to the
    // member's type, and a boolean becomes text with a capital, as in "True".
    NuboUtils::setValueByHashtable(reply, Json::parse(R"({"count":"12","stamp":1577808000000,"scale":"2.5",
                                                   "ratio":3,"active":"True","name":42,"extra":{"a":[1]},
                                                   "title":true})"),
                                   false, false);
    EXPECT_EQ(reply.count, 12);
    EXPECT_EQ(reply.stamp, 1'577'808'000'000);
    EXPECT_FLOAT_EQ(reply.scale, 2.5f);
    EXPECT_EQ(reply.ratio, 3.0);
    EXPECT_TRUE(reply.active);
    EXPECT_EQ(reply.name, "42");
    EXPECT_EQ(reply.extra, Json::parse(R"({"a":[1]})"));
    EXPECT_EQ(reply.title, "True");
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(errors.empty());

    struct Case {
        const char* table;
        std::int32_t count;
        bool active;
        const char* name;
    };
    // Spaces around a number and the letter case of a boolean text are accepted, and a JSON true
    // counts as 1.
    const Case cases[] = {
        {R"({"count":2.5,"active":1,"name":1.25})", 2, true, "1.25"}, // ties go to even
        {R"({"count":" -7 ","active":0,"name":false})", -7, false, "False"},
        {R"({"count":true,"active":"FALSE","name":"x"})", 1, false, "x"},
    };
    for (const Case& c : cases) {
        // The record is reused between rows, so each row supplies all three members that it
        // checks.
        NuboUtils::setValueByHashtable(reply, Json::parse(c.table), true, true);
        EXPECT_EQ(reply.count, c.count) << c.table;
        EXPECT_EQ(reply.active, c.active) << c.table;
        EXPECT_EQ(reply.name, c.name) << c.table;
    }
}

TEST_F(SetValueByHashtable, LogsMissingKeysNullsAndFailuresAndGoesOn) {
    Reply reply;
    reply.count = 99;
    NuboUtils::setValueByHashtable(
        reply,
        Json::parse(R"({"count":"abc","stamp":null,"scale":[1],"ratio":"1e400","active":"yes","name":"n",
                               "extra":null,"title":"t"})"),
        false, true);
    EXPECT_EQ(reply.count, 0); // replaced by a default record, the failed field left at its default
    EXPECT_EQ(reply.name, "n");
    EXPECT_EQ(reply.title, ""); // properties left out
    EXPECT_TRUE(warnings.empty());
    // Count, stamp, scale, ratio, active and extra each log one line; name succeeds and title is
    // skipped.
    ASSERT_EQ(errors.size(), 6u);
    // A reverse search that may only start at position 0 is a prefix test, which leaves the rest
    // of the message free.
    EXPECT_EQ(errors[0].rfind("get value:count exception", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("abc"), std::string::npos);
    EXPECT_EQ(errors[1], "this value is NULL:stamp");
    EXPECT_EQ(errors[2].rfind("get value:scale exception", 0), 0u);
    EXPECT_EQ(errors[3].rfind("get value:ratio exception", 0), 0u);
    EXPECT_EQ(errors[4].rfind("get value:active exception", 0), 0u);
    EXPECT_EQ(errors[5], "this value is NULL:extra");

    // With errors allowed only the missing-key warnings remain, for fields and properties alike.
    errors.clear();
    NuboUtils::setValueByHashtable(reply, Json::parse(R"({"count":"abc","stamp":null,"name":"n"})"), true,
                                   false);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(warnings, (std::vector<std::string>{"data does not contains this value:scale",
                                                  "data does not contains this value:ratio",
                                                  "data does not contains this value:active",
                                                  "data does not contains this value:extra",
                                                  "data does not contains this value:title"}));
}

TEST_F(SetValueByHashtable, RangeErrorsKeepTheDefault) {
    Reply reply;
    NuboUtils::setValueByHashtable(
        reply, Json::parse(R"({"count":4294967296,"stamp":"9223372036854775808"})"), false, true);
    EXPECT_EQ(reply.count, 0);
    EXPECT_EQ(reply.stamp, 0);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("get value:count exception", 0), 0u);
    EXPECT_EQ(errors[1].rfind("get value:stamp exception", 0), 0u);
}

struct Room {
    std::string name;
    std::vector<std::string> walls;
};

// Only the type passed to Clone needs the marker: Room has none, yet it is copied as a member
// here.
struct Shelf {
    static constexpr bool serializable = true;
    std::string name;
    Room room;
};

TEST(ObjectCopier, ClonesDeeplyAndRefusesWhatItCannotCopy) {
    const Shelf source{"shelf", {"kitchen", {"north"}}};
    Shelf copy = ObjectCopier::Clone(&source);
    // The change to the copied vector must not reach the source, which a shared inner list would
    // let through.
    copy.room.walls.push_back("south");
    EXPECT_EQ(source.room.walls, std::vector<std::string>{"north"});
    EXPECT_EQ(copy.name, "shelf");

    try {
        ObjectCopier::Clone<Shelf>(nullptr);
        FAIL() << "a missing source was copied";
    } catch (const ArgumentError& error) {
        EXPECT_STREQ(error.what(), "source is null.");
        EXPECT_EQ(error.ParamName, "source");
    }

    const Room room{"hall", {"east"}};
    try {
        ObjectCopier::Clone(&room);
        FAIL() << "an unmarked type was copied";
    } catch (const ArgumentError& error) {
        EXPECT_STREQ(error.what(), "The type must be serializable.");
        EXPECT_EQ(error.ParamName, "source");
    }

    // The iPhone player copies member by member, marked or not.
    engine::Platform::Override phone(engine::PlatformId::IPhonePlayer);
    EXPECT_EQ(ObjectCopier::Clone(&room).walls, std::vector<std::string>{"east"});
}

TEST(ConvertAudioClipToBytes, TruncatesTowardZeroIntoLittleEndianSixteenBits) {
    const std::vector<float> samples = {1.0f, -1.0f, 0.5f, -0.5f, 0.99999f, 1.5f, -2.0f, std::nanf("")};
    // Four frames of two channels hold the eight samples, which become 16 bytes.
    auto clip = engine::AudioClip::Create("clip", 4, 2, 8000, false, false);
    ASSERT_TRUE(clip && clip->SetData(samples));
    // 16383.5 truncates to 16383 and -16383.5 to -16383; out-of-range floats are held at full scale.
    const std::vector<std::uint8_t> expected = {0xFF, 0x7F, 0x01, 0x80, 0xFF, 0x3F, 0x01, 0xC0,
                                                0xFE, 0x7F, 0xFF, 0x7F, 0x01, 0x80, 0x00, 0x00};
    EXPECT_EQ(NuboUtils::ConvertAudioClipToBytes(*clip), expected);
}

} // namespace
} // namespace Nubo::Utils
