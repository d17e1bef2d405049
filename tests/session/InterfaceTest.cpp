#include "session/Interface.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "framework/GlobalData.h"
#include "framework/net/CMDManager.h"
#include "framework/net/Connection.h"
#include "framework/net/Encrypt.h"
#include "session/DataManager.h"
#include "shell/EventManager.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/Harness.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/StandInServer.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace app {
namespace {

using namespace std::chrono_literals;
using testing_support::StandInServer;
using Json = Interface::Json;

// What one caller heard.
struct Heard {
    // One entry per call, so a callback that is answered twice shows up as two codes.
    std::vector<int> callbacks;
    int handlers = 0;
    std::optional<Json> val; // the last handler's value; none when it got none

    // The returned function holds this object's address, so a Heard must stay in place until its
    // request has been answered.
    Interface::CallBack Callback() {
        return [this](int err) { callbacks.push_back(err); };
    }
    Interface::OnReturnCallBack OnReturn() {
        return [this](const Json* value) {
            ++handlers;
            // The value is copied because the tests compare it after the handler has returned. A
            // null pointer becomes nullopt, which keeps "called with nothing" apart from a JSON
            // null.
            val = value ? std::optional(*value) : std::nullopt;
        };
    }
};

// Bodies compare as JSON whose key order does not matter.
nlohmann::json Unordered(const Json& value) {
    // Going through text moves the value into plain nlohmann::json, which sorts object keys, so
    // {"a":1,"b":2} equals {"b":2,"a":1}. Arrays still compare in order.
    return nlohmann::json::parse(value.dump());
}

// Serves both as the token expected on posts and as a text that must not turn up in the log.
constexpr const char* kToken = "session-token-secret";

class InterfaceTest : public testing::Test {
  protected:
    // The order matters: the host's addresses and record are in place before the hub is created,
    // the frame runs the hub's start-up, and the credentials and event handlers are set after it
    // so that the start-up can neither overwrite nor trigger them.
    void SetUp() override {
        // The lock lets lines arrive from a thread other than the test's while Log reads them.
        previousSink = engine::Debug::SetSink([this](engine::LogLevel, std::string_view line) {
            const std::lock_guard lock(logMutex);
            log += std::string(line) + "\n";
        });
        setenv("ROOMDESIGN_TEST_USERNAME", "tester", 1);
        setenv("ROOMDESIGN_TEST_PASSWORD", "password-secret", 1);
        SetChannel(server.ChannelAddress());
        // A photo session without a photo: the hub's own start-up sends nothing.
        host.interfaceData = Json{{"SceneIndex", 1}, {"uid", "u1"}, {"token", kToken}}.dump();
        // This is where the lang_type 2 in the expected channel bodies comes from.
        host.language = "2";
        ASSERT_NE(Nubo::GlobalData::GetOne(), nullptr);
        // The server's own key, so that it can read the messages the client encrypts.
        Nubo::Encrypt::SetPublicKey(server.PublicKeyXml());
        hub = engine::SceneObject::Create("DataManager")->AddComponent<DataManager>();
        harness.Frame();
        // After the start-up, which gives the channel the record's credentials without a ck.
        Nubo::Connection::GetConnection().setUserInfo("u1", "", "", "ck-secret", kToken);
        hub->user_id = "u1";
        // The requests are watched on their own, without the usage records the session's events send.
        hub->OnDesignFinsh = {};

        EventManager::ResetInstance();
        // Registered after the hub's start-up, so returnErr records the codes of the test's own
        // requests. A payload that is not an int would make any_cast throw.
        EventManager::Instance().RegisterEvent(EventKey::OnReturnErr, [this](const std::any& code) {
            returnErr.push_back(std::any_cast<int>(code));
        });
        // Every command and path answers 200 with its own name, unless a test says otherwise.
        for (const Interface::Command& command : Interface::Commands::All)
            server.OnCommand(std::string(command.cmd), std::string(command.subcmd), [](const Json& message) {
                // The answer carries the subcommand's name, so a test can tell that a handler
                // received the reply to its own request.
                return StandInServer::Message({{"cmd", message["cmd"]},
                                               {"subcmd", message["subcmd"]},
                                               {"err", 200},
                                               {"val", {{"answer", message["subcmd"]}}}});
            });
        for (const std::string_view path : {Interface::Paths::CameraSetting, Interface::Paths::ProductList,
                                            Interface::Paths::RelatedGoods, Interface::Paths::ProductDetail})
            server.OnPath(std::string(path), [path](const std::string&) {
                return StandInServer::Val({{"answer", std::string(path)}});
            });
    }
    // Undoes the process-wide changes: the event handler and the log sink both point into this
    // fixture and must be gone before it is destroyed, and the file template was replaced by the
    // host's.
    void TearDown() override {
        EventManager::ResetInstance();
        DataManager::loadingHttp() = FileServerAddress::BuiltInTemplate();
        unsetenv("ROOMDESIGN_TEST_USERNAME");
        unsetenv("ROOMDESIGN_TEST_PASSWORD");
        engine::Debug::SetSink(previousSink);
    }

    void SetChannel(const std::string& address) {
        host.serverAddress = Json{{"Tarnwell", address},
                                  {"Velmo", server.Address() + "/velmor"},
                                  {"Durrak", server.Address()},
                                  {"File", server.Address() + "/files/***/"}}
                                 .dump();
        Nubo::Connection::ServerConnect();
    }

    // Frames until the predicate holds, then some more, so that a second delivery would show.
    void FramesUntil(const std::function<bool()>& predicate) { harness.RunUntilReal(predicate, 5, 20); }

    std::string Log() {
        // Returns a copy made under the lock, so the caller can search it while new lines arrive.
        const std::lock_guard lock(logMutex);
        return log;
    }

    // Declared first and therefore destroyed last, after the host and the server.
    test::Harness harness;
    testing_support::RecordingHost host;
    StandInServer server;
    engine::Debug::Sink previousSink;
    // Guards log, which the sink appends to.
    std::mutex logMutex;
    std::string log;
    // Not owned: it points at the component on the scene object made in SetUp.
    DataManager* hub = nullptr;
    // The codes raised through OnReturnErr, in order. Tests with several cases clear it between
    // them.
    std::vector<int> returnErr;
};

// Two placed products, one customised, and a two-point room.
struct SlideFixture {
    ProductItemData sofa, desk;
    // scene.products points at the sofa and desk above, so a SlideFixture has to stay where it was
    // built; a copy's scene would still refer to the original's products.
    SlidePageScene scene;
    SlideFixture() {
        sofa.uid = 11, sofa.type = "sku", sofa.id = "p1", sofa.name = "Sofa", sofa.brand_id = "b1";
        desk.uid = 12, desk.type = "spu", desk.id = "s1", desk.name = "Desk", desk.brand_id = "b2";
        const Json order = {{"k", "v"}};
        // Just the desk gets an order, so the expected body has a bomorder for uid 12 and none for
        // uid 11.
        desk.SetOrder(&order);
        // Chosen with three different coordinates per point, so that a swapped axis or a lost sign
        // shows in the body.
        scene.pointers = {{1, 0.25f, 2}, {0.5f, 0.75f, -1}};
        scene.products = {{{1, 0.5f, 2}, {10, 90, 30}, {1, 1, 1}, &sofa},
                          {{0, 0.25f, 0}, {10, 20, 30}, {2, 1, 1}, &desk}};
        scene.house_option = {{"wall", "2"}, {"camera", "1"}};
    }
};

// The expected body for SlideFixture. Lengths are scaled by 1000 and the axes rearranged: room
// point (1, 0.25, 2) becomes x 1000, y -2000, z -250, while product position (1, 0.5, 2) becomes
// 1000, 2000, 500 without the sign change. Rotation (10, 90, 30) becomes 10, -30, -90. Points are
// numbers, but positions and rotations are strings. Products are keyed by uid, and their type
// decides whether the selection says sku or spu.
const Json kSlidePageBody = Json::parse(R"({
  "slide_page_id": "sp1", "type": "4",
  "data": {
    "user_id": "u1", "name": "未命名", "description": "",
    "pagesetting": {"width": 1080, "height": 1920},
    "house_page": {"applicationType": "1",
                   "points": {"0": {"x": 1000, "y": -2000, "z": -250}, "1": {"x": 500, "y": 1000, "z": -750}}},
    "itemlist": [{"type": "4",
                  "data": {"camersetting_id": "cs1",
                           "select": {"11": {"sku": "p1", "brand_id": "b1"},
                                      "12": {"spu": "s1", "brand_id": "b2", "bomorder": {"k": "v"}}}},
                  "transform": {"x": 0, "y": 0, "z": 0, "w": 1080, "h": 1920}}],
    "entry_type": "vorn",
    "options": {"1": {
      "11": {"position": {"x": "1000", "y": "2000", "z": "500"}, "rotation": {"x": "10", "y": "-30", "z": "-90"},
             "zoom": {"x": 1, "y": 1, "z": 1}, "id": "p1", "name": "Sofa", "type": "sku", "brand_id": "b1"},
      "12": {"position": {"x": "0", "y": "0", "z": "250"}, "rotation": {"x": "10", "y": "-30", "z": "-20"},
             "zoom": {"x": 2, "y": 1, "z": 1}, "id": "s1", "name": "Desk", "type": "spu", "brand_id": "b2",
             "bomorder": {"k": "v"}}}},
    "house_option": {"camera": "1", "wall": "2"}},
  "lang_type": 2})");

// Runs one table over the channel commands. The server's default answers give err 200, so the
// differences between cases lie in the body and in which of the two listeners the method serves.
TEST_F(InterfaceTest, ChannelRequestsSendTheirBodyAndAnswerTheirCallerOnce) {
    const SlideFixture slide;
    struct Case {
        Interface::Command command;
        std::function<void(Interface&, Heard&)> send;
        Json body;        // the message's val as sent
        bool hasHandler;  // the reply goes to onReturn
        bool hasCallback; // the caller's callback gets err
    };
    // A caller's own record goes out with its fields untouched and lang_type added.
    const Json record = {{"name", "My room"}, {"list", {1, 2}}};
    const Case cases[] = {
        {Interface::Commands::DesignSorting,
         [](Interface& r, Heard& h) { r.getDesignSorting(h.Callback(), h.OnReturn()); },
         {{"lang_type", 2}},
         true,
         true},
        {Interface::Commands::Section,
         [](Interface& r, Heard& h) { r.getSection(h.Callback(), h.OnReturn(), "i1", "sku", "u1"); },
         {{"id", "i1"}, {"type", "sku"}, {"user_id", "u1"}, {"lang_type", 2}},
         true,
         true},
        {Interface::Commands::ProductCategory,
         [](Interface& r, Heard& h) { r.getproductcategory(h.Callback(), h.OnReturn(), "C8"); },
         {{"module", "C8"}, {"lang_type", 2}},
         true,
         true},
        {Interface::Commands::WebSkuInfo,
         [](Interface& r, Heard& h) { r.getWebSkuInfo(h.Callback(), h.OnReturn(), "k1"); },
         {{"sku_id", "k1"}, {"lang_type", 2}},
         true,
         true},
        {Interface::Commands::WebSpuInfo,
         [](Interface& r, Heard& h) { r.getWebSpuInfo(h.Callback(), "s1"); },
         {{"spu_id", "s1"}, {"lang_type", 2}},
         false,
         true},
        {Interface::Commands::ArObj,
         [](Interface& r, Heard& h) {
             // The caller passes just an id and an order; the type "spu" in the body is supplied
             // by the method.
             r.getarobj(h.Callback(), h.OnReturn(), "s1", {{"a", "1"}});
         },
         {{"type", "spu"}, {"id", "s1"}, {"order", {{"a", "1"}}}, {"lang_type", 2}},
         true,
         true},
        {Interface::Commands::DesignPhoto,
         [&](Interface& r, Heard& h) { r.createDesignPhoto(record, h.Callback(), h.OnReturn()); },
         {{"name", "My room"}, {"list", {1, 2}}, {"lang_type", 2}},
         true,
         true},
        {Interface::Commands::CustomByUser,
         [](Interface& r, Heard& h) { r.getcustombyUserid("u1", 2, 15, h.Callback(), h.OnReturn()); },
         {{"user_id", "u1"}, {"page", 2}, {"limit", 15}, {"search", ""}, {"lang_type", 2}},
         true,
         true},
        {Interface::Commands::CameraSettingMax,
         [&](Interface& r, Heard& h) { r.Addcamerasettingmax(record, h.Callback(), h.OnReturn()); },
         {{"name", "My room"}, {"list", {1, 2}}, {"lang_type", 2}},
         true,
         true},
        {Interface::Commands::UserOperation,
         [](Interface& r, Heard& h) {
             r.RecordUserOperation({{"items", Json::array()}}, h.Callback());
         },
         {{"items", Json::array()}, {"lang_type", 2}},
         false,
         true},
        {Interface::Commands::SlidePage,
         [&](Interface& r, Heard& h) { r.createSlidePage(h.Callback(), "sp1", "4", "cs1", "", slide.scene); },
         kSlidePageBody, false, true},
        {Interface::Commands::Login,
         [](Interface& r, Heard&) { r.Login(); },
         {{"username", "tester"},
          {"password", "password-secret"},
          {"source", "3"},
          {"storeListArr", "1"},
          {"obtain", "2"},
          {"platform", "ios"},
          {"lang_type", 2}},
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command.subcmd));
        returnErr.clear();
        Heard heard;
        auto request = Interface::Create();
        c.send(*request, heard);
        // Watches the request without owning it, so that the check at the end of the loop can tell
        // whether it was released once answered.
        std::weak_ptr<Interface> alive = request;
        request.reset(); // a request in flight keeps itself
        // Waits on the event rather than on heard, because the login has neither callback nor
        // handler and would give nothing else to wait for.
        FramesUntil([&] { return !returnErr.empty(); });

        const std::vector<StandInServer::Received> commands = server.Commands();
        ASSERT_FALSE(commands.empty());
        // The server keeps the commands of earlier cases too, so the latest one is this case's.
        EXPECT_EQ(commands.back().message["cmd"], c.command.cmd);
        EXPECT_EQ(commands.back().message["subcmd"], c.command.subcmd);
        EXPECT_EQ(Unordered(Json::parse(commands.back().json)["val"]), Unordered(c.body));
        // Exactly one code: the extra frames after the wait would have let a second delivery add
        // another.
        EXPECT_EQ(returnErr, std::vector<int>{200});
        EXPECT_EQ(heard.handlers, c.hasHandler ? 1 : 0);
        if (c.hasHandler) {
            EXPECT_EQ(heard.val, Json({{"answer", c.command.subcmd}}));
        }
        EXPECT_EQ(heard.callbacks, c.hasCallback ? std::vector<int>{200} : std::vector<int>{});
        // A request that kept itself alive after its answer, for instance through a stored
        // handler, would still be reachable here.
        EXPECT_TRUE(alive.expired()) << "the answered request is still held";
    }
    // Login is the last row of the table, so the latest command is the login. A row added after it
    // would break this check.
    EXPECT_TRUE(server.Commands().back().encrypted) << "the login's password goes in the clear";
}

// Whatever goes wrong, the caller must hear exactly once on both listeners: the callback gets the
// code and the handler gets no value. Otherwise a screen waiting for the reply would wait for
// ever.
TEST_F(InterfaceTest, FailedExchangesRaiseTheirCodeAndAnswerTheHandlerWithNone) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int code;
    };
    const Case cases[] = {
        {"refused", [&] { SetChannel("http://127.0.0.1:1/command"); }, -999},
        {"not a message",
         [&] {
             // The body is plain text and cannot be read as a message, so the code has to come
             // from the client and not from the reply.
             server.OnCommand("fennickcommon", "getWebSkuInfo", [](const Json&) {
                 return StandInServer::Reply{500, "oops", "text/plain"};
             });
         },
         -1},
        {"please login without subcmd",
         [&] {
             // This reply names no command, so it cannot be matched to the request by its
             // subcommand and must still reach the caller.
             server.OnCommand("fennickcommon", "getWebSkuInfo", [](const Json&) {
                 return StandInServer::Message(
                     {{"cmd", ""}, {"subcmd", ""}, {"err", -1}, {"errmsg", "Please login"}});
             });
         },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        returnErr.clear();
        c.arrange();
        Heard heard;
        // The test keeps no reference to the request; it has to stay alive by itself until the
        // failure is delivered.
        Interface::Create()->getWebSkuInfo(heard.Callback(), heard.OnReturn(), "k1");
        FramesUntil([&] { return !heard.callbacks.empty(); });
        EXPECT_EQ(returnErr, std::vector<int>{c.code});
        EXPECT_EQ(heard.handlers, 1);
        EXPECT_EQ(heard.val, std::nullopt);
        EXPECT_EQ(heard.callbacks, std::vector<int>{c.code});
        // The refused case leaves the channel on a dead port, and the cases after it need the
        // server again.
        SetChannel(server.ChannelAddress());
    }

    // Credentials are needed and none are stored yet: answered at once, nothing sent.
    returnErr.clear();
    Nubo::Connection::GetConnection().setUserInfo("", "", "", "", "");
    // Taken before the call, since the server's list still holds the commands of the cases above.
    const std::size_t sent = server.Commands().size();
    Heard heard;
    Interface::Create()->createDesignPhoto({{"name", "x"}}, heard.Callback(), heard.OnReturn());
    FramesUntil([&] { return !heard.callbacks.empty(); });
    EXPECT_EQ(returnErr, std::vector<int>{-1});
    EXPECT_EQ(heard.handlers, 1);
    EXPECT_EQ(heard.callbacks, std::vector<int>{-1});
    // An unchanged count shows that the -1 was produced locally.
    EXPECT_EQ(server.Commands().size(), sent);
}

TEST_F(InterfaceTest, JsonPostRequestsSendTheirBodyWithTheSessionToken) {
    struct Case {
        const char* name;
        std::string_view path;
        std::function<void(Interface&, Heard&)> send;
        Json body;
        // Related goods takes two listeners and is given the same kind for both, so it expects 2
        // where the others expect 1.
        int expectedHandlers; // callback and onReturn both count
    };
    ProductListQuery allBrands{2, 20, "sofa", "modern", "客厅", "", {"b1", "b2"}, "seating"};
    // Differs from allBrands in Brand alone. With it set, the body has a single "brand" and no
    // "brands" list.
    ProductListQuery oneBrand = allBrands;
    oneBrand.Brand = "b1";
    // The fields both list queries share. The user id comes from the hub, and obj_must, width and
    // u3d are added by the request, since the query does not hold them.
    const Json listBody = {{"page", 2},        {"limit", 20},           {"search", "sofa"},
                           {"user_id", "u1"},  {"lifestyle", "modern"}, {"obj_must", 1},
                           {"module", "客厅"}, {"category", "seating"}, {"width", 250},
                           {"u3d", 1}};
    Json allBody = listBody, oneBody = listBody;
    allBody["brands"] = {"b1", "b2"};
    oneBody["brand"] = "b1";
    // The second and last fields go out as type and add_type, so "update" and "soft" differ to
    // expose a mix-up.
    Signal signal{"cs1", "update", "u1", "", "", "", "soft"};
    const Case cases[] = {
        {"camera setting",
         Interface::Paths::CameraSetting,
         [&](Interface& r, Heard& h) { r.getCameraSettingHouseOptionbyid(h.OnReturn(), signal); },
         {{"id", "cs1"},
          {"type", "update"},
          {"uid", "u1"},
          {"searchChild", ""},
          {"searchStyle", ""},
          {"page", ""},
          {"add_type", "soft"},
          {"u3d", 1},
          {"width", 140}},
         1},
        {"all brands", Interface::Paths::ProductList,
         [&](Interface& r, Heard& h) { r.getproductlist(allBrands, h.OnReturn()); }, allBody, 1},
        {"one brand", Interface::Paths::ProductList,
         [&](Interface& r, Heard& h) { r.getproductlist(oneBrand, h.OnReturn()); }, oneBody, 1},
        {"related goods",
         Interface::Paths::RelatedGoods,
         [](Interface& r, Heard& h) { r.getRelatedGoodsRec("k1", 3, "c311", h.OnReturn(), h.OnReturn()); },
         {{"id", "k1"},
          {"type", "sku"},
          {"is_first", 3},
          {"third_classify", "c311"},
          {"u3d", 1},
          {"width", 140}},
         2},
        {"detail",
         Interface::Paths::ProductDetail,
         [](Interface& r, Heard& h) { r.getProductDetail("p1", "sku", nullptr, h.OnReturn()); },
         {{"detailId", "p1"}, {"detailType", "sku"}, {"u3d", 1}, {"width", 600}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Heard heard;
        // The temporary request is released at the end of this statement, so it must hold itself
        // until the reply.
        c.send(*Interface::Create(), heard);
        // Stops at the first handler; the frames that follow give the second listener of related
        // goods time to be called.
        FramesUntil([&] { return heard.handlers > 0; });
        const std::vector<StandInServer::Posted> posts = server.Posts();
        ASSERT_FALSE(posts.empty());
        EXPECT_EQ(posts.back().path, c.path);
        EXPECT_EQ(Unordered(Json::parse(posts.back().body)), Unordered(c.body));
        EXPECT_EQ(posts.back().authToken, kToken);
        EXPECT_EQ(posts.back().contentType, "application/json");
        EXPECT_EQ(heard.handlers, c.expectedHandlers);
        // The default answer holds the path, which ties the value heard to the request just sent.
        EXPECT_EQ(heard.val, Json({{"answer", std::string(c.path)}}));
    }
    // returnErr is not cleared between these cases, so this one check covers the whole table.
    EXPECT_TRUE(returnErr.empty()) << "JSON POST replies raise no OnReturnErr";
}

// An id is taken over just when err is 200 and val has an "_id": the first case changes "before"
// to "d42", while a success without an id and a failure with "d43" both leave it.
TEST_F(InterfaceTest, SlidePageReplyStoresTheDesignIdOnlyWhenSavedWithOne) {
    struct Case {
        Json answer;
        std::string slidePageId;
    };
    const Case cases[] = {
        {{{"err", 200}, {"val", {{"_id", "d42"}}}}, "d42"},
        {{{"err", 200}, {"val", {{"other", 1}}}}, "before"},
        {{{"err", 500}, {"val", {{"_id", "d43"}}}}, "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.dump());
        // Set again for each case, because the first one replaces it.
        hub->slide_page_id = "before";
        server.OnCommand("bslidepage", "createSlidePage", [&](const Json& message) {
            Json reply = c.answer;
            // The table's answers leave out the command names; they are copied from the request so
            // that the reply can be matched to it.
            reply["cmd"] = message["cmd"];
            reply["subcmd"] = message["subcmd"];
            return StandInServer::Message(reply);
        });
        Heard heard;
        Interface::Create()->createSlidePage(heard.Callback(), "", "4", "cs1", "Mine", SlidePageScene{});
        FramesUntil([&] { return !heard.callbacks.empty(); });
        EXPECT_EQ(hub->slide_page_id, c.slidePageId);
    }
    // The last save used an empty scene, so its options must be an empty object, neither null nor
    // an empty list.
    const Json data = Json::parse(server.Commands().back().json)["val"]["data"];
    EXPECT_EQ(data["name"], "Mine");
    EXPECT_EQ(data["options"], Json::object());
}

TEST_F(InterfaceTest, DesignFinishedIsRaisedBeforeTheFirstSaveOnly) {
    int finished = 0;
    // SetUp emptied this event, so the counter is its sole listener here.
    hub->OnDesignFinsh.Add([&] { ++finished; });
    for (int save = 0; save < 2; ++save) {
        Heard heard;
        Interface::Create()->createDesignPhoto({{"name", "x"}}, heard.Callback(), heard.OnReturn());
        FramesUntil([&] { return !heard.callbacks.empty(); });
        // The second save raises no event but is still sent and answered like the first.
        EXPECT_EQ(heard.handlers, 1);
    }
    EXPECT_EQ(finished, 1);
}

// Feeds replies straight into AsynDo, without the server, so that the same reply can be delivered
// twice.
TEST_F(InterfaceTest, ProductListChannelReplyIsTimedAndAnswersOnce) {
    for (const int err : {500, 200}) {
        SCOPED_TRACE(err);
        // Records from earlier cases stay in the log, so the test counts from here.
        const std::size_t before = session_test::LogMessages("httplog").size();
        auto request = Interface::Create();
        Heard heard;
        // Handlers are looked up by subcommand, so this key must equal the one in the message
        // below.
        request->OnReturn["newproductlist"] = heard.OnReturn();
        Nubo::Msg reply = Nubo::Msg::Create("fennickcommon", "newproductlist");
        reply.err = err;
        reply.val = {{"page", 1}};
        request->AsynDo(reply);
        request->AsynDo(reply); // a duplicate finds no handler
        EXPECT_EQ(heard.handlers, 1);
        // With err 500 the handler still runs but gets no value, even though the reply carries
        // one.
        EXPECT_EQ(heard.val, err == 200 ? std::optional(reply.val) : std::nullopt);
        const std::vector<std::string> records = session_test::LogMessages("httplog");
        // Two deliveries leave one record: the duplicate is neither answered nor timed.
        ASSERT_EQ(records.size(), before + 1);
        const Json record = Json::parse(records.back());
        // The record's id is the reply's code as text, "500" or "200".
        EXPECT_EQ(record["id"], std::to_string(err));
        EXPECT_EQ(record["name"], "newproductlist");
        // The time itself varies from run to run, so it just has to be present.
        EXPECT_FALSE(record["loadingtime"].get<std::string>().empty());
    }
}

TEST_F(InterfaceTest, TheHubTakesTheHostsFileTemplateAndToken) {
    EXPECT_EQ(DataManager::GetTheHttp("abc.jpg"), server.Address() + "/files/2/abc.jpg");
    EXPECT_EQ(DataManager::GetTheHttp("Newcache_7_a.obj", 200),
              server.Address() + "/files/7/Newcache_7_a.obj/size/200");
    EXPECT_EQ(DataManager::GetTheHttp("a.jpg", engine::Vector2(1080, 2160)),
              server.Address() + "/files/2/a.jpg/height/2160/width/1080");
    EXPECT_EQ(hub->token(), kToken);
    // Without the host's record the token must be an empty string and not a failure.
    hub->m_InterfaceData.reset();
    EXPECT_EQ(hub->token(), "");
}

// A command added to Interface::Commands::All without a matching row in the table is caught here
// by its name.
TEST_F(InterfaceTest, EveryCommandSentHasARowInTheCommandTable) {
    const Nubo::CMDManager* table = Nubo::CMDManager::sharedManager();
    ASSERT_NE(table, nullptr);
    for (const Interface::Command& command : Interface::Commands::All)
        EXPECT_NE(table->getCMD(command.cmd, command.subcmd), nullptr)
            << command.cmd << "/" << command.subcmd;
    // The row's flag goes with the channel test's check that the login arrives encrypted.
    EXPECT_TRUE(table->getCMD("bacount", "loginsign")->encrypt);
}

TEST_F(InterfaceTest, LoginWithoutTheTestAccountSendsNothing) {
    unsetenv("ROOMDESIGN_TEST_PASSWORD");
    Interface::Create()->Login();
    // The predicate holds at once; the frames that still run afterwards would let a wrongly sent
    // login reach the server.
    FramesUntil([] { return true; });
    EXPECT_TRUE(server.Commands().empty());
    // The log must name the missing variable, so that whoever runs this can see why no login
    // happened.
    EXPECT_NE(Log().find("ROOMDESIGN_TEST_PASSWORD"), std::string::npos);
}

TEST_F(InterfaceTest, NoCredentialReachesTheLog) {
    // The server echoes what it got, credentials included.
    for (const Interface::Command& command : Interface::Commands::All)
        server.OnCommand(std::string(command.cmd), std::string(command.subcmd), [](const Json& message) {
            // Echoing the request puts the secrets into the replies as well, so the logging of
            // both directions is tested.
            Json reply = message;
            reply["err"] = 200;
            return StandInServer::Message(reply);
        });
    Heard heard;
    Interface::Create()->Login();
    // The ck is put into the record itself, so a filter limited to the channel's own credentials
    // would let it through.
    Interface::Create()->createDesignPhoto({{"name", "x"}, {"ck", "ck-secret"}}, heard.Callback(),
                                           heard.OnReturn());
    Interface::Create()->RecordUserOperation({{"key", "record-key-secret"}}, heard.Callback());
    // The second listener is null here and the first is null in the post test, so both positions
    // have to accept a missing function.
    Interface::Create()->getProductDetail("p1", "sku", heard.OnReturn(), nullptr);
    // Two callbacks come from the photo and the usage record, two handlers from the photo and the
    // product detail. The login reports to no one, so the count below confirms that it was sent.
    FramesUntil([&] { return heard.callbacks.size() == 2 && heard.handlers == 2; });
    ASSERT_EQ(server.Commands().size(), 3u);
    ASSERT_EQ(server.Posts().size(), 1u);
    const std::string all = Log();
    // An empty log would pass the search for secrets, so one known exchange has to be in it first.
    EXPECT_NE(all.find("createDesignPhoto"), std::string::npos) << "the exchanges were not logged at all";
    for (const char* secret : {kToken, "ck-secret", "password-secret", "record-key-secret"})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
}

} // namespace
} // namespace app
