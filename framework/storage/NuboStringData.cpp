#include "framework/storage/NuboStringData.h"

#include <charconv>
#include <system_error>
#include <utility>

namespace Nubo {

namespace {

std::string_view trimSpaces(std::string_view text) {
    constexpr std::string_view spaces = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

// from_chars takes no "+" sign; the text form allows one.
std::string_view dropPlus(std::string_view text) {
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

template <class T>
std::optional<T> parseWhole(std::string_view text) {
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
        return std::string();
    }
    if (text == "True" || text == "False") {
        return text == "True";
    }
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

std::string floatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    std::string text(buffer, result.ptr);
    for (char& c : text) {
        if (c == 'e') {
            c = 'E';
        }
    }
    return text;
}

template <class T>
std::optional<std::vector<T>> listOf(const NuboValue& value) {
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

} // namespace

void NuboStringData::setValue(const std::string& key, std::int32_t value) { setObject(key, value); }
void NuboStringData::setValue(const std::string& key, bool value) { setObject(key, value); }
void NuboStringData::setValue(const std::string& key, float value) { setObject(key, value); }
void NuboStringData::setValue(const std::string& key, std::string value) { setObject(key, std::move(value)); }
void NuboStringData::setValue(const std::string& key, const char* value) { setObject(key, std::string(value)); }
void NuboStringData::setValue(const std::string& key, std::shared_ptr<NuboStringData> value) {
    setObject(key, std::move(value));
}

void NuboStringData::setObjectArray(const std::string& key, NuboList objects) { setObject(key, std::move(objects)); }

void NuboStringData::setObject(const std::string& key, NuboValue value) {
    values.insert_or_assign(key, std::move(value));
    isChanged = true;
}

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
std::optional<std::vector<std::shared_ptr<NuboStringData>>> NuboStringData::getDataArray(
    const std::string& key) const {
    return listOf<std::shared_ptr<NuboStringData>>(getObject(key));
}

bool NuboStringData::hasKeyValue(const std::string& key) const { return values.contains(key); }

void NuboStringData::removeKeyValue(const std::string& key) {
    values.erase(key);
    isChanged = true;
}

void NuboStringData::removeAll() {
    values.clear();
    isChanged = true;
}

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
            return stringValue_Left_SplitChar + s + stringValue_Right_SplitChar;
        }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(float f) const { return floatText(f); }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(const std::shared_ptr<NuboStringData>& d) const {
            return data_Left_SplitChar + (d ? d->toDataString() : std::string()) + data_Right_SplitChar;
        }
        std::string operator()(const NuboList& list) const {
            std::string text;
            for (const NuboValue& element : list) {
                text += getObjectString(element);
                text += arrayValue_SplitChar;
            }
            return text;
        }
    };
    return std::visit(Writer{}, static_cast<const NuboValue::variant&>(value));
}

bool NuboStringData::fromStringData(std::string_view text, std::string& error) {
    removeAll();

    bool isKeyField = true;
    bool isValueField = false;
    bool isDataField = false;
    bool isStringValueField = false;
    std::string nkey;
    std::string nvalue;
    std::string ndataValue;
    std::string nstrValue;
    std::shared_ptr<NuboStringData> ndataone;
    std::optional<NuboList> narrList;
    std::int32_t ndataFieldLength = 0;

    // A held record first, then a non-empty text, else the plain value; none on a format error.
    const auto takeValue = [&]() -> NuboValue {
        if (ndataone) {
            return std::exchange(ndataone, nullptr);
        }
        if (!nstrValue.empty()) {
            return nstrValue;
        }
        NuboValue value = readPlainValue(nvalue);
        if (std::holds_alternative<std::monostate>(value)) {
            error = "value \"" + nvalue + "\" of key \"" + nkey + "\" is not a valid value";
        }
        return value;
    };

    const auto parseAddOneArrayObject = [&]() {
        NuboValue value = takeValue();
        nvalue.clear();
        nstrValue.clear();
        if (std::holds_alternative<std::monostate>(value)) {
            return false;
        }
        narrList->push_back(std::move(value));
        return true;
    };

    const auto parseAddOneObject = [&]() {
        NuboValue value;
        if (narrList) {
            value = std::move(*narrList);
            narrList.reset();
        } else {
            value = takeValue();
            if (std::holds_alternative<std::monostate>(value)) {
                return false;
            }
        }
        setObject(nkey, std::move(value));
        // Each entry reads from its own characters: a record left over from a list element
        // without its "," must not become the next entry's value.
        ndataone = nullptr;
        isKeyField = true;
        isValueField = false;
        nkey.clear();
        nvalue.clear();
        nstrValue.clear();
        return true;
    };

    for (const char c : text) {
        switch (c) {
        case keyValue_SplitChar:
            if (isStringValueField) {
                nstrValue += c;
            } else if (isDataField) {
                ndataValue += c;
            } else {
                isKeyField = false;
                isValueField = true;
            }
            continue;
        case node_SplitChar:
            if (isStringValueField) {
                nstrValue += c;
            } else if (isDataField) {
                ndataValue += c;
            } else if (!parseAddOneObject()) {
                return false;
            }
            continue;
        case stringValue_Left_SplitChar:
            if (isStringValueField) {
                nstrValue += c;
            } else if (isDataField) {
                ndataValue += c;
            } else {
                isStringValueField = true;
            }
            continue;
        case stringValue_Right_SplitChar:
            if (isDataField) {
                ndataValue += c;
            } else {
                isStringValueField = false;
            }
            continue;
        case data_Left_SplitChar:
            if (isStringValueField) {
                nstrValue += c;
                continue;
            }
            ++ndataFieldLength;
            if (isDataField) {
                ndataValue += c;
            } else {
                isDataField = true;
            }
            continue;
        case data_Right_SplitChar:
            if (isStringValueField) {
                nstrValue += c;
                continue;
            }
            --ndataFieldLength;
            if (ndataFieldLength == 0 || !isDataField) {
                isDataField = false;
                auto nested = std::make_shared<NuboStringData>();
                if (!nested->fromStringData(ndataValue, error)) {
                    return false;
                }
                ndataone = std::move(nested);
                ndataValue.clear();
            } else {
                ndataValue += c;
            }
            continue;
        case arrayValue_SplitChar:
            if (isStringValueField) {
                nstrValue += c;
            } else if (isDataField) {
                ndataValue += c;
            } else {
                if (!narrList) {
                    narrList.emplace();
                }
                if (!parseAddOneArrayObject()) {
                    return false;
                }
            }
            continue;
        default:
            if (isKeyField) {
                nkey += c;
            }
            if (isValueField) {
                nvalue += c;
            }
            if (isDataField) {
                ndataValue += c;
            }
            if (isStringValueField) {
                nstrValue += c;
            }
        }
    }
    return true;
}

} // namespace Nubo
