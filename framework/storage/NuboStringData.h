#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace Nubo {

class NuboStringData;
struct NuboValue;

using NuboList = std::vector<NuboValue>;

// One value of a record: none, text, integer, float, boolean, nested record or list.
// Nested records are shared: changing one does not mark the record that holds it.
struct NuboValue : std::variant<std::monostate, std::string, std::int32_t, float, bool,
                                std::shared_ptr<NuboStringData>, NuboList> {
    using variant::variant;
};

// Typed key-value record with a one-line text form: "key:value;" per entry, texts in
// "[...]", records in "{...}", list elements each followed by ",". A "]" inside a text is
// doubled; every other character of a text stands as it is, so every text reads back as
// written. Keys are not escaped: a key holding a separator does not read back as written.
class NuboStringData {
  public:
    static constexpr char keyValue_SplitChar = ':';
    static constexpr char node_SplitChar = ';';
    static constexpr char arrayValue_SplitChar = ',';
    static constexpr char stringValue_Left_SplitChar = '[';
    static constexpr char stringValue_Right_SplitChar = ']';
    static constexpr char data_Left_SplitChar = '{';
    static constexpr char data_Right_SplitChar = '}';

    NuboStringData() = default;
    // The record read from text; a format error raises std::invalid_argument with the reason.
    explicit NuboStringData(std::string_view text);
    virtual ~NuboStringData() = default;

    // record[key] reads as getObject(key); record[key] = value does setObject(key, value).
    class Entry {
      public:
        Entry(NuboStringData& record, std::string key) : record(record), key(std::move(key)) {}
        Entry& operator=(NuboValue value) {
            record.setObject(key, std::move(value));
            return *this;
        }
        operator NuboValue() const { return record.getObject(key); }

      private:
        NuboStringData& record;
        std::string key;
    };
    Entry operator[](std::string key) { return Entry(*this, std::move(key)); }
    NuboValue operator[](const std::string& key) const { return getObject(key); }

    void setValue(const std::string& key, std::int32_t value);
    void setValue(const std::string& key, bool value);
    void setValue(const std::string& key, float value);
    void setValue(const std::string& key, std::string value);
    void setValue(const std::string& key, const char* value);
    void setValue(const std::string& key, std::shared_ptr<NuboStringData> value);

    // T is one of std::int32_t, bool, float, std::string, std::shared_ptr<NuboStringData>.
    template <class T> void setArray(const std::string& key, const std::vector<T>& array) {
        setObjectArray(key, NuboList(array.begin(), array.end()));
    }
    void setObjectArray(const std::string& key, NuboList objects);

    void setObject(const std::string& key, NuboValue value);
    // None (std::monostate) when the key is absent.
    NuboValue getObject(const std::string& key) const;

    // 0, 0.0 and false when the key is absent or holds another kind; an integer reads as a float.
    std::int32_t getIntValue(const std::string& key) const;
    float getFloatValue(const std::string& key) const;
    bool getBoolValue(const std::string& key) const;
    std::optional<std::string> getStringValue(const std::string& key) const;
    std::shared_ptr<NuboStringData> getDataValue(const std::string& key) const;

    // None unless the key holds a list whose elements are all of that kind
    // (integers count as floats).
    std::optional<std::vector<std::int32_t>> getIntArray(const std::string& key) const;
    std::optional<std::vector<bool>> getBoolArray(const std::string& key) const;
    std::optional<std::vector<float>> getFloatArray(const std::string& key) const;
    std::optional<std::vector<std::string>> getStringArray(const std::string& key) const;
    std::optional<std::vector<std::shared_ptr<NuboStringData>>> getDataArray(const std::string& key) const;

    bool hasKeyValue(const std::string& key) const;
    void removeKeyValue(const std::string& key);
    void removeAll();

    bool changed() const { return isChanged; }
    // For a caller whose write of the text failed: the entries are still to be written.
    void markChanged() { isChanged = true; }

    // The record's text; cached until the entries change.
    virtual std::string toDataString();
    static std::string getObjectString(const NuboValue& value);

    // Replaces the entries by those read from text. On a format error, an unbalanced "{",
    // "}" or "[", or records nested deeper than kMaxNestingDepth, returns false with the
    // reason in error; the entries read before it stay.
    virtual bool fromStringData(std::string_view text, std::string& error);

  private:
    std::unordered_map<std::string, NuboValue> values;
    bool isChanged = false;
    std::string formatString;
};

} // namespace Nubo
