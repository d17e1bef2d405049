#pragma once

namespace Nubo {

// Index into the host's server map.
enum class ServerEnum { Tarnwell = 0, Olvey = 1, Velmo = 2, File = 3, Durrak = 4 };

} // namespace Nubo
