/*
 * Runs one JSON POST as a coroutine: it checks the token, builds the request, waits for the answer
 * and hands the reply's "val" to one of two callbacks. Each failure branch calls the error
 * callback, if there is one, and leaves with co_return, so success is reached only after every
 * check has passed.
 */
#include "session/JsonPost.h"

#include "engine/core/Debug.h"
#include "framework/utils/JsonReader.h"

namespace app {
namespace {

using engine::Debug;

void Fail(const JsonPost::Error& error, const std::string& description) {
    Debug::LogError(description);
    if (error) error(description);
}

// Ends the request when the routine goes away before its answer, so nothing is delivered after.
struct ReleaseOnExit {
    engine::net::HttpOperation& operation;
    ~ReleaseOnExit() { operation.Abort(); }
};

} // namespace

// Parameters are taken by value because the coroutine outlives the call expression; references to
// a caller's temporaries would dangle after the first suspension.
engine::Routine JsonPost::SendPostRequest(std::string url, std::string token,
                                          engine::net::HttpHeaders headers, Json data, Success success,
                                          Error error) {
    Debug::Log("=============================SendPostRequest=============================");
    Debug::Log("url:" + url);
    if (token.empty()) {
        Fail(error, "SendPostRequest: the session data holds no access token; nothing sent");
        co_return;
    }
    engine::net::HttpRequest request;
    request.method = engine::net::HttpMethod::Post;
    request.url = std::move(url);
    request.timeout = timeout;
    request.SetHeader("Content-Type", "application/json");
    request.SetHeader("X-Auth-Token", std::move(token));
    for (auto& [name, value] : headers)
        request.SetHeader(std::move(name), std::move(value));
    try {
        // dump() throws on strings that are not valid UTF-8, so this is caught before anything is
        // sent.
        request.body = data.dump();
    } catch (const Json::exception& failure) {
        Fail(error,
             std::string("SendPostRequest: the parameters cannot be written as JSON: ") + failure.what());
        co_return;
    }
    Debug::Log("Param:" + request.body);

    engine::net::HttpOperation operation = engine::net::HttpClient::Send(std::move(request));
    // Declared after operation, so it is destroyed first and Abort() still has a live object to
    // act on.
    const ReleaseOnExit release{operation};
    co_await operation;

    const engine::net::HttpResponse& response = operation.response();
    if (const std::string failure = response.Failure(); !failure.empty()) {
        Debug::Log("request.error:" + failure);
        if (error) error(failure);
        co_return;
    }
    Debug::Log(response.body);
    const Json reply = Nubo::JsonReader::Parse<Json>(response.body);
    const auto val = reply.is_object() ? reply.find("val") : reply.end();
    const bool valIsObject = val != reply.end() && val->is_object();
    // {"val":{}} passes, {"val":null} and {} pass as no value, {"val":[1]} and a bare [1] fail.
    if (!reply.is_object() || (val != reply.end() && !valIsObject && !val->is_null())) {
        Fail(error, "SendPostRequest: the reply is not a JSON object with an object or null \"val\"");
        co_return;
    }
    if (success) {
        Debug::Log("==================SendPostRequest Back=========================");
        // The pointer leads into the local reply, so it is valid only during the callback.
        success(valIsObject ? &*val : nullptr);
    }
}

} // namespace app
