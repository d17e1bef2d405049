// The stand-in server's product descriptions, read from the examples' folder.
#include "framework/net/Connection.h"
#include "framework/net/Encrypt.h"
#include "session/CameraSettingData.h"
#include "session/SceneDataController.h"
#include "tests/session/SessionFixture.h"

#include <charconv>
#include <httplib.h>

using session_test::Json;
using testing_support::StandInServer;

namespace {

// The examples lie beside the resources' root folder, not inside it.
std::filesystem::path Descriptions() {
    return engine::Resources::Root().parent_path() / "examples" / "catalogue" / "descriptions";
}

// Reads the file directly, so the expected value does not pass through the server. A missing file
// makes the parse throw.
Json Stored(const std::string& id) {
    std::ifstream in(Descriptions() / (id + ".json"));
    return Json::parse(in);
}

// The reply to one command in the channel's plain form.
Json Ask(const StandInServer& server, const std::string& subcmd, const Json& val) {
    // The message goes into the form without percent-encoding, so test values should avoid
    // characters with a meaning in a form, such as & and +.
    const Json message = {{"cmd", "fennickcommon"}, {"subcmd", subcmd}, {"err", 0}, {"val", val}};
    httplib::Client client(server.Address());
    const auto reply =
        client.Post("/command", "input=" + message.dump(), "application/x-www-form-urlencoded");
    // A failed connection or another status gives null, and a body that is no JSON gives a
    // discarded value; neither passes the callers' check for an object.
    if (!reply || reply->status != 200) return nullptr;
    return Json::parse(reply->body, nullptr, false);
}

// Each command has its own id key: sku_id for getWebSkuInfo, id for getarobj. The row with a path
// up names a file that exists, as does the absolute path, so those refusals come from the form of
// the id and not from a missing file.
TEST(ProductDescriptions, AnswersByIdAndRefusesOthers) {
    StandInServer server;
    server.ServeDescriptions(Descriptions());
    const struct {
        const char* what;
        const char* subcmd;
        Json val;
        std::optional<Json> answer; // none: the channel's error reply
    } cases[] = {
        {"an sku", "getWebSkuInfo", {{"sku_id", "sku-1"}}, Stored("sku-1")},
        {"an spu", "getarobj", {{"type", "spu"}, {"id", "spu-2"}, {"order", nullptr}}, Stored("spu-2")},
        {"a section list",
         "getSection",
         {{"id", "sku-1"}, {"type", "sku"}, {"user_id", "u1"}},
         Json{{"sectionitem", Json::array()}}},
        {"an unknown id", "getWebSkuInfo", {{"sku_id", "sku-404"}}, std::nullopt},
        {"an id under the wrong key", "getWebSkuInfo", {{"id", "sku-1"}}, std::nullopt},
        {"an id that is no text", "getarobj", {{"id", 2}}, std::nullopt},
        {"a path up", "getarobj", {{"id", "../descriptions/spu-2"}}, std::nullopt},
        {"a path down", "getWebSkuInfo", {{"sku_id", "x/../sku-1"}}, std::nullopt},
        {"an absolute path",
         "getWebSkuInfo",
         {{"sku_id", (Descriptions() / "sku-1").string()}},
         std::nullopt},
        {"no val", "getWebSkuInfo", nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Json reply = Ask(server, c.subcmd, c.val);
        // Stops here if the reply is no object, because the lines below index it by key.
        ASSERT_TRUE(reply.is_object());
        EXPECT_EQ(reply["cmd"], "fennickcommon");
        EXPECT_EQ(reply["subcmd"], c.subcmd);
        if (c.answer) {
            EXPECT_EQ(reply["err"], 200);
            EXPECT_EQ(reply["val"], *c.answer);
        } else {
            // The refusal stands in the body's err field; the HTTP status is still 200, or Ask
            // would have returned null.
            EXPECT_EQ(reply["err"], 404);
            EXPECT_FALSE(reply.value("errmsg", "").empty());
            EXPECT_FALSE(reply.contains("val"));
        }
    }
}

// The stored room of the examples completes its products from the examples' descriptions.
class ExampleDesign : public session_test::SessionTest {};

TEST_F(ExampleDesign, ProductsTakeTheirSizesFromTheDescriptions) {
    server.ServeDescriptions(Descriptions());
    // Descriptions, key and connection are set up first, so that they are in place when the hub
    // runs its first frame.
    Nubo::Encrypt::SetPublicKey(server.PublicKeyXml());
    Nubo::Connection::ServerConnect();
    app::DataManager* hub = CreateHub({{"SceneIndex", 1}, {"uid", "u1"}, {"token", "t"}});
    harness().Frame();
    hub->RemoveEvent();
    std::ifstream file(StoredRoom());
    const Json stored = Json::parse(file);
    app::SceneDataController::Instance()->pointers = {{0, 0, 0}};
    app::SceneDataController::Instance()->scale = 1;

    int finished = 0;
    app::CameraSettingData::Instace().InitData(stored);
    // Added only after InitData has returned, so the finish has to come in a later frame; one
    // reported during the call would be missed and Until would run out.
    hub->OnCameraSettingDataFinish.Add([&] { ++finished; });
    ASSERT_TRUE(Until([&] { return finished > 0; }));

    const auto& products = *app::CameraSettingData::Instace().LoginProductData;
    // Without a fixed count an empty list would pass the loop below unnoticed.
    ASSERT_EQ(products.size(), 2u);
    for (const app::ProductItemData& product : products) {
        SCOPED_TRACE(product.id);
        const Json description = Stored(product.id);
        const auto millimetres = [&](const char* axis) {
            const std::string text = description["size"][axis];
            // The sizes are stored as text. If one is no number, from_chars leaves the -1, which
            // cannot be mistaken for a size that was read as 0.
            float value = -1;
            std::from_chars(text.data(), text.data() + text.size(), value);
            return value;
        };
        EXPECT_EQ(product.Size, engine::Vector3(millimetres("x"), millimetres("y"), millimetres("z")));
        // An sku takes one unit for each entry of its obj_files; the other product is expected to
        // end up with two.
        EXPECT_EQ(product.OBJFILES->size(), product.type == "sku" ? description["obj_files"].size() : 2u);
    }
}

} // namespace
