/*
 * Opens each developer scene in turn and checks that it becomes active under its name, that its
 * main parts are present and that no error is logged. The rows of one table supply the scene's
 * index, its name and a check of its parts, which runs only after the scene has had 0.2 seconds to
 * start.
 */
#include "devtests/LauncherScene.h"

#include "devtests/DravelMain.h"
#include "devtests/Test.h"
#include "devtests/fffff.h"
#include "devtests/newnewnew.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneQuery.h"

#include <functional>
#include <gtest/gtest.h>

namespace app {
namespace {

TEST(LauncherSceneTest, EachDeveloperSceneOpensWithoutErrorsAndItsParts) {
    const struct {
        int index;
        const char* name;
        std::function<bool()> ready;
    } cases[] = {
        {kLauncherScene, "DravelMain",
         [] {
             const DravelMain* launcher = test::FindInScene<DravelMain>(false);
             return launcher && launcher->UIButtons && launcher->Button_MessageInput && launcher->ScanTip;
         }},
        {kTestBehavioursScene, "TestBehaviours",
         [] { return test::FindInScene<app::Test>(false) != nullptr; }},
        {kPlaneFromPointsScene, "PlaneFromPoints",
         [] {
             const fffff* room = test::FindInScene<fffff>(false);
             const newnewnew* solver = test::FindInScene<newnewnew>(false);
             // Each reference is tested before it is followed, so a missing object fails the row
             // and does not crash it. The mesh filter on g1 is taken for granted.
             return room && room->g1 && room->g1->GetComponent<engine::MeshFilter>()->sharedMesh && solver &&
                    solver->go;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each row, so nothing from the previous scene carries over.
        test::Harness harness;
        engine::SceneManager::SetBuildList(LauncherScenes());
        test::LogCapture log;
        engine::SceneManager::LoadScene(c.index);
        harness.Advance(0.2);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), c.name);
        EXPECT_TRUE(c.ready());
        // The streamed text is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    }
}

} // namespace
} // namespace app
