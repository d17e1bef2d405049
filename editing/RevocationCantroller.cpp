/*
 * Keeps two lists of shared records and moves a record between their ends as the user undoes and
 * redoes. A new edit enters through AddRevocationBehaviours with clear set; a button click runs
 * the last record's callback, appends the record to the other list and then removes it from its
 * own. Changes made through these methods raise an event with the new count, which switches the
 * matching button on or off. Awake must have run before records are pushed, since they find the
 * history through the static instance.
 */
#include "editing/RevocationCantroller.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <string>

namespace app {
namespace {

using Records = std::vector<std::shared_ptr<RevocationBehaviour>>;

// Removes the record at index; false for an index outside the list.
bool RemoveAt(Records& records, int index, const char* list) {
    // An empty list's last index, Count - 1, is -1 and is refused here too.
    if (index < 0 || static_cast<std::size_t>(index) >= records.size()) {
        engine::Debug::LogError(std::string("no record ") + std::to_string(index) + " in the " + list +
                                " list of " + std::to_string(records.size()));
        return false;
    }
    records.erase(records.begin() + index);
    return true;
}

int Count(const Records& records) {
    return static_cast<int>(records.size());
}

} // namespace

void RevocationCantroller::Awake() {
    s_instance = this;
}

// The scene assigns the buttons after adding the component, so they are bound here, not in Awake.
void RevocationCantroller::Start() {
    if (revocationButton) {
        revocationClick = {revocationButton,
                           revocationButton->onClick.Add([this] { On_Button_Revocation(); })};
        revocation_action.Add([this](int count) { RevocationCantroller_revocation_action(count); });
    }
    if (recoverButton) {
        recoverClick = {recoverButton, recoverButton->onClick.Add([this] { On_Button_Recover(); })};
        recover_action.Add([this](int count) { RevocationCantroller_recover_action(count); });
    }
}

// The click handlers capture this, so they must not outlive the history; a button that is already
// gone is skipped.
void RevocationCantroller::OnDestroy() {
    for (const Binding* binding : {&revocationClick, &recoverClick})
        if (binding->button) binding->button->onClick.Remove(binding->id);
}

void RevocationCantroller::AddRevocationBehaviours(std::shared_ptr<RevocationBehaviour> record, bool clear) {
    // At least one place, even when the scene set less.
    const auto limit = static_cast<std::size_t>(std::max(maxCount, 1));
    // Leaves limit - 1 records so that the new one fits. With a limit of 10 and 10 records, one
    // goes; if maxCount was lowered to 3 meanwhile, the oldest 8 go and 2 stay. A limit of 1
    // empties the list.
    if (revocationBehaviours.size() >= limit)
        revocationBehaviours.erase(revocationBehaviours.begin(),
                                   revocationBehaviours.end() - static_cast<std::ptrdiff_t>(limit - 1));
    revocationBehaviours.push_back(std::move(record));
    if (clear) {
        recoverBehaviours.clear();
        recover_action.Raise(0);
    }
    revocation_action.Raise(Count(revocationBehaviours));
}

void RevocationCantroller::DelRevocationBehaviours(int index) {
    if (RemoveAt(revocationBehaviours, index, "undo")) revocation_action.Raise(Count(revocationBehaviours));
}

void RevocationCantroller::DelRecoverBehaviours(int index) {
    if (RemoveAt(recoverBehaviours, index, "redo")) recover_action.Raise(Count(recoverBehaviours));
}

void RevocationCantroller::AddRecoverBehaviours(std::shared_ptr<RevocationBehaviour> record) {
    recoverBehaviours.push_back(std::move(record));
    recover_action.Raise(Count(recoverBehaviours));
}

void RevocationCantroller::On_Button_Revocation() {
    if (revocationBehaviours.empty()) return;
    // With undo records A, B, C this runs C's undo, then leaves A, B here and C at the end of the
    // redo list. The callback must not push a record itself: the removal below goes by position
    // and would take the new record instead of this one.
    const std::shared_ptr<RevocationBehaviour> record = revocationBehaviours.back();
    record->ExecuteRevocation();
    AddRecoverBehaviours(record);
    DelRevocationBehaviours(Count(revocationBehaviours) - 1);
}

void RevocationCantroller::On_Button_Recover() {
    if (recoverBehaviours.empty()) return;
    const std::shared_ptr<RevocationBehaviour> record = recoverBehaviours.back();
    record->ExecuteRecover();
    // False matters here: clearing would empty the redo list with this record still in it, and the
    // removal below would then be refused with index -1.
    AddRevocationBehaviours(record, false);
    DelRecoverBehaviours(Count(recoverBehaviours) - 1);
}

void RevocationCantroller::RevocationCantroller_revocation_action(int count) {
    if (revocationButton) revocationButton->interactable = count > 0;
}

void RevocationCantroller::RevocationCantroller_recover_action(int count) {
    if (recoverButton) recoverButton->interactable = count > 0;
}

} // namespace app
