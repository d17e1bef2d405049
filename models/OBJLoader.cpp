#include "models/OBJLoader.h"

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "framework/threading/NuboThread.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>

namespace app {
namespace {

using engine::Vector2;
using engine::Vector3;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// An optional sign and then what from_chars must start with; from_chars itself takes no "+" and
// would take "inf" and "nan". Returns where from_chars starts, or null.
const char* NumberStart(const char* p, const char* end, bool allowPoint) {
    if (p < end && *p == '+') ++p;
    const char* first = p < end && *p == '-' ? p + 1 : p;
    if (first >= end || !(IsDigit(*first) || (allowPoint && *first == '.'))) return nullptr;
    return p;
}

// The general forms through from_chars, from p to the first character that is not part of the
// number; null when there is none or it is out of range.
template <class Number> const char* FromChars(const char* p, const char* end, Number& value) {
    const char* start = NumberStart(p, end, std::is_floating_point_v<Number>);
    if (!start) return nullptr;
    const auto [stop, error] = std::from_chars(start, end, value);
    return error == std::errc{} ? stop : nullptr;
}

// The slow path's numbers: whole tokens, in their general forms only.
template <class Number> std::optional<Number> ParseNumber(std::string_view token) {
    Number value{};
    const char* end = token.data() + token.size();
    const char* stop = FromChars(token.data(), end, value);
    return stop && stop == end ? std::optional<Number>(value) : std::nullopt;
}

// The doubles nearest to ten to the minus 0 to 18.
constexpr double kInverseTens[] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8, 1e-9,
                                   1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18};

// Whether from_chars may read on past c.
bool InNumber(char c) {
    return IsDigit(c) || c == '.' || c == 'e' || c == 'E';
}

// A plain decimal's float: an exact mantissa times the double nearest to ten to the minus `scale`.
// Two roundings, so the product is within two units in the last place of the exact value (four
// across a power of two); rounded to float it gives the exact value's float unless a point halfway
// between two floats lies near it. False for those, which the caller reads through from_chars.
inline bool Decimal(std::uint64_t mantissa, int scale, bool negative, float& value) {
    const double product = static_cast<double>(mantissa) * kInverseTens[scale];
    // Below the float's last place: a halfway point has the top bit of these set and no other.
    constexpr std::uint64_t kBelowFloat = (std::uint64_t{1} << 29) - 1, kHalf = std::uint64_t{1} << 28,
                            kNear = 8;
    if ((std::bit_cast<std::uint64_t>(product) & kBelowFloat) - (kHalf - kNear) < 2 * kNear) return false;
    const auto magnitude = static_cast<float>(product);
    value = negative ? -magnitude : magnitude;
    return true;
}

// Up to kMost digits from p, each taken into `value` (times ten plus the digit); how many there
// were. Unrolled, without a bound check per digit: the caller sees that p is far enough from the end.
template <int kMost, class Number>
[[gnu::always_inline]] inline int TakeDigits(const char* p, Number& value) {
    int count = 0;
#pragma GCC unroll 9
    for (; count < kMost; ++count) {
        const unsigned digit = static_cast<unsigned char>(p[count]) - unsigned{'0'};
        if (digit > 9) break;
        value = value * 10 + digit;
    }
    return count;
}

// Where a number this near the end of the text is read digit by digit, checking the end each time.
constexpr std::ptrdiff_t kNearEnd = 20;

// ReadFloat's general form: near the end, long numbers, and anything from_chars must read.
const char* ReadFloatSlowly(const char* p, const char* end, float& value) {
    const bool negative = p < end && *p == '-';
    const char* q = p + (negative ? 1 : 0);
    const char* digits = q;
    std::uint64_t mantissa = 0;
    while (q < end && IsDigit(*q) && q - digits < 18)
        mantissa = mantissa * 10 + static_cast<unsigned>(*q++ - '0');
    int scale = 0;
    if (q < end && *q == '.' && q > digits) {
        ++q;
        while (q < end && IsDigit(*q) && q - digits < 19) {
            mantissa = mantissa * 10 + static_cast<unsigned>(*q++ - '0');
            ++scale;
        }
    }
    if (q > digits && (q == end || !InNumber(*q)) && mantissa <= (std::uint64_t{1} << 53) &&
        Decimal(mantissa, scale, negative, value))
        return q;
    return FromChars(p, end, value);
}

// A float from p to the first character that is not part of it, which the caller checks; null when
// there is none. The usual form, up to seven digits on each side of the point far from the end, is
// read here; it gives the same mantissa and scale ReadFloatSlowly would.
[[gnu::always_inline]] inline const char* ReadFloat(const char* p, const char* end, float& value) {
    if (end - p > kNearEnd) {
        const bool negative = *p == '-';
        const char* q = p + (negative ? 1 : 0);
        std::uint64_t mantissa = 0;
        const int whole = TakeDigits<8>(q, mantissa);
        if (whole > 0 && whole < 8) {
            q += whole;
            int scale = 0;
            if (*q == '.') {
                scale = TakeDigits<8>(++q, mantissa);
                q += scale;
            }
            if (scale < 8 && !InNumber(*q) && Decimal(mantissa, scale, negative, value)) return q;
        }
    }
    return ReadFloatSlowly(p, end, value);
}

// An integer from p up to the first character that is no digit; null when it has none or does
// not fit 32 bits. The usual form, up to nine digits and no sign, is read here.
[[gnu::always_inline]] inline const char* ReadInt(const char* p, const char* end, std::int32_t& value) {
    std::uint32_t magnitude = 0;
    if (end - p > kNearEnd) {
        const int count = TakeDigits<9>(p, magnitude);
        if (count > 0 && !IsDigit(p[count])) {
            value = static_cast<std::int32_t>(magnitude);
            return p + count;
        }
        return FromChars(p, end, value);
    }
    const char* d = p;
    while (d < end && IsDigit(*d) && d - p < 9)
        magnitude = magnitude * 10 + static_cast<unsigned>(*d++ - '0');
    if (d > p && (d == end || !IsDigit(*d))) {
        value = static_cast<std::int32_t>(magnitude);
        return d;
    }
    return FromChars(p, end, value);
}

// A corner's numbers in one of its usual forms, with 0 for a texture or normal it does not name;
// returns where they end, which the caller checks, or null. `relative` tells the v/t/n form.
inline const char* ReadCorner(const char* p, const char* end, std::int32_t& v, std::int32_t& t,
                              std::int32_t& n, bool& relative) {
    t = n = 0;
    relative = false;
    const char* q = ReadInt(p, end, v);
    if (!q || q == end || *q != '/') return q;
    if (q + 1 < end && q[1] == '/') return ReadInt(q + 2, end, n);
    if (!(q = ReadInt(q + 1, end, t)) || q == end || *q != '/') return q;
    relative = true;
    return ReadInt(q + 1, end, n);
}

// How far from the end ReadCornerAtOnce may start: three numbers of eight characters and two slashes.
constexpr std::ptrdiff_t kCornerReach = 32;

// ReadCorner's usual forms, numbers of up to seven digits without a sign, at least kCornerReach from
// the end, read without checking the end; null for anything else, which the caller reads again
// another way.
inline const char* ReadCornerAtOnce(const char* p, std::int32_t& v, std::int32_t& t, std::int32_t& n,
                                    bool& relative) {
    // Eight digits may go on, so they are left to the other forms.
    const auto take = [&p](std::int32_t& value) {
        std::uint32_t magnitude = 0;
        const int count = TakeDigits<8>(p, magnitude);
        value = static_cast<std::int32_t>(magnitude);
        p += count;
        return count > 0 && count < 8;
    };
    t = n = 0;
    relative = false;
    if (!take(v)) return nullptr;
    if (*p != '/') return p;
    ++p;
    if (*p == '/') {
        ++p;
        return take(n) ? p : nullptr;
    }
    if (!take(t)) return nullptr;
    if (*p != '/') return p;
    ++p;
    relative = true;
    return take(n) ? p : nullptr;
}

// Where the next line starts when a line ends at `at` (a line feed, a carriage return and line
// feed, or the end of the text); null when it does not end there.
inline const char* NextLine(const char* at, const char* end) {
    if (at == end) return end;
    if (*at == '\n') return at + 1;
    return *at == '\r' && at + 1 < end && at[1] == '\n' ? at + 2 : nullptr;
}

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
};
using NameMap = std::unordered_map<std::string, std::int32_t, NameHash, std::equal_to<>>;

// Distinct names by index, found by hash: a file may name very many objects or materials.
class NamePool {
  public:
    explicit NamePool(std::string first) { Intern(first); }

    // The name's index, newly added or not; `added` tells which.
    std::int32_t Intern(std::string_view name, bool* added = nullptr) {
        const auto found = index_.find(name);
        if (added) *added = found == index_.end();
        if (found != index_.end()) return found->second;
        const auto next = static_cast<std::int32_t>(names_.size());
        names_.emplace_back(name);
        index_.emplace(names_.back(), next);
        return next;
    }
    // The names by index; the pool is empty after.
    std::vector<std::string> Release() {
        NameMap().swap(index_);
        return std::move(names_);
    }

  private:
    std::vector<std::string> names_;
    NameMap index_;
};

// Lines are read through a fast path for the usual forms (single blanks, numbers straight from
// the text); anything else, and every failure, goes through the slow path, which follows the
// grammar step by step and gives the error. The most usual lines of all are read in place,
// without finding their end first; any surprise sends the line along the other paths.
class Parser {
  public:
    bool Run(std::string_view text, std::string& error) {
        const char* p = text.data();
        const char* end = p + text.size();
        while (true) {
            if (const char* next = p < end ? InPlace(p, end) : nullptr) {
                ++lineNumber_;
                p = next;
                continue;
            }
            const auto* feed =
                p < end ? static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))
                        : nullptr;
            const char* lineEnd = feed ? feed : end;
            if (!Line(p, lineEnd, error)) return false;
            if (!feed) return true;
            p = feed + 1;
        }
    }

    // One line without its line feed.
    bool Line(const char* b, const char* e, std::string& error) {
        ++lineNumber_;
        if (b == e || *b == '#') return true;
        while (b < e && IsSpace(*b))
            ++b;
        while (e > b && IsSpace(e[-1]))
            --e;
        std::string why;
        if (Fast(b, e, why) ||
            (why.empty() && Slow(std::string_view(b, static_cast<std::size_t>(e - b)), why)))
            return true;
        error = "OBJ line " + std::to_string(lineNumber_) + ": " + why;
        return false;
    }

    MeshData Finish() {
        // The unique vertices are made once their number is known: lists of exactly their size.
        const std::size_t count = links_.size();
        data_.uvertices.reserve(count);
        data_.unormals.reserve(count);
        data_.uuvs.reserve(count);
        const auto normals = static_cast<std::int64_t>(normals_.size()),
                   uvs = static_cast<std::int64_t>(uvs_.size());
        for (std::size_t i = 0; i < count; ++i) {
            const Link& link = links_[i];
            data_.uvertices.push_back(positions_[link.position].position);
            const std::int64_t normal = std::int64_t{link.normal} - 1,
                               texture = std::int64_t{link.texture} - 1;
            data_.unormals.push_back(normal >= 0 && normal < normals
                                         ? normals_[static_cast<std::size_t>(normal)]
                                         : Vector3::zero());
            data_.uuvs.push_back(texture >= 0 && texture < uvs ? uvs_[static_cast<std::size_t>(texture)]
                                                               : Vector2(0, 0));
        }
        for (const Unread& unread : unread_) {
            if (unread.normal) data_.unormals[unread.link] = Vector3::zero();
            if (unread.texture) data_.uuvs[unread.link] = Vector2(0, 0);
        }
        positions_.clear();
        normals_.clear();
        uvs_.clear();
        links_.clear();
        if (data_.objectNames.empty()) data_.objectNames.emplace_back("default");
        data_.faceList.SetNames(materials_.Release(), objects_.Release());
        return std::move(data_);
    }

  private:
    // A usual position, normal, texture or face line from its first character; where the next line
    // starts, or null with nothing added when it is not read here.
    const char* InPlace(const char* p, const char* end) {
        if (end - p < 3) return nullptr;
        if (p[0] == 'f' && p[1] == ' ') return InPlaceFace(p + 2, end);
        if (p[0] != 'v' || (p[1] != ' ' && p[2] != ' ')) return nullptr;
        Vector3 vector;
        const char* next = nullptr;
        if (p[1] == ' ') {
            if ((next = InPlaceVector(p + 2, end, vector))) AddPosition(vector);
        } else if (p[1] == 'n') {
            if ((next = InPlaceVector(p + 3, end, vector))) normals_.push_back(vector);
        } else if (p[1] == 't') {
            if ((next = InPlaceVector(p + 3, end, vector))) uvs_.push_back({vector.x, vector.y});
        }
        return next;
    }

    // Two numbers, z then 0, or three.
    static const char* InPlaceVector(const char* p, const char* end, Vector3& vector) {
        vector.z = 0;
        if (!(p = ReadFloat(p, end, vector.x)) || p == end || *p != ' ' ||
            !(p = ReadFloat(p + 1, end, vector.y)))
            return nullptr;
        if (const char* next = NextLine(p, end)) return next;
        if (*p != ' ' || !(p = ReadFloat(p + 1, end, vector.z))) return nullptr;
        return NextLine(p, end);
    }

    const char* InPlaceFace(const char* p, const char* end) {
        corners_.clear();
        while (true) {
            std::int32_t v = 0, t = 0, n = 0;
            bool relative = false;
            const char* q = end - p > kCornerReach ? ReadCornerAtOnce(p, v, t, n, relative)
                                                   : ReadCorner(p, end, v, t, n, relative);
            // Only a whole corner resolves: the other paths may read the token another way.
            const char* next = q ? NextLine(q, end) : nullptr;
            if (!q || (!next && *q != ' ')) return nullptr;
            // A corner that does not resolve is read again on the other paths, which give the error.
            const std::int32_t index = Lookup(v, t, n, relative);
            if (index < 0) return nullptr;
            corners_.push_back(index);
            if (next) {
                AddTriangles();
                return next;
            }
            p = q + 1;
        }
    }

    // Returns true when the line was read; false with an empty error hands it to the slow path.
    bool Fast(const char* b, const char* e, std::string& error) {
        if (e - b < 2 || (b[1] != ' ' && (e - b < 3 || b[2] != ' '))) return false;
        if (b[0] == 'f' && b[1] == ' ') return Face(b + 2, e, error);
        if (b[0] != 'v') return false;
        Vector3 vector;
        if (b[1] == ' ') {
            if (!FastVector(b + 2, e, vector)) return false;
            AddPosition(vector);
        } else if (b[1] == 'n') {
            if (!FastVector(b + 3, e, vector)) return false;
            normals_.push_back(vector);
        } else if (b[1] == 't') {
            if (!FastVector(b + 3, e, vector)) return false;
            uvs_.push_back({vector.x, vector.y});
        } else {
            return false;
        }
        return true;
    }

    // The numbers after the keyword, with ParseVectorFromCMPS's rule for z.
    static bool FastVector(const char* p, const char* e, Vector3& vector) {
        vector.z = 0;
        if (!(p = ReadFloat(p, e, vector.x)) || p == e || *p != ' ' || !(p = ReadFloat(p + 1, e, vector.y)))
            return false;
        if (p == e) return true;
        if (*p != ' ') return false;
        ++p;
        if (!std::memchr(p, ' ', static_cast<std::size_t>(e - p))) return ReadFloat(p, e, vector.z) == e;
        // Five tokens or more: z is 0 and the rest unread, unless double blanks change the count.
        for (--p; p + 1 < e; ++p)
            if (p[0] == ' ' && p[1] == ' ') return false;
        return true;
    }

    bool Face(const char* p, const char* e, std::string& error) {
        corners_.clear();
        while (p < e) {
            if (*p == ' ') return false; // double blanks: the slow path reads the line again
            std::int32_t v = 0, t = 0, n = 0;
            bool relative = false;
            const char* q = ReadCorner(p, e, v, t, n, relative);
            std::optional<std::int32_t> index;
            if (q && (q == e || *q == ' ')) {
                index =
                    Resolve(v, t, n, relative, std::string_view(p, static_cast<std::size_t>(q - p)), error);
            } else {
                const auto* blank =
                    static_cast<const char*>(std::memchr(p, ' ', static_cast<std::size_t>(e - p)));
                q = blank ? blank : e;
                index = Corner(std::string_view(p, static_cast<std::size_t>(q - p)), error);
            }
            if (!index) return false;
            corners_.push_back(*index);
            if (q == e) break;
            p = q + 1;
        }
        AddTriangles();
        return true;
    }

    bool Slow(std::string_view line, std::string& error) {
        if (line.find("  ") != std::string_view::npos) {
            // One left-to-right pass: three blanks in a row become two.
            collapsed_.clear();
            for (std::size_t i = 0; i < line.size(); ++i) {
                collapsed_ += line[i];
                if (line[i] == ' ' && i + 1 < line.size() && line[i + 1] == ' ') ++i;
            }
            line = collapsed_;
        }
        tokens_.clear();
        for (std::size_t start = 0;;) {
            const auto blank = line.find(' ', start);
            tokens_.push_back(line.substr(start, blank - start));
            if (blank == std::string_view::npos) break;
            start = blank + 1;
        }
        const std::string_view keyword = tokens_[0];
        const auto blank = line.find(' ');
        const std::string_view rest = blank == std::string_view::npos ? line : line.substr(blank + 1);

        if (keyword == "g" || keyword == "o") {
            bool added = false;
            currentObject_ = objects_.Intern(rest, &added);
            // The pool starts with "default", which the list holds only once a line names it.
            if (added || (currentObject_ == 0 && !defaultListed_)) data_.objectNames.emplace_back(rest);
            defaultListed_ = defaultListed_ || currentObject_ == 0;
        } else if (keyword == "usemtl") {
            bool added = false;
            currentMaterial_ = materials_.Intern(rest, &added);
            if (added) data_.materialNames.emplace_back(rest);
        } else if (keyword == "v" || keyword == "vn" || keyword == "vt") {
            const auto vector = OBJLoader::ParseVectorFromCMPS(tokens_);
            if (!vector) return (error = "\"" + std::string(keyword) + "\" needs numbers"), false;
            if (keyword == "v")
                AddPosition(*vector);
            else if (keyword == "vn")
                normals_.push_back(*vector);
            else
                uvs_.push_back({vector->x, vector->y});
        } else if (keyword == "f") {
            corners_.clear();
            for (std::size_t i = 1; i < tokens_.size(); ++i) {
                const auto corner = Corner(tokens_[i], error);
                if (!corner) return false;
                corners_.push_back(*corner);
            }
            AddTriangles();
        }
        return true;
    }

    // The slow form of one corner token.
    std::optional<std::int32_t> Corner(std::string_view token, std::string& error) {
        // Normal and texture numbers as written, 0 for none: both stand for index -1.
        std::optional<std::int32_t> v, t = 0, n = 0;
        // One pass finds the slashes the forms are told apart by.
        std::size_t slashes[3] = {};
        std::size_t slashCount = 0;
        bool doubled = false;
        for (std::size_t i = 0; i < token.size(); ++i) {
            if (token[i] != '/') continue;
            doubled = doubled || (i > 0 && token[i - 1] == '/');
            if (slashCount < 3) slashes[slashCount] = i;
            ++slashCount;
        }
        const auto field = [&](std::size_t k) {
            if (k > slashCount) return std::string_view();
            const std::size_t start = k == 0 ? 0 : slashes[k - 1] + 1;
            return token.substr(start, (k < slashCount ? slashes[k] : token.size()) - start);
        };
        bool relative = false;
        if (doubled) {
            v = ParseNumber<std::int32_t>(field(0));
            n = ParseNumber<std::int32_t>(field(2));
        } else if (slashCount == 2) {
            v = ParseNumber<std::int32_t>(field(0));
            t = ParseNumber<std::int32_t>(field(1));
            n = ParseNumber<std::int32_t>(field(2));
            relative = true;
        } else if (slashCount > 0) {
            v = ParseNumber<std::int32_t>(field(0));
            t = ParseNumber<std::int32_t>(field(1));
        } else {
            v = ParseNumber<std::int32_t>(token);
        }
        if (!v || !t || !n) {
            error = "corner \"" + std::string(token) + "\" is not made of integers";
            return std::nullopt;
        }
        return Resolve(*v, *t, *n, relative, token, error);
    }

    // The unique-vertex index of a corner; `relative` lets a negative position count back.
    std::optional<std::int32_t> Resolve(std::int32_t v, std::int32_t t, std::int32_t n, bool relative,
                                        std::string_view token, std::string& error) {
        const std::int32_t index = Lookup(v, t, n, relative);
        if (index >= 0) [[likely]]
            return index;
        error = index == kNoPosition
                    ? "corner \"" + std::string(token) + "\" names no position read before it"
                    : "more corners than 32-bit indices hold";
        return std::nullopt;
    }

    static constexpr std::int32_t kNoPosition = -1, kTooMany = -2;

    // The index, or kNoPosition or kTooMany. Kept apart from the messages, so that the usual path
    // stays small enough to inline.
    std::int32_t Lookup(std::int32_t v, std::int32_t t, std::int32_t n, bool relative) {
        const auto count = static_cast<std::int64_t>(positions_.size());
        const std::int64_t position = relative && v < 0 ? count + v : std::int64_t{v} - 1;
        if (position < 0 || position >= count) [[unlikely]]
            return kNoPosition;
        // The corners of one position, newest first: a short chain, near in memory.
        std::int32_t& head = positions_[static_cast<std::size_t>(position)].head;
        for (std::int32_t i = head; i >= 0;) {
            const Link& link = links_[static_cast<std::size_t>(i)];
            if (link.normal == n && link.texture == t) return i;
            i = link.next;
        }
        constexpr auto kMost = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
        if (links_.size() == kMost || static_cast<std::size_t>(position) >= kMost) [[unlikely]]
            return kTooMany;
        const auto index = static_cast<std::int32_t>(links_.size());
        links_.push_back({head, static_cast<std::uint32_t>(position), n, t});
        head = index;
        // A unique vertex takes the normal and texture coordinate read before its first corner.
        const auto normals = static_cast<std::int64_t>(normals_.size()),
                   uvs = static_cast<std::int64_t>(uvs_.size());
        const std::int64_t normal = std::int64_t{n} - 1, texture = std::int64_t{t} - 1;
        data_.hasNormals = data_.hasNormals || (normal >= 0 && normal < normals);
        if (normal >= normals || texture >= uvs) [[unlikely]]
            unread_.push_back({static_cast<std::size_t>(index), normal >= normals, texture >= uvs});
        return index;
    }

    void AddPosition(const Vector3& position) { positions_.push_back({position, -1}); }

    void AddTriangles() { data_.faceList.AddFan(currentMaterial_, currentObject_, corners_); }

    // One unique corner: the next corner of the same position, its position, and its normal and
    // texture numbers as written.
    struct Link {
        std::int32_t next;
        std::uint32_t position;
        std::int32_t normal, texture;
    };

    MeshData data_;
    std::size_t lineNumber_ = 0;
    // A position with its newest corner, or -1.
    struct Position {
        Vector3 position;
        std::int32_t head;
    };
    BlockList<Position> positions_;
    BlockList<Vector3> normals_;
    BlockList<Vector2> uvs_;
    BlockList<Link> links_; // per unique vertex
    // A unique vertex whose normal or texture number was beyond those read at its first corner.
    struct Unread {
        std::size_t link;
        bool normal, texture;
    };
    std::vector<Unread> unread_;
    NamePool materials_{""}, objects_{"default"};
    std::int32_t currentMaterial_ = 0, currentObject_ = 0;
    bool defaultListed_ = false;
    std::string collapsed_;
    std::vector<std::string_view> tokens_;
    std::vector<std::int32_t> corners_;
};

// The triangles to build, grouped by object, within it by material in list order, within that
// in file order: the runs of the face list in that order.
class BuildPlan {
  public:
    explicit BuildPlan(const MeshData& data) : data_(data) {
        const OBJFaceList& faces = data.faceList;
        const std::vector<std::int32_t> materialOf = Listed(faces.materialNames(), data.materialNames);
        const std::vector<std::int32_t> objectOf = Listed(faces.objectNames(), data.objectNames);
        const std::vector<OBJFaceList::Run>& runs = faces.runs();
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const std::int32_t material = materialOf[static_cast<std::size_t>(runs[r].material)];
            const std::int32_t object = objectOf[static_cast<std::size_t>(runs[r].object)];
            const std::size_t last = r + 1 < runs.size() ? runs[r + 1].first : faces.size();
            if (material >= 0 && object >= 0) pieces_.push_back({runs[r].first, last, object, material});
        }
        std::stable_sort(pieces_.begin(), pieces_.end(), [](const Piece& a, const Piece& b) {
            return a.object != b.object ? a.object < b.object : a.material < b.material;
        });
        objectStart_.assign(data.objectNames.size() + 1, 0);
        for (const Piece& piece : pieces_)
            ++objectStart_[static_cast<std::size_t>(piece.object) + 1];
        for (std::size_t o = 1; o < objectStart_.size(); ++o)
            objectStart_[o] += objectStart_[o - 1];
    }

    bool empty() const { return pieces_.empty(); }
    std::size_t objectCount() const { return data_.objectNames.size(); }

    // The object's mesh over only the vertices its triangles use, numbered as the submeshes meet them.
    std::shared_ptr<engine::Mesh> Build(std::size_t object) {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->name = data_.objectNames[object];
        const OBJFaceList& faces = data_.faceList;
        std::vector<std::vector<std::uint32_t>> submeshes;
        // Files usually list an object's corners in the order its faces first use them, after those
        // of the objects before it: then its vertices are one run of the unique lists, from the
        // first corner's on, and each index is its distance from there. The pass that copies the
        // indices checks that as it goes.
        const std::size_t start = objectStart_[object], stop = objectStart_[object + 1];
        const std::uint32_t first =
            start < stop ? static_cast<std::uint32_t>(faces.indexes(pieces_[start].first)[0]) : 0;
        std::uint32_t run = 0;
        bool inRun = true;
        for (std::size_t p = start; p < stop;) {
            // One submesh per material: the pieces of the same material in a row.
            std::size_t q = p, triangles = 0;
            for (; q < stop && pieces_[q].material == pieces_[p].material; ++q)
                triangles += pieces_[q].last - pieces_[q].first;
            std::vector<std::uint32_t>& indices = submeshes.emplace_back(3 * triangles);
            std::size_t k = 0;
            for (; p < q; ++p)
                for (std::size_t t = pieces_[p].first; t < pieces_[p].last; ++t)
                    for (const std::int32_t unique : faces.indexes(t)) {
                        const std::uint32_t distance = static_cast<std::uint32_t>(unique) - first;
                        inRun &= distance <= run;
                        run += distance == run;
                        indices[k++] = distance;
                    }
        }
        if (inRun) {
            mesh->vertices.assign(data_.uvertices.begin() + first, data_.uvertices.begin() + first + run);
            mesh->uv.assign(data_.uuvs.begin() + first, data_.uuvs.begin() + first + run);
        } else {
            Renumber(submeshes, first, *mesh);
        }
        mesh->SetSubMeshCount(static_cast<int>(submeshes.size()));
        for (std::size_t s = 0; s < submeshes.size(); ++s)
            mesh->SetTriangles(std::move(submeshes[s]), static_cast<int>(s));
        // Normals from the file are replaced by the faces' own.
        mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        return mesh;
    }

    // Any other order: each unique vertex numbered as the submeshes meet it. The indices hold
    // their distances from `first`.
    void Renumber(std::vector<std::vector<std::uint32_t>>& submeshes, std::uint32_t first,
                  engine::Mesh& mesh) {
        if (renumbered_.empty()) renumbered_.assign(data_.uvertices.size(), -1);
        used_.clear();
        for (std::vector<std::uint32_t>& indices : submeshes)
            for (std::uint32_t& index : indices) {
                const std::uint32_t unique = index + first;
                std::int32_t& number = renumbered_[unique];
                if (number < 0) {
                    number = static_cast<std::int32_t>(used_.size());
                    used_.push_back(unique);
                }
                index = static_cast<std::uint32_t>(number);
            }
        mesh.vertices.resize(used_.size());
        mesh.uv.resize(used_.size());
        for (std::size_t i = 0; i < used_.size(); ++i) {
            const std::uint32_t unique = used_[i];
            mesh.vertices[i] = data_.uvertices[unique];
            mesh.uv[i] = data_.uuvs[unique];
            renumbered_[unique] = -1;
        }
    }

    // The object's child under `parent`, holding the mesh.
    void Attach(std::size_t object, std::shared_ptr<engine::Mesh> mesh, engine::Transform& parent) const {
        engine::SceneObject* child = engine::SceneObject::Create(data_.objectNames[object]);
        child->transform()->SetParent(&parent, false);
        // Millimetres to metres, with the z axis mirrored.
        child->transform()->localScale = Vector3(0.001f, 0.001f, -0.001f);
        child->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
        child->AddComponent<engine::MeshRenderer>();
    }

  private:
    // Triangles first to last, of one object and one material by their numbers in the lists.
    struct Piece {
        std::size_t first, last;
        std::int32_t object, material;
    };

    // For each name of the pool, its index in the listed names, or -1.
    static std::vector<std::int32_t> Listed(const std::vector<std::string>& pool,
                                            const std::vector<std::string>& listed) {
        NameMap index;
        for (std::size_t i = 0; i < listed.size(); ++i)
            index.emplace(listed[i], static_cast<std::int32_t>(i));
        std::vector<std::int32_t> numbers(pool.size(), -1);
        for (std::size_t i = 0; i < pool.size(); ++i)
            if (const auto found = index.find(pool[i]); found != index.end()) numbers[i] = found->second;
        return numbers;
    }

    const MeshData& data_;
    std::vector<Piece> pieces_;            // by object, then material, then file order
    std::vector<std::size_t> objectStart_; // per object, into pieces_
    // For Renumber, made on first use: per unique vertex, -1 outside the object being built; the
    // unique vertices of that object, in its order.
    std::vector<std::int32_t> renumbered_;
    std::vector<std::uint32_t> used_;
};

MeshData ParseOrThrow(std::string_view text) {
    std::string error;
    auto data = OBJLoader::Parse(text, error);
    if (!data) throw std::runtime_error("OBJLoader: " + error);
    return std::move(*data);
}

constexpr const char* kNothingToBuild = "OBJLoader: the model has no triangles with a material";

} // namespace

OBJFaceList::Iterator::Iterator(const OBJFaceList& list, std::size_t index)
    : list_(&list), index_(index), run_(0) {
    if (index >= list.size()) return;
    const auto after = std::upper_bound(list.runs_.begin(), list.runs_.end(), index,
                                        [](std::size_t i, const Run& run) { return i < run.first; });
    run_ = static_cast<std::size_t>(after - list.runs_.begin()) - 1;
}

OBJFace OBJFaceList::Iterator::operator*() const {
    return list_->Make(index_, list_->runs_[run_]);
}

OBJFaceList::Iterator& OBJFaceList::Iterator::operator++() {
    // Every run holds a triangle: the next index is in this run or the next.
    if (++index_ < list_->size() && run_ + 1 < list_->runs_.size() && list_->runs_[run_ + 1].first <= index_)
        ++run_;
    return *this;
}

OBJFace OBJFaceList::operator[](std::size_t index) const {
    return *Iterator(*this, index);
}

OBJFace OBJFaceList::Make(std::size_t index, const Run& run) const {
    return {materials_[static_cast<std::size_t>(run.material)],
            objects_[static_cast<std::size_t>(run.object)], indexes(index)};
}

void OBJFaceList::AddFan(std::int32_t material, std::int32_t object,
                         const std::vector<std::int32_t>& corners) {
    if (corners.size() < 3) return;
    if (runs_.empty() || runs_.back().material != material || runs_.back().object != object)
        runs_.push_back({size(), material, object});
    for (std::size_t j = 1; j + 1 < corners.size(); ++j)
        triangles_.push_back({corners[0], corners[j], corners[j + 1]});
}

void OBJFaceList::SetNames(std::vector<std::string> materials, std::vector<std::string> objects) {
    materials_ = std::move(materials);
    objects_ = std::move(objects);
}

std::optional<Vector3> OBJLoader::ParseVectorFromCMPS(const std::vector<std::string_view>& cmps) {
    if (cmps.size() < 3) return std::nullopt;
    const auto x = ParseNumber<float>(cmps[1]);
    const auto y = ParseNumber<float>(cmps[2]);
    const auto z = cmps.size() == 4 ? ParseNumber<float>(cmps[3]) : std::optional<float>(0.0f);
    if (!x || !y || !z) return std::nullopt;
    return Vector3(*x, *y, *z);
}

std::optional<MeshData> OBJLoader::Parse(std::string_view text, std::string& error) {
    Parser parser;
    if (!parser.Run(text, error)) return std::nullopt;
    return parser.Finish();
}

bool OBJLoader::BuildMeshes(const MeshData& data, engine::Transform& parent) {
    BuildPlan plan(data);
    if (plan.empty()) return false;
    for (std::size_t object = 0; object < plan.objectCount(); ++object)
        plan.Attach(object, plan.Build(object), parent);
    return true;
}

void OBJLoader::LoadOBJUtil(std::string obj_data, Callback callback) {
    InitDataOnThread(std::move(obj_data), std::move(callback));
}

void OBJLoader::InitDataOnThread(std::string obj_data, Callback callback) {
    auto parse = [text = std::move(obj_data)](std::any) -> std::any {
        std::string error;
        auto data = Parse(text, error);
        if (!data) {
            engine::Debug::LogWarning("OBJLoader: " + error);
            return {};
        }
        return std::move(*data);
    };
    auto complete = [loader = engine::Ref<OBJLoader>(this), callback = std::move(callback)](std::any value) {
        if (!loader) {
            // Gone while parsing: nothing to build under.
            if (callback) callback(nullptr);
            return 0;
        }
        loader->syncCallBack(std::move(value));
        if (!callback) return 0;
        engine::SceneObject* object = loader->gameObject();
        if (!loader->badmodel) {
            callback(object);
            return 0;
        }
        callback(nullptr);
        engine::Destroy(object);
        return 0;
    };
    Nubo::NuboThread::Create(std::move(parse), {}, std::move(complete));
}

void OBJLoader::syncCallBack(std::any value) {
    const auto* data = std::any_cast<MeshData>(&value);
    if (!data || !BuildMeshes(*data, *transform())) {
        if (data) engine::Debug::LogWarning(kNothingToBuild);
        badmodel = true;
    }
}

void OBJLoader::LoadOBJ(std::string_view obj_data) {
    if (!BuildMeshes(ParseOrThrow(obj_data), *transform())) throw std::runtime_error(kNothingToBuild);
}

engine::Routine OBJLoader::IELoadOBJ(std::string obj_data, Callback callback) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start <= obj_data.size();) {
        const auto end = std::min(obj_data.find('\n', start), obj_data.size());
        lines.push_back(std::string_view(obj_data).substr(start, end - start));
        start = end + 1;
    }
    Parser parser;
    std::string error;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i % 100 == 0) co_await engine::NextFrame{};
        if (!parser.Line(lines[i].data(), lines[i].data() + lines[i].size(), error))
            throw std::runtime_error("OBJLoader: " + error);
    }
    co_await engine::NextFrame{};
    const MeshData data = parser.Finish();
    BuildPlan plan(data);
    if (plan.empty()) throw std::runtime_error(kNothingToBuild);
    for (std::size_t object = 0; object < plan.objectCount(); ++object) {
        auto mesh = plan.Build(object);
        co_await engine::NextFrame{};
        plan.Attach(object, std::move(mesh), *transform());
        if (callback) callback(gameObject());
    }
}

engine::Routine OBJLoader::Load(std::string fileurl, FileCallback callback) {
    percent_download = 0;
    engine::net::HttpRequest request;
    request.url = std::move(fileurl);
    const engine::net::HttpOperation download = engine::net::HttpClient::Send(std::move(request));
    co_await download;
    percent_download = 1;
    if (!download.response().Failure().empty()) {
        engine::Debug::LogWarning("OBJLoader: the download of \"" + objfilename +
                                  "\" failed: " + download.response().Failure());
        if (callback) callback("Fail");
        co_return;
    }
    LoadOBJ(download.response().body);
    IsDone = true;
    if (callback) callback(objfilename);
}

void OBJLoader::LoadOBJFile(std::string filename, FileCallback callback) {
    objfilename = filename;
    percent_download = 0;
    IsDone = false;
    StartRoutine(Load(std::move(filename), std::move(callback)));
}

OBJLoader* OBJLoader::CreateTask(const std::string& filename, FileCallback callback) {
    auto* loader = engine::SceneObject::Create(filename)->AddComponent<OBJLoader>();
    loader->LoadOBJFile(filename, std::move(callback));
    return loader;
}

} // namespace app
