/*
 * Binds the chip's tap to a search that updates the shared filter first and then raises the event,
 * so listeners already find the new word there.
 */
#include "catalogue/SearchButton.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "session/ProductCategoryManager.h"

namespace app {

void SearchButton::Search(const std::string& word) {
    ProductCategoryManager& filter = ProductCategoryManager::Instance();
    // Without listeners the filter keeps its old word.
    if (filter.OnSearch.empty()) return;
    filter.Search(word);
    filter.OnSearch.Raise(word);
}

void SearchButton::Start() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.Add([self = engine::Ref<SearchButton>(this)] {
            if (self) self->OnClick();
        });
}

} // namespace app
