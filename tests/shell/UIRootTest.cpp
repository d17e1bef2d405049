/*
 * Checks the shell's UI root in a running scene: which object the static instance names as roots
 * come and go, how its parts are wired and ordered, and when its event fires. The fixture must
 * already have put one root in the scene. After creating or destroying a root, the test runs a
 * frame before it reads the instance again.
 */
#include "engine/ui/Button.h"
#include "tests/shell/ShellFixture.h"

#include <vector>

namespace {

using app::UIRoot;

TEST_F(ShellTest, TheUIRootCreatedLastIsTheInstance) {
    UIRoot* first = UIRoot::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject(), root);
    EXPECT_TRUE(first->LoadingImage);
    EXPECT_TRUE(first->Center);
    EXPECT_TRUE(first->Top);
    EXPECT_TRUE(first->Image);
    EXPECT_FALSE(first->Image->gameObject()->activeSelf());
    // The frozen frame must not cover the dialogs and toasts shown over it.
    EXPECT_LT(first->Image->transform()->GetSiblingIndex(), first->Center->GetSiblingIndex());
    EXPECT_LT(first->Image->transform()->GetSiblingIndex(), first->Top->GetSiblingIndex());
    engine::Transform* showButtons = first->transform()->Find("Button_Showbuttons");
    ASSERT_NE(showButtons, nullptr);
    EXPECT_NE(showButtons->gameObject()->GetComponent<engine::Button>(), nullptr);
    EXPECT_FALSE(showButtons->gameObject()->activeSelf());

    engine::SceneObject* second = engine::Resources::Instantiate("Prefabs/UIRoot");
    harness.Frame();
    EXPECT_EQ(UIRoot::Instance()->gameObject(), second);
    engine::Destroy(second);
    harness.Frame();
    // The first root was not destroyed by this test, yet it does not become the instance again:
    // losing the newest root leaves null.
    EXPECT_EQ(UIRoot::Instance(), nullptr);
}

TEST_F(ShellTest, XuanfuAnNiuShowRaisesOnEverySet) {
    UIRoot* ui = UIRoot::Instance();
    EXPECT_TRUE(ui->XuanfuAnNiuShow());
    std::vector<bool> raised;
    ui->xuanfuAnNiu_Show.Add([&](bool shown) { raised.push_back(shown); });
    ui->SetXuanfuAnNiuShow(true);
    ui->SetXuanfuAnNiuShow(false);
    // Repeats the value already set, to show that listeners hear about each call and not just
    // about changes.
    ui->SetXuanfuAnNiuShow(false);
    EXPECT_EQ(raised, (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(ui->XuanfuAnNiuShow());
}

} // namespace
