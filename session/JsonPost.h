#pragma once

#include "engine/core/Routine.h"
#include "engine/net/HttpClient.h"

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace app {

// The JSON POST transport of the request catalogue: the parameters as a JSON body, the session's
// access token in "X-Auth-Token", a reply whose "val" goes to the caller.
class JsonPost {
  public:
    using Json = nlohmann::ordered_json;
    // The reply's "val": an object, or none when the server sent null or nothing.
    using Success = std::function<void(const Json* val)>;
    using Error = std::function<void(const std::string& error)>;

    // Setting: how long a request may go unanswered before it fails; the command channel's 60 s,
    // so that no screen waits for ever on a server that never answers.
    static inline std::chrono::milliseconds timeout = std::chrono::seconds(60);

    // One send, run as a routine of the session component. At most one callback is called, once;
    // every failure (no token, network, HTTP status, time-out, unreadable reply) goes to error.
    // Stopping the routine ends the request without either callback.
    static engine::Routine SendPostRequest(std::string url, std::string token,
                                           engine::net::HttpHeaders headers, Json data, Success success,
                                           Error error);
};

} // namespace app
