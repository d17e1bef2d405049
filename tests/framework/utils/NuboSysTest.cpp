/*
 * Checks how the platform and screen size are sorted into a device class and an operating system
 * class. NuboSys keeps both answers in static fields, where None means that nothing has been found
 * yet. Since that state outlives a test, the fixture clears it before and after, and a
 * table-driven test clears it again between rows. The second test leaves the fields alone to show
 * what is kept and what is looked up again.
 */
#include "framework/utils/NuboSys.h"

#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>
#include <vector>

namespace Nubo {
namespace {

using engine::PlatformId;

class NuboSysTest : public testing::Test {
  protected:
    void SetUp() override { Forget(); }
    void TearDown() override {
        Forget();
        engine::Screen::SetSize(width_, height_);
    }
    // Setting both fields to None makes the next query classify afresh instead of returning a kept
    // answer.
    static void Forget() {
        NuboSys::sysType = SysType::None;
        NuboSys::osType = OSType::None;
    }

  private:
    // These initialisers run when the fixture is constructed, before a test changes the screen, so
    // TearDown can put the original size back.
    int width_ = engine::Screen::width();
    int height_ = engine::Screen::height();
};

TEST_F(NuboSysTest, ClassifiesPlatformsAndPhoneScreens) {
    struct Case {
        PlatformId platform;
        int width, height;
        SysType sys;
        OSType os;
    };
    // The screen size matters only on the iPhone player: Android at 640x1136 stays Android. Both
    // orientations are listed because the width alone decides below 1136, so an iPad must match at
    // 768 and at 1024. An unknown phone size still has a known system, giving None with iOS.
    const std::vector<Case> cases = {
        {PlatformId::MacOSEditor, 1080, 1920, SysType::TolkaEditor, OSType::TolkaEditor},
        {PlatformId::WindowsEditor, 640, 1136, SysType::TolkaEditor, OSType::TolkaEditor},
        {PlatformId::Android, 640, 1136, SysType::Android, OSType::Android},
        {PlatformId::Android, 1080, 1920, SysType::Android, OSType::Android},
        {PlatformId::WindowsPlayer, 1920, 1080, SysType::Windows, OSType::Windows},
        {PlatformId::WebGLPlayer, 960, 600, SysType::WebPlayer, OSType::WebPlayer},
        {PlatformId::MacOSPlayer, 1024, 768, SysType::None, OSType::None},
        {PlatformId::Other, 1024, 768, SysType::None, OSType::None},
        {PlatformId::IPhonePlayer, 640, 1136, SysType::iPhone5, OSType::iOS},
        {PlatformId::IPhonePlayer, 1136, 640, SysType::iPhone5, OSType::iOS},
        // The 1136 row comes first, whatever the width says.
        {PlatformId::IPhonePlayer, 768, 1136, SysType::iPhone5, OSType::iOS},
        {PlatformId::IPhonePlayer, 768, 1024, SysType::iPad, OSType::iOS},
        {PlatformId::IPhonePlayer, 1024, 768, SysType::iPad, OSType::iOS},
        {PlatformId::IPhonePlayer, 1536, 2048, SysType::newPad, OSType::iOS},
        {PlatformId::IPhonePlayer, 2048, 1536, SysType::newPad, OSType::iOS},
        {PlatformId::IPhonePlayer, 640, 960, SysType::iPhone4s, OSType::iOS},
        {PlatformId::IPhonePlayer, 960, 640, SysType::iPhone4s, OSType::iOS},
        {PlatformId::IPhonePlayer, 320, 480, SysType::iPhone3, OSType::iOS},
        {PlatformId::IPhonePlayer, 480, 320, SysType::iPhone3, OSType::iOS},
        // Only the width counts below the 1136 row.
        {PlatformId::IPhonePlayer, 1334, 768, SysType::None, OSType::iOS},
        {PlatformId::IPhonePlayer, 750, 1334, SysType::None, OSType::iOS},
    };
    for (const Case& c : cases) {
        // Without this, the first row's editor class would be returned for all later rows.
        Forget();
        engine::Platform::Override platform(c.platform);
        engine::Screen::SetSize(c.width, c.height);
        EXPECT_EQ(NuboSys::GetSysType(), c.sys)
            << static_cast<int>(c.platform) << " " << c.width << "x" << c.height;
        EXPECT_EQ(NuboSys::GetOSType(), c.os) << static_cast<int>(c.platform);
    }
}

TEST_F(NuboSysTest, KeepsTheFirstClassFoundAndLooksAgainAfterNone) {
    engine::Platform::Override phone(PlatformId::IPhonePlayer);
    engine::Screen::SetSize(750, 1334);
    // No row matches width 750, and None is not kept, so the next call classifies the new size.
    EXPECT_EQ(NuboSys::GetSysType(), SysType::None);
    engine::Screen::SetSize(1536, 2048);
    EXPECT_EQ(NuboSys::GetSysType(), SysType::newPad);
    // A rotation (or any later size) changes nothing once found.
    engine::Screen::SetSize(640, 1136);
    EXPECT_EQ(NuboSys::GetSysType(), SysType::newPad);

    EXPECT_EQ(NuboSys::GetOSType(), OSType::iOS);
    // The system class is kept too, so a changed platform no longer alters the answer.
    engine::Platform::Override android(PlatformId::Android);
    EXPECT_EQ(NuboSys::GetOSType(), OSType::iOS);
}

} // namespace
} // namespace Nubo
