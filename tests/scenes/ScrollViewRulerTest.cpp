/*
 * Checks a length ruler whose large wheel picks metres or feet and whose small wheel picks the
 * centimetres or inches left over. The two converters are tested on plain numbers, the rest on a
 * live ruler that the fixture opens at 1 m 0 cm. Values enter in two ways: Flick plays a user's
 * change, which ends in the listener, while ChangeValue sets both wheels from code and reports
 * nothing. A unit switch converts the held value and refits the small wheel.
 */
#include "scenes/ScrollViewRuler.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "scenes/RoomSetupTemplates.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <vector>

using app::MScrollRect;
using app::ScrollViewRuler;

namespace {

// Both directions drop the fraction of the smaller unit: 100 cm is 39.37 in, so 39 in or 3 ft 3
// in; 66 in is 167.64 cm, so 1 m 67 cm.
TEST(ScrollViewRulerUnits, ConvertInWholeNumbersTruncating) {
    struct Case {
        int centimetres, feet, inches;
    };
    // 254 cm is 100 in exactly, which floating division can land just below.
    for (const Case& c :
         {Case{100, 3, 3}, Case{30, 0, 11}, Case{1299, 42, 7}, Case{254, 8, 4}, Case{0, 0, 0}}) {
        const auto imperial = ScrollViewRuler::ToImperial(c.centimetres);
        EXPECT_EQ(imperial.feet, c.feet) << c.centimetres;
        EXPECT_EQ(imperial.inches, c.inches) << c.centimetres;
    }
    struct Back {
        int inches, metres, centimetres;
    };
    for (const Back& c : {Back{66, 1, 67}, Back{11, 0, 27}, Back{511, 12, 97}, Back{100, 2, 54}}) {
        const auto metric = ScrollViewRuler::ToMetric(c.inches);
        EXPECT_EQ(metric.metres, c.metres) << c.inches;
        EXPECT_EQ(metric.centimetres, c.centimetres) << c.inches;
    }
}

class ScrollViewRulerTest : public testing::Test {
  protected:
    void SetUp() override {
        app::RegisterRoomSetupTemplates();
        engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        ruler = ScrollViewRuler::Show(canvas->transform(), 1, 0);
        ASSERT_NE(ruler, nullptr);
        ruler->OnRulerValueChange = [this](float cm) { reported.push_back(cm); };
        harness.Frame();
    }

    MScrollRect& First() const { return *ruler->FirstScrollRect; }
    MScrollRect& Second() const { return *ruler->SecondScrollRect; }
    // The user flicks a wheel onto a value.
    void Flick(MScrollRect& wheel, int value) const {
        wheel.SetValue(value);
        // The handler is told which wheel moved, because a change of the large one also refits the
        // range of the small one.
        ruler->OnValueChange(value, wheel, 1);
    }
    // Entries the wheel shows.
    static int Entries(const MScrollRect& wheel) {
        int shown = 0;
        const engine::Transform* content = wheel.mContainerTrans->transform();
        for (int i = 0; i < content->childCount(); ++i)
            if (content->GetChild(i)->gameObject()->activeSelf()) ++shown;
        return shown;
    }

    test::Harness harness;
    ScrollViewRuler* ruler = nullptr;
    std::vector<float> reported;
};

TEST_F(ScrollViewRulerTest, SmallWheelRangeFollowsTheLargeWheelInBothSystems) {
    struct Case {
        int type, large, small;
        int min, max, kept;
    };
    // Zero on the large wheel leaves a lower limit of 30 cm or 11 in, and 42 ft ends at 7 in. So a
    // 10 flicked at 0 m is kept as 30, and a 10 at 42 ft as 7.
    const Case cases[] = {
        {0, 0, 10, 30, 99, 30}, {0, 1, 10, 0, 99, 10},  {0, 12, 99, 0, 99, 99}, {1, 0, 3, 11, 11, 11},
        {1, 42, 10, 0, 7, 7},   {1, 20, 10, 0, 11, 10}, {1, 0, 11, 11, 11, 11},
    };
    for (const Case& c : cases) {
        // The trace joins both inputs in one number: 1042 means inches at 42 ft.
        SCOPED_TRACE(c.type * 1000 + c.large);
        if (c.type == 0)
            ruler->ChangeValueCM();
        else
            ruler->ChangeValueINCH();
        // The large wheel goes first, since it sets the range into which the small value is then
        // fitted.
        Flick(First(), c.large);
        Flick(Second(), c.small);
        EXPECT_EQ(Second().MinValue, c.min);
        EXPECT_EQ(Second().MaxValue, c.max);
        EXPECT_EQ(Second().CurrentValue(), c.kept);
        EXPECT_EQ(c.type == 0 ? ruler->ValueCM : ruler->ValueINCH, c.kept);
        EXPECT_EQ(Entries(Second()), c.max - c.min + 1);
    }
}

TEST_F(ScrollViewRulerTest, ValuesAgreeInBothSystemsAndTheListenerGetsCentimetres) {
    EXPECT_EQ(ruler->ValueINFT, 3);
    EXPECT_EQ(ruler->ValueINCH, 3);
    ruler->ChangeValueINCH();
    EXPECT_EQ(ruler->type, 1);
    EXPECT_EQ(First().scrollRectType, app::ScrollRectType::Main_INFT);
    EXPECT_EQ(First().MaxValue, 42);
    EXPECT_EQ(First().CurrentValue(), 3);
    ruler->ChangeValueCM();
    // The metric pair cannot be recomputed from the imperial one: 3 ft 3 in is 39 in, which would
    // come back as 99 cm.
    EXPECT_EQ(ruler->ValueM, 1) << "a round trip keeps the metric value";
    EXPECT_EQ(ruler->ValueCM, 0);

    ruler->ChangeValueINCH();
    Flick(First(), 5);
    Flick(Second(), 6);
    EXPECT_EQ(ruler->ValueM, 1);
    EXPECT_EQ(ruler->ValueCM, 67);
    ASSERT_EQ(reported.size(), 2u);
    // The listener gets 66 in times 2.54 with its fraction, while the metric fields hold the
    // truncated 1 m 67 cm.
    EXPECT_NEAR(reported.back(), 167.64f, 1e-3f);
}

TEST_F(ScrollViewRulerTest, UnitSwitchRechecksTheRangeBeforeBuilding) {
    ruler->ChangeValue(0, 30);
    EXPECT_EQ(Second().MinValue, 30);
    // 30 cm is 11.81 in, so 11. A minimum of 30 carried over from centimetres would lie above the
    // new maximum of 11.
    ruler->ChangeValueINCH();
    EXPECT_EQ(ruler->ValueINFT, 0);
    EXPECT_EQ(ruler->ValueINCH, 11);
    EXPECT_EQ(Second().MinValue, 11);
    EXPECT_EQ(Second().MaxValue, 11);
    EXPECT_EQ(Entries(Second()), 1) << "not the empty 30..11";
    ruler->ChangeValueCM();
    EXPECT_EQ(Second().MinValue, 30);
    EXPECT_EQ(Second().MaxValue, 99);
    EXPECT_EQ(ruler->ValueCM, 30);
}

TEST_F(ScrollViewRulerTest, NoLengthOfZeroReachesTheListener) {
    ruler->ChangeValue(1, 0);
    Flick(First(), 0); // 0 m 0 cm on the way: the ruler lifts it to 30 cm first
    // The braces make a list holding the single value 30, so an extra report of 0 before the lift
    // would fail as well.
    EXPECT_EQ(reported, std::vector<float>{30});
    EXPECT_EQ(ruler->ValueCM, 30);
    EXPECT_EQ(ruler->ValueINCH, 11);
}

TEST_F(ScrollViewRulerTest, ChangeValueSelectsBothWheels) {
    ruler->ChangeValue(3, 45);
    EXPECT_EQ(First().CurrentValue(), 3);
    EXPECT_EQ(Second().CurrentValue(), 45);
    // 345 cm is 135.8 in, truncated to 135, which is 11 ft 3 in.
    EXPECT_EQ(ruler->ValueINFT, 11);
    EXPECT_EQ(ruler->ValueINCH, 3);
    EXPECT_TRUE(reported.empty()) << "only a user's change is reported";
}

} // namespace
