/*
 * Turns messages into HTTP form posts and the responses back into messages, along two paths that
 * share MakeRequest and ReadReply. The asynchronous path stays on the main thread: SendCKAsync
 * adds the credentials, SendAsync posts, ResponseHandle reads the response and Deliver hands it
 * on. The synchronous path runs on worker threads from a Snapshot, holds m_lock during an exchange
 * and passes the observers over to the main thread. Transport and encryption failures come back as
 * messages with a negative err, so callers judge the outcome by that field.
 */
#include "framework/net/Connection.h"

#include "engine/core/Debug.h"
#include "engine/core/RunContext.h"
#include "engine/net/HttpClient.h"
#include "framework/GlobalData.h"
#include "framework/log/NuboLog.h"
#include "framework/net/Encrypt.h"
#include "framework/threading/NuboThread.h"

#include <chrono>
#include <ifaddrs.h>
#include <net/if.h>

namespace Nubo {
namespace {

using engine::net::HttpClient;
using engine::net::HttpResponse;

// A reply the channel makes itself: it carries the request's cmd and subcmd, so that callers that
// route replies by subcmd hear back.
Msg Failure(const Msg& request, int err, std::string errmsg) {
    // The codes passed in by this channel are -999 when the exchange or the encryption failed, and
    // -1 when the user id is missing or the body did not read as a message.
    Msg reply = Msg::Create(request.cmd, request.subcmd);
    reply.err = err;
    reply.errmsg = std::move(errmsg);
    return reply;
}

std::string Tag(const Msg& message) {
    return message.cmd + "|" + message.subcmd;
}

// Only "&" would end the form field early; everything else goes unchanged.
std::string EscapeAmpersands(const std::string& payload) {
    // "a&b" becomes "a%26b". An encrypted payload holds just "%" and hex digits, so it passes
    // unchanged and is not encoded twice.
    std::string escaped;
    escaped.reserve(payload.size());
    for (const char c : payload)
        escaped += c == '&' ? std::string("%26") : std::string(1, c);
    return escaped;
}

// Main thread: the framework logger.
void MainLog(std::string_view tag, int level, std::string_view content, bool error) {
    if (error)
        NuboLog::LogError(tag, level, content);
    else
        NuboLog::Log(tag, level, content);
}

// Worker threads: the engine log, which takes lines from any thread; the framework logger does not.
void WorkerLog(std::string_view tag, int, std::string_view content, bool error) {
    // The level is dropped; the tag goes in front in brackets, as in "[HTTP]current Server
    // Address:".
    const std::string line = "[" + std::string(tag) + "]" + std::string(content);
    if (error)
        engine::Debug::LogError(line);
    else
        engine::Debug::Log(line);
}

const char* kCannotEncrypt = "Cannot encrypt the request";

// The form post of the message; none when its payload could not be encrypted.
std::optional<engine::net::HttpRequest> MakeRequest(const std::string& address, const Msg& message,
                                                    bool encrypt, int timeOut) {
    std::string payload = message.ToJsonString();
    if (encrypt) {
        std::optional<std::string> encrypted = Encrypt::encrypt(payload);
        // The callers turn none into a failure message; the plain text is never posted in place of
        // the encrypted one.
        if (!encrypted) return std::nullopt;
        payload = std::move(*encrypted);
    }
    engine::net::HttpRequest request;
    request.method = engine::net::HttpMethod::Post;
    request.url = address;
    request.SetHeader("Content-Type", "application/x-www-form-urlencoded");
    request.body = "input=" + EscapeAmpersands(payload);
    request.timeout = std::chrono::seconds(timeOut);
    return request;
}

} // namespace

Connection& Connection::GetConnection() {
    Connection& connection = engine::RunContext::Get<Connection>();
    // The set-up runs once per instance. Later calls just read the flag, which
    // HttpInterface::BaseSend relies on when it comes here after PrepareParam has been on the main
    // thread.
    if (!connection.started_) {
        connection.started_ = true;
        HttpClient::SetMaxConnectionsPerServer(kMaxConnectionsPerServer);
        connection.ReadAddresses();
    }
    return connection;
}

int Connection::ServerConnect() {
    // Fetches the instance directly, because GetConnection on a fresh one already reads the
    // addresses and they would be read twice.
    Connection& connection = engine::RunContext::Get<Connection>();
    if (connection.started_)
        connection.ReadAddresses();
    else
        GetConnection(); // reads the addresses as it sets the instance up
    return 0;
}

// Overwrites both addresses, so one given to setServerAddress lasts until the next ServerConnect.
// An empty address is logged and stored like any other.
void Connection::ReadAddresses() {
    serveraddress = GlobalData::getServerAdderss(ServerEnum::Tarnwell);
    if (serveraddress.empty())
        NuboLog::Log("HTTP", 3, "No Config server address!!!");
    else
        NuboLog::Log("HTTP", 3, "current server address: " + serveraddress);
    fileserveraddress = GlobalData::getFileServerAddress().value_or("");
    if (fileserveraddress.empty())
        NuboLog::Log("FileAddress", 3, "No Config server address!!!");
    else
        NuboLog::Log("FileAddress", 3, "current fileserver address: " + fileserveraddress);
}

bool Connection::ReConnect() {
    // No round ends the loop early, since ServerConnect returns 0 whether or not it found an
    // address.
    for (int i = 0; i < MAXCONNECTTIMES; ++i)
        ServerConnect();
    return false;
}

bool Connection::IsConnected() {
    ifaddrs* interfaces = nullptr;
    // A failed listing counts as not connected; there is no list to free on this path.
    if (getifaddrs(&interfaces) != 0) return false;
    bool up = false;
    for (const ifaddrs* i = interfaces; i && !up; i = i->ifa_next) {
        // An entry may have a null address, so the pointer is tested before the family. Link-layer
        // entries have another family and do not count.
        const bool hasAddress =
            i->ifa_addr && (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6);
        // IFF_UP says the interface is enabled, IFF_RUNNING that it is operational; both are
        // needed. The first match ends the loop.
        up = hasAddress && (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) &&
             !(i->ifa_flags & IFF_LOOPBACK);
    }
    freeifaddrs(interfaces);
    return up;
}

void Connection::setServerAddress(std::string address) {
    serveraddress = std::move(address);
}

int Connection::RefreshCK() {
    return 0;
}

Connection::Snapshot Connection::TakeSnapshot() const {
    // The values follow the declaration order of Snapshot, with token before ck. All four leading
    // fields are strings, so a swapped pair would still compile.
    return Snapshot{serveraddress, userid, token, ck, m_sendCallBack, m_receiveCallBack, TimeOut};
}

// Here ck comes before token, the reverse of Snapshot. Exchanges that already hold a snapshot go
// on with the former credentials.
void Connection::setUserInfo(std::string userid_, std::string username_, std::string password_,
                             std::string ck_, std::string token_) {
    userid = std::move(userid_);
    username = std::move(username_);
    password = std::move(password_);
    ck = std::move(ck_);
    token = std::move(token_);
}

void Connection::SendAsync(const std::string& address, Msg message, ReplyCallBack callback, bool encrypt) {
    // The observer sees the message before encryption, even when the request then cannot be built.
    if (m_sendCallBack) m_sendCallBack(message);
    NuboLog::Log(Tag(message), 1, message.ToLogJsonString());
    std::optional<engine::net::HttpRequest> request = MakeRequest(address, message, encrypt, TimeOut);
    if (!request) {
        // Callback and receive observer run here, before SendAsync returns, so a caller must be
        // ready for the reply during its own call.
        Deliver(Failure(message, -999, kCannotEncrypt), callback);
        return;
    }
    // The request has its own copy of the text, so the message can move into the lambda. The
    // lambda refers to the connection by its address, which must therefore outlive the pending
    // request.
    HttpClient::Send(std::move(*request),
                     [this, message = std::move(message), callback = std::move(callback)](
                         const HttpResponse& response) { ResponseHandle(response, message, callback); });
}

void Connection::SendAsync(Msg message, ReplyCallBack callback, bool encrypt) {
    SendAsync(serveraddress, std::move(message), std::move(callback), encrypt);
}

std::optional<Msg> Connection::WithCredentials(const Snapshot& state, Msg message, Log log) {
    // Only the user id decides; an empty token or ck is copied as it is.
    if (state.userid.empty()) {
        log(Tag(message), 1, "userid is empty!!", false);
        return std::nullopt;
    }
    message.userid = state.userid;
    message.token = state.token;
    message.ck = state.ck;
    return message;
}

void Connection::SendCKAsync(const std::string& address, Msg message, ReplyCallBack callback, bool encrypt) {
    // The message is passed as a copy because the failure below still needs its cmd and subcmd.
    std::optional<Msg> withCredentials = WithCredentials(TakeSnapshot(), message, MainLog);
    if (!withCredentials) {
        // Neither observer hears of this refusal: it bypasses Deliver, and SendAsync was not
        // reached.
        if (callback) callback(Failure(message, -1, "Please login"));
        return;
    }
    SendAsync(address, std::move(*withCredentials), std::move(callback), encrypt);
}

void Connection::SendCKAsync(Msg message, ReplyCallBack callback, bool encrypt) {
    SendCKAsync(serveraddress, std::move(message), std::move(callback), encrypt);
}

std::optional<Msg> Connection::ReadReply(const HttpResponse& response, const Msg& request, Log log,
                                         std::string_view tag, std::string_view prefix) const {
    // The transport error comes first; the body is parsed only when there is none.
    if (!response.error.empty()) {
        log(Tag(request), 1, "failed: " + response.error, true);
        return Failure(request, -999, response.error);
    }
    std::optional<Msg> reply = Msg::CreateFromJsonString(response.body);
    // A reply that reads as a message may echo credentials: only its cleaned copy is logged.
    log(tag, 1, std::string(prefix) + (reply ? reply->ToLogJsonString() : response.body), false);
    return reply;
}

void Connection::ResponseHandle(const HttpResponse& response, const Msg& request,
                                const ReplyCallBack& callback) {
    // An unreadable body becomes a -1 message, so the callback is answered in that case too. The
    // fallback is built for every response, used or not.
    Deliver(
        ReadReply(response, request, MainLog, "RETURN", "").value_or(Failure(request, -1, "Connect error!")),
        callback);
}

void Connection::Deliver(const Msg& reply, const ReplyCallBack& callback) {
    // The caller's callback runs before the observer, and the observer is looked up afterwards, so
    // a callback that replaces it decides who hears this reply.
    if (callback) callback(reply);
    if (m_receiveCallBack) m_receiveCallBack(reply);
}

std::optional<Msg> Connection::Send(const Snapshot& state, const std::string& address, Msg message,
                                    bool encrypt) {
    // Observers touch main-thread state: they run there, in a later frame.
    if (state.sendCallBack)
        NuboThread::DispatchToMainThread([observer = state.sendCallBack, message] { observer(message); });
    std::optional<Msg> reply;
    {
        // The lock spans logging, encryption and the blocking post, and is released before the
        // reply goes to the observer.
        const std::lock_guard lock(m_lock);
        WorkerLog("HTTP", 1, "current Server Address:" + address, false);
        WorkerLog("HTTP", 1, "current Send Para:" + message.ToLogJsonString(), false);
        const std::optional<engine::net::HttpRequest> request =
            MakeRequest(address, message, encrypt, state.timeOut);
        // A failed encryption is a reply like any other and reaches the observer. Only an
        // unreadable body leaves none, which the observer does not hear of.
        reply = request ? ReadReply(HttpClient::SendBlocking(*request), message, WorkerLog, "HTTP",
                                    "current return :")
                        : Failure(message, -999, kCannotEncrypt);
    }
    if (reply && state.receiveCallBack)
        NuboThread::DispatchToMainThread(
            [observer = state.receiveCallBack, reply = *reply] { observer(reply); });
    return reply;
}

std::optional<Msg> Connection::Send(const std::string& address, Msg message, bool encrypt) {
    return Send(TakeSnapshot(), address, std::move(message), encrypt);
}

std::optional<Msg> Connection::Send(Msg message, bool encrypt) {
    // One snapshot supplies both the address and the rest of the state, so they belong to the same
    // moment.
    const Snapshot state = TakeSnapshot();
    return Send(state, state.serveraddress, std::move(message), encrypt);
}

Msg Connection::SendCK(const Snapshot& state, const std::string& address, Msg message, bool encrypt) {
    std::optional<Msg> withCredentials = WithCredentials(state, message, WorkerLog);
    if (!withCredentials) return Failure(message, -1, "Please login");
    // The original message stays without credentials and serves again for the second send. That
    // one uses the same snapshot, so its user id is known to be present. It happens once: a second
    // 999 goes back to the caller.
    std::optional<Msg> reply = Send(state, address, *withCredentials, encrypt);
    // The server asks for the credentials once more.
    if (reply && reply->err == 999)
        reply = Send(state, address, *WithCredentials(state, message, WorkerLog), encrypt);
    if (!reply) {
        WorkerLog(Tag(message), 1, "nullllll!!", false);
        return Failure(message, -1, "Connect error!");
    }
    return *reply;
}

Msg Connection::SendCK(const std::string& address, Msg message, bool encrypt) {
    return SendCK(TakeSnapshot(), address, std::move(message), encrypt);
}

Msg Connection::SendCK(Msg message, bool encrypt) {
    const Snapshot state = TakeSnapshot();
    return SendCK(state, state.serveraddress, std::move(message), encrypt);
}

} // namespace Nubo
