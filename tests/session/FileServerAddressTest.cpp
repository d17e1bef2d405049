/*
 * Checks how FileServerAddress turns a stored path into a download address. The block number, read
 * from the path or else 2, replaces the *** marks of a template, the path is appended, and a size
 * or a width and height may follow as a suffix. A path containing "http" is returned as it is. The
 * built-in template takes its server from the environment.
 */
#include "session/FileServerAddress.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace app {
namespace {

const std::string kTemplate = "https://files.test/read/blockid/***/filename/";

// The block is the second field between underscores when the first is Newcache:
// Newcache_7_room.jpg goes to block 7, abc.jpg to block 2.
TEST(FileServerAddressTest, AddressesForEachOverload) {
    struct Case {
        const char* path;
        const char* plain;
        const char* sized;    // size 200
        const char* measured; // width 1080, height 2160
    };
    const Case cases[] = {
        {"abc.jpg", "https://files.test/read/blockid/2/filename/abc.jpg",
         "https://files.test/read/blockid/2/filename/abc.jpg/size/200",
         "https://files.test/read/blockid/2/filename/abc.jpg/height/2160/width/1080"},
        {"Newcache_7_room.jpg", "https://files.test/read/blockid/7/filename/Newcache_7_room.jpg",
         "https://files.test/read/blockid/7/filename/Newcache_7_room.jpg/size/200",
         "https://files.test/read/blockid/7/filename/Newcache_7_room.jpg/height/2160/width/1080"},
        // The block field need not be a number; the path may end after it.
        {"Newcache_ab_x.obj", "https://files.test/read/blockid/ab/filename/Newcache_ab_x.obj", nullptr,
         nullptr},
        {"Newcache_9", "https://files.test/read/blockid/9/filename/Newcache_9", nullptr, nullptr},
        // Without a second field it is an ordinary path.
        {"Newcache.jpg", "https://files.test/read/blockid/2/filename/Newcache.jpg", nullptr, nullptr},
        // Already addresses: unchanged, no suffix.
        {"https://cdn.test/a.jpg", "https://cdn.test/a.jpg", "https://cdn.test/a.jpg",
         "https://cdn.test/a.jpg"},
        {"http://cdn.test/Newcache_3_a.jpg", "http://cdn.test/Newcache_3_a.jpg",
         "http://cdn.test/Newcache_3_a.jpg", "http://cdn.test/Newcache_3_a.jpg"},
        {"mirror_http_a.jpg", "mirror_http_a.jpg", "mirror_http_a.jpg", "mirror_http_a.jpg"},
        // The test is case-sensitive.
        {"HTTP.jpg", "https://files.test/read/blockid/2/filename/HTTP.jpg", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileServerAddress::GetTheHttp(kTemplate, c.path), c.plain);
        // A null expectation means that the overload is not checked for this path, not that it
        // returns nothing.
        if (c.sized) {
            EXPECT_EQ(FileServerAddress::GetTheHttp(kTemplate, c.path, 200), c.sized);
        }
        if (c.measured) {
            // The vector is width then height, but the address names the height first.
            EXPECT_EQ(FileServerAddress::GetTheHttp(kTemplate, c.path, engine::Vector2(1080, 2160)),
                      c.measured);
        }
    }
}

TEST(FileServerAddressTest, SizesInTheirShortestFormAndEveryMarkReplaced) {
    // Fractions keep just the digits they need. Both values are exact in binary, so the text does
    // not depend on float rounding.
    EXPECT_EQ(FileServerAddress::GetTheHttp("h/***/", "a.jpg", engine::Vector2(1080.5f, 0.25f)),
              "h/2/a.jpg/height/0.25/width/1080.5");
    EXPECT_EQ(FileServerAddress::GetTheHttp("h/***/f/***/", "Newcache_4_a"), "h/4/f/4/Newcache_4_a");
}

TEST(FileServerAddressTest, BuiltInTemplateNamesTheSetServer) {
    const char* previous = std::getenv("ROOMDESIGN_FILE_SERVER");
    // Copied before setenv, which may invalidate the pointer from getenv.
    const std::string saved = previous ? previous : "";
    setenv("ROOMDESIGN_FILE_SERVER", "https://files.test", 1);
    EXPECT_EQ(FileServerAddress::BuiltInTemplate(),
              "https://files.test/page/olvey/NEWreadFile/read/blockid/***/filename/");
    unsetenv("ROOMDESIGN_FILE_SERVER");
    const std::string fallback = FileServerAddress::BuiltInTemplate();
    // Without the variable the host is left unchecked; just the scheme and the fixed tail with its
    // *** mark are required.
    EXPECT_TRUE(fallback.starts_with("https://"));
    EXPECT_TRUE(fallback.ends_with("/page/olvey/NEWreadFile/read/blockid/***/filename/"));
    // If the variable was not set before the test, the unsetenv above has already restored that
    // state.
    if (previous) setenv("ROOMDESIGN_FILE_SERVER", saved.c_str(), 1);
}

} // namespace
} // namespace app
