#pragma once

#include <cstdint>
#include <string>

namespace app {

// The catalogue's filter values and page, as both the filter being edited (ProductCategoryManager)
// and the query handed over for the product list (ProductPanelData) hold them.
struct FilterState {
    std::int32_t page = 0;
    std::string module = "C4"; // "C4" furniture, "C3" ornaments, "C8" customised fittings
    std::string brand;         // a brand_id; empty: all brands of the module
    std::string function;      // a function key, a function item key, or empty for the whole module
    std::string lifeStyle;     // empty: all
    std::string search;

    // Back to the start values.
    void Clean();
};

} // namespace app
