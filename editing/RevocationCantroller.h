#pragma once

#include "editing/RevocationBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

#include <memory>
#include <vector>

namespace app {

// The edit history of the scene that edits placed products: undo records oldest first, redo records
// with the one undone last at the end.
class RevocationCantroller : public engine::Component {
  public:
    // The history of the current scene, or none.
    static RevocationCantroller* Instance() { return s_instance.get(); }

    // Scene-set undo and redo buttons; either may be absent.
    engine::Ref<engine::Button> revocationButton;
    engine::Ref<engine::Button> recoverButton;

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
    // Remove the record at index from the undo (redo) list; an index outside it is refused.
    void DelRevocationBehaviours(int index);
    void DelRecoverBehaviours(int index);
    void AddRecoverBehaviours(std::shared_ptr<RevocationBehaviour> record);

    // Undo the last record, moving it to the redo list; nothing with an empty list.
    void On_Button_Revocation();
    // Redo the record undone last, moving it back without clearing the other redo records.
    void On_Button_Recover();

    // The buttons' handlers of the two events.
    void RevocationCantroller_revocation_action(int count);
    void RevocationCantroller_recover_action(int count);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // The click subscription a button got when the history started, removed with the history.
    struct Binding {
        engine::Ref<engine::Button> button;
        engine::Event<>::Id id = 0;
    };
    Binding revocationClick;
    Binding recoverClick;

    static inline engine::Ref<RevocationCantroller> s_instance;
};

} // namespace app
