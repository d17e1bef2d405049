#include "engine/net/HttpClient.h"
#include "engine/platform/Input.h"
#include "engine/platform/Paths.h"
#include "tests/support/Harness.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

// The frame loop steps the platform's services itself: what a component sees must not depend on
// who drives the frames.
TEST(FrameServices, EachFrameDeliversRequestsAndEndsTheInputFrame) {
    test::Harness harness;
    EXPECT_EQ(engine::Paths::PersistentDataPath(), (harness.dataFolder() / "data").string());

    const auto file = harness.dataFolder() / "reply.txt";
    std::ofstream(file) << "hello";
    int calls = 0;
    engine::net::HttpRequest request;
    request.url = "file://" + file.string();
    engine::net::HttpClient::Send(request, [&](const engine::net::HttpResponse& reply) {
        ++calls;
        EXPECT_EQ(reply.body, "hello");
    });
    engine::Input::BeginTouch(0, {10, 20});
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);

    harness.Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Stationary);
}

} // namespace
