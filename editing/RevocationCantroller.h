#pragma once

#include "editing/RevocationBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace app {

// The edit history of the scene that edits placed products: undo records oldest first, redo records
// with the one undone last at the end.
class RevocationCantroller : public engine::Component {
  public:
    // The history of the current scene, or none.
    static RevocationCantroller* Instance() { return s_instance.get(); }

    // The largest number of undo records; the scene may set another value, at least 1.
    int maxCount = 10;

    // Raised with the new number of undo (redo) records whenever that list changes; the undo (redo)
    // button is usable exactly when it is above 0.
    engine::Event<int> revocation_action;
    engine::Event<int> recover_action;

    std::vector<std::shared_ptr<RevocationBehaviour>> revocationBehaviours;
    std::vector<std::shared_ptr<RevocationBehaviour>> recoverBehaviours;

    // Appends the record, dropping the oldest when the list is full; clear empties the redo list.
    void AddRevocationBehaviours(std::shared_ptr<RevocationBehaviour> record, bool clear);

  protected:
    void Awake() override;

  private:
    static inline engine::Ref<RevocationCantroller> s_instance;
};

} // namespace app
