/*
 * Holds the one installed hub and looks up language texts through it.
 */
#include "shell/SessionHub.h"

namespace app {
namespace {

struct Installed {
    engine::Ref<engine::Object> owner;
    SessionHub* hub = nullptr;
};

Installed& Hub() {
    static Installed installed;
    return installed;
}

} // namespace

SessionHub* SessionHub::Current() {
    // The plain hub pointer cannot tell that its object is gone, so the owner Ref is asked first.
    return Hub().owner ? Hub().hub : nullptr;
}

void SessionHub::Install(engine::Ref<engine::Object> owner, SessionHub* hub) {
    Hub() = {std::move(owner), hub};
}

std::string SessionHub::Language(std::string_view key) {
    const SessionHub* hub = Current();
    return hub ? hub->getLanguageValue(key) : std::string(key);
}

} // namespace app
