/*
 * Logs an option tree by recursion, which ends at entries without children.
 */
#include "shell/DropDownItemData.h"

#include "engine/core/Debug.h"

namespace app {

void DropDownItemData::Print() const {
    engine::Debug::Log(name + "  " + value);
    for (const DropDownItemData& child : childrens)
        child.Print();
}

} // namespace app
