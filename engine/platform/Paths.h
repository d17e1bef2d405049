#pragma once

#include <string>

namespace engine {

// The folders the system writes to and reads shipped files from. Texts without a trailing "/",
// since callers append "/name" themselves. Setting an empty text goes back to the default.
// Safe to read from any thread.
class Paths {
  public:
    // $XDG_DATA_HOME/roomdesign, else ~/.local/share/roomdesign; created on first use.
    static std::string PersistentDataPath();
    // "streaming-assets" next to the resources root, else in the working folder.
    static std::string StreamingAssetsPath();
    // <system temporary folder>/roomdesign; created on first use.
    static std::string TemporaryCachePath();

    static void SetPersistentDataPath(std::string path);
    static void SetStreamingAssetsPath(std::string path);
    static void SetTemporaryCachePath(std::string path);
    // The resources folder as the resource lookup found it; the streaming assets sit beside it
    // unless a streaming-assets folder was set explicitly.
    static void SetResourcesRoot(std::string root);
};

} // namespace engine
