/*
 * Switches between two small scenes built by functions and checks when the switch happens, what
 * survives it and how a waiting caller learns of it. A load request only schedules the change; the
 * harness has to run a frame before the active scene is the new one. Objects marked with
 * DontDestroyOnLoad outlive the change, the others go with their scene.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "tests/support/Harness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::SceneManager;
using engine::SceneObject;

namespace {

struct Scenes : testing::Test {
    Scenes() {
        // Each entry gives the index, the name and the function that fills the scene; tests load
        // by either index or name.
        SceneManager::SetBuildList({{0, "Start", [] { SceneObject::Create("start object"); }},
                                    {1, "Editor", [] { SceneObject::Create("editor object"); }}});
    }
    test::Harness harness;

    static std::string RootNames() {
        std::string names;
        for (SceneObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
            names += root->name + ";";
        return names;
    }
};

TEST_F(Scenes, LoadTakesEffectAtTheEndOfTheFrameAndKeepsMarkedObjects) {
    ASSERT_TRUE(SceneManager::LoadScene(0));
    // Nothing has changed yet: the scene the harness began with is not in the build list, hence
    // -1.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), -1);
    harness.Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Start");
    EXPECT_EQ(RootNames(), "start object;");

    SceneObject* kept = SceneObject::Create("kept");
    // The mark moves the object to another scene that stays loaded, so it is absent from the
    // active scene's roots after the switch.
    engine::DontDestroyOnLoad(kept);
    engine::Ref<SceneObject> keptRef(kept);
    // A Ref tests false once its object is destroyed, so it can be checked after the load, when a
    // raw pointer would dangle.
    engine::Ref<SceneObject> dropped(SceneManager::GetActiveScene().GetRootGameObjects()[0]);
    // Kept now, because after the load GetActiveScene names the new scene.
    const int startHandle = SceneManager::GetActiveScene().handle();
    std::vector<std::string> unloaded;
    SceneManager::sceneUnloaded().Add([&](const engine::Scene& scene) { unloaded.push_back(scene.name()); });

    ASSERT_TRUE(SceneManager::LoadScene("Editor"));
    harness.Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(RootNames(), "editor object;");
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(dropped);
    EXPECT_THAT(unloaded, testing::ElementsAre("Start"));
    EXPECT_FALSE(SceneManager::IsSceneLoaded(startHandle));
    EXPECT_TRUE(SceneManager::IsSceneLoaded(kept->scene().handle()));
}

TEST_F(Scenes, AsyncLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
    auto load = SceneManager::LoadSceneAsync(1);
    ASSERT_NE(load, nullptr);
    // Must be set before a frame runs, or the scene would already be activated.
    load->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(load->progress(), 0);
    harness.Advance(1);
    // Loading is finished but activation is held back, so progress stops at 0.9 and the old scene
    // stays active.
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_NE(SceneManager::GetActiveScene().name(), "Editor");

    load->allowSceneActivation = true;
    harness.Frame();
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Editor");
}

TEST_F(Scenes, RoutineCanAwaitTheLoad) {
    struct Loader : engine::Component {
        engine::Routine Load() {
            // Resumes only after activation, so the name read next is the new scene's.
            co_await SceneManager::LoadSceneAsync("Editor");
            loaded = SceneManager::GetActiveScene().name();
        }
        std::string loaded;
    };
    SceneObject* host = SceneObject::Create("host");
    // The load destroys the scene in which the host was made; without the mark the component and
    // its waiting routine would go too.
    engine::DontDestroyOnLoad(host);
    auto* loader = host->AddComponent<Loader>();
    loader->StartRoutine(loader->Load());
    EXPECT_TRUE(harness.RunUntil([&] { return !loader->loaded.empty(); }, 1));
    EXPECT_EQ(loader->loaded, "Editor");
}

TEST_F(Scenes, UnknownScenesAreRefused) {
    EXPECT_FALSE(SceneManager::LoadScene(7));
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    // The asynchronous form reports an unknown scene at once with null, not with an operation that
    // never finishes.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
}

} // namespace
