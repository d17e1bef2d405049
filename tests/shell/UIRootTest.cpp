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

    engine::SceneObject* second = engine::Resources::Instantiate("Prefabs/UIRoot");
    harness.Frame();
    EXPECT_EQ(UIRoot::Instance()->gameObject(), second);
    engine::Destroy(second);
    harness.Frame();
    EXPECT_EQ(UIRoot::Instance(), nullptr);
}

TEST_F(ShellTest, XuanfuAnNiuShowRaisesOnEverySet) {
    UIRoot* ui = UIRoot::Instance();
    EXPECT_TRUE(ui->XuanfuAnNiuShow());
    std::vector<bool> raised;
    ui->xuanfuAnNiu_Show.Add([&](bool shown) { raised.push_back(shown); });
    ui->SetXuanfuAnNiuShow(true);
    ui->SetXuanfuAnNiuShow(false);
    ui->SetXuanfuAnNiuShow(false);
    EXPECT_EQ(raised, (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(ui->XuanfuAnNiuShow());
}

} // namespace
