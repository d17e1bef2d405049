/*
 * Checks that server time is the stored stamp plus the local seconds passed since, and that calls
 * from another thread are answered during a main-thread frame. The tests move the harness clock by
 * hand, so the rounding is exact.
 */
#include "framework/threading/MainThreadEventPoster.h"
#include "framework/utils/NuboUtils.h"
#include "tests/framework/threading/ThreadingTestSupport.h"

#include <cstdint>
#include <thread>

using Nubo::GlobalData;
using Nubo::Utils::NuboUtils;

namespace {

class ServerTimeTest : public threading_test::ThreadingTest {
  protected:
    void SetUp() override {
        ThreadingTest::SetUp();
        ASSERT_NE(GlobalData::GetOne(), nullptr);
    }
};

TEST_F(ServerTimeTest, CountsWholeSecondsFromTheStoredServerTime) {
    harness.clock().Advance(2.5); // rounds to 2: ties go to even
    NuboUtils::setServerTime(1'700'000'000);
    EXPECT_EQ(GlobalData::serverTimeWhenStartUser, 1'700'000'000);
    EXPECT_EQ(GlobalData::localTimeWhenStartUser, 2);

    harness.clock().Advance(1.0); // 3.5 rounds to 4
    // Both clock readings are rounded before they are subtracted: 4 - 2 = 2 seconds.
    EXPECT_EQ(NuboUtils::CurrentServerTime(), 1'700'000'002);
    harness.clock().Advance(0.4); // 3.9 rounds to 4
    EXPECT_EQ(NuboUtils::CurrentServerTime(), 1'700'000'002);
}

TEST_F(ServerTimeTest, OtherThreadsReadTheClockInTheNextFrame) {
    std::int64_t now = 0;
    std::thread caller([&] {
        NuboUtils::setServerTime(5000);
        now = NuboUtils::CurrentServerTime();
    });
    // One pass serves one blocked call: the stamp is stored at 10 seconds and the time read at 15,
    // giving 5000 + 15 - 10 = 5005.
    for (double seconds : {10.0, 5.0}) {
        ASSERT_TRUE(
            threading_test::WaitFor([] { return Nubo::MainThreadEventPoster::WaitingCallCount() == 1; }));
        harness.clock().Advance(seconds);
        harness.Frame(); // reads the clock for the waiting caller
    }
    caller.join();
    EXPECT_EQ(GlobalData::serverTimeWhenStartUser, 5000);
    EXPECT_EQ(GlobalData::localTimeWhenStartUser, 10);
    EXPECT_EQ(now, 5005);
}

} // namespace
