/*
 * Presses the launcher's product panel and related-goods buttons in a session whose requests are
 * answered by handlers set on the test server. Each handler notes its requests in asked, so a test
 * can tell a new request from a reused result. Handlers are registered first, then OpenLauncher
 * creates the hub, connects and loads the launcher, and only then are buttons pressed. Replies
 * arrive some frames later, so results that depend on them are awaited with Until.
 */
#include "catalogue/ProductPanel.h"
#include "catalogue/RelatedGoods.h"
#include "devtests/DravelMain.h"
#include "devtests/LauncherScene.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "framework/net/Connection.h"
#include "session/Interface.h"
#include "session/ProductCategoryManager.h"
#include "shell/EventManager.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneQuery.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace app {
namespace {

// The launcher's catalogue button in a session against the stand-in server.
class LauncherCatalogueTest : public session_test::SessionTest {
  protected:
    // The category data sits in a shared instance that outlives the test, so it is emptied here;
    // otherwise the next test could start with this one's tree. The base class tears down last.
    void TearDown() override {
        ProductCategoryManager::Instance().productCategorys.clear();
        ProductCategoryManager::Instance().Clean();
        session_test::SessionTest::TearDown();
    }

    // A photo session without a photo (its start-up sends nothing of its own), then the launcher.
    DravelMain* OpenLauncher() {
        CreateHub({{"SceneIndex", 1}, {"uid", "u1"}, {"token", "session-token"}});
        harness().Frame();
        Nubo::Connection::ServerConnect(); // this server's map, whatever an earlier test connected to
        std::vector<engine::SceneBuild> scenes;
        // The size before each push becomes the index, so Entry gets 0 and AR gets 3. The
        // launcher's scenes follow with the indices they already carry, and kLauncherScene refers
        // to those.
        for (const char* name : {"Entry", "PhotoRoom", "Editor", "AR"})
            scenes.push_back({static_cast<int>(scenes.size()), name, [] {}});
        for (engine::SceneBuild& scene : LauncherScenes())
            scenes.push_back(std::move(scene));
        engine::SceneManager::SetBuildList(std::move(scenes));
        engine::SceneManager::LoadScene(kLauncherScene);
        // A wait that runs out gives null, which the ASSERT_NE in the test reports.
        if (!Until([] { return engine::SceneManager::GetActiveScene().name() == "DravelMain"; }))
            return nullptr;
        harness().Frame();
        return test::FindInScene<DravelMain>(false);
    }

    void Press(const engine::Ref<engine::Button>& button) {
        ASSERT_TRUE(button);
        ASSERT_TRUE(engine::EventSystem::current()->Click(button->gameObject()));
        harness().Frame();
    }
};

TEST_F(LauncherCatalogueTest, ASecondClickReloadsTheTreeAndShowsTheKeptPanelAgain) {
    std::vector<std::string> asked;
    // Each request is noted by its module and answered with an empty val object. The test looks at
    // how many requests were made and when, not at any categories.
    server.OnCommand("fennickcommon", "productcategory", [&](const session_test::Json& message) {
        asked.push_back(message["val"]["module"]);
        return testing_support::StandInServer::Message({{"cmd", "fennickcommon"},
                                                        {"subcmd", "productcategory"},
                                                        {"err", 200},
                                                        {"val", session_test::Json::object()}});
    });
    DravelMain* launcher = OpenLauncher();
    ASSERT_NE(launcher, nullptr);
    const auto press = [&] { Press(launcher->Button_ProductPanel); };

    press();
    // The panel appears only once the replies are in, so it has to be awaited and cannot be
    // checked straight after the click.
    ASSERT_TRUE(Until([&] { return static_cast<bool>(launcher->productPanel); }));
    // One load of the tree takes three requests, so the second click must bring the total to 3 + 3
    // = 6.
    EXPECT_EQ(asked.size(), 3u);
    ProductPanel* first = launcher->productPanel.get();
    // Hidden by hand, so that being active again can only come from the second click.
    first->gameObject()->SetActive(false);

    press();
    ASSERT_TRUE(Until([&] { return first->gameObject()->activeSelf(); }));
    EXPECT_EQ(asked.size(), 6u); // the tree is asked for again before the panel shows
    // The same object and a single panel in the scene: the second click reuses the first panel and
    // builds no other.
    EXPECT_EQ(launcher->productPanel.get(), first);
    EXPECT_EQ(test::FindAllInScene<ProductPanel>().size(), 1u);
}

TEST_F(LauncherCatalogueTest, ASecondRelatedGoodsClickOpensNothingUntilTheStripIsGone) {
    std::vector<std::string> asked;
    // Notes the id and the third_classify of each request as one string, then returns a single
    // page with a single item, which becomes the strip's first item below.
    server.OnPath(std::string(Interface::Paths::RelatedGoods), [&](const std::string& body) {
        const session_test::Json request = session_test::Json::parse(body);
        asked.push_back(request["id"].get<std::string>() + " " +
                        request["third_classify"].get<std::string>());
        const session_test::Json entry = {{"type", "sku"},   {"_id", {{"$id", "sofa-1"}}},
                                          {"name", "Sofa"},  {"third_classify", "B22"},
                                          {"classify", "B"}, {"info", session_test::Json::object()}};
        return testing_support::StandInServer::Val({{"pagetotal", 1}, {"list", {entry}}});
    });
    DravelMain* launcher = OpenLauncher();
    ASSERT_NE(launcher, nullptr);
    test::LogCapture log;

    Press(launcher->Button_RelatedGoods);
    // The strip itself exists right after the click, while its items wait for the server's reply.
    ASSERT_EQ(test::FindAllInScene<RelatedGoods>().size(), 1u);
    RelatedGoods* strip = test::FindAllInScene<RelatedGoods>().front();
    ASSERT_TRUE(Until([&] { return !strip->items.empty(); }));
    EXPECT_EQ(asked, std::vector<std::string>{launcher->relatedGoodsId + " B22"});

    Press(launcher->Button_RelatedGoods); // the pick's key is taken by the first click
    // One more frame gives a second strip or request the chance to show up before the counts are
    // taken.
    harness().Frame();
    EXPECT_EQ(test::FindAllInScene<RelatedGoods>().size(), 1u);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(log.contains("already open"));

    // The first click's listener is still the one that answers a pick.
    EventManager::Instance().TriggerEvent(EventKey::OnRelatedGoodstItemSelect); // no tile: no line
    ASSERT_TRUE(strip->items.front());
    strip->OnClick_ProductItem(*strip->items.front());
    // Exactly one line: a second listener left by the refused click would have logged the same
    // pick twice.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "---------------Sofa"), 1);
    // Counts by prefix alone, so a line logged for the event without a tile would raise this to 2.
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& line) { return line.starts_with("---------------"); }),
              1);

    engine::Destroy(strip->gameObject());
    // The destruction has to finish and give up the pick's key, or the next click would be refused
    // like the second one.
    harness().Frame();
    Press(launcher->Button_RelatedGoods);
    EXPECT_EQ(test::FindAllInScene<RelatedGoods>().size(), 1u);
    // The refused click sent nothing, so the request of the new strip is number 2.
    ASSERT_TRUE(Until([&] { return asked.size() == 2; }));
}

} // namespace
} // namespace app
