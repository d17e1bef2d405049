/*
 * Saves the screen as a PNG in steps that each need the one before: encode, write to a temporary
 * file, sync, close, rename. Until the rename the target keeps its old content, and a failure
 * after the temporary file was opened removes that file again.
 */
#include "engine/host/Snapshot.h"

#include "engine/core/Debug.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine::host {
namespace {

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than asked, so the loop goes on from where it stopped. An
        // interrupted call is repeated; a result of 0 counts as failure, which keeps the loop from
        // spinning.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool WriteSnapshot(const Texture2D& screen, const std::string& path) {
    const std::vector<std::uint8_t> png = screen.EncodePng();
    if (png.empty()) {
        Debug::LogError("no snapshot written to " + path + ": there is no picture of the screen");
        return false;
    }
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Debug::LogError("no snapshot written to " + path + ": " + std::strerror(errno));
        return false;
    }
    // The data is synced before the rename, so that after a crash the target name does not stand
    // for content that had not reached the disk.
    const bool written = WriteAll(fd, png) && ::fsync(fd) == 0;
    // Kept because close may overwrite errno before the failed write or sync is logged.
    const int error = errno;
    // Close comes first in the condition, so the descriptor is given back even when writing
    // failed; the rename runs after both succeeded.
    if (::close(fd) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        Debug::LogError("no snapshot written to " + path + ": " + std::strerror(written ? errno : error));
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace engine::host
