#pragma once

#include <string_view>

namespace Nubo {

// The order of the platform's default culture-aware text comparison, as far as the stored keys need
// it (ASCII names and numbers joined by "-" and "_"): letters compare without regard to case and
// hyphens are passed over; texts equal so far put the one without the hyphen first, then lower
// case before upper case. Keys the server stored were sorted so, and must be built the same way.
bool CultureLess(std::string_view a, std::string_view b);

} // namespace Nubo
