#pragma once

#include "framework/utils/InputLimits.h"

#include <string_view>

namespace Nubo {

// Reads JSON from servers, the host and the disk. Text nested deeper than kMaxNestingDepth is
// refused before the tree is built, since printing, copying and sorting a tree recurse.
class JsonReader {
  public:
    // Whether text is JSON nested no deeper than the limit; a deeper one is logged.
    static bool WithinDepth(std::string_view text);

    // The tree, or a discarded value (is_discarded) when the text is not JSON or too deep.
    template <class Json> static Json Parse(std::string_view text) {
        if (!WithinDepth(text)) {
            return Json(Json::value_t::discarded);
        }
        return Json::parse(text, nullptr, false);
    }
};

} // namespace Nubo
