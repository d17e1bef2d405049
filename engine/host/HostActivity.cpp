/*
 * Holds the current activity in one atomic pointer, null at first, which SetCurrent swaps in one
 * step.
 */
#include "engine/host/HostActivity.h"

#include <atomic>

namespace engine::host {
namespace {

std::atomic<HostActivity*> current{nullptr};

} // namespace

HostActivity* Current() {
    return current.load();
}
HostActivity* SetCurrent(HostActivity* activity) {
    return current.exchange(activity);
}

} // namespace engine::host
