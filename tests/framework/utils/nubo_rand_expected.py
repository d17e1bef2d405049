#!/usr/bin/env python3
"""Prints the expected NuboRand outputs, computed here without our code: the linear congruential step
next = next * 1103515245 + 12345 (mod 2^64) from the sign-extended seed, output (next / 65536) mod 32768.
Run: python3 nubo_rand_expected.py"""

def outputs(seed, count):
    state = seed % 2**64  # sign extension: -1 becomes all ones
    result = []
    for _ in range(count):
        state = (state * 1103515245 + 12345) % 2**64
        result.append(state // 65536 % 32768)
    return result

for seed in (1, 0, -1):
    print(seed, outputs(seed, 8))
# The full 64-bit state after one step from seed -1.
print((-1 * 1103515245 + 12345) % 2**64)

# Output:
# 1 [16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419]
# 0 [0, 21468, 9988, 22117, 3498, 16927, 16045, 19741]
# -1 [15929, 4409, 9862, 26718, 8713, 28226, 9080, 32063]
# 18446744072606048716
