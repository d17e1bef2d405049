/*
 * Runs HTTP requests through libcurl in two ways that share their set-up and finish. An
 * asynchronous request goes from Send into Transfers, is moved on by Poll without blocking, and
 * ends in a queue from which Poll hands the response to the callback. A blocking request does
 * set-up, transfer and finish on the caller's thread with a State of its own. A request that fails
 * its checks or reads a local file gets no network handle, yet its asynchronous answer passes
 * through the same queue. The asynchronous state belongs to the main thread, so such calls from
 * other threads are logged and refused.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Debug.h"
#include "engine/core/RunContext.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <curl/curl.h>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <unistd.h>
#include <unordered_map>

namespace engine::net {

// Everything one request needs until its answer is delivered. libcurl keeps raw pointers into it
// (the body, the error buffer, the State itself as callback data), so it must stay at one address
// for as long as the easy handle exists.
struct HttpOperation::State {
    HttpRequest request;
    HttpResponse response;
    HttpClient::Callback callback;
    // For an asynchronous request this turns true on delivery or abort, not when the last byte
    // arrives: a finished transfer still waits in the queue with done false.
    bool done = false;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { Release(); }

    // The handle goes first because it still refers to the header list. Both libcurl calls accept
    // null, and the pointers are cleared, so a second Release, such as the destructor's, does
    // nothing. A handle that was added to the multi handle must be removed from it before this.
    void Release() {
        curl_easy_cleanup(easy);
        easy = nullptr;
        curl_slist_free_all(headerList);
        headerList = nullptr;
    }
};

namespace {

using State = HttpOperation::State;

// The texts callers show and compare for these failures.
constexpr const char* kTimedOut = "Web request timed out";
constexpr const char* kDropped = "Cannot read from server, server probably dropped the connection.";
constexpr const char* kBadStatus = "Bad Status Code, server probably dropped the connection.";
constexpr const char* kAborted = "Request aborted";
constexpr const char* kCannotStart = "Cannot start the HTTP client";
constexpr std::string_view kFileScheme = "file://";

// Texts of different length are unequal, as std::equal gets both ends. The characters pass as
// unsigned char because std::tolower is undefined for negative values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Without this return a blank text would go on to compute with npos. Otherwise " a b " has its
    // first character at 1 and its last at 3, so 3 - 1 + 1 = 3 characters remain.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A line break in a name or value would let one header smuggle in others.
std::string InvalidHeader(const HttpHeaders& headers) {
    for (const auto& [name, value] : headers) {
        // A colon in the name would move the point where the receiver splits name from value; in a
        // value it is allowed.
        if (name.empty() || name.find_first_of(":\r\n") != std::string::npos ||
            value.find_first_of("\r\n") != std::string::npos)
            return "Invalid request header \"" + std::string(Trim(name)) + "\"";
    }
    return {};
}

void ReadFile(const std::filesystem::path& path, HttpResponse& response) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        response.error = "File not found: " + path.string();
        return;
    }
    // The error_code overloads report failure without throwing. On failure file_size returns the
    // largest possible number, hence the 0 in its place on the next line.
    const auto size = std::filesystem::file_size(path, ec);
    std::string bytes(ec ? 0 : size, '\0');
    std::ifstream in(path, std::ios::binary);
    // An empty file passes: reading 0 bytes succeeds and gives status 200 with an empty body. A
    // file that has shrunk since its size was taken fails the read and is reported.
    if (ec || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        response.error = "Cannot read file: " + path.string();
        return;
    }
    response.status = 200;
    response.body = std::move(bytes);
}

// libcurl calls this once per chunk, so the body grows by appending. Returning any other number
// than the bytes given would make libcurl end the transfer with an error.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    static_cast<State*>(user)->response.body.append(data, size * count);
    return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& response = static_cast<State*>(user)->response;
    const std::string_view line = Trim(std::string_view(data, size * count));
    if (line.starts_with("HTTP/")) { // a new answer (after 100 Continue): forget the previous one's
        response.statusLine = line;
        response.headers.clear();
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        // The split is at the first colon, so "X: a:b" becomes "X" and "a:b". The blank line that
        // ends the headers has no colon and is skipped.
        response.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return size * count;
}

// Blocking requests on several threads may get here together with the main thread; call_once lets
// one of them initialise libcurl while the others wait.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// curl_easy_setopt is a C variadic function and converts nothing, so T must be exactly the type
// the option expects: 1L, not 1.
template <typename T> void SetOption(State& s, CURLoption option, T value) {
    curl_easy_setopt(s.easy, option, value);
}

// Checks the request and answers file reads at once. True when a network transfer is set up.
bool Begin(State& s) {
    const HttpRequest& request = s.request;
    if (std::string bad = InvalidHeader(request.headers); !bad.empty()) {
        s.response.error = std::move(bad);
        return false;
    }
    if (EqualsIgnoreCase(std::string_view(request.url).substr(0, kFileScheme.size()), kFileScheme)) {
        ReadFile(request.url.substr(kFileScheme.size()), s.response);
        return false;
    }
    GlobalInit();
    s.easy = curl_easy_init();
    if (!s.easy) {
        s.response.error = kCannotStart;
        return false;
    }
    SetOption(s, CURLOPT_URL, request.url.c_str());
    // Addresses come from servers and hosts: nothing but HTTP may be reached through them.
    SetOption(s, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its time-outs, which would not suit a process where
    // several threads run transfers.
    SetOption(s, CURLOPT_NOSIGNAL, 1L);
    SetOption(s, CURLOPT_ACCEPT_ENCODING, "gzip");
    SetOption(s, CURLOPT_ERRORBUFFER, s.errorBuffer);
    SetOption(s, CURLOPT_WRITEFUNCTION, OnBody);
    SetOption(s, CURLOPT_WRITEDATA, &s);
    SetOption(s, CURLOPT_HEADERFUNCTION, OnHeader);
    SetOption(s, CURLOPT_HEADERDATA, &s);
    if (request.timeout.count() > 0)
        SetOption(s, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    // Without this, larger bodies wait for a "100 Continue" that many servers never send.
    s.headerList = curl_slist_append(s.headerList, "Expect:");
    // A bare "Name:" tells libcurl to leave that header out, which is what "Expect:" above relies
    // on, so an empty value needs the other form.
    for (const auto& [name, value] : request.headers) {
        // "Name;" is how an empty value is sent.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        // libcurl copies the text into the list, so the temporary line may go.
        s.headerList = curl_slist_append(s.headerList, line.c_str());
    }
    SetOption(s, CURLOPT_HTTPHEADER, s.headerList);
    if (request.method == HttpMethod::Post) {
        SetOption(s, CURLOPT_POST, 1L);
        // The size is given explicitly because the body may hold zero bytes, at which libcurl
        // would otherwise stop. The body itself is not copied but read from the request during the
        // transfer.
        SetOption(s, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        SetOption(s, CURLOPT_POSTFIELDS, request.body.data());
    }
    return true;
}

std::string ErrorText(CURLcode code, const char* detail) {
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return kTimedOut;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        return kDropped;
    case CURLE_WEIRD_SERVER_REPLY:
        return kBadStatus;
    default:
        // The error buffer holds the more precise text but may be empty; the general text for the
        // code then stands in.
        return detail[0] ? detail : curl_easy_strerror(code);
    }
}

void Finish(State& s, CURLcode code) {
    // An HTTP error status such as 404 also arrives here as CURLE_OK, with its body and headers
    // kept; HttpResponse::Failure tells it apart later.
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &status);
        s.response.status = static_cast<int>(status);
    } else {
        // A half-received answer must not pass for a reply.
        s.response = HttpResponse{};
        s.response.error = ErrorText(code, s.errorBuffer);
    }
    // Comes last because the status is read from the handle. The response and the error buffer
    // live in the State and are not touched by it.
    s.Release();
}

// Ends the request without a reply: its callback never runs.
void AbortState(State& s) {
    s.Release();
    s.response = HttpResponse{};
    s.response.error = kAborted;
    s.callback = nullptr;
    // A State still waiting in the ready queue stays there; Deliver sees done and passes over it.
    s.done = true;
}

void Deliver(State& s) {
    if (s.done) return; // aborted while waiting for delivery
    // Set before the call, so that the callback sees its own handle as done and an Abort from
    // inside it has no effect.
    s.done = true;
    // Taken out of the State so that it is destroyed after the call. A callback that captured its
    // own HttpOperation would otherwise keep the State, and thereby itself, alive.
    const HttpClient::Callback callback = std::exchange(s.callback, nullptr);
    if (!callback) return;
    try {
        callback(s.response);
    } catch (const std::exception& e) {
        // One failing receiver must not cost the others their replies.
        Debug::LogError(std::string("HTTP completion callback failed: ") + e.what());
    }
}

// On Linux the first thread's id equals the process id. On any other thread this logs the name of
// the refused call and returns false.
bool OnMainThread(const char* call) {
    // The frame loop runs on the process's first thread; the transfers below are not shared.
    if (gettid() == getpid()) return true;
    Debug::LogError(std::string("HttpClient: ") + call + " is for the main thread only");
    return false;
}

// The transfers of the asynchronous requests of one run; touched by the main thread only. When the run
// ends, those still in flight are aborted, so that none is answered in the next run.
class Transfers {
  public:
    static Transfers& Get() { return RunContext::Get<Transfers>(); }

    void SetMaxPerServer(int limit) {
        maxPerServer_ = limit;
        curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(limit));
    }
    int MaxPerServer() const { return maxPerServer_; }

    void Add(std::shared_ptr<State> state) {
        if (Begin(*state)) {
            if (curl_multi_add_handle(multi_, state->easy) == CURLM_OK) {
                // The map shares ownership, so the State that libcurl points into lives on when
                // the caller drops its handle.
                running_.emplace(state->easy, std::move(state));
                return;
            }
            state->Release();
            state->response.error = kCannotStart;
        }
        // File reads, rejected requests and failed starts also wait here, so a callback never runs
        // inside Send.
        ready_.push_back(std::move(state)); // answered in the next Poll
    }

    void Remove(State& state) {
        // There is no handle when the request never reached the network or its transfer has
        // already finished; then there is nothing to take out.
        if (!state.easy) return;
        curl_multi_remove_handle(multi_, state.easy);
        running_.erase(state.easy);
    }

    void Poll() {
        int running = 0;
        if (const CURLMcode code = curl_multi_perform(multi_, &running); code != CURLM_OK)
            Debug::LogError(std::string("HttpClient: ") + curl_multi_strerror(code));
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            // Copied now because the message becomes invalid once Remove takes its handle out of
            // the multi handle.
            const CURLcode result = message->data.result;
            const auto found = running_.find(message->easy_handle);
            if (found == running_.end()) continue;
            // A copy of the pointer, since Remove erases the map's own and might otherwise destroy
            // the State in use.
            std::shared_ptr<State> state = found->second;
            Remove(*state);
            Finish(*state, result);
            ready_.push_back(std::move(state));
        }
        // Callbacks may send new requests; those are delivered in a later Poll.
        for (const auto& state : std::exchange(ready_, {}))
            Deliver(*state);
    }

    ~Transfers() {
        for (const auto& [easy, state] : running_) {
            curl_multi_remove_handle(multi_, easy);
            AbortState(*state);
        }
        running_.clear();
        // Answers that are complete but not yet delivered are dropped too, without running their
        // callbacks.
        for (const auto& state : ready_)
            AbortState(*state);
        // The multi handle goes last, after each transfer has been removed from it and its easy
        // handle freed.
        curl_multi_cleanup(multi_);
    }

  private:
    friend class engine::RunContext;
    Transfers() {
        GlobalInit();
        multi_ = curl_multi_init();
    }

    CURLM* multi_ = nullptr;
    int maxPerServer_ = 0;
    std::unordered_map<CURL*, std::shared_ptr<State>> running_;
    std::vector<std::shared_ptr<State>> ready_;
};

// Every byte but the unreserved ones as "%XX", so that no value can end its field early.
std::string FormEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    // "a b&" becomes "a%20b%26": the byte of '&' is 0x26, whose upper four bits give '2' and lower
    // four '6'. Reading as unsigned char keeps bytes above 127 within the table's 16 digits.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return encoded;
}

// A quote or line break in a part's name would end its header early; browsers send them this way.
std::string QuotedPartName(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            quoted += "%22";
            break;
        case '\r':
            quoted += "%0D";
            break;
        case '\n':
            quoted += "%0A";
            break;
        default:
            quoted += c;
        }
    }
    return quoted + '"';
}

// A boundary that occurs in no part's bytes.
std::string Boundary(const std::vector<FormPart>& parts) {
    static std::mt19937_64 random{std::random_device{}()};
    for (;;) {
        // The prefix has 16 characters, the number 16 hex digits, and the terminator makes 33, so
        // 40 suffice.
        char text[40];
        std::snprintf(text, sizeof text, "----FormBoundary%016llx",
                      static_cast<unsigned long long>(random()));
        const std::string boundary = text;
        if (std::none_of(parts.begin(), parts.end(), [&](const FormPart& part) {
                return part.value.find(boundary) != std::string::npos;
            }))
            return boundary;
    }
}

} // namespace

void HttpRequest::SetForm(const HttpHeaders& fields) {
    method = HttpMethod::Post;
    body.clear();
    // Fields a=1 and b="x y" give "a=1&b=x%20y". Even a field with empty name and value adds "=",
    // so the body is empty only before the first one.
    for (const auto& [name, value] : fields)
        body += (body.empty() ? "" : "&") + FormEncode(name) + "=" + FormEncode(value);
    SetHeader("Content-Type", "application/x-www-form-urlencoded");
}

void HttpRequest::SetMultipartForm(const std::vector<FormPart>& parts) {
    method = HttpMethod::Post;
    const std::string boundary = Boundary(parts);
    body.clear();
    for (const FormPart& part : parts) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=" + QuotedPartName(part.name);
        if (!part.fileName.empty()) {
            body += "; filename=" + QuotedPartName(part.fileName) + "\r\nContent-Type: " +
                    (part.contentType.empty() ? std::string("application/octet-stream") : part.contentType);
        }
        // The blank line ends the part's headers and the value follows unencoded, which is why the
        // boundary must not occur in it.
        body += "\r\n\r\n" + part.value + "\r\n";
    }
    // The closing boundary carries two more dashes; without parts it is the whole body.
    body += "--" + boundary + "--\r\n";
    SetHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
}

void HttpRequest::SetHeader(std::string name, std::string value) {
    const auto same = std::find_if(headers.begin(), headers.end(),
                                   [&](const auto& header) { return EqualsIgnoreCase(header.first, name); });
    // A replaced header keeps its place in the list but takes the new spelling of the name.
    // SetForm and SetMultipartForm thus replace an earlier Content-Type.
    if (same == headers.end())
        headers.emplace_back(std::move(name), std::move(value));
    else
        *same = {std::move(name), std::move(value)};
}

std::string HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (EqualsIgnoreCase(key, name)) return value;
    return {};
}

std::string HttpResponse::Failure() const {
    if (!error.empty()) return error;
    if (status >= 400) return statusLine.empty() ? "HTTP status " + std::to_string(status) : statusLine;
    return {};
}

bool HttpOperation::done() const {
    return state_->done;
}

const HttpResponse& HttpOperation::response() const {
    return state_->response;
}

void HttpOperation::Abort() {
    // Remove needs the easy handle that AbortState frees, so it has to run first.
    if (state_->done || !OnMainThread("Abort")) return;
    Transfers::Get().Remove(*state_);
    AbortState(*state_);
}

HttpOperation HttpClient::Send(HttpRequest request, Callback onDone) {
    auto state = std::make_shared<State>();
    state->request = std::move(request);
    state->callback = std::move(onDone);
    if (OnMainThread("Send")) {
        Transfers::Get().Add(state);
    } else {
        // The handle comes back already done with this error, and the callback is dropped without
        // a call.
        state->response.error = "Asynchronous requests are sent from the main thread";
        state->callback = nullptr;
        state->done = true;
    }
    return HttpOperation(state);
}

void HttpClient::Poll() {
    if (OnMainThread("Poll")) Transfers::Get().Poll();
}

void HttpClient::SetMaxConnectionsPerServer(int limit) {
    if (OnMainThread("SetMaxConnectionsPerServer")) Transfers::Get().SetMaxPerServer(limit);
}

int HttpClient::MaxConnectionsPerServer() {
    return OnMainThread("MaxConnectionsPerServer") ? Transfers::Get().MaxPerServer() : 0;
}

// Uses no Transfers, so it shares no transfer with the main thread. When Begin returns false the
// response already holds the file's bytes or the error.
HttpResponse HttpClient::SendBlocking(const HttpRequest& request) {
    State state;
    state.request = request;
    if (Begin(state)) Finish(state, curl_easy_perform(state.easy));
    return std::move(state.response);
}

} // namespace engine::net
