/*
 * Gathers helpers for server time, date and duration texts, MD5, audio samples, JSON fields and
 * transforms. In the JSON part FieldValue finds a field and the Store overload for the target's
 * type converts it, through ToInteger, ToFloating and ParseNumber for numbers. A failed conversion
 * throws std::invalid_argument for a wrong kind or an unreadable text, and std::out_of_range for a
 * size that does not fit. Server time rests on two values in GlobalData that setServerTime writes
 * together and CurrentServerTime reads.
 */
#include "framework/utils/NuboUtils.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceInfo.h"
#include "framework/GlobalData.h"
#include "framework/threading/NuboThread.h"

#include <algorithm>
#include <any>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <openssl/evp.h>
#include <stdexcept>
#include <utility>

namespace Nubo::Utils {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::int64_t EightHoursMilliseconds = 28'800'000;
constexpr std::int64_t EightHoursTicks = 288'000'000'000;

std::string TwoDigits(std::int64_t value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// The dynamic form leaves out the units that are zero at the front; a negative duration reads as its
// magnitude after a minus sign.
std::string TimeText(std::int32_t seconds, bool dynamic) {
    // Widened before abs, since the magnitude of INT32_MIN does not fit in 32 bits. 3725 gives
    // "01:02:05" in both forms; 65 gives "00:01:05", or "01:05" when dynamic.
    const std::int64_t magnitude = std::abs(static_cast<std::int64_t>(seconds));
    const std::int64_t rest = magnitude % 3600;
    const bool hours = !dynamic || magnitude >= 3600;
    std::string text = seconds < 0 ? "-" : "";
    if (hours) {
        text += TwoDigits(magnitude / 3600) + ":";
    }
    // Minutes stay once hours are shown, even at zero: 3605 gives "01:00:05".
    if (hours || rest >= 60) {
        text += TwoDigits(rest / 60) + ":";
    }
    return text + TwoDigits(magnitude % 60);
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

std::string KindName(const Json& value) {
    return value.is_object()  ? "an object"
           : value.is_array() ? "a list"
                              : std::string("a ") + value.type_name();
}

[[noreturn]] void NotANumber(const Json& value, const char* target) {
    throw std::invalid_argument("cannot convert " + KindName(value) + " to " + target);
}

// Parses the whole text (blanks around it and a leading "+" allowed), whatever the locale.
template <class N> N ParseNumber(std::string_view text, const char* target) {
    std::string_view digits = Trimmed(text);
    // from_chars takes no leading plus, so one is dropped. "+-5" keeps its plus and is refused
    // rather than read as -5.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') {
        digits.remove_prefix(1);
    }
    N number{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error == std::errc::result_out_of_range) {
        throw std::out_of_range("the text \"" + std::string(text) + "\" is too large or too small for " +
                                target);
    }
    // The end check refuses leftovers, such as "12px", or "1.5" for an integer; an empty text
    // fails as well.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        throw std::invalid_argument("the text \"" + std::string(text) + "\" is not " + target);
    }
    return number;
}

template <class I> I ToInteger(const Json& value, const char* target) {
    const auto fits = [&](auto number) {
        // std::in_range compares by value across signedness, so an unsigned 3000000000 is refused
        // for a 32-bit target instead of wrapping.
        if (!std::in_range<I>(number)) {
            throw std::out_of_range(value.dump() + " is too large or too small for " + target);
        }
        return static_cast<I>(number);
    };
    switch (value.type()) {
    case Json::value_t::number_integer:
        return fits(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return fits(value.get<std::uint64_t>());
    case Json::value_t::number_float: {
        // Nearest, ties to even, as the general conversion rounds.
        const double rounded = std::nearbyint(value.get<double>());
        // The upper bound is -min, 2^31 or 2^63, which a double holds exactly, unlike the 64-bit
        // maximum; hence the strict comparison. The negated test also catches NaN, for which both
        // comparisons are false.
        if (!(rounded >= static_cast<double>(std::numeric_limits<I>::min()) &&
              rounded < -static_cast<double>(std::numeric_limits<I>::min()))) {
            throw std::out_of_range(value.dump() + " is too large or too small for " + target);
        }
        return static_cast<I>(rounded);
    }
    case Json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    case Json::value_t::string:
        return ParseNumber<I>(value.get_ref<const std::string&>(), target);
    default:
        NotANumber(value, target);
    }
}

template <class F> F ToFloating(const Json& value, const char* target) {
    switch (value.type()) {
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return value.get<F>();
    case Json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    case Json::value_t::string:
        return ParseNumber<F>(value.get_ref<const std::string&>(), target);
    default:
        NotANumber(value, target);
    }
}

// Whole seconds since start-up, rounded to nearest with ties to even, read on the main thread; 0 when
// the main thread cannot be reached (the poster logs why).
std::int32_t SecondsSinceStartup() {
    const std::any read = NuboThread::DispatchToMainThreadReturn(
        []() -> std::any { return engine::Time::realtimeSinceStartup(); });
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing, so the value read has to be exactly a float to count.
    const float* seconds = std::any_cast<float>(&read);
    return seconds ? static_cast<std::int32_t>(std::lrint(*seconds)) : 0;
}

} // namespace

// Stores both readings as a pair, with serverTime in seconds: 1000 set at 20 seconds after
// start-up makes CurrentServerTime return 1015 at 35 seconds.
void NuboUtils::setServerTime(std::int64_t serverTime) {
    GlobalData::serverTimeWhenStartUser = serverTime;
    GlobalData::localTimeWhenStartUser = SecondsSinceStartup();
}

std::int64_t NuboUtils::CurrentServerTime() {
    return GlobalData::serverTimeWhenStartUser + (SecondsSinceStartup() - GlobalData::localTimeWhenStartUser);
}

// The result is in milliseconds, while ConvertIntDateTime takes seconds. 1970-01-01 08:00:00 gives
// 0.
std::int64_t NuboUtils::ConvertDateTimeInt(DateTime time) {
    // Truncates toward zero before the eight hours are taken off.
    return (time.ticks - DateTime::UnixEpochTicks) / DateTime::TicksPerMillisecond - EightHoursMilliseconds;
}

DateTime NuboUtils::ConvertIntDateTime(std::int64_t time) {
    const std::int64_t offset = DateTime::UnixEpochTicks + EightHoursTicks;
    // Bounds checked before multiplying, so no count of seconds overflows.
    if (time < -(offset / DateTime::TicksPerSecond) ||
        time > (DateTime::MaxTicks - offset) / DateTime::TicksPerSecond) {
        throw std::out_of_range("ConvertIntDateTime: " + std::to_string(time) +
                                " seconds is outside the years 1 to 9999");
    }
    // A time of 0 gives 1970-01-01 08:00:00; the lowest count let through, -62135625600, gives
    // tick 0.
    return {offset + time * DateTime::TicksPerSecond};
}

std::string NuboUtils::md5(std::string_view str) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(str.data(), str.size(), digest.data(), &length, EVP_md5(), nullptr) != 1) {
        throw std::runtime_error("md5: the digest could not be computed");
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    // Each byte gives two lower-case digits, high half first, so the 16 bytes of MD5 make 32
    // characters.
    for (unsigned int i = 0; i < length; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 0xF];
    }
    return text;
}

std::string NuboUtils::ConvertTimeIntToString(std::int32_t seconds) {
    return TimeText(seconds, false);
}
std::string NuboUtils::ConvertTimeIntToStringdynamic(std::int32_t seconds) {
    return TimeText(seconds, true);
}

std::string NuboUtils::ConvertTimeIntToDouble(std::int32_t seconds) {
    // Tenths of an hour, rounded half away from zero in whole numbers, so no binary fraction creeps in.
    const std::int64_t magnitude = std::abs(static_cast<std::int64_t>(seconds));
    // Adding half of 360 does the rounding: 5400 seconds give 15 tenths, "1.5", and 180 give 1,
    // "0.1". -100 gives no tenths and so drops its minus sign: "0.0".
    const std::int64_t tenths = (magnitude + 180) / 360;
    return (seconds < 0 && tenths > 0 ? "-" : "") + std::to_string(tenths / 10) + "." +
           std::to_string(tenths % 10);
}

// Position 1 is the ones digit. For 1234 and _index 2 this takes trunc(123.4) - 10 * trunc(12.34)
// = 123 - 120 = 3; a negative _x gives a negative digit.
std::int32_t NuboUtils::GetNumberTen(std::int32_t _x, std::int32_t _index) {
    const double digit =
        std::trunc(_x / std::pow(10.0, _index - 1)) - 10 * std::trunc(_x / std::pow(10.0, _index));
    // Positions below the ones can leave rounding residue; a digit is never that large.
    return std::abs(digit) < 10 ? static_cast<std::int32_t>(digit) : 0;
}

std::string NuboUtils::GetDeviceUniqueIdentifier() {
    return engine::DeviceInfo::Current().deviceUniqueIdentifier;
}

// Writes each sample as a signed 16-bit value, low byte first, with no header: 1.0 becomes 32767,
// bytes FF 7F, and -1.0 becomes -32767, bytes 01 80.
std::vector<std::uint8_t> NuboUtils::ConvertAudioClipToBytes(const engine::AudioClip& clip) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(clip.data().size() * 2);
    for (const float sample : clip.data()) {
        // Clamped first: a float beyond -1..1 (or NaN) has no 16-bit value to truncate to.
        const float clamped = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
        const auto value = static_cast<std::uint16_t>(static_cast<std::int16_t>(clamped * 32767.0f));
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    return bytes;
}

// Returns a pointer into table, good only while table lives and stays unchanged, or null for a
// missing or null field. allowError silences the message for a null but not the warning for a
// missing name; a table that is not an object counts as missing the name.
const Json* NuboUtils::FieldValue(std::string_view name, const Json& table, bool allowError) {
    const auto found = table.is_object() ? table.find(name) : table.end();
    if (found == table.end()) {
        engine::Debug::LogWarning("data does not contains this value:" + std::string(name));
        return nullptr;
    }
    if (found->is_null()) {
        if (!allowError) {
            engine::Debug::LogError("this value is NULL:" + std::string(name));
        }
        return nullptr;
    }
    return &*found;
}

void NuboUtils::ReportFailure(std::string_view name, std::string_view failure, bool allowError) {
    if (!allowError) {
        engine::Debug::LogError("get value:" + std::string(name) + " exception" + std::string(failure));
    }
}

// The conversion finishes before the assignment, so a throw leaves target as it was; this holds
// for the other number overloads too.
void NuboUtils::Store(const Json& value, std::int32_t& target) {
    target = ToInteger<std::int32_t>(value, "a 32-bit integer");
}
void NuboUtils::Store(const Json& value, std::int64_t& target) {
    target = ToInteger<std::int64_t>(value, "a 64-bit integer");
}
void NuboUtils::Store(const Json& value, float& target) {
    target = ToFloating<float>(value, "a float");
}
void NuboUtils::Store(const Json& value, double& target) {
    target = ToFloating<double>(value, "a double");
}

// A number other than zero is true, 0.5 included. Among texts only the words true and false count,
// in upper or lower case, so "1" throws.
void NuboUtils::Store(const Json& value, bool& target) {
    switch (value.type()) {
    case Json::value_t::boolean:
        target = value.get<bool>();
        return;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        target = value.get<double>() != 0;
        return;
    case Json::value_t::string: {
        std::string text(Trimmed(value.get_ref<const std::string&>()));
        for (char& c : text) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (text == "true" || text == "false") {
            target = text == "true";
            return;
        }
        throw std::invalid_argument("the text \"" + value.get<std::string>() + "\" is not a boolean");
    }
    default:
        NotANumber(value, "a boolean");
    }
}

void NuboUtils::Store(const Json& value, std::string& target) {
    switch (value.type()) {
    case Json::value_t::string:
        target = value.get<std::string>();
        return;
    case Json::value_t::boolean:
        target = value.get<bool>() ? "True" : "False";
        return;
    case Json::value_t::number_integer:
        target = std::to_string(value.get<std::int64_t>());
        return;
    case Json::value_t::number_unsigned:
        target = std::to_string(value.get<std::uint64_t>());
        return;
    case Json::value_t::number_float: {
        std::array<char, 32> text{};
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // double, whatever the locale: 2.0 gives "2". That takes at most 24 characters, so 32
        // suffice.
        const auto end = std::to_chars(text.data(), text.data() + text.size(), value.get<double>()).ptr;
        target.assign(text.data(), end);
        return;
    }
    default:
        NotANumber(value, "a text");
    }
}

// A list of texts, each element converted like a single text.
void NuboUtils::Store(const Json& value, std::vector<std::string>& target) {
    if (!value.is_array()) {
        throw std::invalid_argument("expected a list of texts, got " + std::string(value.type_name()));
    }
    // Cleared only once the value is known to be a list. An element that fails to convert throws
    // with the earlier ones already stored.
    target.clear();
    for (const Json& element : value) {
        Store(element, target.emplace_back());
    }
}

void NuboUtils::Store(const Json& value, Json& target) {
    target = value;
}

// Reads the rotation from the upper 3 by 3 part, which must be free of scale. The diagonal gives
// the size of each component, as in 4 * w * w = 1 + m00 + m11 + m22, and off-diagonal differences
// give the signs, as in m21 - m12 = 4 * w * x. A quarter turn about z gives w and z of about
// 0.707.
engine::Quaternion NuboUtils::QuaternionFromMatrix(const engine::Matrix4x4& m) {
    // Rounding can push the sum slightly below zero, where sqrt would give NaN.
    const auto part = [](float v) { return std::sqrt(std::max(0.0f, v)) / 2; };
    const auto sign = [](float v) { return v < 0 ? -1.0f : 1.0f; };
    engine::Quaternion q;
    q.w = part(1 + m(0, 0) + m(1, 1) + m(2, 2));
    q.x = part(1 + m(0, 0) - m(1, 1) - m(2, 2));
    q.y = part(1 - m(0, 0) + m(1, 1) - m(2, 2));
    q.z = part(1 - m(0, 0) - m(1, 1) + m(2, 2));
    q.x *= sign(q.x * (m(2, 1) - m(1, 2)));
    q.y *= sign(q.y * (m(0, 2) - m(2, 0)));
    q.z *= sign(q.z * (m(1, 0) - m(0, 1)));
    return q;
}

void NuboUtils::TransformFromMatrix(const engine::Matrix4x4& matrix, engine::Transform& trans) {
    trans.SetRotation(QuaternionFromMatrix(matrix));
    // The translation sits in the last column, read from top to bottom as x, y and z.
    trans.SetPosition({matrix(0, 3), matrix(1, 3), matrix(2, 3)});
}

// Adds up localPosition from _curTrans towards the root, which itself is left out. The parents'
// rotation and scale are not applied, so the sum is a true position only where they have none.
// With a null root, or one that is not an ancestor, the walk runs to the top; a null _curTrans
// gives zero.
engine::Vector3 NuboUtils::LocalPositionInTransform(const engine::Transform* _curTrans,
                                                    const engine::Transform* _localTransRoot) {
    engine::Vector3 sum = engine::Vector3::zero();
    for (const engine::Transform* current = _curTrans; current && current != _localTransRoot;
         current = current->parent()) {
        sum = sum + current->localPosition;
    }
    return sum;
}

} // namespace Nubo::Utils
