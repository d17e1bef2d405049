/*
 * Converts a keyed record of typed values to and from one line of delimited text. Writing visits
 * each value and joins key, value and separators, with the result cached in formatString until
 * isChanged is set. Reading runs a character-driven Reader that collects key, value, text, nested
 * record or list elements and stores an entry when its node_SplitChar arrives; nested records are
 * cut out and read by a further Reader. Text that fails under the present escaping rule is tried
 * once more under the older one. The typed getters give a default when the stored kind does not
 * fit.
 */
#include "framework/storage/NuboStringData.h"

#include "framework/utils/InputLimits.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace Nubo {

namespace {

// Spellings of the values that have no digits, so that the writer never writes what the reader
// refuses.
constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kNegativeInfinity = "-Infinity";

std::string_view trimSpaces(std::string_view text) {
    constexpr std::string_view spaces = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos) {
        return {};
    }
    // The end is inclusive, hence the + 1: in " 42 " first is 1 and last is 2, which gives a
    // length of 2.
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

// from_chars takes no "+" sign; the text form allows one.
std::string_view dropPlus(std::string_view text) {
    // The sign is dropped only when no second sign follows: "+5" becomes "5", but "+-5" keeps its
    // plus and is refused by from_chars, where "-5" would have been accepted. A lone "+" stays and
    // is refused too.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

// Parses a number only if it takes up the whole trimmed text. "12a" stops early and gives none,
// and so does a value out of range, such as 2147483648 for a 32-bit integer.
template <class T> std::optional<T> parseWhole(std::string_view text) {
    text = dropPlus(trimSpaces(text));
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// A plain (unbracketed) value: empty text, boolean, float with ".", integer, or a float in
// exponent form. None when it is none of them (no plain text reads as none).
NuboValue readPlainValue(const std::string& text) {
    if (text.empty()) {
        // An empty text is written as its two delimiters with nothing between, so both nstrValue
        // and nvalue are empty when it is read back; this branch restores it as an empty text.
        return std::string();
    }
    if (text == "True" || text == "False") {
        return text == "True";
    }
    const std::string_view trimmed = trimSpaces(text);
    if (trimmed == kNaN) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    if (trimmed == kInfinity || trimmed == kNegativeInfinity) {
        return trimmed == kInfinity ? std::numeric_limits<float>::infinity()
                                    : -std::numeric_limits<float>::infinity();
    }
    // The point decides the kind: "3" reads as an integer, "3.5" and "3.0" as floats. Text with a
    // point is not tried as an integer, and one without it is tried as a float only if it has an
    // exponent mark, as in "1E+10".
    const bool hasPoint = text.find('.') != std::string::npos;
    if (!hasPoint) {
        if (auto i = parseWhole<std::int32_t>(text)) {
            return *i;
        }
    }
    if (hasPoint || text.find_first_of("eE") != std::string::npos) {
        if (auto f = parseWhole<float>(text)) {
            return *f;
        }
    }
    return {};
}

// Writes a float in a form that readPlainValue accepts. A whole value loses its point, so 3.0 is
// written "3" and comes back as an integer; getFloatValue and listOf convert it again.
std::string floatText(float value) {
    if (std::isnan(value)) {
        return std::string(kNaN);
    }
    if (std::isinf(value)) {
        return std::string(value > 0 ? kInfinity : kNegativeInfinity);
    }
    char buffer[32];
    // Seven significant digits in general form switch to an exponent from 10000000 on, so digits
    // without point or exponent stay within the 32-bit integer range. The longest output, with
    // sign, point and exponent, is far shorter than the buffer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    std::string text(buffer, result.ptr);
    for (char& c : text) {
        if (c == 'e') {
            c = 'E';
        }
    }
    return text;
}

// Copies a list out as one element type. A value that is no list, or a single element of another
// kind, gives none for the whole list instead of a shortened one.
template <class T> std::optional<std::vector<T>> listOf(const NuboValue& value) {
    const auto* list = std::get_if<NuboList>(&value);
    if (!list) {
        return std::nullopt;
    }
    std::vector<T> out;
    out.reserve(list->size());
    for (const NuboValue& element : *list) {
        if (const auto* v = std::get_if<T>(&element)) {
            out.push_back(*v);
        } else if constexpr (std::is_same_v<T, float>) {
            // A whole float comes back from text as an integer, so a list written from 1.5 and 2.0
            // holds a float and an integer and must still read as floats.
            const auto* i = std::get_if<std::int32_t>(&element);
            if (!i) {
                return std::nullopt;
            }
            out.push_back(static_cast<float>(*i));
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// Reads one record's text into a record, one step per kind of character. A nested record is
// only scanned here, for its end, and read by a reader of its own one level down.
class Reader {
  public:
    // Without escapes a text ends at its first "]", as in files written before "]" was doubled.
    Reader(NuboStringData& record, int level, bool escapes, std::string& error)
        : record(record), level(level), escapes(escapes), error(error) {}

    // Steps through the text once. position is a member because the step methods move it on over
    // the second half of a doubled "]". Input that ends inside a text or a nested record is an
    // error.
    bool read(std::string_view text) {
        for (position = 0; position < text.size(); ++position) {
            if (!step(text)) {
                return false;
            }
        }
        if (isStringValueField) {
            return fail("the text value of key \"" + nkey + "\" has no closing \"]\"");
        }
        if (isDataField) {
            return fail("the record under key \"" + nkey + "\" has no closing \"}\"");
        }
        return true;
    }

  private:
    // Handles one character by the current state. An open text or nested record takes it first, so
    // separators inside them are content and do not split the outer entry. False means that error
    // is set and reading stops.
    bool step(std::string_view text) {
        const char c = text[position];
        if (isStringValueField) {
            return stepInText(text, c);
        }
        if (isDataField) {
            return stepInRecord(text, c);
        }
        switch (c) {
        case NuboStringData::keyValue_SplitChar:
            isKeyField = false;
            isValueField = true;
            return true;
        case NuboStringData::node_SplitChar:
            return parseAddOneObject();
        case NuboStringData::stringValue_Left_SplitChar:
            isStringValueField = true;
            return true;
        case NuboStringData::stringValue_Right_SplitChar:
            // Outside a text a "]" is skipped. The older form relies on this: a text "a]" written
            // with a single closing mark ends at its first "]", and the second one lands here.
            return true;
        case NuboStringData::data_Left_SplitChar:
            isDataField = true;
            // The opening brace counts as depth 1, and the nested text starts just after it; the
            // matching close brings the count back to 0.
            ndataFieldLength = 1;
            ndataStart = position + 1;
            return withinDepth();
        case NuboStringData::data_Right_SplitChar:
            return fail("a \"}\" after key \"" + nkey + "\" closes no record");
        case NuboStringData::arrayValue_SplitChar:
            // The first "," is what makes a value a list. Each element ends with its own ",", the
            // last one too, so the element is complete when this character arrives.
            if (!narrList) {
                narrList.emplace();
            }
            return parseAddOneArrayObject();
        default:
            if (isKeyField) {
                nkey += c;
            }
            if (isValueField) {
                nvalue += c;
            }
            return true;
        }
    }

    // Every character but the closing "]" belongs to the text; "]]" stands for one "]".
    bool stepInText(std::string_view text, char c) {
        if (c != NuboStringData::stringValue_Right_SplitChar) {
            nstrValue += c;
        } else if (doubledClose(text)) {
            nstrValue += c;
            // Steps over the second "]" of the pair, which would otherwise be taken as the closing
            // one.
            ++position;
        } else {
            isStringValueField = false;
        }
        return true;
    }

    // Braces count towards the depth except inside the nested record's texts, whose "]]" is
    // skipped whole so that it does not end them.
    bool stepInRecord(std::string_view text, char c) {
        if (inNestedText) {
            if (c == NuboStringData::stringValue_Right_SplitChar) {
                if (doubledClose(text)) {
                    ++position;
                } else {
                    inNestedText = false;
                }
            }
            return true;
        }
        switch (c) {
        case NuboStringData::stringValue_Left_SplitChar:
            inNestedText = true;
            return true;
        case NuboStringData::data_Left_SplitChar:
            ++ndataFieldLength;
            return withinDepth();
        case NuboStringData::data_Right_SplitChar:
            if (--ndataFieldLength == 0) {
                isDataField = false;
                // position is at the closing brace, so the cut leaves out both braces: with a
                // start of 3 and the brace at 7, the nested text is the 4 characters from 3 to 6.
                return readNested(text.substr(ndataStart, position - ndataStart));
            }
            return true;
        default:
            return true;
        }
    }

    // True when this "]" is the first of a doubled pair. Without escapes it is never true, so the
    // first "]" closes the text.
    bool doubledClose(std::string_view text) const {
        return escapes && position + 1 < text.size() &&
               text[position + 1] == NuboStringData::stringValue_Right_SplitChar;
    }

    bool withinDepth() {
        // Checked while scanning, before a nested Reader starts, so hostile or broken input cannot
        // drive the recursion past the limit. At level 1 with 3 braces open, the innermost record
        // would be at level 4, the sum compared here.
        if (level + ndataFieldLength > kMaxNestingDepth) {
            return fail("records nest deeper than " + std::to_string(kMaxNestingDepth) + " levels");
        }
        return true;
    }

    bool readNested(std::string_view text) {
        auto nested = std::make_shared<NuboStringData>();
        // The nested reader gets the same escaping rule and the same error string, so the reason
        // found deep inside reaches the outermost caller.
        if (!Reader(*nested, level + 1, escapes, error).read(text)) {
            return false;
        }
        ndataone = std::move(nested);
        return true;
    }

    // A held record first, then a non-empty text, else the plain value; none on a format error.
    NuboValue takeValue() {
        if (ndataone) {
            // Taking the record also empties the slot, so the next list element does not pick it
            // up again.
            return std::exchange(ndataone, nullptr);
        }
        // An empty text is not told apart here; it falls through to the plain value, which gives
        // an empty text as well.
        if (!nstrValue.empty()) {
            return nstrValue;
        }
        NuboValue value = readPlainValue(nvalue);
        if (std::holds_alternative<std::monostate>(value)) {
            error = "value \"" + nvalue + "\" of key \"" + nkey + "\" is not a valid value";
        }
        return value;
    }

    // Ends one list element. The key and the value state stay as they are because the entry goes
    // on; only the element's characters are cleared. The error message has already copied nvalue
    // by then.
    bool parseAddOneArrayObject() {
        NuboValue value = takeValue();
        nvalue.clear();
        nstrValue.clear();
        if (std::holds_alternative<std::monostate>(value)) {
            return false;
        }
        narrList->push_back(std::move(value));
        return true;
    }

    bool parseAddOneObject() {
        NuboValue value;
        // In a list entry the elements are already collected, so the list is stored as it is and
        // no further value is taken.
        if (narrList) {
            value = std::move(*narrList);
            narrList.reset();
        } else {
            value = takeValue();
            if (std::holds_alternative<std::monostate>(value)) {
                return false;
            }
        }
        // A repeated key replaces the earlier value, so the last one in the text wins.
        record.setObject(nkey, std::move(value));
        // Each entry reads from its own characters: a record left over from a list element
        // without its "," must not become the next entry's value.
        ndataone = nullptr;
        isKeyField = true;
        isValueField = false;
        nkey.clear();
        nvalue.clear();
        nstrValue.clear();
        return true;
    }

    bool fail(std::string reason) {
        error = std::move(reason);
        return false;
    }

    NuboStringData& record;
    const int level;
    const bool escapes;
    std::string& error;
    // Index of the current character, shared by read and the step methods.
    std::size_t position = 0;

    bool isKeyField = true;
    bool isValueField = false;
    bool isDataField = false;
    bool isStringValueField = false;
    bool inNestedText = false;
    std::string nkey;
    std::string nvalue;
    std::string nstrValue;
    // Start of the nested record's text within the text being read; meaningful only while
    // isDataField is set.
    std::size_t ndataStart = 0;
    // A finished nested record that waits for the "," or node_SplitChar that stores it.
    std::shared_ptr<NuboStringData> ndataone;
    // Has a value only between an entry's first "," and its end.
    std::optional<NuboList> narrList;
    // Number of braces open in the nested record being scanned, its own included.
    int ndataFieldLength = 0;
};

} // namespace

void NuboStringData::setValue(const std::string& key, std::int32_t value) {
    setObject(key, value);
}
void NuboStringData::setValue(const std::string& key, bool value) {
    setObject(key, value);
}
void NuboStringData::setValue(const std::string& key, float value) {
    setObject(key, value);
}
void NuboStringData::setValue(const std::string& key, std::string value) {
    setObject(key, std::move(value));
}
// Without this overload a string literal would pick the bool one, since pointer to bool is a
// built-in conversion and is preferred to constructing a std::string. The pointer must not be
// null.
void NuboStringData::setValue(const std::string& key, const char* value) {
    setObject(key, std::string(value));
}
void NuboStringData::setValue(const std::string& key, std::shared_ptr<NuboStringData> value) {
    setObject(key, std::move(value));
}

void NuboStringData::setObjectArray(const std::string& key, NuboList objects) {
    setObject(key, std::move(objects));
}

// The setters all end here, so replacing a value and marking the cached text as out of date stay
// together.
void NuboStringData::setObject(const std::string& key, NuboValue value) {
    values.insert_or_assign(key, std::move(value));
    isChanged = true;
}

NuboStringData::NuboStringData(std::string_view text) {
    std::string error;
    if (!fromStringData(text, error)) {
        // A constructor has no result to return, so a format error is raised with the reader's
        // reason.
        throw std::invalid_argument(error);
    }
}

// Returns a copy. An absent key gives the empty alternative, which matches no type in the getters,
// so they need no separate check for it.
NuboValue NuboStringData::getObject(const std::string& key) const {
    const auto it = values.find(key);
    return it == values.end() ? NuboValue() : it->second;
}

std::int32_t NuboStringData::getIntValue(const std::string& key) const {
    const NuboValue value = getObject(key);
    const auto* i = std::get_if<std::int32_t>(&value);
    return i ? *i : 0;
}

float NuboStringData::getFloatValue(const std::string& key) const {
    const NuboValue value = getObject(key);
    if (const auto* f = std::get_if<float>(&value)) {
        return *f;
    }
    // Accepts an integer too, because a whole float such as 3.0 is written without a point and
    // reads back as one.
    const auto* i = std::get_if<std::int32_t>(&value);
    return i ? static_cast<float>(*i) : 0.0f;
}

bool NuboStringData::getBoolValue(const std::string& key) const {
    const NuboValue value = getObject(key);
    const auto* b = std::get_if<bool>(&value);
    return b && *b;
}

std::optional<std::string> NuboStringData::getStringValue(const std::string& key) const {
    const NuboValue value = getObject(key);
    const auto* s = std::get_if<std::string>(&value);
    return s ? std::optional<std::string>(*s) : std::nullopt;
}

std::shared_ptr<NuboStringData> NuboStringData::getDataValue(const std::string& key) const {
    const NuboValue value = getObject(key);
    const auto* d = std::get_if<std::shared_ptr<NuboStringData>>(&value);
    return d ? *d : nullptr;
}

std::optional<std::vector<std::int32_t>> NuboStringData::getIntArray(const std::string& key) const {
    return listOf<std::int32_t>(getObject(key));
}
std::optional<std::vector<bool>> NuboStringData::getBoolArray(const std::string& key) const {
    return listOf<bool>(getObject(key));
}
std::optional<std::vector<float>> NuboStringData::getFloatArray(const std::string& key) const {
    return listOf<float>(getObject(key));
}
std::optional<std::vector<std::string>> NuboStringData::getStringArray(const std::string& key) const {
    return listOf<std::string>(getObject(key));
}
std::optional<std::vector<std::shared_ptr<NuboStringData>>>
NuboStringData::getDataArray(const std::string& key) const {
    return listOf<std::shared_ptr<NuboStringData>>(getObject(key));
}

bool NuboStringData::hasKeyValue(const std::string& key) const {
    return values.contains(key);
}

void NuboStringData::removeKeyValue(const std::string& key) {
    values.erase(key);
    // Set even if the key was absent, which costs at most one needless rebuild of the text.
    isChanged = true;
}

void NuboStringData::removeAll() {
    values.clear();
    isChanged = true;
}

// Returns the cached text while nothing is marked changed, else rebuilds it and clears the mark. A
// caller that then fails to store the text must mark the record again, as NuboLocalSave::Save
// does.
std::string NuboStringData::toDataString() {
    if (!isChanged) {
        return formatString;
    }
    isChanged = false;
    std::string text;
    for (const auto& [key, value] : values) {
        text += key;
        text += keyValue_SplitChar;
        text += getObjectString(value);
        text += node_SplitChar;
    }
    formatString = std::move(text);
    return formatString;
}

std::string NuboStringData::getObjectString(const NuboValue& value) {
    struct Writer {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& s) const {
            std::string text(1, stringValue_Left_SplitChar);
            for (const char c : s) {
                text += c;
                if (c == stringValue_Right_SplitChar) {
                    // Doubles each "]" inside the text, so "a]b" goes out as "a]]b" and the reader
                    // can tell it from the closing one.
                    text += c;
                }
            }
            return text + stringValue_Right_SplitChar;
        }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(float f) const { return floatText(f); }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(const std::shared_ptr<NuboStringData>& d) const {
            // A null record is written as an empty pair of braces and so reads back as an empty
            // record.
            return data_Left_SplitChar + (d ? d->toDataString() : std::string()) + data_Right_SplitChar;
        }
        std::string operator()(const NuboList& list) const {
            std::string text;
            for (const NuboValue& element : list) {
                text += getObjectString(element);
                // The separator follows every element, the last one included: 1 and 2 give "1,2,",
                // and a list of just 1 gives "1,", which stays distinct from the plain value "1".
                text += arrayValue_SplitChar;
            }
            return text;
        }
    };
    return std::visit(Writer{}, static_cast<const NuboValue::variant&>(value));
}

// Replaces the record's content with the parsed text. On failure it returns false with the first
// reading's reason, and entries read before the error may remain, so the caller has to clear them,
// as the constructor of NuboLocalSave does.
bool NuboStringData::fromStringData(std::string_view text, std::string& error) {
    removeAll();
    if (Reader(*this, 1, true, error).read(text)) {
        return true;
    }
    // A text that ended in "]" was written "...]]" before "]" was doubled; such a file still reads
    // as it always did.
    NuboStringData legacy;
    // Kept apart so that a second failure does not overwrite the reason from the present format.
    std::string legacyError;
    if (!Reader(legacy, 1, false, legacyError).read(text)) {
        return false;
    }
    // Swaps in the complete older reading, which also discards entries the first attempt stored
    // before it failed.
    values = std::move(legacy.values);
    isChanged = true;
    // The first attempt left its reason here, which no longer applies.
    error.clear();
    return true;
}

} // namespace Nubo
