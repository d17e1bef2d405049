#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Text;
}

namespace app {

// Safe reading of decoded JSON. An absent table (nullptr or a value that is not an object), a missing key,
// null, the text "null" and the empty text all read as missing: 0, the empty text or nothing. Nothing
// here throws or logs. Results point into the given tree and live as long as it does.
class ExtensionMethods {
  public:
    using Json = nlohmann::ordered_json;

    static bool isKeyNull(const Json* table, std::string_view key);
    static const Json* GetHashtable(const Json* table, std::string_view key);
    static std::int32_t GetHashtableValue(const Json* table, std::string_view key);
    static std::string GetHashtableStringValue(const Json* table, std::string_view key);
    static const Json* GetHashtableArray(const Json* table, std::string_view key);

    // A new table with the same entries; values are copies, as the tree owns its values.
    static std::optional<Json> CopyHashtable(const Json* table);
    // Puts value under "0" at the front of the table, unless "0" is already there.
    static void InsertFirst(Json* table, Json value);
    // Keys in ascending byte order ("10" before "9"); empty for an absent table.
    static std::vector<std::string> GetSortKeys(const Json* table);
    // Re-keys records by a number field, zero-filled to 8 characters, so GetSortKeys walks them in
    // field order; equal numbers get the suffixes 1, 2, ...; records without the field are left out.
    static std::optional<Json> SortHashTable(const Json* table, std::string_view field);

    // Joins with "," and drops every trailing ",".
    static std::string Tostring(const std::vector<std::string>& list);
    // Appends item unless an equal text is already in the list.
    static std::vector<std::string>& AddUnique(std::vector<std::string>& list, const std::string& item);

    // Shows value on the label, its end cut to "…" when it does not fit: the shown text has as many
    // characters as the label can show.
    static engine::Text& SetText(engine::Text& label, std::string_view value);
};

} // namespace app
