#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace Nubo {

// Replaces a file whole or not at all: the content goes to a temporary file in the same folder,
// reaches the disk, and only then takes the file's name. A write killed half-way leaves the old
// file and a temporary one that the next write of that file or RemoveLeftovers at the next start
// clears. Writes of one file come one after the other (the temporary's name is fixed).
class AtomicFile {
  public:
    // The temporary file is the file's name with this suffix; no other file of the system ends so.
    static constexpr std::string_view leftoverSuffix = ".part";

    // Raises std::runtime_error (naming the file) when the content cannot be written; the old
    // file is then unchanged and the temporary one removed. Creates no folders.
    static void Replace(const std::string& path, std::string_view content);
    // The same for content written as a stream; an exception from write leaves the old file too.
    static void Replace(const std::string& path, const std::function<void(std::ostream&)>& write);

    // Removes the temporaries of killed writes anywhere under the folder; returns how many.
    // A missing folder has none.
    static int RemoveLeftovers(const std::string& folder);
};

} // namespace Nubo
