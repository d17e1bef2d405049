#pragma once

#include "engine/math/Vector2.h"

#include <string>
#include <string_view>

namespace app {

// Download addresses of files on the file server. A record names a file by its path; the template
// (the session's loadingHttp) holds "***" where the block id goes and ends where the path follows.
// A path that already is an address ("http" anywhere in it) comes back unchanged.
class FileServerAddress {
  public:
    // The template used until the host's server map is read: the file server named by the setting
    // ROOMDESIGN_FILE_SERVER, else a placeholder address.
    static std::string BuiltInTemplate();

    static std::string GetTheHttp(std::string_view loadingHttp, std::string_view path);
    // A scaled picture: ".../size/<size>".
    static std::string GetTheHttp(std::string_view loadingHttp, std::string_view path, int size);
    // A picture of a given width (x) and height (y): ".../height/<y>/width/<x>".
    static std::string GetTheHttp(std::string_view loadingHttp, std::string_view path, engine::Vector2 size);

  private:
    // Template with the block id, the path, then the suffix; the path itself when it is an address.
    static std::string Address(std::string_view loadingHttp, std::string_view path, std::string_view suffix);
};

} // namespace app
