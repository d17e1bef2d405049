#pragma once

namespace Nubo {

// Nesting that JSON and key-value texts from servers, the host or the disk may reach. Readers
// refuse deeper input before recursing, so the printers, copies and sorts that recurse over what
// they accepted stay within the stack.
inline constexpr int kMaxNestingDepth = 256;

} // namespace Nubo
