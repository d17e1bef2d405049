/*
 * Drives the catalogue panel from the keyboard. W starts the category load with a callback that
 * opens the panel, and installs a change handler on the shared panel data that logs each category
 * and value. H copies the test string into the label.
 */
#include "devtests/ProductPanelTest.h"

#include "catalogue/ProductPanel.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "session/ProductCategoryManager.h"
#include "shell/ExtensionMethods.h"
#include "shell/UIRoot.h"

#include <array>

namespace app {
namespace {

const char* Name(CategoryType type) {
    static constexpr std::array<const char*, 6> names{"Some",  "Module",    "Function",
                                                      "Brand", "LifeStyle", "Search"};
    // The array is indexed by the enumerator's numeric value, so its order has to follow the enum;
    // a value outside it gives "?".
    const auto index = static_cast<std::size_t>(type);
    return index < names.size() ? names[index] : "?";
}

} // namespace

void ProductPanelTest::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::W)) {
        ProductCategoryManager::Instance().InitChoiceItem([] {
            // The UI root is looked up when the callback runs, not when the key is pressed.
            UIRoot* root = UIRoot::Instance();
            if (!root || !root->Center) {
                engine::Debug::LogError("ProductPanelTest: no UI root to open the catalogue under");
                return;
            }
            ProductPanel::Show(root->Center.get(), ProductItemType::Normal);
        });
        // The handler is stored in a shared object that may outlive this component, so it holds a
        // checked reference instead of a bare this.
        const engine::Ref<ProductPanelTest> self(this);
        ProductPanelData::Instance().OnValueChange = [self](CategoryType type, const std::string& value) {
            if (self) self->OnValueChange(type, value);
        };
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::H) && text) ExtensionMethods::SetText(*text, test);
}

void ProductPanelTest::OnValueChange(CategoryType type, const std::string& value) {
    engine::Debug::Log(std::string("---------------------------5-----------------------------") + Name(type) +
                       "    " + value);
}

} // namespace app
