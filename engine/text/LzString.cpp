#include "engine/text/LzString.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

// Reads the 6-bit groups of the Base64 text, lowest code bit first as the format writes them.
class BitReader {
public:
    explicit BitReader(std::vector<std::uint8_t> values) : values_(std::move(values)) {}

    // False once the data is used up: the format's end marker was never reached.
    bool Read(int count, std::uint32_t& bits) {
        bits = 0;
        for (int i = 0; i < count; ++i) {
            if (index_ >= values_.size())
                return false;
            if (values_[index_] & position_)
                bits |= std::uint32_t{1} << i;
            position_ >>= 1;
            if (position_ == 0) {
                position_ = 32;
                ++index_;
            }
        }
        return true;
    }

private:
    std::vector<std::uint8_t> values_;
    std::size_t index_ = 0;
    std::uint8_t position_ = 32;
};

void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string ToUtf8(const std::vector<char16_t>& units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t unit = units[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

} // namespace

std::optional<std::string> LzString::decompressFromBase64(std::string_view input) {
    if (input.empty())
        return std::nullopt;
    std::vector<std::uint8_t> values;
    values.reserve(input.size());
    for (const char c : input) {
        const auto value = kAlphabet.find(c);
        if (value == std::string_view::npos)
            return std::nullopt;
        values.push_back(static_cast<std::uint8_t>(value));
    }
    BitReader reader(std::move(values));

    // Every dictionary entry is a run of the output: a literal where it was first written, or the
    // previous entry followed by the first unit of the next, which the output holds right after it.
    struct Run {
        std::size_t start, length;
    };
    std::vector<Run> dictionary(3);  // codes 0-2 are the literal and end markers
    std::vector<char16_t> out;
    int numBits = 3;
    std::uint32_t enlargeIn = 4;

    std::uint32_t code = 0;
    if (!reader.Read(2, code))
        return std::nullopt;
    if (code == 2)
        return std::string();
    if (code > 2)
        return std::nullopt;
    std::uint32_t literal = 0;
    if (!reader.Read(code == 0 ? 8 : 16, literal))
        return std::nullopt;
    dictionary.push_back({0, 1});
    out.push_back(static_cast<char16_t>(literal));
    Run previous{0, 1};

    const auto grow = [&] {
        if (--enlargeIn == 0) {
            enlargeIn = std::uint32_t{1} << numBits;
            ++numBits;
        }
    };
    while (true) {
        if (!reader.Read(numBits, code))
            return std::nullopt;
        if (code == 2)
            return ToUtf8(out);
        const std::size_t start = out.size();
        std::size_t length = 0;
        if (code < 2) {
            if (!reader.Read(code == 0 ? 8 : 16, literal))
                return std::nullopt;
            dictionary.push_back({start, 1});
            out.push_back(static_cast<char16_t>(literal));
            length = 1;
            grow();
        } else if (code < dictionary.size()) {
            const Run entry = dictionary[code];
            for (std::size_t i = 0; i < entry.length; ++i)
                out.push_back(out[entry.start + i]);
            length = entry.length;
        } else if (code == dictionary.size()) {
            // The entry being defined: the previous run followed by its own first unit.
            for (std::size_t i = 0; i < previous.length; ++i)
                out.push_back(out[previous.start + i]);
            out.push_back(out[previous.start]);
            length = previous.length + 1;
        } else {
            return std::nullopt;
        }
        // The previous run and this entry's first unit, which the output holds right after it.
        dictionary.push_back({previous.start, previous.length + 1});
        grow();
        previous = {start, length};
    }
}

} // namespace engine
