/*
 * Checks how the shell changes scenes and how it shortens label text. SceneSwitchTest adds two
 * empty scenes and a controller to ShellTest, whose fake hub counts runs and holds the pending
 * load. The tests step the harness between an action and the check of its result.
 */
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/DonotDes.h"
#include "shell/ExtensionMethods.h"
#include "shell/Loading.h"
#include "shell/LoadingController.h"
#include "shell/StringEnum.h"
#include "tests/shell/ShellFixture.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

using app::MScene;
using engine::SceneManager;

TEST(StringEnumTest, EveryMemberNamesItsSceneAndOtherValuesNone) {
    const std::pair<MScene, const char*> names[] = {
        {MScene::MLoading, "MLoading"}, {MScene::AddModel, "AddModel"}, {MScene::BoxTest, "BoxTest"},
        {MScene::Loading, "Loading"},   {MScene::DravelAR, "DravelAR"},
    };
    for (const auto& [scene, name] : names)
        EXPECT_EQ(app::StringEnum::GetStringValue(scene), std::optional<std::string_view>(name));
    EXPECT_EQ(app::StringEnum::GetStringValue(static_cast<MScene>(5)), std::nullopt);
}

struct SceneSwitchTest : ShellTest {
    app::LoadingController* controller = nullptr;
    SceneSwitchTest() {
        SceneManager::SetBuildList({{1, "AddModel", [] {}}, {2, "Kept", [] {}}});
        controller = engine::SceneObject::Create("Controller")->AddComponent<app::LoadingController>();
        harness.Frame();
    }
};

TEST_F(SceneSwitchTest, SwitchToSceneLoadsItByNameAndANamelessValueLoadsNothing) {
    EXPECT_EQ(app::LoadingController::Instance(), controller);
    const std::string before = SceneManager::GetActiveScene().name();
    // No name belongs to 9, so there is no scene to load and the active one must stay.
    controller->SwitchToScene(static_cast<MScene>(9));
    harness.Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), before);
    controller->SwitchToScene(MScene::AddModel);
    harness.Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "AddModel");
}

TEST_F(SceneSwitchTest, SwitchSceneRunsTheStartUpAgainOneFrameLater) {
    for (const char* text : {"", "anything"}) {
        SCOPED_TRACE(text);
        // The count grows over both rounds, so each round compares with its own start.
        const int runs = hub->runs;
        controller->SwitchScene(text);
        EXPECT_EQ(hub->runs, runs);
        harness.Frame();
        EXPECT_EQ(hub->runs, runs + 1);
    }
}

TEST_F(SceneSwitchTest, DonotDesKeepsItsObjectThroughSceneLoads) {
    engine::Ref<engine::SceneObject> kept(engine::SceneObject::Create("kept"));
    kept->AddComponent<app::DonotDes>();
    // This one lacks DonotDes, so its end shows that the load really clears the old scene.
    engine::Ref<engine::SceneObject> dropped(engine::SceneObject::Create("dropped"));
    harness.Frame();
    SceneManager::LoadScene("Kept");
    harness.Frame();
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
}

TEST_F(SceneSwitchTest, LoadingReleasesTheHeldLoadOnceItsCountReaches100) {
    auto* loading = engine::SceneObject::Create("Loading")->AddComponent<app::Loading>();
    const std::string entry = SceneManager::GetActiveScene().name();
    hub->load = SceneManager::LoadSceneAsync("Kept");
    // Holds the load back, so the scene can change only when Loading lets it go.
    hub->load->allowSceneActivation = false;
    engine::Ref<app::Loading> alive(loading);
    int frames = 0;
    // Loading goes with the old scene, which ends the loop; the limit of 200 keeps a load that is
    // never released from hanging the test.
    while (alive && frames < 200) {
        EXPECT_EQ(SceneManager::GetActiveScene().name(), entry);
        harness.Frame();
        ++frames;
    }
    // One frame to reach 0.9, then 100 steps.
    EXPECT_EQ(frames, 101);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Kept");
}

TEST_F(ShellTest, SetTextShortensWhatDoesNotFitToTheVisibleCharacters) {
    auto* canvasText = engine::SceneObject::Create("label");
    canvasText->transform()->SetParent(parent(), false);
    auto* label = canvasText->AddComponent<engine::Text>();
    label->fontSize = 20; // 10 units a character below U+0080, 20 others; 24 a line
    engine::RectTransform::Of(*canvasText).SetSizeDelta({100, 30});
    struct Case {
        const char* value;
        const char* shown;
    };
    // The label is 100 wide and has room for one line: 10 narrow or 5 wide characters. The
    // ellipsis takes one of these places, so 12 narrow characters become 9 and the ellipsis, and 9
    // wide ones become 4 and the ellipsis.
    for (const Case& c :
         {Case{"fits", "fits"}, Case{"exactly10!", "exactly10!"}, Case{"one too many", "one too m…"},
          Case{"两个字", "两个字"}, Case{"十个字不合适的文本", "十个字不…"}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(&app::ExtensionMethods::SetText(*label, c.value), label);
        EXPECT_EQ(label->text, c.shown);
        EXPECT_EQ(engine::CharacterCount(label->text),
                  std::min(engine::CharacterCount(c.value), label->VisibleCharacters(c.value)));
    }
    // A height of 10 is less than one line of 24, yet the ellipsis is still shown. The case stands
    // outside the loop because its count of 1 is not the minimum that the loop checks for.
    engine::RectTransform::Of(*canvasText).SetSizeDelta({100, 10});
    app::ExtensionMethods::SetText(*label, "no line fits");
    EXPECT_EQ(label->text, "…");
}

} // namespace
