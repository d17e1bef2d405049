#include "editing/RevocationCantroller.h"

#include <algorithm>

namespace app {

void RevocationCantroller::Awake() {
    s_instance = this;
}

void RevocationCantroller::AddRevocationBehaviours(std::shared_ptr<RevocationBehaviour> record, bool clear) {
    // At least one place, even when the scene set less.
    const auto limit = static_cast<std::size_t>(std::max(maxCount, 1));
    if (revocationBehaviours.size() >= limit)
        revocationBehaviours.erase(revocationBehaviours.begin(),
                                   revocationBehaviours.end() - static_cast<std::ptrdiff_t>(limit - 1));
    revocationBehaviours.push_back(std::move(record));
    if (clear) {
        recoverBehaviours.clear();
        recover_action.Raise(0);
    }
    revocation_action.Raise(static_cast<int>(revocationBehaviours.size()));
}

} // namespace app
