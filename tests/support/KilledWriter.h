#pragma once

#include <functional>

namespace test {

// Forks a child that calls write(0), write(1), ... until it is killed, and kills it
// `delayMicroseconds` after its first write finished. Returns false when the child could not be
// started or reaped.
bool KillWhileWriting(const std::function<void(long i)>& write, long delayMicroseconds);

} // namespace test
