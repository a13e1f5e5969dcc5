#include "platform/store/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hl {

std::filesystem::path LockPathOf(const std::filesystem::path& storePath) {
    std::filesystem::path lock = storePath;
    lock += ".lock";
    return lock;
}

std::unique_ptr<FolderLock> FolderLock::Take(const std::filesystem::path& storePath, Outcome& outcome,
                                             std::string& error) {
    std::error_code ec;
    if (storePath.has_parent_path()) std::filesystem::create_directories(storePath.parent_path(), ec);
    const std::filesystem::path path = LockPathOf(storePath);
    // The file itself is never removed: removing it while another process waits on it would let
    // two processes each lock a file of that name.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        outcome = Outcome::Unavailable;
        error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    // flock belongs to the open file: a second open of the same file, even in this process, is refused.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            outcome = Outcome::HeldElsewhere;
        } else {
            outcome = Outcome::Unavailable;
            error = "cannot lock " + path.string() + ": " + std::strerror(why);
        }
        return nullptr;
    }
    outcome = Outcome::Taken;
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

FolderLock::~FolderLock() { ::close(fd_); }

}  // namespace hl
