#pragma once

namespace Nubo {

enum class SysType {
    None = 0,
    TolkaEditor = 1,
    iPhone3 = 2,
    iPhone4s = 3,
    iPhone5 = 4,
    iPad = 5,
    newPad = 6,
    Android = 7,
    WebPlayer = 8,
    Flash = 9,
    Windows = 10,
    MacOS = 11
};

enum class OSType {
    None = 0,
    TolkaEditor = 1,
    iOS = 2,
    Android = 3,
    WebPlayer = 4,
    Flash = 5,
    Windows = 6,
    MacOS = 7
};

// The device and operating-system class of the platform, found once on the main thread. An answer
// of None is looked for again at the next call; any other stays for the run (a rotation changes nothing).
class NuboSys {
  public:
    static SysType GetSysType();
    static OSType GetOSType();

    static inline SysType sysType = SysType::None;
    static inline OSType osType = OSType::None;
};

} // namespace Nubo
