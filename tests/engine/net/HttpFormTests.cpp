/*
 * Checks that form posts built by HttpRequest survive the trip to a real HTTP parser byte for
 * byte. Each test starts a loopback server, fills a request in one of the two form encodings,
 * sends it through Post, and compares what the server parsed with what went in. The handler runs
 * on a server thread while the test reads on its own, so the last request is shared under a mutex.
 * A test asserts status 200 before it reads that request, since otherwise nothing may have
 * arrived.
 */
#include "engine/net/HttpClient.h"

#include <chrono>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <thread>

namespace engine::net {
namespace {

using namespace std::chrono_literals;

// Values a hand-made form would spoil: the separators of both encodings, a NUL, bytes beyond ASCII.
const std::string kAwkward = std::string("{\"a\":\"x&y=z+1 %41\"}\r\n--\0\xff end", 28);

// A loopback server that parses each posted form as a server would and keeps what it read.
class FormServer {
  public:
    FormServer() {
        server_.Post("/form", [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard lock(mutex_);
            last_ = request;
            response.set_content("ok", "text/plain");
        });
        // One request per connection, so no idle kept-alive connection is left for the shutdown to
        // wait on.
        server_.set_keep_alive_max_count(1);
        // Binding happens before the thread starts, so port_ is final by the time Url() can be
        // called.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        const auto limit = std::chrono::steady_clock::now() + 5s;
        // Waits until the server is listening, at most 5 seconds, so that requests and the later
        // stop() meet a running server.
        while (!server_.is_running() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(1ms);
    }
    ~FormServer() {
        // stop() makes listen_after_bind() return. Without it join() would wait forever, and
        // destroying a thread not yet joined would end the process.
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/form"; }
    httplib::Request Last() {
        const std::lock_guard lock(mutex_);
        return last_;
    }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    httplib::Request last_;
};

// Sends and then drives the client by calling Poll on this thread until the operation is done.
// After 5 seconds it returns whatever response the operation holds, which the callers' check for
// 200 is there to catch.
HttpResponse Post(HttpRequest request) {
    HttpOperation operation = HttpClient::Send(std::move(request));
    const auto limit = std::chrono::steady_clock::now() + 5s;
    while (!operation.done() && std::chrono::steady_clock::now() < limit) {
        HttpClient::Poll();
        std::this_thread::sleep_for(1ms);
    }
    return operation.response();
}

TEST(HttpFormTest, OrdinaryFormFieldsArriveExactly) {
    FormServer server;
    HttpRequest request;
    request.url = server.Url();
    request.SetForm({{"input", kAwkward}, {"second field", ""}});
    ASSERT_EQ(Post(std::move(request)).status, 200);

    const httplib::Request seen = server.Last();
    EXPECT_EQ(seen.get_header_value("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen.get_param_value("input"), kAwkward);
    EXPECT_TRUE(seen.has_param("second field"));
    // An unescaped & inside the awkward value would have split it into further fields, so the
    // count matters as much as the values.
    EXPECT_EQ(seen.params.size(), 2u);
}

TEST(HttpFormTest, MultipartFormCarriesTextAndFileParts) {
    FormServer server;
    // A file whose bytes hold what a boundary line looks like.
    const std::string file = "\x89PNG\r\n\x1a\n" + kAwkward + "\r\n------FormBoundary";
    HttpRequest request;
    request.url = server.Url();
    // Each part gives name, content, file name and content type. The third has a file name but no
    // type, which must arrive as application/octet-stream.
    request.SetMultipartForm({{"input", kAwkward, "", ""},
                              {"uploadfile", file, "uploadfile.png", "image/png"},
                              {"other", "x", "a\"b.dat", ""}});
    ASSERT_EQ(Post(std::move(request)).status, 200);

    const httplib::Request seen = server.Last();
    EXPECT_TRUE(seen.get_header_value("Content-Type").starts_with("multipart/form-data; boundary="));
    ASSERT_EQ(seen.files.size(), 3u);
    const httplib::MultipartFormData text = seen.get_file_value("input");
    EXPECT_EQ(text.content, kAwkward);
    EXPECT_EQ(text.filename, "");
    const httplib::MultipartFormData upload = seen.get_file_value("uploadfile");
    // The content ends in a line that resembles a boundary; a parser that took it for one would
    // cut the file short.
    EXPECT_EQ(upload.content, file);
    EXPECT_EQ(upload.filename, "uploadfile.png");
    EXPECT_EQ(upload.content_type, "image/png");
    const httplib::MultipartFormData other = seen.get_file_value("other");
    EXPECT_EQ(other.filename, "a%22b.dat"); // a quote cannot end the header early
    EXPECT_EQ(other.content_type, "application/octet-stream");
}

} // namespace
} // namespace engine::net
