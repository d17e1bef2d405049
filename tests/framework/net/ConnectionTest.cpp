/*
 * Exercises the command channel end to end: messages leave through the shared Connection, an
 * in-process StandInServer records and answers them, and the tests compare what arrived with what
 * the callbacks received. The fixture points the Connection at that server through the host's
 * address map, installs the server's RSA key and captures log lines. Asynchronous sends run on the
 * main thread while harness frames are stepped, and synchronous sends run on a worker through
 * OnWorker. Since the Connection outlives each test, SetUp puts its addresses, user info, timeout
 * and callbacks back to a known state.
 */
#include "framework/net/Connection.h"

#include "engine/core/Debug.h"
#include "engine/net/HttpClient.h"
#include "framework/GlobalData.h"
#include "framework/net/Encrypt.h"
#include "tests/support/Harness.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/StandInServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Nubo::Connection;
using Nubo::Msg;
using testing_support::StandInServer;
using Json = Msg::Table;

// A loopback address that nothing listens on.
std::string RefusingAddress() {
    // The kernel picks a free port because the requested port is zero. The socket is closed
    // without a call to listen, so a connection to that port is refused at once instead of waiting
    // for a timeout.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    // Replaces the zero port in the struct with the one the kernel chose, still in network byte
    // order, hence the ntohs below.
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/command";
}

class ConnectionTest : public testing::Test {
  protected:
    void SetUp() override {
        // Log lines may come from a worker thread as well as the main one, so the lock guards the
        // vector. The lambda captures this fixture, which is why TearDown has to put the previous
        // sink back.
        previousSink = engine::Debug::SetSink([this](engine::LogLevel, std::string_view line) {
            const std::lock_guard lock(logMutex);
            log.emplace_back(line);
        });
        // The map must be in the host before ServerConnect runs, because that call reads the
        // addresses from it.
        host.serverAddress = Json{
            {"Tarnwell", server.ChannelAddress()},
            {"File", server.Address() + "/files"},
            {"Key",
             "record-key"}}.dump();
        Connection::ServerConnect();
        // An empty user id is the state before login, from which the credential tests start.
        connection.setUserInfo("", "", "", "", "");
        connection.TimeOut = 60;
        connection.m_sendCallBack = nullptr;
        connection.m_receiveCallBack = nullptr;
        Nubo::Encrypt::SetPublicKey(server.PublicKeyXml());
    }
    void TearDown() override {
        // Tests install observers that capture their own locals by reference, and the Connection
        // would keep them after the test ended.
        connection.m_sendCallBack = nullptr;
        connection.m_receiveCallBack = nullptr;
        engine::Debug::SetSink(previousSink);
    }

    // Sends on the main thread and steps frames until a reply came, then a little longer, so that a
    // second delivery would show.
    std::vector<Msg> SendAndCollect(Msg message, bool withCredentials, bool encrypt) {
        std::vector<Msg> replies;
        // The callback refers to the local vector, so the exchange has to finish within the frames
        // stepped below.
        auto collect = [&replies](const Msg& reply) { replies.push_back(reply); };
        if (withCredentials)
            connection.SendCKAsync(std::move(message), collect, encrypt);
        else
            connection.SendAsync(std::move(message), collect, encrypt);
        harness.RunUntilReal([&] { return !replies.empty(); }, 5, 20);
        return replies;
    }

    // The synchronous form runs on a worker thread, as it must.
    template <class F> auto OnWorker(F send) { return std::async(std::launch::async, send).get(); }

    std::string AllLog() {
        // A worker may still be adding lines, so the whole join happens under the lock.
        const std::lock_guard lock(logMutex);
        std::string all;
        for (const std::string& line : log)
            all += line + "\n";
        return all;
    }

    test::Harness harness;
    testing_support::RecordingHost host;
    StandInServer server;
    Connection& connection = Connection::GetConnection();
    // Members are destroyed in reverse order, so the log and its mutex go first. The sink that
    // writes to them is replaced in TearDown, before any of that begins.
    engine::Debug::Sink previousSink;
    std::mutex logMutex;
    std::vector<std::string> log;
};

// The values are ones a form body could spoil: "&" and "=" separate fields, "+" can be read as a
// space and "%41" decodes to "A". The name adds a three-byte UTF-8 character, and the numbers
// cover an integer and a fraction.
Msg Sample() {
    Msg message = Msg::Create("fennickcommon", "getWebSkuInfo");
    message.val =
        Json{{"sku_id", "a&b+c%41=d"}, {"name", "\xe6\xa1\x8c chair"}, {"lang_type", 1}, {"w", 0.5}};
    return message;
}

TEST_F(ConnectionTest, ReadsTheAddressesFromTheHostMap) {
    EXPECT_EQ(connection.serveraddress, server.ChannelAddress());
    EXPECT_EQ(connection.fileserveraddress, server.Address() + "/files");
    // With no map at all, ServerConnect has to empty the address rather than keep the previous
    // one.
    host.serverAddress.reset();
    Connection::ServerConnect();
    EXPECT_EQ(connection.serveraddress, "");
    EXPECT_NE(AllLog().find("No Config server address!!!"), std::string::npos);
}

TEST_F(ConnectionTest, ReConnectReadsTheAddressesAgainAndTheRunAllowsTwoHundredConnectionsPerServer) {
    EXPECT_EQ(engine::net::HttpClient::MaxConnectionsPerServer(), 200);
    // An address set by hand lasts until the next read of the host map, which replaces it.
    connection.setServerAddress("http://elsewhere/command");
    EXPECT_EQ(connection.serveraddress, "http://elsewhere/command");
    host.serverAddress = Json{{"Tarnwell", "http://moved/command"}, {"File", "http://moved/files"}}.dump();
    // SetUp has already logged an address, so the log so far is cut off and the count below covers
    // just the lines ReConnect adds.
    const std::string before = AllLog();
    // The result is false even though new addresses were found and stored.
    EXPECT_FALSE(connection.ReConnect());
    EXPECT_EQ(connection.serveraddress, "http://moved/command");
    EXPECT_EQ(connection.fileserveraddress, "http://moved/files");
    const std::string added = AllLog().substr(before.size());
    int reads = 0;
    // Moving one character past each hit keeps find from returning the same match again.
    for (std::size_t at = 0;
         (at = added.find("current server address: http://moved/command", at)) != std::string::npos; ++at)
        ++reads;
    // One logged address per attempt shows that ReConnect uses up its attempts and does not stop
    // at the first readable map.
    EXPECT_EQ(reads, Connection::MAXCONNECTTIMES);
    EXPECT_EQ(connection.RefreshCK(), 0);
}

TEST_F(ConnectionTest, PlainAndEncryptedCommandsArriveByteExactAndTheReplyComesOnce) {
    // The handler echoes the sku_id as the server parsed it, so damage on the way out or on the
    // way back shows in the same field.
    server.OnCommand("fennickcommon", "getWebSkuInfo", [](const Json& message) {
        return StandInServer::Message({{"cmd", message["cmd"]},
                                       {"subcmd", message["subcmd"]},
                                       {"err", 200},
                                       {"val", {{"echo", message["val"]["sku_id"]}, {"price", 12.5}}}});
    });
    std::vector<Msg> sent, received;
    connection.m_sendCallBack = [&](const Msg& m) { sent.push_back(m); };
    connection.m_receiveCallBack = [&](const Msg& m) { received.push_back(m); };

    Msg longer = Sample();
    longer.val["long"] = std::string(150, 'x'); // several RSA chunks
    // Two messages, each plain and encrypted, make four exchanges. The observer records are
    // cleared for each, so a count of one applies to a single exchange.
    for (const Msg& message : {Sample(), longer}) {
        for (const bool encrypt : {false, true}) {
            SCOPED_TRACE(encrypt ? "encrypted" : "plain");
            sent.clear();
            received.clear();
            const std::vector<Msg> replies = SendAndCollect(message, false, encrypt);
            ASSERT_EQ(replies.size(), 1u);
            EXPECT_EQ(replies[0].err, 200);
            EXPECT_EQ(replies[0].val["echo"], "a&b+c%41=d"); // "&" restored, "+" and "%" unchanged
            EXPECT_EQ(replies[0].val["price"], 12.5);
            EXPECT_EQ(sent.size(), 1u);
            ASSERT_EQ(received.size(), 1u);
            // The receive observer and the caller's callback have to see the same values.
            EXPECT_EQ(received[0].val, replies[0].val);

            const StandInServer::Received arrived = server.Commands().back();
            // This compares the text itself, so a change in member order or escaping fails even
            // where the parsed JSON would be equal.
            EXPECT_EQ(arrived.json, message.ToJsonString());
            EXPECT_EQ(arrived.encrypted, encrypt);
            if (encrypt) {
                // This is the length divided by 38, rounded up: 39 bytes give (39 + 37) / 38 = 2
                // chunks, and 76 bytes also give 2. Bytes can stand for UTF-16 units here because
                // the writer escapes everything outside ASCII.
                EXPECT_EQ(arrived.chunks, (static_cast<int>(arrived.json.size()) + 37) / 38);
            }
            EXPECT_EQ(arrived.contentType, "application/x-www-form-urlencoded");
            EXPECT_NE(arrived.acceptEncoding.find("gzip"), std::string::npos);
        }
    }
    // The golden body, compared as parsed JSON.
    EXPECT_EQ(server.Commands().front().message,
              Json::parse(R"({"cmd":"fennickcommon","subcmd":"getWebSkuInfo",
        "err":0,"errmsg":"","passwd":"","userid":"","ck":"","token":"",
        "val":{"sku_id":"a&b+c%41=d","name":"桌 chair","lang_type":1,"w":0.5}})"));
}

TEST_F(ConnectionTest, FailedExchangesReachTheCallbackOnceWithTheRequestsCommand) {
    server.OnCommand("fennickcommon", "html", [](const Json&) {
        return StandInServer::Reply{500, "<html><body>Internal error</body></html>", "text/html"};
    });
    // The body is valid JSON, but its top level is a list, so it cannot be read as a message.
    server.OnCommand("fennickcommon", "array", [](const Json&) {
        return StandInServer::Reply{200, "[1,2]"};
    });
    server.OnCommand("fennickcommon", "slow", [](const Json&) {
        // The answer takes longer than the TimeOut of 1 given to this case, so the client gives up
        // first.
        std::this_thread::sleep_for(1500ms);
        return StandInServer::Message({{"err", 200}});
    });
    // The codes tell two failures apart. When no response arrives, as with a refused or timed-out
    // request, err is -999 and errmsg is the client's text. When a response arrives but is not a
    // message, err is -1 with a fixed text, whatever the HTTP status.
    const struct {
        const char* subcmd;
        std::string address;
        int timeOut, err;
        std::string errmsg; // empty: any failure text of the client
    } cases[] = {
        {"refused", RefusingAddress(), 60, -999, ""},
        {"html", server.ChannelAddress(), 60, -1, "Connect error!"},
        {"array", server.ChannelAddress(), 60, -1, "Connect error!"},
        {"slow", server.ChannelAddress(), 1, -999, "Web request timed out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subcmd);
        // Both fields belong to the shared Connection. SetUp writes them again before the next
        // test.
        connection.serveraddress = c.address;
        connection.TimeOut = c.timeOut;
        const std::vector<Msg> replies = SendAndCollect(Msg::Create("fennickcommon", c.subcmd), false, false);
        ASSERT_EQ(replies.size(), 1u);
        // No server message exists in these cases, so cmd and subcmd have to be copied from the
        // request for the caller to recognise its answer.
        EXPECT_EQ(replies[0].cmd, "fennickcommon");
        EXPECT_EQ(replies[0].subcmd, c.subcmd);
        EXPECT_EQ(replies[0].err, c.err);
        if (c.errmsg.empty())
            EXPECT_FALSE(replies[0].errmsg.empty());
        else
            EXPECT_EQ(replies[0].errmsg, c.errmsg);
    }
}

TEST_F(ConnectionTest, ACredentialCommandBeforeLoginReachesItsCallerOnceAndSendsNothing) {
    const std::vector<Msg> replies =
        SendAndCollect(Msg::Create("bdesignphoto", "createDesignPhoto"), true, false);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].err, -1);
    EXPECT_EQ(replies[0].errmsg, "Please login");
    EXPECT_EQ(replies[0].subcmd, "createDesignPhoto"); // routed back to the caller by subcmd
    EXPECT_EQ(replies[0].cmd, "bdesignphoto");

    // The synchronous form has to build the same refusal as its return value.
    const Msg sync =
        OnWorker([&] { return connection.SendCK(Msg::Create("bdesignphoto", "createDesignPhoto"), false); });
    EXPECT_EQ(sync.err, -1);
    EXPECT_EQ(sync.errmsg, "Please login");
    EXPECT_EQ(sync.subcmd, "createDesignPhoto");
    EXPECT_TRUE(server.Commands().empty());
    EXPECT_NE(AllLog().find("userid is empty!!"), std::string::npos);
}

TEST_F(ConnectionTest, AnUnusableKeyFailsTheEncryptedSendWithoutSending) {
    // The XML is well formed but holds neither a modulus nor an exponent, so no key can be made
    // from it.
    Nubo::Encrypt::SetPublicKey("<RSAKeyValue></RSAKeyValue>");
    const std::vector<Msg> replies = SendAndCollect(Msg::Create("bacount", "loginsign"), false, true);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].err, -999);
    EXPECT_EQ(replies[0].subcmd, "loginsign");
    // A failed encryption must not fall back to sending the text in plain form.
    EXPECT_TRUE(server.Commands().empty());
}

TEST_F(ConnectionTest, SynchronousSendsCarryTheCredentialsAndRetryOnceWhenAsked) {
    int asked = 0;
    // The counter is raised after the comparison: the first request finds 0 and gets 999, and the
    // second finds 1 and gets 200.
    server.OnCommand("bcamerasettingmax", "addcamerasettingmax", [&asked](const Json& message) {
        // First answer: send the credentials again.
        return StandInServer::Message({{"subcmd", message["subcmd"]}, {"err", asked++ == 0 ? 999 : 200}});
    });
    server.OnCommand("bslidepage", "createSlidePage", [](const Json&) {
        return StandInServer::Reply{200, "oops"};
    });
    connection.setUserInfo("u7", "name", "secret-password", "", "tok");

    const Msg reply = OnWorker(
        [&] { return connection.SendCK(Msg::Create("bcamerasettingmax", "addcamerasettingmax"), true); });
    EXPECT_EQ(reply.err, 200);
    const auto commands = server.Commands();
    // Two commands mean the first send plus exactly one repeat. The caller sees only the second
    // answer.
    ASSERT_EQ(commands.size(), 2u);
    for (const auto& arrived : commands) {
        EXPECT_EQ(arrived.message["userid"], "u7");
        EXPECT_EQ(arrived.message["token"], "tok");
        EXPECT_EQ(arrived.message["passwd"], ""); // the stored password is never sent
    }
    // The repeat has to keep the encryption that was asked for.
    EXPECT_TRUE(commands[1].encrypted);

    // For the same unreadable body the two forms differ: SendCK returns a message with err -1,
    // while Send returns no message.
    const Msg unreadable =
        OnWorker([&] { return connection.SendCK(Msg::Create("bslidepage", "createSlidePage"), false); });
    EXPECT_EQ(unreadable.err, -1);
    EXPECT_EQ(unreadable.errmsg, "Connect error!");
    EXPECT_FALSE(
        OnWorker([&] { return connection.Send(Msg::Create("bslidepage", "createSlidePage"), false); }));
    // A refused connection does give Send a message, with err -999, so an empty result there is
    // not the sign of every failure.
    const std::optional<Msg> refused =
        OnWorker([&] { return connection.Send(RefusingAddress(), Msg::Create("a", "b"), false); });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->err, -999);
}

TEST_F(ConnectionTest, NoCredentialReachesALogLine) {
    // Each secret takes its own route into the exchange: the stored ck and token, the message's
    // passwd, a key inside val, and a password nested in a list.
    const std::vector<std::string> secrets{"ck-secret", "token-secret", "passwd-secret", "record-secret",
                                           "pw-secret"};
    server.OnCommand("velmor", "add", [](const Json& message) {
        // A server that echoes everything back, credentials included.
        Json reply = message;
        reply["err"] = 200;
        reply["val"]["token"] = "token-secret";
        return StandInServer::Message(reply);
    });
    connection.setUserInfo("u1", "", "", "ck-secret", "token-secret");
    Msg message = Msg::Create("velmor", "add");
    message.passwd = "passwd-secret";
    message.val =
        Json{{"brand", "fennick"}, {"key", "record-secret"}, {"items", {{{"password", "pw-secret"}}}}};

    // The asynchronous and the synchronous send are both run, so the log holds lines from each
    // path.
    ASSERT_EQ(SendAndCollect(message, true, false).size(), 1u);
    EXPECT_EQ(OnWorker([&] { return connection.SendCK(message, false); }).err, 200);
    ASSERT_GE(server.Commands().size(), 2u);
    EXPECT_EQ(server.Commands()[0].message["ck"], "ck-secret"); // sent, just never logged

    // The positive finds come first because the absence checks after them would also pass on an
    // empty log.
    const std::string all = AllLog();
    EXPECT_NE(all.find("velmor|add"), std::string::npos); // the request was logged
    EXPECT_NE(all.find("RETURN"), std::string::npos);     // and so was the reply
    EXPECT_NE(all.find("current return"), std::string::npos);
    for (const std::string& secret : secrets)
        EXPECT_EQ(all.find(secret), std::string::npos) << secret << " in\n" << all;
}

} // namespace

namespace {

TEST_F(ConnectionTest, SynchronousSendRunsItsObserversOnTheMainThread) {
    ASSERT_NE(Nubo::GlobalData::GetOne(), nullptr); // the root makes the main-thread poster
    server.OnCommand("bslidepage", "createSlidePage", [](const Json& message) {
        return StandInServer::Message({{"subcmd", message["subcmd"]}, {"err", 200}});
    });
    const std::thread::id mainThread = std::this_thread::get_id();
    // The vector needs no lock because the observers are expected on the main thread, where the
    // test also reads it.
    std::vector<std::string> seen;
    connection.m_sendCallBack = [&](const Msg& message) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        seen.push_back("sent " + message.subcmd);
    };
    connection.m_receiveCallBack = [&](const Msg& reply) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        seen.push_back("reply " + std::to_string(reply.err));
    };
    // The main thread is blocked here until Send returns, so Send must post its observers without
    // waiting for them; waiting would deadlock.
    EXPECT_TRUE(
        OnWorker([&] { return connection.Send(Msg::Create("bslidepage", "createSlidePage"), false); }));
    // The posted observers run once frames are stepped again, in the order they were posted.
    EXPECT_TRUE(harness.RunUntil([&] { return seen.size() == 2; }, 5));
    EXPECT_EQ(seen, (std::vector<std::string>{"sent createSlidePage", "reply 200"}));
}

} // namespace
