/*
 * Follows a request object through its life: PrepareParam fixes the address, values and
 * credentials, a send consumes them, and the reply reaches the subclass before the caller's
 * callback. Probe stands in as the subclass and notes both steps in one list, so their order can
 * be checked. The fixture runs a local server whose reply is taken from the answer member, which a
 * test sets before it sends. Asynchronous replies need harness frames on the main thread, while
 * synchronous sends run on a worker and bypass the subclass.
 */
#include "framework/net/HttpInterface.h"

#include "engine/core/Debug.h"
#include "framework/GlobalData.h"
#include "framework/net/Connection.h"
#include "framework/net/Encrypt.h"
#include "tests/support/Harness.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/StandInServer.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Nubo::Connection;
using Nubo::Msg;
using testing_support::StandInServer;
using Json = Msg::Table;

// A request that records what reaches the subclass, in order with the callbacks.
class Probe : public Nubo::HttpInterface {
  public:
    static std::shared_ptr<Probe> Make() { return std::shared_ptr<Probe>(new Probe()); }

    // An empty val means the subclass was handed a null table, which is not the same as an empty
    // one.
    struct Seen {
        std::string cmd, subcmd;
        int ret = 0;
        std::optional<Json> val;
    };
    std::vector<Seen> seen;
    std::vector<std::string> events; // "handle" and "callback <err>"
    int language = 0;

    CallBack Recorder() {
        // The callback holds a plain pointer to the probe, so the probe has to live until its
        // reply has been delivered.
        return [this](int err) { events.push_back("callback " + std::to_string(err)); };
    }

  protected:
    void HandleReceivedData(const std::string& cmd, const std::string& subcmd, int ret,
                            const Table* value_clone) override {
        // The table is copied, so the record does not depend on how long the pointer stays valid.
        seen.push_back({cmd, subcmd, ret, value_clone ? std::optional(*value_clone) : std::nullopt});
        events.push_back("handle");
    }
    int LanguageType() const override { return language; }
};

class HttpInterfaceTest : public testing::Test {
  protected:
    void SetUp() override {
        previousSink = engine::Debug::SetSink([this](engine::LogLevel, std::string_view line) {
            const std::lock_guard lock(logMutex);
            log += std::string(line) + "\n";
        });
        // The map comes before ServerConnect, which reads the channel address from it.
        SetServerMap(server.Address() + "/velmor");
        ASSERT_NE(Nubo::GlobalData::GetOne(), nullptr); // the root makes the main-thread poster
        Connection::ServerConnect();
        Connection::GetConnection().setUserInfo("", "", "", "", "");
        Nubo::Encrypt::SetPublicKey(server.PublicKeyXml());
        server.OnCommand("fennickcommon", "getWebSkuInfo", [this](const Json& message) {
            Json reply = answer;
            reply["cmd"] = message["cmd"];
            // The request's subcmd is filled in just when the test's answer has none. A test can
            // therefore send back an empty or a different one.
            if (!reply.contains("subcmd")) reply["subcmd"] = message["subcmd"];
            return StandInServer::Message(reply);
        });
    }
    void TearDown() override { engine::Debug::SetSink(previousSink); }

    // This changes what the host will answer next; an address that was already read stays as it
    // is.
    void SetServerMap(const std::string& velmo) {
        host.serverAddress = Json{{"Tarnwell", server.ChannelAddress()}, {"Velmo", velmo}}.dump();
    }

    // Frames until the predicate holds, then some more, so that a second delivery would show.
    void FramesUntil(const std::function<bool()>& predicate) { harness.RunUntilReal(predicate, 5, 20); }

    std::string Log() {
        const std::lock_guard lock(logMutex);
        return log;
    }

    test::Harness harness;
    testing_support::RecordingHost host;
    StandInServer server;
    engine::Debug::Sink previousSink;
    std::mutex logMutex;
    std::string log;
    Json answer;
};

TEST_F(HttpInterfaceTest, EveryReplyReachesTheSubclassThenTheRequestsCallbackOnce) {
    struct Case {
        const char* name;
        Json answer;
        std::string seenSubcmd;
        std::vector<std::string> events;
    };
    // Callbacks are filed under the request's subcmd. An empty subcmd in the reply is replaced by
    // the request's own, so the callback still runs. A reply that names getarobj finds no callback
    // under that name, so only the subclass hears of it.
    const Case cases[] = {
        {"success", {{"err", 200}, {"val", {{"price", 3}}}}, "getWebSkuInfo", {"handle", "callback 200"}},
        // The server's "Please login" names no subcmd: it still answers this request.
        {"no subcmd",
         {{"subcmd", ""}, {"err", -1}, {"errmsg", "Please login"}},
         "getWebSkuInfo",
         {"handle", "callback -1"}},
        {"other subcmd", {{"subcmd", "getarobj"}, {"err", 200}}, "getarobj", {"handle"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer = c.answer;
        auto request = Probe::Make();
        request->language = 2;
        // The request's LanguageType of 2 has to win over the 9 passed here, as the check of the
        // arrived values shows.
        request->PrepareParam("fennickcommon", "getWebSkuInfo", {{"sku_id", "s1"}, {"lang_type", 9}});
        request->SendAsyn(request->Recorder());
        // The reply is delivered while frames are stepped, so the request cannot be finished yet.
        EXPECT_FALSE(request->isDone);
        FramesUntil([&] { return request->isDone; });

        EXPECT_EQ(request->events, c.events);
        ASSERT_EQ(request->seen.size(), 1u);
        EXPECT_EQ(request->seen[0].subcmd, c.seenSubcmd);
        EXPECT_EQ(request->seen[0].ret, c.answer["err"].get<int>());
        EXPECT_EQ(request->seen[0].val,
                  c.answer.contains("val") ? std::optional(c.answer["val"]) : std::nullopt);
        // The prepared message is gone once answered, so another send needs a new PrepareParam.
        EXPECT_FALSE(request->sendMsg.has_value());
        EXPECT_EQ(server.Commands().back().message["val"], Json({{"sku_id", "s1"}, {"lang_type", 2}}));
    }
}

TEST_F(HttpInterfaceTest, UsageRecordsGoToTheVelmoAddressAskedAtPreparation) {
    auto request = Probe::Make();
    // One request is prepared again and again without being sent; each preparation picks the
    // address by its command.
    request->PrepareParam("fennickcommon", "getWebSkuInfo", {});
    EXPECT_EQ(request->serverAddress, server.ChannelAddress());
    request->PrepareParam("velmor", "add", {});
    EXPECT_EQ(request->serverAddress, server.Address() + "/velmor");
    // ServerConnect is not called again, so the new address can only come from asking the host
    // during preparation.
    SetServerMap(server.Address() + "/velmor?moved");
    request->PrepareParam("velmor", "add", {});
    EXPECT_EQ(request->serverAddress, server.Address() + "/velmor?moved");
}

TEST_F(HttpInterfaceTest, RequestsThatCannotBeSentStillAnswerOnce) {
    struct Case {
        const char* cmd;
        const char* subcmd;
        const char* logLine;
    };
    // The first command has no definition, and the second needs a login that has not happened.
    // Both are turned away before any network use, yet the subclass and the callback hear of it as
    // they would of a server reply.
    const Case cases[] = {
        {"fennickcommon", "noSuchCommand",
         "You must define this cmd in the manage file!!!  cmd:fennickcommon.noSuchCommand"},
        {"bdesignphoto", "createDesignPhoto", "userid is empty!!"}, // needs credentials; none stored yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subcmd);
        auto request = Probe::Make();
        request->PrepareParam(c.cmd, c.subcmd, {{"a", 1}});
        request->SendAsyn(request->Recorder());
        FramesUntil([&] { return !request->events.empty(); });
        EXPECT_EQ(request->events, (std::vector<std::string>{"handle", "callback -1"}));
        ASSERT_EQ(request->seen.size(), 1u);
        EXPECT_EQ(request->seen[0].subcmd, c.subcmd);
        EXPECT_NE(Log().find(c.logLine), std::string::npos);
    }
    EXPECT_TRUE(server.Commands().empty());
}

TEST_F(HttpInterfaceTest, ASecondCallbackUnderTheSameKeyIsDroppedButStillSent) {
    answer = {{"err", 200}};
    auto request = Probe::Make();
    int first = 0, second = 0;
    // Both sends happen before a frame is stepped, so the first callback is still filed under
    // getWebSkuInfo when the second arrives. The second one is refused, though its message goes
    // out. Two replies then reach the subclass, and the first of them uses up the one stored
    // callback.
    request->PrepareParam("fennickcommon", "getWebSkuInfo", {});
    request->SendAsyn([&](int) { ++first; });
    request->SendAsyn([&](int) { ++second; });
    FramesUntil([&] { return request->seen.size() == 2; });
    EXPECT_EQ(request->seen.size(), 2u);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_NE(Log().find("An element with the same key getWebSkuInfo already exists in the dictionary."),
              std::string::npos);

    // Answered: sending again without preparing sends nothing.
    request->SendAsyn({});
    EXPECT_NE(Log().find("Please prepare param to send!!!"), std::string::npos);
    // The count stays at the two earlier commands.
    EXPECT_EQ(server.Commands().size(), 2u);
}

// Fields pairs each JSON name with a member, and getData and getDataArray fill an Item by that
// table. A new member has to be listed there to be read.
struct Item {
    std::string name;
    std::int32_t count = 0;
    static const std::vector<Nubo::Utils::Field<Item>>& Fields() {
        static const std::vector<Nubo::Utils::Field<Item>> fields{{"name", &Item::name},
                                                                  {"count", &Item::count}};
        return fields;
    }
};

TEST_F(HttpInterfaceTest, GettersReadTheLastReply) {
    auto request = Probe::Make();
    // Before any reply the getters answer with defaults and log a line instead of failing.
    EXPECT_EQ(request->ErrorCode(), -1);
    EXPECT_EQ(request->ErrorMessage(), "");
    EXPECT_EQ(request->getValues(), nullptr);
    EXPECT_FALSE(request->containsValue("n"));
    EXPECT_NE(Log().find("No valid data!!!"), std::string::npos);

    // The reply is handed straight to AsynDo, so no server or frame is involved.
    Msg reply = Msg::Create("c", "s");
    reply.err = 200;
    reply.errmsg = "fine";
    // Numbers and booleans are partly given as text, and lists as objects keyed by index, because
    // the getters have to accept these forms.
    reply.val = {{"n", "12"},
                 {"f", 1.5},
                 {"b", "true"},
                 {"s", "text"},
                 {"keyed", {{"1", "b"}, {"0", "a"}}},
                 {"list", {1, 2}},
                 {"nums", {{"0", "3"}, {"1", 4}}},
                 {"item", {{"name", "lamp"}, {"count", 2}}},
                 {"items", {{"0", {{"name", "x"}, {"count", 1}}}}}};
    request->AsynDo(reply);

    EXPECT_EQ(request->ErrorCode(), 200);
    EXPECT_EQ(request->ErrorMessage(), "fine");
    EXPECT_EQ(request->getIntValue("n"), 12);
    EXPECT_FLOAT_EQ(request->getFloatValue("f"), 1.5f);
    EXPECT_TRUE(request->getBoolValue("b"));
    EXPECT_EQ(request->getStringValue("s"), "text");
    // The entries come out by key, "0" before "1", although they were written the other way round.
    EXPECT_EQ(request->getStringArray("keyed"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(request->getIntArray("nums"), (std::vector<int>{3, 4}));
    // A real JSON list is not accepted here; the getter wants an object with index keys.
    EXPECT_EQ(request->getValueArray("list"), std::nullopt);
    const std::optional<Item> item = request->getData<Item>("item");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->name, "lamp");
    EXPECT_EQ(item->count, 2);
    const std::optional<std::vector<Item>> items = request->getDataArray<Item>("items");
    ASSERT_TRUE(items && items->size() == 1);
    EXPECT_EQ((*items)[0].name, "x");

    EXPECT_EQ(request->getIntValue("missing"), 0);
    EXPECT_EQ(request->getStringValue("missing"), "");
    EXPECT_NE(Log().find("this value not found!!! :missing"), std::string::npos);
}

TEST_F(HttpInterfaceTest, SynchronousSendRunsOnAWorkerWithoutTheSubclass) {
    answer = {{"err", 200}, {"val", {{"price", "7"}}}};
    auto request = Probe::Make();
    request->PrepareParam("fennickcommon", "getWebSkuInfo", {});
    const std::optional<Json> price =
        std::async(std::launch::async, [&] { return request->SendReturnValue("price"); }).get();
    // The value comes back unconverted, as the text "7" and not as a number.
    EXPECT_EQ(price, Json("7"));
    EXPECT_EQ(request->ErrorCode(), 200);
    EXPECT_TRUE(request->isDone);
    EXPECT_TRUE(request->seen.empty());
    // The first send consumed the prepared message, so this one returns -1.
    EXPECT_EQ(std::async(std::launch::async, [&] { return request->Send(); }).get(), -1); // nothing prepared
}

TEST_F(HttpInterfaceTest, AWorkerSendsTheCredentialsTheChannelHeldWhenTheRequestWasPrepared) {
    server.OnCommand("bdesignphoto", "createDesignPhoto", [](const Json& message) {
        return StandInServer::Message(
            {{"subcmd", message["subcmd"]}, {"err", 200}, {"val", {{"user", message["userid"]}}}});
    });
    Connection& channel = Connection::GetConnection();
    // These credentials are taken up by PrepareParam below. The worker may run before or after the
    // later change to u2-style values on the main thread, and the result has to be the same either
    // way.
    channel.setUserInfo("prepared", "", "", "", "t1");
    auto request = Probe::Make();
    request->PrepareParam("bdesignphoto", "createDesignPhoto", {});
    auto user = std::async(std::launch::async, [&] { return request->SendReturnValue("user"); });
    // The main thread may store other credentials and observers meanwhile.
    channel.setUserInfo("later", "", "", "", "t2");
    channel.m_receiveCallBack = [](const Msg&) {};
    // Waiting for the worker here also means the observer is removed after the send has ended.
    EXPECT_EQ(user.get(), Json("prepared"));
    channel.m_receiveCallBack = nullptr;
}

} // namespace
