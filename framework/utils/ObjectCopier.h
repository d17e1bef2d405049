#pragma once

#include "engine/platform/Platform.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace Nubo::Utils {

// An invalid argument that names the argument.
class ArgumentError : public std::invalid_argument {
  public:
    ArgumentError(const std::string& message, std::string paramName)
        : std::invalid_argument(message), ParamName(std::move(paramName)) {}

    std::string ParamName;
};

// A type marks itself serializable with `static constexpr bool serializable = true;`. Its copy must
// then be a deep one: it holds its parts by value, never through shared pointers.
template <class T>
concept Serializable = requires {
    requires T::serializable;
};

class ObjectCopier {
  public:
    // A copy of *source. ArgumentError "source is null." without a source; away from the iPhone player
    // (which copies member by member) the type must be marked serializable, else ArgumentError
    // "The type must be serializable.".
    template <class T> static T Clone(const T* source) {
        if (!source) {
            throw ArgumentError("source is null.", "source");
        }
        if (engine::Platform::Current() == engine::PlatformId::IPhonePlayer) {
            T copy{};
            copy = *source;
            return copy;
        }
        if constexpr (!Serializable<T>) {
            throw ArgumentError("The type must be serializable.", "source");
        } else {
            return T(*source);
        }
    }
};

} // namespace Nubo::Utils
