#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace app {

// The scenes that can be opened by name.
enum class MScene : std::int32_t {
    MLoading = 0,
    AddModel = 1,
    BoxTest = 2,
    Loading = 3,
    DravelAR = 4,
};

// The text attached to an enumeration member.
struct StringValue {
    std::string_view Value;
};

class StringEnum {
  public:
    // The scene name of the member; none for a value that names no member.
    static std::optional<std::string_view> GetStringValue(MScene value);
};

} // namespace app
