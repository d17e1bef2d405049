/*
 * Runs HttpClient against real loopback servers and files on disk, comparing asynchronous and
 * blocking requests. The fixture starts an HTTP server on its own thread; its handlers record what
 * arrived or park until released, and the tests read that state under a shared mutex. An
 * asynchronous request starts with Send, and its reply and callback are delivered only when the
 * test calls Poll, usually through PollUntil. Blocking requests return their reply directly and
 * need no Poll. Waits are bounded, so a missing reply fails a test instead of hanging it.
 */
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace engine::net {
namespace {

using namespace std::chrono_literals;

// Literal bytes, NULs included.
template <size_t N> std::string Bytes(const char (&literal)[N]) {
    // N counts the terminator the compiler appends, hence N - 1. Building the string from a bare
    // pointer would stop at the first NUL.
    return std::string(literal, N - 1);
}

const std::string kPlain("compressed reply, decoded by the client\ncompressed reply, decoded by the client\n"
                         "compressed reply, decoded by the client\n");
// kPlain compressed with gzip and with zlib's deflate.
const std::string kGzip =
    Bytes("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x4b\xce\xcf\x2d\x28\x4a\x2d\x2e\x4e\x4d\x51\x28"
          "\x4a\x2d\xc8\xa9\xd4\x51\x48\x49\x4d\xce\x4f\x01\x72\x93\x2a\x15\x4a\x32\x52\x15\x92\x73"
          "\x32\x53\xf3\x4a\xb8\x92\xa9\xac\x0e\x00\x0c\x6b\x18\x6a\x78\x00\x00\x00");
const std::string kDeflate =
    Bytes("\x78\xda\x4b\xce\xcf\x2d\x28\x4a\x2d\x2e\x4e\x4d\x51\x28\x4a\x2d\xc8\xa9\xd4\x51\x48"
          "\x49\x4d\xce\x4f\x01\x72\x93\x2a\x15\x4a\x32\x52\x15\x92\x73\x32\x53\xf3\x4a\xb8\x92"
          "\xa9\xac\x0e\x00\x7e\xad\x2b\xcf");
// Bytes that text handling would spoil: a NUL, line breaks, "&", "+", "%", invalid UTF-8.
const std::string kBinary = Bytes("input={\"a\":\"x&y+z%41\"}\0\r\n\xff\xfe end");

// Polls as a frame loop would, bounded in time.
bool PollUntil(const std::function<bool()>& done) {
    // The steady clock is unaffected by changes to the system time. The condition is tested before
    // each Poll, so one that already holds returns true without polling; false means five seconds
    // passed.
    const auto limit = std::chrono::steady_clock::now() + 5s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        HttpClient::Poll();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A socket bound to a free loopback port.
int BindLoopback(int& port) {
    // The zeroed address leaves the port at 0, which asks the system to choose a free one;
    // getsockname then reads the choice back. The caller owns the returned descriptor and must
    // close it.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// A loopback port that nothing listens on.
int ClosedPort() {
    int port = 0;
    // The socket is bound but never put into listening state, and closing it frees the port, so a
    // connection to it is refused.
    close(BindLoopback(port));
    return port;
}

// Reads each request on a loopback port and hangs up without answering.
class HangUpServer {
  public:
    // Listening starts before the thread does, so a client may connect as soon as the constructor
    // returns, even if accept has not been reached yet.
    HangUpServer() {
        listener_ = BindLoopback(port_);
        listen(listener_, 4);
        thread_ = std::thread([this] {
            for (int connection; (connection = accept(listener_, nullptr, nullptr)) >= 0;) {
                char buffer[4096];
                // The request is read before closing because closing a socket with unread bytes
                // can send a reset, which the client may report differently from a plain hang-up.
                [[maybe_unused]] const auto read = recv(connection, buffer, sizeof buffer, 0);
                close(connection);
            }
        });
    }
    // The order matters: shutdown wakes the blocked accept, join waits for the thread, and only
    // then is the descriptor closed, so the thread never uses a closed or reused one.
    ~HangUpServer() {
        shutdown(listener_, SHUT_RDWR); // ends the accept loop
        thread_.join();
        close(listener_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// The count is kept beside the token because reading a header's value yields a single one and
// would hide a duplicate.
struct Seen {
    std::string method, body, token, contentType, acceptEncoding;
    size_t tokenCount = 0;
};

// Handlers run on the server's threads while the test body runs on its own. mutex_ guards seen_,
// released_, atOnce_ and mostAtOnce_, and release_ signals the change of released_. held_ is
// atomic because tests poll it without the lock.
class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reply is the fixed kBinary, not the body received. What the client sent is therefore
        // checked through seen_, and what it received through kBinary.
        const auto echo = [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                seen_ = {req.method,
                         req.body,
                         req.get_header_value("X-Auth-Token"),
                         req.get_header_value("Content-Type"),
                         req.get_header_value("Accept-Encoding"),
                         req.get_header_value_count("X-Auth-Token")};
            }
            res.set_header("X-Reply", "yes");
            res.set_content(kBinary, "application/octet-stream");
        };
        server_.Get("/echo", echo);
        server_.Post("/echo", echo);
        server_.Get("/gzip", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Encoding", "gzip");
            res.set_content(kGzip, "text/plain");
        });
        server_.Get("/deflate", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Encoding", "deflate");
            res.set_content(kDeflate, "text/plain");
        });
        server_.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                // The provider is called again with the offset reached so far. The 120 bytes of
                // kPlain go out as 17 pieces of 7 and a last one of 1, at offset 119, where done()
                // ends the reply.
                const size_t piece = std::min<size_t>(7, kPlain.size() - offset);
                sink.write(kPlain.data() + offset, piece);
                if (offset + piece == kPlain.size()) sink.done();
                return true;
            });
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server_.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            // Set before waiting, so a test that sees it knows its request has reached the server
            // and is still unanswered.
            held_ = true;
            std::unique_lock lock(mutex_);
            release_.wait_for(lock, 5s, [this] { return released_; });
            res.set_content("late", "text/plain");
        });
        server_.Get("/count", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            // Counting and updating the peak happen under one lock. The wait gives the mutex up,
            // which lets further requests in to be counted while this one is parked. Once
            // released_ is true, later arrivals pass straight through.
            mostAtOnce_ = std::max(mostAtOnce_, ++atOnce_);
            release_.wait_for(lock, 5s, [this] { return released_; });
            --atOnce_;
            res.set_content("counted", "text/plain");
        });
        // Connections end with their request, so stopping the server never waits on an idle one.
        server_.set_keep_alive_max_count(1);
        // Binding is separate from listening so that the port is known, and base_ complete, before
        // the server thread starts.
        const int port = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        base_ = "http://127.0.0.1:" + std::to_string(port);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Stopping a server that has not started listening yet would leave its thread in accept().
        const auto limit = std::chrono::steady_clock::now() + 5s;
        while (!server_.is_running() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(server_.is_running());
    }

    // Parked handlers must be let go before the server is stopped, otherwise shutting down would
    // wait for their five seconds to run out. The joinable check covers a SetUp that failed before
    // starting the thread, since TearDown runs even then.
    void TearDown() override {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        release_.notify_all();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    // Returns a copy, because a handler may overwrite seen_ as soon as the lock is gone.
    Seen LastSeen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    // The last value is the timeout. Zero does not expire at once: requests made this way can stay
    // parked in "/hold" until they are aborted.
    HttpRequest Get(const std::string& path) { return {HttpMethod::Get, base_ + path, {}, {}, 0ms}; }

    httplib::Server server_;
    std::thread thread_;
    std::string base_;
    std::mutex mutex_;
    std::condition_variable release_;
    bool released_ = false;
    std::atomic<bool> held_ = false;
    int atOnce_ = 0; // requests inside "/count" now, and the most there were
    int mostAtOnce_ = 0;
    Seen seen_;
};

TEST_F(HttpClientTest, GetAndPostArriveByteExactBothWays) {
    struct Case {
        HttpMethod method;
        const char* name;
        std::string body;
    };
    // 20000 copies of the 31 bytes make 620000.
    std::string large; // many network reads
    for (int i = 0; i < 20000; ++i)
        large += kBinary;
    for (const Case& c : {Case{HttpMethod::Get, "GET", ""}, Case{HttpMethod::Post, "POST", kBinary},
                          Case{HttpMethod::Post, "POST", ""}, Case{HttpMethod::Post, "POST", large}}) {
        SCOPED_TRACE(c.name + std::string(" body size ") + std::to_string(c.body.size()));
        HttpRequest request{c.method, base_ + "/echo", {}, c.body, 5s};
        // Header names ignore case, so the third call must replace this value, not add a second
        // header. The server then sees one token, "a+b/c= d", and a tokenCount of 1.
        request.SetHeader("x-auth-token", "replaced");
        request.SetHeader("Content-Type", "application/json");
        request.SetHeader("X-Auth-Token", "a+b/c= d");
        int calls = 0;
        HttpOperation op = HttpClient::Send(request, [&](const HttpResponse&) { ++calls; });
        ASSERT_TRUE(PollUntil([&] { return op.done(); }));

        EXPECT_EQ(calls, 1);
        const HttpResponse& reply = op.response();
        EXPECT_EQ(reply.error, "");
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, kBinary);
        // The server sent "X-Reply"; looking up a reply header ignores case too.
        EXPECT_EQ(reply.Header("x-reply"), "yes");
        EXPECT_EQ(reply.Failure(), "");
        const Seen seen = LastSeen();
        EXPECT_EQ(seen.method, c.name);
        EXPECT_EQ(seen.body, c.body);
        EXPECT_EQ(seen.token, "a+b/c= d");
        EXPECT_EQ(seen.tokenCount, 1u);
        EXPECT_EQ(seen.contentType, "application/json");
        // The test never sets this header, so the client adds it itself.
        EXPECT_EQ(seen.acceptEncoding, "gzip");
    }
}

TEST_F(HttpClientTest, CompressedAndChunkedRepliesAreDecoded) {
    struct Case {
        const char* path;
        // The header is still present after decoding, so it proves that the body did not simply
        // arrive as plain text.
        const char* header; // shows how the reply travelled
        const char* value;
    };
    const Case cases[] = {{"/gzip", "Content-Encoding", "gzip"},
                          {"/deflate", "Content-Encoding", "deflate"},
                          {"/chunked", "Transfer-Encoding", "chunked"}};
    std::vector<HttpOperation> ops;
    // All three are under way together, and one polling loop completes them all.
    for (const Case& c : cases)
        ops.push_back(HttpClient::Send(Get(c.path)));
    ASSERT_TRUE(
        PollUntil([&] { return std::all_of(ops.begin(), ops.end(), [](auto& op) { return op.done(); }); }));
    for (size_t i = 0; i < ops.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        const HttpResponse blocking = HttpClient::SendBlocking(Get(cases[i].path));
        for (const HttpResponse* reply : {&ops[i].response(), &blocking}) {
            EXPECT_EQ(reply->error, "");
            EXPECT_EQ(reply->Header(cases[i].header), cases[i].value);
            EXPECT_EQ(reply->body, kPlain);
        }
    }
}

// An answer with an error status still counts as a completed exchange: error stays empty, and
// Failure() builds its text from the status line instead.
TEST_F(HttpClientTest, ErrorStatusKeepsTheBodyAndNamesTheStatus) {
    HttpOperation op = HttpClient::Send(Get("/missing"));
    ASSERT_TRUE(PollUntil([&] { return op.done(); }));
    EXPECT_EQ(op.response().error, "");
    EXPECT_EQ(op.response().status, 404);
    EXPECT_EQ(op.response().body, "no such page");
    EXPECT_EQ(op.response().Failure(), "HTTP/1.1 404 Not Found");
}

TEST_F(HttpClientTest, TimeOutGivesItsErrorInBothModes) {
    HttpRequest request = Get("/hold");
    // Far shorter than the handler's five seconds, so only the time limit can end the request. No
    // answer arrived, which leaves the status at 0 and the body empty.
    request.timeout = 200ms;
    int calls = 0;
    HttpOperation op = HttpClient::Send(request, [&](const HttpResponse&) { ++calls; });
    ASSERT_TRUE(PollUntil([&] { return op.done(); }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(op.response().error, "Web request timed out");
    EXPECT_EQ(op.response().status, 0);
    EXPECT_EQ(op.response().body, "");

    EXPECT_EQ(HttpClient::SendBlocking(request).error, "Web request timed out");
}

TEST_F(HttpClientTest, AbortEndsTheRequestAndTheCallbackNeverRuns) {
    int calls = 0;
    HttpOperation op = HttpClient::Send(Get("/hold"), [&](const HttpResponse&) { ++calls; });
    // Waits until the server holds the request, so that the abort hits one in flight and not one
    // still being connected.
    ASSERT_TRUE(PollUntil([&] { return held_.load(); }));
    op.Abort();
    // A second abort must be harmless. The operation is done immediately, with no Poll in between.
    op.Abort();
    EXPECT_TRUE(op.done());
    EXPECT_EQ(op.response().error, "Request aborted");

    // Answers that are already in but not yet delivered are dropped as well.
    HttpOperation file = HttpClient::Send({HttpMethod::Get, "file:///nonexistent", {}, {}, 0ms},
                                          [&](const HttpResponse&) { ++calls; });
    file.Abort();
    // Gives a stray callback twenty chances to run before the count is checked.
    for (int i = 0; i < 20; ++i) {
        HttpClient::Poll();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(calls, 0);

    // Aborting after completion keeps the reply.
    HttpOperation finished = HttpClient::Send(Get("/gzip"));
    ASSERT_TRUE(PollUntil([&] { return finished.done(); }));
    finished.Abort();
    EXPECT_EQ(finished.response().body, kPlain);
}

TEST_F(HttpClientTest, TheEndOfTheRunAbortsItsRequestsSoNoneIsAnsweredInTheNext) {
    ManualClock clock;
    // An optional lets the test end one run and start another within its own scope, both on the
    // same clock.
    std::optional<Runtime> run(std::in_place, clock);
    int calls = 0;
    HttpOperation held = HttpClient::Send(Get("/hold"), [&](const HttpResponse&) { ++calls; });
    ASSERT_TRUE(PollUntil([&] { return held_.load(); }));
    // Answered already, delivered in the next poll that now never comes.
    HttpOperation file = HttpClient::Send({HttpMethod::Get, "file:///nonexistent", {}, {}, 0ms},
                                          [&](const HttpResponse&) { ++calls; });
    // Destroying the Runtime must settle both operations by itself: the one waiting on the server
    // and the one whose answer was ready but undelivered.
    run.reset();
    for (const HttpOperation* op : {&held, &file}) {
        EXPECT_TRUE(op->done());
        EXPECT_EQ(op->response().error, "Request aborted");
    }
    run.emplace(clock);
    // Frames of the new run give a callback left over from the old one time to show itself.
    for (int i = 0; i < 20; ++i) {
        run->Frame(0.02);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, ALimitPerServerHoldsBackTheRequestsBeyondItUntilOthersEnd) {
    ManualClock clock;
    Runtime run(clock); // the limit is the run's
    EXPECT_EQ(HttpClient::MaxConnectionsPerServer(), 0);
    HttpClient::SetMaxConnectionsPerServer(2);
    EXPECT_EQ(HttpClient::MaxConnectionsPerServer(), 2);
    std::vector<HttpOperation> ops;
    for (int i = 0; i < 4; ++i)
        ops.push_back(HttpClient::Send(Get("/count")));
    const auto inside = [this] {
        std::lock_guard lock(mutex_);
        return atOnce_;
    };
    // Two handlers are now parked and cannot leave, since released_ is still false. The other two
    // requests have to wait in the client.
    ASSERT_TRUE(PollUntil([&] { return inside() == 2; }));
    for (int i = 0; i < 50; ++i) { // time for a third to arrive, were it let through
        HttpClient::Poll();
        std::this_thread::sleep_for(2ms);
    }
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    release_.notify_all();
    ASSERT_TRUE(
        PollUntil([&] { return std::all_of(ops.begin(), ops.end(), [](auto& op) { return op.done(); }); }));
    for (const HttpOperation& op : ops)
        EXPECT_EQ(op.response().body, "counted");
    // A peak of exactly 2 shows that the limit was both reached and never exceeded, including
    // after the release. The lock ends with the test body, before TearDown takes the same mutex.
    std::lock_guard lock(mutex_);
    EXPECT_EQ(mostAtOnce_, 2);
}

TEST_F(HttpClientTest, FailuresAnswerWithAnErrorInBothModes) {
    struct Case {
        const char* what;
        HttpRequest request;
        // Left empty where the wording is not pinned down; those cases only require that some
        // error is given.
        std::string error; // empty: any text
    };
    // Lives until the end of the test, so its port keeps answering for both the asynchronous and
    // the blocking attempt.
    const HangUpServer hangUp;
    const std::vector<Case> cases = {
        {"server hangs up",
         {HttpMethod::Get, hangUp.Url(), {}, {}, 5s},
         "Cannot read from server, server probably dropped the connection."},
        {"refused connection",
         {HttpMethod::Get, "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", {}, {}, 5s},
         ""},
        {"other protocol", {HttpMethod::Get, "ftp://127.0.0.1/file", {}, {}, 5s}, ""},
        {"no address", {HttpMethod::Get, "", {}, {}, 5s}, ""},
        {"line break in a header",
         {HttpMethod::Get, base_ + "/echo", {{"X-A", "1\r\nX-B: 2"}}, {}, 5s},
         "Invalid request header \"X-A\""},
        {"missing file",
         {HttpMethod::Get, "file:///nonexistent/model.txt", {}, {}, 0ms},
         "File not found: /nonexistent/model.txt"},
        {"folder as file", {HttpMethod::Get, "file:///tmp", {}, {}, 0ms}, "File not found: /tmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        HttpOperation op = HttpClient::Send(c.request, [&](const HttpResponse&) { ++calls; });
        ASSERT_TRUE(PollUntil([&] { return op.done(); }));
        const HttpResponse blocking = HttpClient::SendBlocking(c.request);
        for (const HttpResponse* reply : {&op.response(), &blocking}) {
            EXPECT_NE(reply->error, "");
            if (!c.error.empty()) {
                EXPECT_EQ(reply->error, c.error);
            }
            // Without a status, Failure() has nothing to add and returns the error text unchanged.
            EXPECT_EQ(reply->Failure(), reply->error);
            EXPECT_EQ(reply->status, 0);
        }
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(LastSeen().method, ""); // the smuggled header was never sent
}

TEST_F(HttpClientTest, CallbacksRunOnlyInsidePollOnTheCallingThread) {
    const std::thread::id caller = std::this_thread::get_id();
    // True only while the loop below is inside Poll. A callback run straight from Send, or between
    // polls, would find it false.
    bool polling = false;
    std::vector<std::string> order;
    const auto check = [&](const char* name) {
        // name is captured by value because it is a parameter of the outer lambda and is gone by
        // the time the callback runs. The other captures are locals of the test and outlive it.
        return [&, name](const HttpResponse&) {
            EXPECT_TRUE(polling) << name;
            EXPECT_EQ(std::this_thread::get_id(), caller) << name;
            order.push_back(name);
        };
    };
    // The returned operation is dropped, which does not cancel the request: its callback still
    // runs.
    HttpClient::Send(Get("/echo"), [&](const HttpResponse& reply) {
        check("echo")(reply);
        // Sending from a callback is allowed; that reply comes in a later Poll.
        HttpClient::Send(Get("/gzip"), check("chained"));
    });
    // A file's answer is known at once, yet it too waits for Poll.
    HttpClient::Send({HttpMethod::Get, "file:///nonexistent", {}, {}, 0ms}, check("file"));
    // Long enough for the loopback reply to arrive, yet without a Poll nothing may be delivered.
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(order.empty());

    const auto limit = std::chrono::steady_clock::now() + 5s;
    // Written out instead of using PollUntil because the flag has to enclose exactly the call to
    // Poll.
    while (order.size() < 3 && std::chrono::steady_clock::now() < limit) {
        polling = true;
        HttpClient::Poll();
        polling = false;
        std::this_thread::sleep_for(1ms);
    }
    // The file was sent second but is delivered first, its answer being ready at once. "chained"
    // comes last because it is sent only when the echo callback runs.
    EXPECT_EQ(order, (std::vector<std::string>{"file", "echo", "chained"}));
}

TEST_F(HttpClientTest, CallbackThatThrowsIsLoggedAndOthersStillRun) {
    std::vector<std::string> errors;
    // The sink refers to the local errors, so the previous one is restored before the ASSERT
    // below, which could otherwise leave the test early with a dangling sink installed.
    const Debug::Sink previous = Debug::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    bool secondRan = false;
    const HttpRequest missing{HttpMethod::Get, "file:///nonexistent", {}, {}, 0ms};
    HttpClient::Send(missing, [](const HttpResponse&) { throw std::runtime_error("bad reply"); });
    HttpClient::Send(missing, [&](const HttpResponse&) { secondRan = true; });
    // One Poll delivers both answers, so the exception from the first callback must neither escape
    // nor stop the loop before the second.
    EXPECT_NO_THROW(HttpClient::Poll());
    Debug::SetSink(previous);
    EXPECT_TRUE(secondRan);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad reply"), std::string::npos);
}

TEST_F(HttpClientTest, BlockingRequestsFromWorkerThreads) {
    // Sized in advance so that each worker can write its own element without a lock. The replies
    // are read only after every worker has been joined.
    std::vector<HttpResponse> replies(3);
    std::vector<std::thread> workers;
    for (HttpResponse& reply : replies)
        workers.emplace_back([&] {
            reply = HttpClient::SendBlocking({HttpMethod::Post, base_ + "/echo", {}, kBinary, 5s});
        });
    for (std::thread& worker : workers)
        worker.join();
    for (const HttpResponse& reply : replies) {
        EXPECT_EQ(reply.error, "");
        EXPECT_EQ(reply.body, kBinary);
    }
    EXPECT_EQ(LastSeen().body, kBinary);

    // The asynchronous side belongs to the main thread.
    std::vector<std::string> errors;
    const Debug::Sink previous =
        Debug::SetSink([&](LogLevel, std::string_view line) { errors.emplace_back(line); });
    bool done = false;
    std::string error;
    // Joined at once, so the locals it writes through references are complete and free for the
    // main thread to read.
    std::thread([&] {
        const HttpOperation op = HttpClient::Send(Get("/echo"), [](const HttpResponse&) { ADD_FAILURE(); });
        // A refused request is finished straight away: done and carrying its error before any
        // Poll.
        done = op.done();
        error = op.response().error;
    }).join();
    Debug::SetSink(previous);
    EXPECT_TRUE(done);
    EXPECT_EQ(error, "Asynchronous requests are sent from the main thread");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "HttpClient: Send is for the main thread only");
    // If the refused request had been queued after all, this would run its callback and so reach
    // ADD_FAILURE.
    HttpClient::Poll();
}

TEST_F(HttpClientTest, FileAddressesReadFromDiskInBothModes) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "net_file_test";
    // Succeeds as well when the folder already exists.
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "model 100%.obj";
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // first request. The next line creates an empty file in the same way.
    std::ofstream(file, std::ios::binary) << kBinary;
    std::ofstream(folder / "empty.txt", std::ios::binary);

    for (const auto& [name, bytes] :
         {std::pair{"model 100%.obj", kBinary}, std::pair{"empty.txt", std::string()}}) {
        SCOPED_TRACE(name);
        const HttpRequest request{HttpMethod::Get, "file://" + (folder / name).string(), {}, {}, 0ms};
        HttpOperation op = HttpClient::Send(request);
        EXPECT_FALSE(op.done()); // delivered by Poll like any other reply
        ASSERT_TRUE(PollUntil([&] { return op.done(); }));
        const HttpResponse blocking = HttpClient::SendBlocking(request);
        for (const HttpResponse* reply : {&op.response(), &blocking}) {
            // An empty file is a success with an empty body, not an error, and a file that was
            // read reports status 200 just as a web reply does.
            EXPECT_EQ(reply->error, "");
            EXPECT_EQ(reply->status, 200);
            EXPECT_EQ(reply->body, bytes);
        }
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace engine::net
