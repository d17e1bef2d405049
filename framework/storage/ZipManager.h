#pragma once

#include <string>

namespace Nubo {

// Extracts zip archives.
class ZipManager {
  public:
    static ZipManager& Instance();

    // Extracts every file entry of the archive under target. Entries that would land outside
    // target (absolute names, ".." parts, links, or a path through a link) are skipped with a
    // warning. Failures are logged and raised as std::runtime_error; entries extracted before
    // a failure stay.
    void UnZip(const std::string& archive, const std::string& target);
};

} // namespace Nubo
