#include "catalogue/ProductPanel.h"
#include "devtests/DravelMain.h"
#include "devtests/LauncherScene.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "framework/net/Connection.h"
#include "session/ProductCategoryManager.h"
#include "tests/session/SessionFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace app {
namespace {

// The launcher's catalogue button in a session against the stand-in server.
class LauncherCatalogueTest : public session_test::SessionTest {
  protected:
    void TearDown() override {
        ProductCategoryManager::Instance().productCategorys.clear();
        ProductCategoryManager::Instance().Clean();
        session_test::SessionTest::TearDown();
    }

    static std::vector<ProductPanel*> Panels() {
        std::vector<ProductPanel*> panels;
        for (engine::SceneObject* root : engine::Runtime::Current().activeScene().GetRootGameObjects())
            for (ProductPanel* panel : root->GetComponentsInChildren<ProductPanel>(true))
                panels.push_back(panel);
        return panels;
    }
};

TEST_F(LauncherCatalogueTest, ASecondClickReloadsTheTreeAndShowsTheKeptPanelAgain) {
    std::vector<std::string> asked;
    server.OnCommand("fennickcommon", "productcategory", [&](const session_test::Json& message) {
        asked.push_back(message["val"]["module"]);
        return testing_support::StandInServer::Message({{"cmd", "fennickcommon"},
                                                        {"subcmd", "productcategory"},
                                                        {"err", 200},
                                                        {"val", session_test::Json::object()}});
    });
    // A photo session without a photo: the start-up sends nothing of its own.
    CreateHub({{"SceneIndex", 1}, {"uid", "u1"}});
    harness().Frame();
    Nubo::Connection::ServerConnect(); // this server's map, whatever an earlier test connected to
    std::vector<engine::SceneBuild> scenes;
    for (const char* name : {"Entry", "PhotoRoom", "Editor", "AR"})
        scenes.push_back({static_cast<int>(scenes.size()), name, [] {}});
    for (engine::SceneBuild& scene : LauncherScenes())
        scenes.push_back(std::move(scene));
    engine::SceneManager::SetBuildList(std::move(scenes));
    engine::SceneManager::LoadScene(kLauncherScene);
    ASSERT_TRUE(Until([] { return engine::SceneManager::GetActiveScene().name() == "DravelMain"; }));
    harness().Frame();
    DravelMain* launcher = nullptr;
    for (engine::SceneObject* root : engine::Runtime::Current().activeScene().GetRootGameObjects())
        if (!launcher) launcher = root->GetComponent<DravelMain>();
    ASSERT_NE(launcher, nullptr);
    auto press = [&] {
        ASSERT_TRUE(engine::EventSystem::current()->Click(launcher->Button_ProductPanel->gameObject()));
        harness().Frame();
    };

    press();
    ASSERT_TRUE(Until([&] { return static_cast<bool>(launcher->productPanel); }));
    EXPECT_EQ(asked.size(), 3u);
    ProductPanel* first = launcher->productPanel.get();
    first->gameObject()->SetActive(false);

    press();
    ASSERT_TRUE(Until([&] { return first->gameObject()->activeSelf(); }));
    EXPECT_EQ(asked.size(), 6u); // the tree is asked for again before the panel shows
    EXPECT_EQ(launcher->productPanel.get(), first);
    EXPECT_EQ(Panels().size(), 1u);
}

} // namespace
} // namespace app
