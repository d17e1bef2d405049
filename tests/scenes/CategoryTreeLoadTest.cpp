#include "engine/core/Debug.h"
#include "engine/scene/SceneManager.h"
#include "scenes/SceneBuildList.h"
#include "session/ProductCategoryManager.h"
#include "session/ProductPanelData.h"
#include "tests/support/Harness.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The editor scene loads the category tree when it starts and marks its end for the catalogue (the AR
// scene's load is tested with AR mode). Without a session every module is asked for, reported
// unanswerable, and left empty.
TEST(CategoryTreeLoadTest, TheEditorSceneLoadsTheTreeAndMarksItsEnd) {
    std::vector<std::string> log;
    const engine::Debug::Sink previousSink =
        engine::Debug::SetSink([&](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    test::Harness harness;
    engine::SceneManager::SetBuildList(app::SceneBuildList());
    app::ProductCategoryManager& filter = app::ProductCategoryManager::Instance();
    app::ProductPanelData& query = app::ProductPanelData::Instance();
    for (const int scene : {app::kEditorScene}) {
        SCOPED_TRACE(scene);
        log.clear();
        query.isInitFinish = false;
        filter.productCategorys["C9"] = {}; // a tree of an earlier scene goes
        engine::SceneManager::LoadScene(scene);
        harness.Frame();
        harness.Frame();
        EXPECT_TRUE(query.isInitFinish);
        std::vector<std::string> modules;
        for (const auto& [module, tree] : filter.productCategorys)
            modules.push_back(module);
        EXPECT_EQ(modules, (std::vector<std::string>{"C8", "C4", "C3"}));
        EXPECT_EQ(std::count(log.begin(), log.end(),
                             "ProductCategoryManager: no session to ask for the categories of C4"),
                  1);
    }
    filter.productCategorys.clear();
    query.isInitFinish = false;
    engine::Debug::SetSink(previousSink);
}

} // namespace
