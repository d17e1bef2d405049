#pragma once

namespace app {

// The mode the catalogue panel is opened with.
enum class ProductItemType { Normal = 0, DownTip = 1 };

} // namespace app
