#pragma once

#include "framework/net/Msg.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class RunContext;
}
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
    // Simultaneous HTTP connections to one server that the platform allows from the first use on.
    static constexpr int kMaxConnectionsPerServer = 200;

    // What a synchronous exchange reads of the connection, copied on the main thread when its request
    // is prepared: worker threads then never read fields that the main thread may be writing.
    struct Snapshot {
        std::string serveraddress;
        std::string userid;
        std::string token;
        std::string ck;
        SendCallBack sendCallBack;
        ReceiveCallBack receiveCallBack;
        int timeOut = 60;
    };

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

    // Main thread. The first call of a run creates the instance, reads the server addresses and sets
    // the platform's limit of connections per server.
    static Connection& GetConnection();
    // Reads the addresses from the host's server map; 0.
    static int ServerConnect();
    // Reads the addresses MAXCONNECTTIMES times in a row; false.
    bool ReConnect();
    // Whether the machine has a network interface up with an address other than loopback.
    static bool IsConnected();

    void setUserInfo(std::string userid, std::string username, std::string password, std::string ck,
                     std::string token);
    void setServerAddress(std::string address);
    // The check value is the host's to renew: 0, nothing changes.
    int RefreshCK();

    // Main thread.
    Snapshot TakeSnapshot() const;

    // Main thread. The callback gets the reply exactly once, inside a later HTTP poll on the main
    // thread (at once when nothing could be sent).
    void SendAsync(const std::string& address, Msg message, ReplyCallBack callback, bool encrypt);
    void SendAsync(Msg message, ReplyCallBack callback, bool encrypt);
    // As SendAsync with the stored credentials; without a stored user id the callback gets "Please
    // login" at once, with the message's cmd and subcmd, and nothing is sent.
    void SendCKAsync(const std::string& address, Msg message, ReplyCallBack callback, bool encrypt);
    void SendCKAsync(Msg message, ReplyCallBack callback, bool encrypt);

    // Worker threads only: block until the exchange has ended; one exchange at a time. Send gives none
    // when the body is not a message. The forms with a snapshot use what it holds; those without read
    // the connection as it is, so they are for times when the main thread leaves it alone.
    std::optional<Msg> Send(const Snapshot& state, const std::string& address, Msg message, bool encrypt);
    std::optional<Msg> Send(const std::string& address, Msg message, bool encrypt);
    std::optional<Msg> Send(Msg message, bool encrypt);
    // With the credentials; sends once more when the server asks for them again (err 999).
    Msg SendCK(const Snapshot& state, const std::string& address, Msg message, bool encrypt);
    Msg SendCK(const std::string& address, Msg message, bool encrypt);
    Msg SendCK(Msg message, bool encrypt);

  private:
    friend class engine::RunContext;
    Connection() = default;

    void ReadAddresses();

    // The reply of a completed exchange: the failure, the message read from the body, or none.
    // Lines of the main thread go to the framework logger, those of worker threads to the engine log.
    using Log = void (*)(std::string_view tag, int level, std::string_view content, bool error);

    // The body is logged under the tag, after the prefix.
    std::optional<Msg> ReadReply(const engine::net::HttpResponse& response, const Msg& request, Log log,
                                 std::string_view tag, std::string_view prefix) const;
    void ResponseHandle(const engine::net::HttpResponse& response, const Msg& request,
                        const ReplyCallBack& callback);
    void Deliver(const Msg& reply, const ReplyCallBack& callback);
    // With userid, ck and token copied in; none without a user id.
    static std::optional<Msg> WithCredentials(const Snapshot& state, Msg message, Log log);

    std::mutex m_lock;     // synchronous exchanges run one at a time
    bool started_ = false; // the first GetConnection of the run has set the instance up
};

} // namespace Nubo
