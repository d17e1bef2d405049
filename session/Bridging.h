#pragma once

#include <string>

namespace app {

// The app's calls on the host activity. Every leave goes through here so that the session state is
// reset before the host takes over.
class Bridging {
  public:
    // "ExitTolka" resets the session state and asks the host to finish; "SavePhoto" asks it to show the
    // picture at data's path; other methods do nothing. Always "OK".
    static std::string CallIosMethod(const std::string& method, const std::string& data);
};

} // namespace app
