#include "framework/net/Connection.h"

#include "framework/threading/NuboThread.h"

#include "engine/core/Debug.h"
#include "engine/net/HttpClient.h"
#include "framework/GlobalData.h"
#include "framework/log/NuboLog.h"
#include "framework/net/Encrypt.h"

#include <chrono>

namespace Nubo {
namespace {

using engine::net::HttpClient;
using engine::net::HttpResponse;

// A reply the channel makes itself: it carries the request's cmd and subcmd, so that callers that
// route replies by subcmd hear back.
Msg Failure(const Msg& request, int err, std::string errmsg) {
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
    if (!s_urlconnection) {
        s_urlconnection.reset(new Connection());
        ServerConnect();
    }
    return *s_urlconnection;
}

int Connection::ServerConnect() {
    if (!s_urlconnection) {
        GetConnection(); // reads the addresses as it creates the instance
        return 0;
    }
    Connection& connection = *s_urlconnection;
    connection.serveraddress = GlobalData::getServerAdderss(ServerEnum::Tarnwell);
    if (connection.serveraddress.empty())
        NuboLog::Log("HTTP", 3, "No Config server address!!!");
    else
        NuboLog::Log("HTTP", 3, "current server address: " + connection.serveraddress);
    connection.fileserveraddress = GlobalData::getFileServerAddress().value_or("");
    if (connection.fileserveraddress.empty())
        NuboLog::Log("FileAddress", 3, "No Config server address!!!");
    else
        NuboLog::Log("FileAddress", 3, "current fileserver address: " + connection.fileserveraddress);
    return 0;
}

void Connection::setUserInfo(std::string userid_, std::string username_, std::string password_,
                             std::string ck_, std::string token_) {
    userid = std::move(userid_);
    username = std::move(username_);
    password = std::move(password_);
    ck = std::move(ck_);
    token = std::move(token_);
}

void Connection::SendAsync(const std::string& address, Msg message, ReplyCallBack callback, bool encrypt) {
    if (m_sendCallBack) m_sendCallBack(message);
    NuboLog::Log(Tag(message), 1, message.ToLogJsonString());
    std::optional<engine::net::HttpRequest> request = MakeRequest(address, message, encrypt, TimeOut);
    if (!request) {
        Deliver(Failure(message, -999, kCannotEncrypt), callback);
        return;
    }
    HttpClient::Send(std::move(*request),
                     [this, message = std::move(message), callback = std::move(callback)](
                         const HttpResponse& response) { ResponseHandle(response, message, callback); });
}

void Connection::SendAsync(Msg message, ReplyCallBack callback, bool encrypt) {
    SendAsync(serveraddress, std::move(message), std::move(callback), encrypt);
}

std::optional<Msg> Connection::WithCredentials(Msg message, Log log) const {
    if (userid.empty()) {
        log(Tag(message), 1, "userid is empty!!", false);
        return std::nullopt;
    }
    message.userid = userid;
    message.token = token;
    message.ck = ck;
    return message;
}

void Connection::SendCKAsync(const std::string& address, Msg message, ReplyCallBack callback, bool encrypt) {
    std::optional<Msg> withCredentials = WithCredentials(message, MainLog);
    if (!withCredentials) {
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
    Deliver(
        ReadReply(response, request, MainLog, "RETURN", "").value_or(Failure(request, -1, "Connect error!")),
        callback);
}

void Connection::Deliver(const Msg& reply, const ReplyCallBack& callback) {
    if (callback) callback(reply);
    if (m_receiveCallBack) m_receiveCallBack(reply);
}

std::optional<Msg> Connection::Send(const std::string& address, Msg message, bool encrypt) {
    // Observers touch main-thread state: they run there, in a later frame.
    if (m_sendCallBack) NuboThread::DispatchToMainThread([observer = m_sendCallBack, message] { observer(message); });
    std::optional<Msg> reply;
    {
        const std::lock_guard lock(m_lock);
        WorkerLog("HTTP", 1, "current Server Address:" + address, false);
        WorkerLog("HTTP", 1, "current Send Para:" + message.ToLogJsonString(), false);
        const std::optional<engine::net::HttpRequest> request = MakeRequest(address, message, encrypt, TimeOut);
        reply = request ? ReadReply(HttpClient::SendBlocking(*request), message, WorkerLog, "HTTP",
                                    "current return :")
                        : Failure(message, -999, kCannotEncrypt);
    }
    if (reply && m_receiveCallBack)
        NuboThread::DispatchToMainThread([observer = m_receiveCallBack, reply = *reply] { observer(reply); });
    return reply;
}

std::optional<Msg> Connection::Send(Msg message, bool encrypt) {
    return Send(serveraddress, std::move(message), encrypt);
}

Msg Connection::SendCK(const std::string& address, Msg message, bool encrypt) {
    std::optional<Msg> withCredentials = WithCredentials(message, WorkerLog);
    if (!withCredentials) return Failure(message, -1, "Please login");
    std::optional<Msg> reply = Send(address, *withCredentials, encrypt);
    // The server asks for the credentials once more.
    if (reply && reply->err == 999) reply = Send(address, *WithCredentials(message, WorkerLog), encrypt);
    if (!reply) {
        WorkerLog(Tag(message), 1, "nullllll!!", false);
        return Failure(message, -1, "Connect error!");
    }
    return *reply;
}

Msg Connection::SendCK(Msg message, bool encrypt) {
    return SendCK(serveraddress, std::move(message), encrypt);
}

} // namespace Nubo
