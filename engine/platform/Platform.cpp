/*
 * Keeps the current platform in one process-wide atomic that starts as Android.
 */
#include "engine/platform/Platform.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<PlatformId> current{PlatformId::Android};

} // namespace

PlatformId Platform::Current() {
    return current.load();
}
void Platform::Set(PlatformId platform) {
    current.store(platform);
}

// The exchange reads and replaces in one step. Nested overrides must end in reverse order.
Platform::Override::Override(PlatformId platform) : previous(current.exchange(platform)) {}
Platform::Override::~Override() {
    current.store(previous);
}

} // namespace engine
