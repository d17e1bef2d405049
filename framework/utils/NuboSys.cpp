/*
 * Maps the running platform to a SysType and an OSType and caches both in static fields without
 * locking. The getters call the Find functions only while the cached value is None; FindSysType
 * goes on to PhoneClass for the phone player, where the screen size decides.
 */
#include "framework/utils/NuboSys.h"

#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"

namespace Nubo {
namespace {

using engine::PlatformId;

// The phone player tells its generation by the screen size; the rows are tried in this order.
SysType PhoneClass() {
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    // Has to come first: a screen 640 wide and 1136 high would otherwise match the width of 640
    // further down.
    if (width == 1136 || height == 1136) {
        return SysType::iPhone5;
    }
    // From here on only the width is compared, with both sides of the screen listed, so either
    // orientation matches, as with 1024 by 768.
    if (width == 1024 || width == 768) {
        return SysType::iPad;
    }
    if (width == 2048 || width == 1536) {
        return SysType::newPad;
    }
    if (width == 960 || width == 640) {
        return SysType::iPhone4s;
    }
    if (width == 480 || width == 320) {
        return SysType::iPhone3;
    }
    // An unlisted size gives None, so GetSysType measures again at its next call.
    return SysType::None;
}

SysType FindSysType() {
    switch (engine::Platform::Current()) {
    case PlatformId::MacOSEditor:
    case PlatformId::WindowsEditor:
        return SysType::TolkaEditor;
    case PlatformId::Android:
        return SysType::Android;
    case PlatformId::WindowsPlayer:
        return SysType::Windows;
    case PlatformId::WebGLPlayer:
        return SysType::WebPlayer;
    case PlatformId::IPhonePlayer:
        return PhoneClass();
    default:
        return SysType::None;
    }
}

OSType FindOSType() {
    switch (engine::Platform::Current()) {
    case PlatformId::MacOSEditor:
    case PlatformId::WindowsEditor:
        return OSType::TolkaEditor;
    case PlatformId::IPhonePlayer:
        return OSType::iOS;
    case PlatformId::Android:
        return OSType::Android;
    case PlatformId::WindowsPlayer:
        return OSType::Windows;
    case PlatformId::WebGLPlayer:
        return OSType::WebPlayer;
    default:
        return OSType::None;
    }
}

} // namespace

SysType NuboSys::GetSysType() {
    if (sysType == SysType::None) {
        sysType = FindSysType();
    }
    return sysType;
}

OSType NuboSys::GetOSType() {
    if (osType == OSType::None) {
        osType = FindOSType();
    }
    return osType;
}

} // namespace Nubo
