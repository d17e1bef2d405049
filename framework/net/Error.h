/*
 * Names integer result codes as compile-time constants in two separate sets, without any
 * behaviour.
 */
#pragma once

namespace Nubo {

// Success is 200 in this set but 0 in Error, so a code must be compared with the constant of its
// own set.
struct ErrorDefine {
    static constexpr int OK = 200;
};

// The framework's numeric error codes.
struct Error {
    // HttpInterface also reports this value itself, when a command has no row or no reply is
    // there.
    static constexpr int ER_UNKNOWN = -1;
    static constexpr int ER_OK = 0;
    static constexpr int ER_EMAILUSEREXIST = 1;
    static constexpr int ER_IDUSEREXIST = 2;
    static constexpr int ER_EMAILUSERNOTEXIST = 3;
    static constexpr int ER_IDUSERNOTEXIST = 4;
    static constexpr int ER_WRONGPASSWD = 5;
    static constexpr int ER_WRONGCK = 6;
    static constexpr int ER_ROUNDNOTEXIST = 7;
    static constexpr int ER_USERSELF = 8;
    static constexpr int ER_NOSOLDER = 9;
    static constexpr int ER_NOMAP = 10;
    static constexpr int ER_NOMONEY = 11;
    static constexpr int ER_WRONGLEVEL = 12;
    static constexpr int ER_WRONGREWARD = 13;
    static constexpr int ER_NOTMOREMONEY = 14;
    static constexpr int ER_CANNOTRANDOM = 15;
    static constexpr int ER_NEWRANDOM = 16;
    // The numbering has gaps, here from 16 to 24, so a code does not serve as an index.
    static constexpr int ER_GUILD_NOTEXIT = 24;
    static constexpr int ER_NOSUCHARENA = 27;
    static constexpr int ER_MAXGAMETIME = 28;
    static constexpr int ER_NOTHISHERO = 29;
    static constexpr int ER_NOTHIARENA = 30;
    static constexpr int ER_GAMEOVER = 33;
    static constexpr int ER_GUILD_MEMBER_YET = 35;
    static constexpr int ER_NOT_GUILD_MEMBER = 36;
    static constexpr int ER_GUILD_PERMISSION_INSUFFICIENT = 37;
};

} // namespace Nubo
