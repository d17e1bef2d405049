#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::net {

enum class HttpMethod { Get, Post };

// Name and value pairs in the order they were set or received.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// One part of a multipart form: a text field, or a file when fileName is set.
struct FormPart {
    std::string name;
    std::string value; // the text or the file's bytes
    std::string fileName;
    std::string contentType; // of a file; "application/octet-stream" when empty
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    // http://, https:// or file:// (read from disk, the rest of the address taken as the path).
    std::string url;
    HttpHeaders headers;
    std::string body;                     // sent with POST only
    std::chrono::milliseconds timeout{0}; // zero: no time-out of its own

    // Replaces a header of the same name in any letter case, else appends it.
    void SetHeader(std::string name, std::string value);
    // Make the request a POST of an ordinary form ("application/x-www-form-urlencoded").
    void SetForm(const HttpHeaders& fields);
    // Make the request a POST of a multipart form ("multipart/form-data").
    void SetMultipartForm(const std::vector<FormPart>& parts);
};

struct HttpResponse {
    int status = 0;         // 0 when no answer arrived; 200 for a file read
    std::string statusLine; // "HTTP/1.1 404 Not Found"
    HttpHeaders headers;
    std::string body;  // bytes, with gzip, deflate and chunks undone
    std::string error; // why the exchange failed; then every other member is empty

    // First header of that name in any letter case; empty when there is none.
    std::string Header(std::string_view name) const;
    // The error, else the status line of an HTTP error status (400 and up), else empty.
    std::string Failure() const;
};

// Handle of an asynchronous request; a routine can co_await it.
class HttpOperation {
  public:
    struct State;
    explicit HttpOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool done() const;
    const HttpResponse& response() const;

    // Main thread. Ends a running request at once: done() turns true, the response carries the error
    // "Request aborted" and the callback never runs. Harmless once the request is done.
    void Abort();

  private:
    std::shared_ptr<State> state_;
};

class HttpClient {
  public:
    using Callback = std::function<void(const HttpResponse&)>;

    // Main thread. The request runs on even when the handle is dropped; the callback runs exactly once
    // (unless aborted), always inside a later Poll(). Requests still running when the runtime ends are
    // aborted.
    static HttpOperation Send(HttpRequest request, Callback onDone = {});

    // Once per frame on the main thread: moves the transfers on without blocking and delivers what has
    // completed since the last call.
    static void Poll();

    // Main thread. How many asynchronous transfers of this run may be connected to one server at once;
    // those beyond wait their turn. 0, the default, sets no limit. Blocking requests are not counted.
    static void SetMaxConnectionsPerServer(int limit);
    static int MaxConnectionsPerServer();

    // Worker threads: blocks the calling thread until the exchange has ended.
    static HttpResponse SendBlocking(const HttpRequest& request);
};

} // namespace engine::net
