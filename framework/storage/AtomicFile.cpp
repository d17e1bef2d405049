/*
 * Both Replace forms end in the stream version, which runs open, write, close, sync and rename in
 * that order and leaves by exception when one of them fails. syncPath serves it twice: for the
 * temporary before the rename and for the folder after it. RemoveLeftovers works apart from them
 * and knows a temporary by its suffix alone, so running it during a write would delete that
 * write's temporary.
 */
#include "framework/storage/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace Nubo {

namespace fs = std::filesystem;

namespace {

// errno tells why on false.
bool syncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    // close may overwrite errno, and Replace builds its message from the value fsync left.
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

} // namespace

void AtomicFile::Replace(const std::string& path, std::string_view content) {
    Replace(path, [content](std::ostream& out) {
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    });
}

void AtomicFile::Replace(const std::string& path, const std::function<void(std::ostream&)>& write) {
    const std::string temporary = path + std::string(leftoverSuffix);
    try {
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            if (!out) {
                throw std::runtime_error("cannot create " + temporary);
            }
            write(out);
            // An explicit close flushes the last buffered bytes while the stream can still report
            // a failure; the destructor would swallow it.
            out.close();
            if (!out) {
                throw std::runtime_error("cannot write " + temporary);
            }
        }
        // The data must be on disk before the rename, or a power cut could leave the final name on
        // an incomplete file.
        if (!syncPath(temporary, O_RDONLY)) {
            throw std::runtime_error("cannot sync " + temporary + ": " + std::strerror(errno));
        }
        std::error_code error;
        fs::rename(temporary, path, error);
        if (error) {
            throw std::runtime_error("cannot replace " + path + ": " + error.message());
        }
    } catch (...) {
        // The error_code form does not throw, so the original exception is the one passed on.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
    // The new name reaches the disk with its folder. Should that sync fail, the content is
    // still whole under one name or the other.
    const std::string folder = fs::path(path).parent_path().string();
    syncPath(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY);
}

int AtomicFile::RemoveLeftovers(const std::string& folder) {
    int removed = 0;
    std::error_code error;
    // increment overwrites error before the condition reads it, so a file that cannot be removed
    // does not end the walk.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.ends_with(leftoverSuffix) && it->is_regular_file(error) && fs::remove(it->path(), error)) {
            ++removed;
        }
    }
    return removed;
}

} // namespace Nubo
