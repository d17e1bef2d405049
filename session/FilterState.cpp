/*
 * Resets a filter by assigning a default-built one, which covers fields added later.
 */
#include "session/FilterState.h"

namespace app {

void FilterState::Clean() {
    *this = FilterState{};
}

} // namespace app
