/*
 * Starts sessions from different launch records and follows each one to a held scene load, a
 * warning or a quiet wait. A test builds the record, hands it to CreateHub, runs frames until
 * something shows, and then reads the hub and the SceneDataController singleton. Two signals tell
 * how far the start-up got: hub->async is set once a scene load is held, and warnings counts the
 * warnings put up. Tests that need a new session per row call Restart first and place files and
 * the hub after it, because the start-up works from the record the hub is created with. The later
 * tests leave the start-up for picture loading, file names, log purging and the file server.
 */
#include "framework/net/Connection.h"
#include "framework/net/Encrypt.h"
#include "session/Bridging.h"
#include "session/SceneDataController.h"
#include "tests/session/SessionFixture.h"

#include <algorithm>

using app::DataManager;
using app::SceneDataController;
using session_test::Json;

namespace {

// Used both to check the recorded request and to install a failing reply, so the success and the
// failure test stay on the same path.
constexpr const char* kCameraSetting = "/fennick/bcamerasettingmax/getCameraSettingbyid";

// Adds the two pushes a started session needs here: raising a usage event and letting a held load
// finish.
class StartupTest : public session_test::SessionTest {
  protected:
    // The tags of the usage records the event's handlers hand to the host.
    std::vector<std::string> Tags(const engine::Event<>& event) {
        // Drops the calls made before, by the start-up or an earlier event, so that the result
        // belongs to this event alone. The calls are read right after Raise, so the handlers must
        // reach the host within it.
        host.calls.clear();
        event.Raise();
        std::vector<std::string> tags;
        // The first argument is JSON text, and the tag of its first item is taken. An event that
        // records nothing gives an empty list.
        for (const auto& call : host.calls)
            if (call.method == "Tolka_RecordVelmor")
                tags.push_back(Json::parse(call.arguments.at(0))["items"][0]["tag"].get<std::string>());
        return tags;
    }

    // Gives an empty name while no scene has been activated, which is how the tests see that a
    // load is still held.
    std::string ActiveScene() const { return engine::SceneManager::GetActiveScene().name(); }

    // Lets the held load go, as the loading screen does at 100.
    bool OpenHeldScene(DataManager& hub, const std::string& scene) {
        // Without a held load there is nothing to release, so the caller gets false instead of a
        // null dereference.
        if (!hub.async) return false;
        hub.async->allowSceneActivation = true;
        return harness().RunUntil([&] { return ActiveScene() == scene; }, 2);
    }
};

using Tagged = std::vector<std::string>;

// Each row pairs a launch record with the request, progress, scene, usage tags and hub fields it
// must lead to.
TEST_F(StartupTest, EachSceneIndexStartsItsWay) {
    const Tagged none;
    // The usage context. The row that leaves it out expects no tag from any of the three events.
    const Json template_record = {
        {"scheme_edit_from", "app"}, {"scheme_edit_type", "template"}, {"is_own", "1"}};
    // Progress moves in steps of 16, so 32 stands for two finished steps, while AR without a
    // product holds its load at 0. SceneIndex works as a number or as text, as the "2" of the
    // update row shows.
    const struct {
        const char* what;
        Json record;
        const char* requestId; // id of the camera-setting request; none when none is sent
        Tagged finish, save, visit;
        int percentAtHeldLoad; // -1: no held load
        const char* scene;
        // Hub fields after the start-up. A missing type becomes "add"; add, clone and update give
        // create, redesign and edit. Only update keeps its slide_page_id: the clone row requests
        // d7 and still ends with an empty one.
        const char *type, *slidePageId, *editOpt;
    } cases[] = {
        {"photo room set-up",
         {{"SceneIndex", 1},
          {"uid", "u1"},
          {"token", "t"},
          {"type", "add"},
          {"slide_page_id", "old"},
          {"TextureBytes", "the photo"},
          {"record", template_record}},
         nullptr,
         {"quennet.lumora.realPhotos.newAddPro"},
         {"quennet.lumora.realPhotos.cancel"},
         {"quennet.lumora.realPhotos.visit"},
         32,
         "PhotoRoom",
         "add",
         "",
         "create"},
        {"editor on a cloned design",
         {{"SceneIndex", 2},
          {"uid", "u1"},
          {"token", "t"},
          {"type", "clone"},
          {"slide_page_id", "d7"},
          {"add_type", "soft"},
          {"record", template_record}},
         "d7",
         none,
         {"quennet.lumora.designPro.cancel"},
         {"quennet.lumora.designPro.visit"},
         32,
         "Editor",
         "clone",
         "",
         "redesign"},
        {"editor updating a design, no usage context",
         {{"SceneIndex", "2"}, {"uid", "u1"}, {"token", "t"}, {"type", "update"}, {"slide_page_id", "d9"}},
         "d9",
         none,
         none,
         none,
         32,
         "Editor",
         "update",
         "d9",
         "edit"},
        {"AR without a product, no type",
         {{"SceneIndex", 3}, {"uid", "u1"}, {"token", "t"}, {"product_id", ""}, {"record", template_record}},
         nullptr,
         {"quennet.lumora.realPhotos.newAddPro"},
         {"quennet.lumora.realPhotos.cancel"},
         {"quennet.lumora.realPhotos.visit"},
         0,
         "AR",
         "add",
         "",
         "create"},
    };
    // The usage server takes the records the events send.
    server.OnCommand("velmor", "add", [](const Json&) {
        return testing_support::StandInServer::Message({{"err", 200}});
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Comes before the photo is written and the hub is created, and the frames below are run
        // on the harness it returns.
        test::Harness& fresh = Restart();
        Json record = c.record;
        // TextureBytes carries a file path, not bytes. The text in the table only marks that a
        // photo is wanted; the real path depends on the data folder and is filled in here.
        if (record.contains("TextureBytes")) {
            session_test::WriteFile(DataFolder() / "room.jpg", session_test::Jpeg(8, 6));
            record["TextureBytes"] = (DataFolder() / "room.jpg").string();
        }
        ServeStoredRoom();
        // Compared as a difference, so requests from earlier rows do not disturb the count.
        const std::size_t postsBefore = server.Posts().size();
        DataManager* hub = CreateHub(record);
        // One frame takes the start-up far enough to switch the back key off, but not yet to its
        // end.
        fresh.Frame();
        EXPECT_FALSE(SceneDataController::Instance()->escBtn_canuse)
            << "the back key is off while the session starts";

        // hub->val is filled from the reply, so waiting for it means the request has been
        // answered. After that there must be exactly one new post, with the token as its
        // authorization and the design id in its body.
        if (c.requestId) {
            ASSERT_TRUE(Until([&] { return hub->val.has_value(); }));
            const auto posts = server.Posts();
            ASSERT_EQ(posts.size(), postsBefore + 1);
            EXPECT_EQ(posts.back().path, kCameraSetting);
            EXPECT_EQ(posts.back().authToken, "t");
            EXPECT_EQ(Json::parse(posts.back().body)["id"], c.requestId);
            EXPECT_EQ((*hub->val)["camerset"]["_id"]["$id"], "room-7");
        } else {
            // The photo and AR rows need no stored room, so nothing may be posted.
            EXPECT_EQ(server.Posts().size(), postsBefore);
        }
        // Passes as well when no command has arrived: it bars other commands and does not demand a
        // usage record.
        for (const auto& command : server.Commands())
            EXPECT_EQ(command.message["cmd"], "velmor") << "only usage records go over the channel";

        if (c.percentAtHeldLoad >= 0) {
            // An assertion that ends the test, because async is dereferenced below.
            ASSERT_TRUE(Until([&] { return hub->async != nullptr; }));
            EXPECT_EQ(hub->Loadingpercent(), c.percentAtHeldLoad);
            // Gives the load a frame in which it could activate, so the empty scene name shows
            // that it is held and not merely unfinished.
            fresh.Frame();
            EXPECT_EQ(ActiveScene(), "") << "activation waits for the loading screen";
            EXPECT_TRUE(SceneDataController::Instance()->escBtn_canuse);
            hub->async->allowSceneActivation = true;
            EXPECT_TRUE(fresh.RunUntil([&] { return ActiveScene() == c.scene; }, 2));
            // The same pointer must still be the instance, since the fields checked below are read
            // through hub after the scene has changed.
            EXPECT_EQ(DataManager::Instance(), hub) << "the hub outlives the scene load";
        } else {
            fresh.Advance(0.2);
            EXPECT_EQ(hub->async, nullptr);
        }
        EXPECT_EQ(hub->type, c.type);
        EXPECT_EQ(hub->slide_page_id, c.slidePageId);
        EXPECT_EQ(hub->scheme_edit_opt, c.editOpt);
        EXPECT_EQ(hub->user_id, "u1");
        // The tags follow the type: the add rows report under realPhotos, the clone row under
        // designPro and with no finish tag.
        EXPECT_EQ(Tags(hub->OnDesignFinsh), c.finish);
        EXPECT_EQ(Tags(hub->OnDesignSave), c.save);
        EXPECT_EQ(Tags(hub->OnDesignVisit), c.visit);
        EXPECT_EQ(warnings, 0);
    }
}

// The picture is stored as it was read and the turn is only noted. With a turn of 90 the
// background is still 8 wide and 6 high; RotateWithAngle applies the turn later.
TEST_F(StartupTest, PhotoSessionKeepsThePictureAndItsTurn) {
    const std::filesystem::path photo = DataFolder() / "room.jpg";
    session_test::WriteFile(photo, session_test::Jpeg(8, 6));
    // Set before the hub exists, so that the start-up finds it. The host gives text, and the hub
    // ends up with the number 90.
    host.exifInfo = "90";
    DataManager* hub = CreateHub({{"SceneIndex", 1}, {"uid", "u1"}, {"TextureBytes", photo.string()}});
    ASSERT_TRUE(Until([&] { return hub->async != nullptr; }));
    SceneDataController* scene = SceneDataController::Instance();
    EXPECT_EQ(scene->cameraset_type, "4");
    EXPECT_EQ(hub->rotate_Image, 90);
    ASSERT_TRUE(scene->background);
    EXPECT_EQ(scene->background->rect.width, 8);
    EXPECT_EQ(scene->background->rect.height, 6);
    // The cache is keyed by the full path and holds the very sprite that is shown, not a second
    // copy.
    EXPECT_EQ(scene->dic_Background.at(photo.string()), scene->background);
    EXPECT_TRUE(Logged("-----LoadLocalTexture begin----" + photo.string()));
    EXPECT_TRUE(Logged("--------DataManager LoadScene----------1"));
}

// The AR scene opens once the preselected product is described, with the description's units; a
// product the server does not know opens it without them.
TEST_F(StartupTest, ARSessionTakesThePreselectedProduct) {
    // Lies beside the data folder and is fixed before the loop, so the file written once serves
    // the rows that ask for p1.
    const std::filesystem::path descriptions = harness().dataFolder().parent_path() / "ar-descriptions";
    session_test::WriteFile(descriptions / "p1.json",
                            Json{{"obj_files", {{"a", {{"obj_file", {{"src_file", "sofa.obj"}}}}}}},
                                 {"size", {{"x", 2000}, {"y", 900}, {"z", 800}}}}
                                .dump());
    server.ServeDescriptions(descriptions);
    Nubo::Encrypt::SetPublicKey(server.PublicKeyXml());
    // C1 maps to the first category and C2 to the second; an empty classify falls to the second as
    // well. The last row asks for a product that has no description file.
    const struct {
        const char* classify;
        const char* category;
        const char* id;
    } cases[] = {{"C1", "家具", "p1"}, {"C2", "装饰物", "p1"}, {"", "装饰物", "unknown"}};
    for (const auto& c : cases) {
        test::Harness& fresh = Restart();
        // Connects anew after each Restart and before the hub is created, so the channel is there
        // when the start-up asks for the product.
        Nubo::Connection::ServerConnect();
        DataManager* hub = CreateHub({{"SceneIndex", 3},
                                      {"uid", "u1"},
                                      {"product_id", c.id},
                                      {"product_type", "sku"},
                                      {"product_third_classify", "c311"},
                                      {"classify", c.classify},
                                      {"name", "Sofa"}});
        fresh.Frame();
        // A preselected product delays the load, unlike the empty product_id in the test above,
        // which needs no description.
        EXPECT_EQ(hub->async, nullptr) << "the scene waits for the description";
        ASSERT_TRUE(Until([&] { return hub->async != nullptr; }));
        // OBJFILES is dereferenced in every row, so it must be set even for the unknown product,
        // which leaves it empty. The std::string makes == compare text; two plain char pointers
        // would compare addresses.
        EXPECT_EQ(hub->ProductItemData_AR.OBJFILES->size(), c.id == std::string("p1") ? 1u : 0u);
        EXPECT_EQ(hub->ProductItemData_AR.id, c.id);
        EXPECT_EQ(hub->ProductItemData_AR.type, "sku");
        EXPECT_EQ(hub->ProductItemData_AR.third_classify, "c311");
        EXPECT_EQ(hub->ProductItemData_AR.classify, c.category) << c.classify;
        EXPECT_EQ(hub->ProductItemData_AR.name, "Sofa");
        // A number of the product item itself, unrelated to the record's uid, which is the text
        // u1.
        EXPECT_GT(hub->ProductItemData_AR.uid, 0);
    }
}

// Start-ups that cannot go on put the warning up with the back key on, and open no scene.
TEST_F(StartupTest, FailedStartUpsWarnAndLetTheUserLeave) {
    // Installed once for all rows; only those that get as far as asking for the camera setting
    // meet it.
    server.OnPath(kCameraSetting, [](const std::string&) {
        return testing_support::StandInServer::Reply{500, "down", "text/plain"};
    });
    // Each row stops the start-up at a different point. none.jpg is never written, notes.jpg
    // exists but holds plain text, and the last record is a string, so it has no SceneIndex to
    // read.
    const struct {
        const char* what;
        Json record;
    } cases[] = {
        {"photo missing", {{"SceneIndex", 1}, {"uid", "u1"}, {"TextureBytes", "none.jpg"}}},
        {"photo is no picture", {{"SceneIndex", 1}, {"uid", "u1"}, {"TextureBytes", "notes.jpg"}}},
        {"camera setting fails", {{"SceneIndex", 2}, {"uid", "u1"}, {"token", "t"}, {"slide_page_id", "d1"}}},
        {"camera setting without a token", {{"SceneIndex", 2}, {"uid", "u1"}, {"slide_page_id", "d1"}}},
        {"editor without a session record", "not a record"},
    };
    // The usage server takes the records the events send.
    server.OnCommand("velmor", "add", [](const Json&) {
        return testing_support::StandInServer::Message({{"err", 200}});
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness& fresh = Restart();
        session_test::WriteFile(DataFolder() / "notes.jpg", "not a picture");
        Json record = c.record;
        // Turns the bare file name into a path in this row's data folder, which is known only
        // after Restart.
        if (record.is_object() && record.contains("TextureBytes"))
            record["TextureBytes"] = (DataFolder() / record["TextureBytes"]).string();
        DataManager* hub = CreateHub(record);
        fresh.Frame();
        ASSERT_TRUE(Until([&] { return warnings > 0; }));
        // Exactly one: a failed start-up must not put up a second warning for the same cause.
        EXPECT_EQ(warnings, 1);
        EXPECT_TRUE(SceneDataController::Instance()->escBtn_canuse);
        // Leaves time for work still under way, so that a load begun after the warning would be
        // caught below.
        Settle();
        EXPECT_EQ(hub->async, nullptr);
        // The photo rows finish one step of 16 before they fail, the editor rows none. is_object
        // is asked first because reading a key of a constant JSON string throws.
        EXPECT_EQ(hub->Loadingpercent(), c.record.is_object() && c.record["SceneIndex"] == 1 ? 16 : 0);
    }
}

TEST_F(StartupTest, PhotoSessionWithoutAPhotoWaitsWithTheBackKeyOn) {
    DataManager* hub = CreateHub({{"SceneIndex", 1}, {"uid", "u1"}});
    // There is no event to wait for, so time is simply let pass before checking that nothing has
    // started.
    harness().Advance(0.2);
    EXPECT_TRUE(Logged("----GetTexturePath is NULL----"));
    EXPECT_TRUE(SceneDataController::Instance()->escBtn_canuse);
    EXPECT_EQ(hub->async, nullptr);
    EXPECT_EQ(hub->Loadingpercent(), 0);
}

// The session has no photo and waits quietly, so each warning counted comes from a code triggered
// here.
TEST_F(StartupTest, StartUpReplyCodesWarnUntilTheListenerGoes) {
    DataManager* hub = CreateHub({{"SceneIndex", 1}, {"uid", "u1"}});
    harness().Frame();
    // 0 and 200 count as success and stay silent; 500 and -1 below both warn.
    for (const int code : {0, 200})
        app::EventManager::Instance().TriggerEvent(app::EventKey::OnReturnErr, code);
    EXPECT_EQ(warnings, 0);
    app::EventManager::Instance().TriggerEvent(app::EventKey::OnReturnErr, 500);
    EXPECT_EQ(warnings, 1);
    // The count goes from 1 to 2 with the next code. A second listener added by Run would make it
    // 3.
    hub->Run(); // a host re-entry keeps one listener
    app::EventManager::Instance().TriggerEvent(app::EventKey::OnReturnErr, -1);
    EXPECT_EQ(warnings, 2);
    // Empties the stored callback as well as ending the listening, so the last code leaves the
    // count at 2.
    hub->RemoveEvent();
    EXPECT_FALSE(hub->_callback);
    app::EventManager::Instance().TriggerEvent(app::EventKey::OnReturnErr, -1);
    EXPECT_EQ(warnings, 2);
}

TEST_F(StartupTest, LoadingSteps) {
    DataManager* hub = CreateHub({{"SceneIndex", 1}, {"uid", "u1"}});
    // The rows build on each other, so their order matters. One step gives 16, then 0 and -2
    // change nothing, and three more steps give 16 + 48 = 64.
    const struct { int howmany, percent; } cases[] = {{1, 16}, {0, 16}, {-2, 16}, {3, 64}};
    for (const auto& c : cases) {
        hub->DoFinish(c.howmany);
        EXPECT_EQ(hub->Loadingpercent(), c.percent) << c.howmany;
    }
}

// LoadTexture asks for the picture under /files/ with /size/200 appended. A reply that is no
// picture and a missing path must end alike: one warning, no load, no background.
TEST_F(StartupTest, StoredRoomBackground) {
    server.OnPath("/files/rooms/bg.jpg/size/200", [](const std::string&) {
        return testing_support::StandInServer::Reply{200, session_test::Jpeg(20, 10), "image/jpeg"};
    });
    // Status 200 with JSON in the body, so the status alone cannot make a load succeed.
    server.OnPath("/files/rooms/text.jpg/size/200", [](const std::string&) {
        return testing_support::StandInServer::Reply{200, "{}", "application/json"};
    });
    const struct {
        const char* path;
        bool opens;
    } cases[] = {{"rooms/bg.jpg", true}, {"rooms/text.jpg", false}, {"rooms/missing.jpg", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        test::Harness& fresh = Restart();
        DataManager* hub = CreateHub({{"SceneIndex", 1}, {"uid", "u1"}});
        fresh.Frame();
        // The start-up without a photo has already switched the back key on. Switching it off by
        // hand lets the later check prove that LoadTexture turns it on, whichever way it ends.
        SceneDataController::Instance()->escBtn_canuse = false;
        hub->StartRoutine(hub->LoadTexture(c.path));
        // Accepts either ending, so a wrong one fails in the checks below and not by running out
        // of time.
        ASSERT_TRUE(Until([&] { return hub->async || warnings > 0; }));
        EXPECT_EQ(hub->async != nullptr, c.opens);
        EXPECT_EQ(warnings, c.opens ? 0 : 1);
        EXPECT_EQ(hub->Loadingpercent(), c.opens ? 16 : 0);
        EXPECT_TRUE(SceneDataController::Instance()->escBtn_canuse);
        EXPECT_EQ(SceneDataController::Instance()->background != nullptr, c.opens);
        EXPECT_TRUE(SceneDataController::Instance()->dic_Background.empty())
            << "the start-up background is not kept";
        if (c.opens) {
            // The stored room opens the Editor scene, although the session was started with
            // SceneIndex 1.
            EXPECT_TRUE(OpenHeldScene(*hub, "Editor"));
        }
    }
}

TEST_F(StartupTest, ScreenSizeBackgroundsAreCached) {
    // Counts downloads, to tell a cached picture from one fetched again.
    int served = 0;
    // The path carries 1920 by 1080; the 2048 passed by the caller does not appear in it.
    server.OnPath("/files/views/v1.jpg/height/1920/width/1080", [&](const std::string&) {
        ++served;
        return testing_support::StandInServer::Reply{200, session_test::Jpeg(4, 4), "image/jpeg"};
    });
    DataManager* hub = CreateHub({{"SceneIndex", 1}, {"uid", "u1"}});
    harness().Frame();
    std::vector<std::shared_ptr<const engine::Sprite>> loaded;
    const auto keep = [&](std::shared_ptr<const engine::Sprite> sprite) {
        loaded.push_back(std::move(sprite));
    };

    hub->StartRoutine(hub->LoadTextureWithPathAndSize("views/v1.jpg", 2048, keep));
    ASSERT_TRUE(Until([&] { return !loaded.empty(); }));
    ASSERT_TRUE(loaded[0]);
    hub->StartRoutine(hub->LoadTextureWithPathAndSize("views/v1.jpg", 2048, keep));
    // No frame runs between StartRoutine and this check, so a cached picture must reach the
    // callback before the routine first waits.
    ASSERT_EQ(loaded.size(), 2u) << "a cached picture is handed over at once";
    EXPECT_EQ(loaded[1], loaded[0]);
    EXPECT_EQ(served, 1);

    hub->StartRoutine(hub->LoadTextureWithPathAndSize("views/missing.jpg", 2048, keep));
    // A failed download never calls keep, so the log line is the only sign that it has ended.
    ASSERT_TRUE(Until([&] { return Logged("views/missing.jpg/height/1920/width/1080 cannot be loaded"); }));
    Settle();
    EXPECT_EQ(loaded.size(), 2u) << "a failed download is only logged";
    // Only v1.jpg is kept; the failed path leaves no empty entry behind.
    EXPECT_EQ(SceneDataController::Instance()->dic_Background.size(), 1u);
}

TEST_F(StartupTest, ReturnStopsTheStartUpAndLeaves) {
    const std::filesystem::path photo = DataFolder() / "room.jpg";
    session_test::WriteFile(photo, session_test::Jpeg(8, 6));
    DataManager* hub = CreateHub({{"SceneIndex", 1}, {"uid", "u1"}, {"TextureBytes", photo.string()}});
    harness().Frame(); // the photo is being read
    hub->Return();
    // Long enough for the photo to have been loaded had the loader gone on.
    Settle();
    EXPECT_EQ(hub->async, nullptr) << "the photo loader was stopped";
    // The host must be told to finish exactly once, with no arguments.
    EXPECT_EQ(
        std::count(host.calls.begin(), host.calls.end(), testing_support::RecordingHost::Call{"Finish", {}}),
        1);
    // This code warns in a running session. Silence here shows that Return has also removed the
    // listener.
    app::EventManager::Instance().TriggerEvent(app::EventKey::OnReturnErr, 500);
    EXPECT_EQ(warnings, 0);
}

// A uid is used as a file name only if it stays a single plain name. Empty and dot names, both
// kinds of slash and an embedded null character give no name at all.
TEST_F(StartupTest, DraftFileNamesStayInTheDataFolder) {
    EXPECT_EQ(DataManager::LocalDataName("u1"), "u1");
    // The explicit length 2 keeps the null character; built from the literal alone, the string
    // would end after u.
    for (const std::string& uid :
         std::vector<std::string>{"", ".", "..", "../u1", "a/b", "a\\b", std::string("u\0", 2)})
        EXPECT_EQ(DataManager::LocalDataName(uid), std::nullopt) << uid;
}

TEST_F(StartupTest, DatedLogsOlderThanTenDaysGo) {
    const std::filesystem::path logs = DataFolder() / "log";
    // A name counts as midnight of its day and only whole days are compared: against 12 March
    // 10:00, 1 March is 11 days old and goes, 2 March is 10 and stays. In a subfolder, a name that
    // is no real eight-digit date goes too.
    const struct {
        const char* file;
        bool kept;
    } cases[] = {
        {"http/20250301.txt", false},                               // 11 days and 10 hours
        {"http/20250302.txt", true},                                // 10 days and 10 hours
        {"http/20250312.json", true}, {"http/20250320.txt", true},  // ahead of the clock
        {"run/notadate.txt", false},  {"run/20250230.txt", false},  // no such day
        {"run/2025031.txt", false},   {"loose-20250101.txt", true}, // not in a subfolder
    };
    for (const auto& c : cases)
        session_test::WriteFile(logs / c.file, "x");
    DataManager::PurgeDatedLogs(Nubo::Utils::DateTime::FromParts(2025, 3, 12, 10));
    for (const auto& c : cases)
        EXPECT_EQ(std::filesystem::exists(logs / c.file), c.kept) << c.file;
    // With the folder gone, a purge must simply return and not throw.
    std::filesystem::remove_all(logs);
    DataManager::PurgeDatedLogs(Nubo::Utils::DateTime::Now());
}

} // namespace

namespace {

// The demo's file server: pictures by path, whatever size is asked, and nothing outside its folder.
TEST_F(StartupTest, ServedFolderGivesPicturesAndNothingOutside) {
    // The served folder lies inside the data folder, so secret.jpg is exactly one level above what
    // may be served.
    const std::filesystem::path served = DataFolder() / "served";
    session_test::WriteFile(served / "rooms" / "a.jpg", session_test::Jpeg(6, 4));
    session_test::WriteFile(DataFolder() / "secret.jpg", session_test::Jpeg(2, 2));
    server.ServeFolder("/files/", served);
    DataManager* hub = CreateHub({{"SceneIndex", 1}, {"uid", "u1"}});
    harness().Frame();
    std::shared_ptr<const engine::Sprite> loaded;
    // The request carries a size in its path, yet the picture comes back in its own width of 6.
    hub->StartRoutine(hub->LoadTextureWithPathAndSize(
        "rooms/a.jpg", 2048,
        [&](std::shared_ptr<const engine::Sprite> sprite) { loaded = std::move(sprite); }));
    ASSERT_TRUE(Until([&] { return loaded != nullptr; }));
    EXPECT_EQ(loaded->rect.width, 6);

    // The dots are percent-encoded, so they reach the server as written unless it decodes them.
    // The last path names a folder, which is no picture either.
    for (const char* path :
         {"/files/%2e%2e/secret.jpg", "/files/rooms/%2e%2e/%2e%2e/secret.jpg", "/files/rooms"}) {
        // Sent directly and not through the hub, because the status code itself is checked.
        engine::net::HttpRequest request;
        request.url = server.Address() + path;
        engine::net::HttpOperation get = engine::net::HttpClient::Send(request);
        ASSERT_TRUE(Until([&] { return get.done(); }));
        EXPECT_EQ(get.response().status, 404) << path;
    }
}

} // namespace
