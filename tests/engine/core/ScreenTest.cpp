/*
 * Sets Screen's rotation values during one harness run, checks that they hold across a frame, then
 * checks that a second run begins in portrait with no autorotation direction allowed.
 */
#include "engine/core/Screen.h"

#include "tests/support/Harness.h"

#include <gtest/gtest.h>

using engine::Screen;
using engine::ScreenOrientation;

namespace {

TEST(Screen, RotationSettingsReadBackAndANewRunStartsWithoutThem) {
    {
        // This harness lives only in the inner block, so its run is over before the next one is
        // built; two harnesses alive together would not show what a new run starts with.
        test::Harness run;
        Screen::orientation() = ScreenOrientation::AutoRotation;
        Screen::autorotateToLandscapeLeft() = true;
        Screen::autorotateToLandscapeRight() = true;
        run.Frame();
        EXPECT_EQ(Screen::orientation(), ScreenOrientation::AutoRotation);
        EXPECT_TRUE(Screen::autorotateToLandscapeLeft());
        EXPECT_TRUE(Screen::autorotateToLandscapeRight());
        EXPECT_FALSE(Screen::autorotateToPortrait()) << "only what was set";
        EXPECT_FALSE(Screen::autorotateToPortraitUpsideDown()) << "only what was set";
    }
    test::Harness next;
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    for (const bool allowed : {Screen::autorotateToPortrait(), Screen::autorotateToPortraitUpsideDown(),
                               Screen::autorotateToLandscapeLeft(), Screen::autorotateToLandscapeRight()})
        EXPECT_FALSE(allowed);
}

} // namespace
