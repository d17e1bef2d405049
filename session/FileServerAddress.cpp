/*
 * Builds download addresses by putting a block id in place of each "***" of a template and
 * appending the path and a size suffix. The GetTheHttp overloads differ only in the suffix they
 * hand to Address, which takes the block id from the path through BlockId.
 */
#include "session/FileServerAddress.h"

#include "shell/FormatNumber.h"

#include <cstdlib>

namespace app {
namespace {

// "2" for ordinary paths; a "Newcache" path names its block in its second "_" field. Without a
// second field it is an ordinary path.
std::string BlockId(std::string_view path) {
    if (path.find("Newcache") == std::string_view::npos) return "2";
    const std::size_t first = path.find('_');
    if (first == std::string_view::npos) return "2";
    const std::size_t second = path.find('_', first + 1);
    // "Newcache_7_sofa" gives "7". Without a second "_" the count stays npos and substr runs to
    // the end, so "Newcache_7" gives "7" as well.
    return std::string(
        path.substr(first + 1, second == std::string_view::npos ? second : second - first - 1));
}

} // namespace

std::string FileServerAddress::BuiltInTemplate() {
    const char* setting = std::getenv("ROOMDESIGN_FILE_SERVER");
    // A setting that is present but empty counts as unset. The path added next begins with "/", so
    // the server is given without a closing one.
    const std::string server = setting && *setting ? setting : "https://files.example.com";
    return server + "/page/olvey/NEWreadFile/read/blockid/***/filename/";
}

std::string FileServerAddress::Address(std::string_view loadingHttp, std::string_view path,
                                       std::string_view suffix) {
    // The suffix is dropped too, so asking for a size has no effect on a full address.
    if (path.find("http") != std::string_view::npos) return std::string(path);
    const std::string block = BlockId(path);
    std::string address;
    for (std::size_t at = 0;;) {
        const std::size_t mark = loadingHttp.find("***", at);
        address += loadingHttp.substr(at, mark == std::string_view::npos ? mark : mark - at);
        if (mark == std::string_view::npos) break;
        address += block;
        at = mark + 3;
    }
    address += path;
    return address += suffix;
}

std::string FileServerAddress::GetTheHttp(std::string_view loadingHttp, std::string_view path) {
    return Address(loadingHttp, path, "");
}

std::string FileServerAddress::GetTheHttp(std::string_view loadingHttp, std::string_view path, int size) {
    return Address(loadingHttp, path, "/size/" + std::to_string(size));
}

std::string FileServerAddress::GetTheHttp(std::string_view loadingHttp, std::string_view path,
                                          engine::Vector2 size) {
    // Height comes first in the address although x, the width, comes first in the vector.
    return Address(loadingHttp, path, "/height/" + FormatNumber(size.y) + "/width/" + FormatNumber(size.x));
}

} // namespace app
