/*
 * Joins a vector's x, y and z, each put through FormatNumber, into one bracketed string.
 */
#include "devtests/DevText.h"

#include "shell/FormatNumber.h"

namespace app {

std::string DevText(engine::Vector3 v) {
    return "(" + FormatNumber(v.x) + ", " + FormatNumber(v.y) + ", " + FormatNumber(v.z) + ")";
}

} // namespace app
