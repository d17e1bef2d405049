/*
 * Checks the event bus, which holds at most one listener per key and hands it the raised argument
 * as std::any. The tests register listeners that write to local vectors, raise keys and compare
 * what arrived. The bus is a single shared instance, so the fixture resets it before and after
 * each test.
 */
#include "shell/EventManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace app {
namespace {

class EventManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { EventManager::ResetInstance(); }
    void TearDown() override { EventManager::ResetInstance(); }

    // Bound when the fixture is constructed, before SetUp runs, so the tests count on the reset
    // keeping the same instance.
    EventManager& bus = EventManager::Instance();
};

TEST_F(EventManagerTest, SecondListenerIsRefusedAndFirstStays) {
    std::vector<std::string> calls;
    EXPECT_TRUE(
        bus.RegisterEvent(EventKey::OnProductPanelClose, [&](const std::any&) { calls.push_back("first"); }));
    EXPECT_FALSE(bus.RegisterEvent(EventKey::OnProductPanelClose,
                                   [&](const std::any&) { calls.push_back("second"); }));
    bus.TriggerEvent(EventKey::OnProductPanelClose);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});

    bus.RemoveListening(EventKey::OnProductPanelClose);
    bus.RemoveListening(EventKey::OnProductPanelClose); // empty key: harmless
    EXPECT_TRUE(
        bus.RegisterEvent(EventKey::OnProductPanelClose, [&](const std::any&) { calls.push_back("new"); }));
    bus.TriggerEvent(EventKey::OnProductPanelClose);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "new"}));

    // This key has no listener yet, so the refusal comes from the null callback and not from the
    // key being taken.
    EXPECT_FALSE(bus.RegisterEvent(EventKey::OnFirstTipShow, nullptr));
}

TEST_F(EventManagerTest, RaiseReachesOnlyTheKeysListenerWithItsArgument) {
    bus.TriggerEvent(EventKey::OnReturnErr, 500); // no listener: nothing happens

    std::vector<int> codes;
    std::vector<bool> closed;
    // std::any_cast throws unless the type matches exactly, so whoever raises a key and its
    // listener must agree on it: int here, bool for the next key.
    bus.RegisterEvent(EventKey::OnReturnErr,
                      [&](const std::any& mess) { codes.push_back(std::any_cast<int>(mess)); });
    bus.RegisterEvent(EventKey::OnFirstTipClose,
                      [&](const std::any& mess) { closed.push_back(std::any_cast<bool>(mess)); });
    bus.TriggerEvent(EventKey::OnReturnErr, 200);
    bus.TriggerEvent(EventKey::OnFirstTipClose, true);
    bus.TriggerEvent(EventKey::OnRelatedGoodstItemSelect, 7);
    EXPECT_EQ(codes, std::vector<int>{200});
    EXPECT_EQ(closed, std::vector<bool>{true});
}

TEST_F(EventManagerTest, ListenerMayRemoveItsOwnKeyWhileCalled) {
    auto state = std::make_shared<std::vector<std::string>>();
    // The listener removes itself while it runs and then still uses its captures, so the bus must
    // keep the called function alive until it returns. The second raise finds no listener, hence a
    // single "done".
    bus.RegisterEvent(EventKey::OnFirstTipClose, [this, state](const std::any&) {
        bus.RemoveListening(EventKey::OnFirstTipClose);
        bus.RegisterEvent(EventKey::OnProductPanelClose, [](const std::any&) {});
        state->push_back("done"); // the captures must still be alive here
    });
    bus.TriggerEvent(EventKey::OnFirstTipClose, true);
    bus.TriggerEvent(EventKey::OnFirstTipClose, true);
    EXPECT_EQ(*state, std::vector<std::string>{"done"});
    // Refused because the registration made inside the listener took effect.
    EXPECT_FALSE(bus.RegisterEvent(EventKey::OnProductPanelClose, [](const std::any&) {}));
}

} // namespace
} // namespace app
