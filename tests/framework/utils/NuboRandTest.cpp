/*
 * Pins the generator's output for fixed seeds, the way Rand reduces an output to a range, and the
 * saving and restoring of its state. Fixed sequences matter because the same seed must keep giving
 * the same numbers.
 */
#include "framework/utils/NuboRand.h"

#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace Nubo {
namespace {

// Expected values from nubo_rand_expected.py, which implements the generator on its own.
TEST(NuboRand, GivesTheSequencesOfSignExtendedSeeds) {
    struct Case {
        std::int32_t seed;
        std::vector<std::uint32_t> outputs;
    };
    const std::vector<Case> cases = {
        {1, {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419}},
        {0, {0, 21468, 9988, 22117, 3498, 16927, 16045, 19741}},
        {-1, {15929, 4409, 9862, 26718, 8713, 28226, 9080, 32063}},
    };
    for (const Case& c : cases) {
        NuboRand rand(c.seed);
        std::vector<std::uint32_t> outputs;
        for (std::size_t i = 0; i < c.outputs.size(); ++i) {
            outputs.push_back(rand.GetRand());
        }
        EXPECT_EQ(outputs, c.outputs) << "seed " << c.seed;
    }
    NuboRand minusOne(-1);
    // Widening -1 with its sign gives 64 one bits. The state after one step is -1103502900 modulo
    // 2^64, so the arithmetic wraps at 64 bits, not 32.
    EXPECT_EQ(minusOne.Getpoint(), ~std::uint64_t{0});
    minusOne.GetRand();
    EXPECT_EQ(minusOne.Getpoint(), 18446744072606048716u);
}

TEST(NuboRand, RandTakesTheRemainderByTheMagnitude) {
    // Seed 1 gives 16838, 5758, 10113, 17515, 31051.
    NuboRand rand(1);
    EXPECT_EQ(rand.Rand(100), 38);
    EXPECT_EQ(rand.Rand(-100), 58);
    EXPECT_EQ(rand.Rand(0), 10113);
    // The magnitude 2147483648 exceeds the output, so the remainder is the output itself. A bound
    // of 0 also returns it unreduced.
    EXPECT_EQ(rand.Rand(INT_MIN), 17515);
    EXPECT_EQ(rand.Rand(1), 0);
}

TEST(NuboRand, ResumesFromAStateSetOnAnotherGenerator) {
    NuboRand first(12345);
    for (int i = 0; i < 3; ++i) {
        first.GetRand();
    }
    // The different seed ensures that agreement can only come from the copied state.
    NuboRand second(7);
    EXPECT_EQ(second.SetPoint(first.Getpoint()), 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(second.GetRand(), first.GetRand());
    }
}

} // namespace
} // namespace Nubo
