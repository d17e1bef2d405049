#pragma once

#include "framework/net/Msg.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine::net {
struct HttpResponse;
}

namespace Nubo {

// The command channel's transport: a message goes as the form field "input" of an HTTP POST, its JSON
// plain or encrypted; the reply is a message. Every outcome reaches the caller as a message.
class Connection {
  public:
    using SendCallBack = std::function<void(const Msg&)>;
    using ReceiveCallBack = std::function<void(const Msg&)>;
    using ReplyCallBack = std::function<void(const Msg&)>;

    static constexpr int MAXCONNECTTIMES = 5;

    std::string serveraddress;
    std::string fileserveraddress;
    std::string userid;
    std::string username; // stored, never sent
    std::string password; // stored, never sent
    std::string token;
    std::string ck;
    SendCallBack m_sendCallBack;       // every outgoing message
    ReceiveCallBack m_receiveCallBack; // every reply
    int TimeOut = 60;                  // seconds

    // Main thread. The first call creates the instance and reads the server addresses.
    static Connection& GetConnection();
    // Reads the addresses from the host's server map; 0.
    static int ServerConnect();

    void setUserInfo(std::string userid, std::string username, std::string password, std::string ck,
                     std::string token);

    // Main thread. The callback gets the reply exactly once, inside a later HTTP poll on the main
    // thread (at once when nothing could be sent).
    void SendAsync(const std::string& address, Msg message, ReplyCallBack callback, bool encrypt);
    void SendAsync(Msg message, ReplyCallBack callback, bool encrypt);
    // As SendAsync with the stored credentials; without a stored user id the callback gets "Please
    // login" at once, with the message's cmd and subcmd, and nothing is sent.
    void SendCKAsync(const std::string& address, Msg message, ReplyCallBack callback, bool encrypt);
    void SendCKAsync(Msg message, ReplyCallBack callback, bool encrypt);

    // Worker threads only: block until the exchange has ended; one exchange at a time. Send gives none
    // when the body is not a message.
    std::optional<Msg> Send(const std::string& address, Msg message, bool encrypt);
    std::optional<Msg> Send(Msg message, bool encrypt);
    // With the stored credentials; sends once more when the server asks for them again (err 999).
    Msg SendCK(const std::string& address, Msg message, bool encrypt);
    Msg SendCK(Msg message, bool encrypt);

  private:
    Connection() = default;

    // The reply of a completed exchange: the failure, the message read from the body, or none.
    // Lines of the main thread go to the framework logger, those of worker threads to the engine log.
    using Log = void (*)(std::string_view tag, int level, std::string_view content, bool error);

    // The body is logged under the tag, after the prefix.
    std::optional<Msg> ReadReply(const engine::net::HttpResponse& response, const Msg& request, Log log,
                                 std::string_view tag, std::string_view prefix) const;
    void ResponseHandle(const engine::net::HttpResponse& response, const Msg& request,
                        const ReplyCallBack& callback);
    void Deliver(const Msg& reply, const ReplyCallBack& callback);
    // With userid, ck and token copied in; none without a stored user id.
    std::optional<Msg> WithCredentials(Msg message, Log log) const;

    std::mutex m_lock; // synchronous exchanges run one at a time

    static inline std::unique_ptr<Connection> s_urlconnection;
};

} // namespace Nubo
