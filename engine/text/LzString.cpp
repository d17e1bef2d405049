#include "engine/text/LzString.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace engine {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
constexpr std::uint8_t kNotBase64 = 0xFF;

// Each character's six bits, reversed: the format reads the highest bit of a character first and
// puts the first bit read lowest, so reversed values can be stacked and read from the bottom.
constexpr std::array<std::uint8_t, 256> kReversed = [] {
    std::array<std::uint8_t, 256> table{};
    table.fill(kNotBase64);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        std::uint8_t reversed = 0;
        for (int bit = 0; bit < 6; ++bit)
            if (i & (std::size_t{1} << bit)) reversed |= static_cast<std::uint8_t>(1 << (5 - bit));
        table[static_cast<unsigned char>(kAlphabet[i])] = reversed;
    }
    return table;
}();

class BitReader {
  public:
    explicit BitReader(std::string_view input) : next_(input.data()), end_(input.data() + input.size()) {}

    // False once the data is used up: the format's end marker was never reached.
    bool Read(int count, std::uint32_t& bits) {
        while (held_ < count) {
            if (next_ == end_) return false;
            buffer_ |= std::uint64_t{kReversed[static_cast<unsigned char>(*next_++)]} << held_;
            held_ += 6;
        }
        bits = static_cast<std::uint32_t>(buffer_ & ((std::uint64_t{1} << count) - 1));
        buffer_ >>= count;
        held_ -= count;
        return true;
    }

  private:
    const char* next_;
    const char* end_;
    std::uint64_t buffer_ = 0;
    int held_ = 0;
};

// While decoding, every UTF-16 unit is written on its own in 1 to 3 bytes (a surrogate too), so
// that a run of units is a run of bytes; pairs of surrogates are joined at the end.
std::uint32_t UnitLength(std::uint32_t unit) {
    return unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
}
std::uint32_t UnitLengthAt(const char* at) {
    const auto lead = static_cast<unsigned char>(*at);
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
}

void WriteUnit(char* out, std::uint32_t unit) {
    if (unit < 0x80) {
        out[0] = static_cast<char>(unit);
    } else if (unit < 0x800) {
        out[0] = static_cast<char>(0xC0 | (unit >> 6));
        out[1] = static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        out[0] = static_cast<char>(0xE0 | (unit >> 12));
        out[1] = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (unit & 0x3F));
    }
}

enum class Result { Done, Bad, TooLarge };

// A dictionary entry: a run of the output. In the measuring pass nothing is written and `start`
// holds the byte length of the run's first unit instead.
struct Run {
    std::uint32_t start, length;
};

// Room after the output for copies of whole 16-byte blocks.
constexpr std::size_t kSlack = 16;

// Copies a run that ends before `to`; short runs as one block, whose excess later runs overwrite.
inline void CopyRun(char* to, const char* from, std::size_t length) {
    if (length <= kSlack) {
        char block[kSlack];
        std::memcpy(block, from, kSlack);
        std::memcpy(to, block, kSlack);
    } else {
        std::memcpy(to, from, length);
    }
}

// The writing pass's dictionary, in little more than two bytes an entry: where each entry's run
// starts (16 bits from a base per block of entries, or all 32 bits for a block whose runs lie far
// apart) and whether it is a literal. Where a run ends follows from the output: a literal is one
// unit; any other entry, made of a run and the first unit of the run after it, ends after the
// first unit of the next entry that is no literal, which starts there (or, for the newest entry,
// after the first unit of the run just decoded).
class Entries {
  public:
    explicit Entries(std::size_t count) {
        starts_.reserve(count);
        blocks_.reserve(count / kBlock + 1);
        literals_.reserve(count / 64 + 1);
        // Codes 0-2 are the literal and end markers.
        for (int code = 0; code < 3; ++code)
            Add(0, true);
    }

    std::size_t size() const { return starts_.size(); }

    void Add(std::uint32_t start, bool literal) {
        const std::size_t k = starts_.size();
        if (k % kBlock == 0) blocks_.push_back({start, kNarrow});
        if (k % 64 == 0) literals_.push_back(0);
        literals_.back() |= std::uint64_t{literal} << (k % 64);
        Block& block = blocks_.back();
        const std::int64_t offset = std::int64_t{start} - block.base;
        if (block.wide == kNarrow && offset >= INT16_MIN && offset <= INT16_MAX) {
            starts_.push_back(static_cast<std::int16_t>(offset));
            return;
        }
        if (block.wide == kNarrow) {
            // The block's starts so far move to full width.
            block.wide = static_cast<std::uint32_t>(wide_.size());
            for (std::size_t i = k - k % kBlock; i < k; ++i)
                wide_.push_back(block.base + static_cast<std::uint32_t>(starts_[i]));
        }
        starts_.push_back(0);
        wide_.push_back(start);
    }

    // The run of entry `code`, with `newest` the run decoded last.
    Run Load(std::uint32_t code, const Run& newest, const char* out) const {
        const std::uint32_t start = Start(code);
        if (Literal(code)) return {start, UnitLengthAt(out + start)};
        const std::size_t next = code + 1 < size() ? code + (Literal(code + 1) ? 2 : 1) : 0;
        const std::uint32_t after = next ? Start(next) : newest.start;
        return {start, after + UnitLengthAt(out + after) - start};
    }

  private:
    static constexpr std::size_t kBlock = 64;
    static constexpr std::uint32_t kNarrow = 0xFFFFFFFF;
    struct Block {
        std::uint32_t base;
        std::uint32_t wide; // where the block's starts are in wide_, or kNarrow
    };

    std::uint32_t Start(std::size_t k) const {
        const Block& block = blocks_[k / kBlock];
        return block.wide == kNarrow ? block.base + static_cast<std::uint32_t>(starts_[k])
                                     : wide_[block.wide + k % kBlock];
    }
    bool Literal(std::size_t k) const { return (literals_[k / 64] >> (k % 64)) & 1; }

    std::vector<std::int16_t> starts_; // from the block's base; 0 in a wide block
    std::vector<Block> blocks_;
    std::vector<std::uint64_t> literals_;
    std::vector<std::uint32_t> wide_;
};

// What one pass found: the output's size and the dictionary's.
struct Measure {
    std::size_t size = 0, entries = 0;
    bool surrogates = false;
};

// Decodes the whole input. The measuring pass (kWrite false) writes nothing; the writing pass
// writes to `out`, which has the measured size and kSlack bytes more.
template <bool kWrite> Result Decode(std::string_view input, std::size_t limit, char* out, Measure& measure) {
    BitReader reader(input);
    // The measuring pass packs an entry in 32 bits, the first unit's length lowest.
    using Dictionary = std::conditional_t<kWrite, Entries, std::vector<std::uint32_t>>;
    Dictionary dictionary = [&] {
        if constexpr (kWrite) {
            return Entries(measure.entries);
        } else {
            std::vector<std::uint32_t> entries(3); // codes 0-2 are the literal and end markers
            entries.reserve(input.size() / 3 + 16);
            return entries;
        }
    }();
    const auto store = [&](const Run& run, bool literal) {
        if constexpr (kWrite)
            dictionary.Add(run.start, literal);
        else
            dictionary.push_back(run.length << 2 | run.start);
    };
    const auto load = [&](std::uint32_t code, const Run& newest) -> Run {
        if constexpr (kWrite)
            return dictionary.Load(code, newest, out);
        else
            return {dictionary[code] & 3, dictionary[code] >> 2};
    };
    std::size_t at = 0;
    int numBits = 3;
    std::uint32_t enlargeIn = 4;
    bool surrogates = false;

    const auto grow = [&] {
        if (--enlargeIn == 0) {
            enlargeIn = std::uint32_t{1} << numBits;
            ++numBits;
        }
    };
    const auto first = [&](const Run& run) {
        if constexpr (kWrite)
            return UnitLengthAt(out + run.start);
        else
            return run.start;
    };
    // A literal unit of 8 or 16 bits; its run.
    const auto literal = [&](std::uint32_t code, Run& run) {
        std::uint32_t unit = 0;
        if (!reader.Read(code == 0 ? 8 : 16, unit)) return Result::Bad;
        const std::uint32_t length = UnitLength(unit);
        if (at + length > limit) return Result::TooLarge;
        surrogates = surrogates || (unit >= 0xD800 && unit < 0xE000);
        if constexpr (kWrite) WriteUnit(out + at, unit);
        run = {kWrite ? static_cast<std::uint32_t>(at) : length, length};
        at += length;
        return Result::Done;
    };
    const auto done = [&] {
        measure = {at, dictionary.size(), surrogates};
        return Result::Done;
    };

    std::uint32_t code = 0;
    if (!reader.Read(2, code) || code > 2) return Result::Bad;
    if (code == 2) return done();
    Run previous{};
    if (const Result result = literal(code, previous); result != Result::Done) return result;
    store(previous, true);

    while (true) {
        if (numBits > 32 || !reader.Read(numBits, code)) return Result::Bad;
        if (code == 2) return done();
        Run current{};
        if (code < 2) {
            if (const Result result = literal(code, current); result != Result::Done) return result;
            store(current, true);
            grow();
        } else if (code <= dictionary.size()) {
            // A known entry, or the one being defined: the previous run and its own first unit.
            const bool known = code < dictionary.size();
            const Run source = known ? load(code, previous) : previous;
            const std::uint32_t length = source.length + (known ? 0 : first(previous));
            if (at + length > limit) return Result::TooLarge;
            if constexpr (kWrite) {
                CopyRun(out + at, out + source.start, source.length);
                if (!known)
                    std::memcpy(out + at + source.length, out + previous.start, length - source.length);
            }
            current = {kWrite ? static_cast<std::uint32_t>(at) : first(source), length};
            at += length;
        } else {
            return Result::Bad;
        }
        // The previous run and this one's first unit, which the output holds right after it.
        store({previous.start, previous.length + first(current)}, false);
        grow();
        previous = current;
    }
}

// Joins surrogate pairs written as two units into one character; a lone one becomes U+FFFD.
void JoinSurrogates(std::string& text) {
    const auto surrogate = [&](std::size_t i, unsigned char low, unsigned char high) {
        return i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xED &&
               static_cast<unsigned char>(text[i + 1]) >= low &&
               static_cast<unsigned char>(text[i + 1]) <= high;
    };
    std::size_t to = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (!surrogate(i, 0xA0, 0xBF)) {
            text[to++] = text[i++];
            continue;
        }
        const auto unit = [&](std::size_t k) {
            return ((static_cast<std::uint32_t>(text[k]) & 0x0F) << 12) |
                   ((static_cast<std::uint32_t>(text[k + 1]) & 0x3F) << 6) |
                   (static_cast<std::uint32_t>(text[k + 2]) & 0x3F);
        };
        if (surrogate(i, 0xA0, 0xAF) && surrogate(i + 3, 0xB0, 0xBF)) {
            const std::uint32_t code = 0x10000 + ((unit(i) - 0xD800) << 10) + (unit(i + 3) - 0xDC00);
            text[to++] = static_cast<char>(0xF0 | (code >> 18));
            text[to++] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            text[to++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text[to++] = static_cast<char>(0x80 | (code & 0x3F));
            i += 6;
        } else {
            text[to++] = static_cast<char>(0xEF);
            text[to++] = static_cast<char>(0xBF);
            text[to++] = static_cast<char>(0xBD);
            i += 3;
        }
    }
    text.resize(to);
}

} // namespace

std::optional<std::string> LzString::decompressFromBase64(std::string_view input) {
    if (input.empty()) return std::nullopt;
    for (const char c : input)
        if (kReversed[static_cast<unsigned char>(c)] == kNotBase64) return std::nullopt;
    // Lengths are packed in 30 bits.
    const std::size_t limit = std::min<std::size_t>(maxOutputBytes.load(), (std::size_t{1} << 30) - 1);
    // The size is measured first: the output is allocated once, and never when it is too large.
    Measure measure;
    const Result result = Decode<false>(input, limit, nullptr, measure);
    if (result == Result::TooLarge) {
        Debug::LogWarning("LzString: the text decodes to more than " + std::to_string(limit) +
                          " bytes; refused");
        return std::nullopt;
    }
    if (result != Result::Done) return std::nullopt;
    std::string text(measure.size + kSlack, '\0');
    Decode<true>(input, limit, text.data(), measure);
    text.resize(measure.size);
    if (measure.surrogates) JoinSurrogates(text);
    return text;
}

} // namespace engine
