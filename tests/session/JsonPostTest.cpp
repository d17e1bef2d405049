/*
 * Sends JSON POSTs to an HTTP server on a loopback port and checks which of the two callbacks
 * runs, how often and with what. Two sides meet here: the server's handlers run on its own threads
 * and share counters and reply data with the test under a mutex, while the send and its callbacks
 * advance only as the test thread polls the client and runs frames. A test therefore starts a
 * send, pumps it with RunUntil or RunFor, and only then reads its Outcome.
 */
#include "session/JsonPost.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "tests/support/Harness.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <optional>
#include <thread>

namespace app {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

// What the callbacks of one send saw.
struct Outcome {
    // Counts instead of flags, so that a callback that runs twice, or one call of each kind, shows
    // up.
    int successes = 0;
    int errors = 0;
    std::optional<Json> val; // set when success got an object
    std::string error;
    bool done() const { return successes + errors > 0; }
};

// A bare component: the sends need an object to run on and to be stopped on.
class SessionObject : public engine::Component {};

class JsonPostTest : public testing::Test {
  protected:
    void SetUp() override {
        // The sink captures the fixture, so TearDown has to put the previous one back before the
        // fixture goes.
        previousSink = engine::Debug::SetSink(
            [this](engine::LogLevel, std::string_view line) { log += std::string(line) + "\n"; });
        server.Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard lock(mutex);
            // Copied, because the request belongs to the server and ends with the handler, while
            // the test looks at it later.
            received = request;
            ++requests;
            response.set_content(R"({"err":200,"val":{"count":0}})", "application/json");
        });
        server.Post("/reply", [this](const httplib::Request&, httplib::Response& response) {
            const std::lock_guard lock(mutex);
            ++requests;
            response.status = replyStatus;
            response.set_content(replyBody, "application/json");
        });
        // The request is counted before the wait, so a test can tell that it has arrived and is
        // still unanswered. Waiting gives up the mutex, which lets the test thread read the
        // counter and set the flag. The 3 s cap keeps a failed test from hanging.
        server.Post("/hold", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex);
            ++requests;
            held.notify_all();
            held.wait_for(lock, 3s, [this] { return released; });
            response.set_content(R"({"val":{}})", "application/json");
        });
        // Connections end with their request, so stopping the server never waits on an idle one.
        server.set_keep_alive_max_count(1);
        // Bound before the listener starts, so the port is already known when the first send
        // builds its url.
        port = server.bind_to_any_port("127.0.0.1");
        listener = std::thread([this] { server.listen_after_bind(); });
        const auto limit = std::chrono::steady_clock::now() + 5s;
        while (!server.is_running() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(1ms);
        // When this fails, the test body is skipped but TearDown still runs and joins the
        // listener.
        ASSERT_TRUE(server.is_running());
        session = engine::SceneObject::Create("DataManager")->AddComponent<SessionObject>();
    }

    // The order matters: held handlers are released first, so that stopping need not wait out
    // their 3 s, then the server stops, which ends the listener's loop, and only then can the
    // thread be joined.
    void TearDown() override {
        {
            const std::lock_guard lock(mutex);
            released = true;
        }
        held.notify_all();
        server.stop();
        listener.join();
        // The timeout is shared by all sends of the process, so a test that shortens it must not
        // leave it so for the next.
        JsonPost::timeout = 60s;
        engine::Debug::SetSink(previousSink);
    }

    // The callbacks keep a reference to the outcome, so it has to live until the send has ended or
    // been stopped.
    engine::RoutineHandle Send(const std::string& path, Outcome& outcome, Json data = Json::object(),
                               std::string token = "token-1", engine::net::HttpHeaders headers = {}) {
        return session->StartRoutine(JsonPost::SendPostRequest(
            "http://127.0.0.1:" + std::to_string(port) + path, std::move(token), std::move(headers),
            std::move(data),
            [&outcome](const Json* val) {
                ++outcome.successes;
                // A null val still counts as a success and leaves the outcome's val empty. An
                // object is copied so that it can be compared after the callback has returned.
                if (val) outcome.val = *val;
            },
            [&outcome](const std::string& error) {
                ++outcome.errors;
                outcome.error = error;
            }));
    }

    // Frames with the client polled, as the frame loop does, until the predicate holds or the
    // real-time limit passes.
    bool RunUntil(const std::function<bool()>& predicate, std::chrono::milliseconds limit = 5s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        // The predicate is asked before the clock, so a condition that already holds returns true
        // without running a frame.
        while (!predicate()) {
            if (std::chrono::steady_clock::now() > end) return false;
            engine::net::HttpClient::Poll();
            harness.Frame();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Runs the whole time, since its predicate cannot hold. Used after or instead of RunUntil to
    // show that nothing more happens.
    void RunFor(std::chrono::milliseconds time) {
        RunUntil([] { return false; }, time);
    }

    // Takes the mutex itself, so it must not be called by a thread that already holds it.
    int Requests() {
        const std::lock_guard lock(mutex);
        return requests;
    }

    test::Harness harness;
    engine::Debug::Sink previousSink;
    std::string log;
    httplib::Server server;
    std::thread listener;
    int port = 0;
    SessionObject* session = nullptr;

    // Guards the members below it, which the handlers touch on the server's threads.
    std::mutex mutex;
    std::condition_variable held;
    bool released = false;
    int requests = 0;
    httplib::Request received;
    int replyStatus = 200;
    std::string replyBody;
};

TEST_F(JsonPostTest, SendsTheParametersAsJsonWithTheTokenHeader) {
    const Json data = {
        {"page", 0}, {"limit", 15}, {"AllBrand", {"b1", "b2"}}, {"search", "沙发"}, {"x", 1.5}};
    // Plus, slash, equals and space would change under url encoding, so an equal header shows that
    // the token travels as it is.
    const std::string token = "tok+/=en 42";
    Outcome outcome;
    Send("/echo", outcome, data, token, {{"X-Extra", "1"}});
    ASSERT_TRUE(RunUntil([&] { return outcome.done(); }));

    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.errors, 0);
    EXPECT_EQ(outcome.val, Json({{"count", 0}}));
    const std::lock_guard lock(mutex);
    EXPECT_EQ(Json::parse(received.body), data);
    EXPECT_EQ(received.get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(received.get_header_value("X-Auth-Token"), token);
    EXPECT_EQ(received.get_header_value("X-Extra"), "1");
    EXPECT_NE(log.find("url:http://127.0.0.1:"), std::string::npos);
    EXPECT_NE(log.find("Param:" + data.dump()), std::string::npos);
    // The url and the parameters belong in the log, the token does not.
    EXPECT_EQ(log.find(token), std::string::npos) << "the token reached the log";
}

TEST_F(JsonPostTest, RepliesGoToSuccessOrError) {
    struct Case {
        int status;
        const char* body;
        std::optional<Json> val; // success with this object; none: success without a value
        bool error;
    };
    // The HTTP status and the shape of the body decide, not the err field: err 500 under status
    // 200 is a success, and a 404 with a good val is an error. A val may be an object, null or
    // absent; 5 and [] are errors.
    const Case cases[] = {
        {200, R"({"err":500,"val":null})", std::nullopt, false},
        {200, R"({"err":200,"val":{"count":0}})", Json({{"count", 0}}), false},
        {200, R"({"err":200})", std::nullopt, false},
        {200, "not json", std::nullopt, true},
        {200, "[1,2]", std::nullopt, true},
        {200, R"({"val":5})", std::nullopt, true},
        {200, R"({"val":[]})", std::nullopt, true},
        {404, R"({"val":{}})", std::nullopt, true},
        {500, "", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        {
            // Released before the send is pumped, because the handler needs the same mutex to
            // answer.
            const std::lock_guard lock(mutex);
            replyStatus = c.status;
            replyBody = c.body;
        }
        Outcome outcome;
        Send("/reply", outcome);
        ASSERT_TRUE(RunUntil([&] { return outcome.done(); }));
        RunFor(20ms); // nothing further arrives
        EXPECT_EQ(outcome.successes, c.error ? 0 : 1);
        EXPECT_EQ(outcome.errors, c.error ? 1 : 0);
        EXPECT_EQ(outcome.val, c.val);
        if (c.error) {
            EXPECT_FALSE(outcome.error.empty());
        }
        // An HTTP failure has to name its status in the text, for example 404, even when the body
        // is empty.
        if (c.status != 200) {
            EXPECT_NE(outcome.error.find(std::to_string(c.status)), std::string::npos) << outcome.error;
        }
    }
}

TEST_F(JsonPostTest, UnansweredRequestTimesOutAndReportsOnce) {
    // Far below the 3 s that the handler holds its reply, so the timeout is what ends the send.
    JsonPost::timeout = 200ms;
    Outcome outcome;
    Send("/hold", outcome);
    ASSERT_TRUE(RunUntil([&] { return outcome.done(); }));
    RunFor(100ms);
    EXPECT_EQ(outcome.errors, 1);
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_FALSE(outcome.error.empty());
    // The log line and the callback have to carry the same text.
    EXPECT_NE(log.find("request.error:" + outcome.error), std::string::npos);
}

TEST_F(JsonPostTest, WithoutATokenNothingIsSent) {
    Outcome outcome;
    Send("/echo", outcome, Json::object(), "");
    // A fixed time instead of RunUntil, so that a request sent by mistake could still reach the
    // server and be counted.
    RunFor(50ms);
    EXPECT_EQ(outcome.errors, 1);
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_FALSE(outcome.error.empty());
    EXPECT_EQ(Requests(), 0);
}

TEST_F(JsonPostTest, UnwritableParametersAreAnErrorNotACrash) {
    Outcome outcome;
    // These bytes are not valid UTF-8, and dumping such a string throws by default. The send has
    // to turn that into one call of the error callback.
    Send("/echo", outcome, Json{{"name", "\xff\xfe"}});
    RunFor(50ms);
    EXPECT_EQ(outcome.errors, 1);
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_EQ(Requests(), 0);
}

TEST_F(JsonPostTest, StoppedSendCallsNothing) {
    Outcome outcome;
    const engine::RoutineHandle send = Send("/hold", outcome);
    // Waits until the server has the request, so that the stop hits a send in flight and not one
    // that has yet to begin.
    ASSERT_TRUE(RunUntil([&] { return Requests() == 1; }));
    session->StopRoutine(send);
    {
        const std::lock_guard lock(mutex);
        // Lets the server answer after the stop; the late reply must reach neither callback.
        released = true;
    }
    held.notify_all();
    RunFor(200ms);
    EXPECT_FALSE(outcome.done());
}

} // namespace
} // namespace app
