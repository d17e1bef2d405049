#pragma once

#include <string>

namespace app {

// The one text form of numbers the application writes (server tables, file addresses, drafts, JSON text
// forms): shortest general form with at most 7 significant digits, "." whatever the locale, whole
// numbers without a decimal point.
std::string FormatNumber(double value);

} // namespace app
