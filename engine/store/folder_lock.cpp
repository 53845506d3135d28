#include "engine/store/folder_lock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

FolderLock::~FolderLock() { release(); }

FolderLock::Result FolderLock::acquire(const std::filesystem::path& file, std::string& error) {
    if (held()) return Result::held;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = file.string() + ": " + (errno == ELOOP ? "is a symbolic link, not followed" : std::strerror(errno));
        return Result::failed;
    }
    // flock belongs to this open file: a second store in the same process is refused as well.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK) {
            error = "another copy of the game is using " + file.parent_path().string();
            return Result::taken_by_other;
        }
        error = file.string() + ": cannot lock: " + std::strerror(code);
        return Result::failed;
    }
    fd_ = fd;
    return Result::held;
}

void FolderLock::release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing drops the lock; the file stays for the next run
    fd_ = -1;
}

}  // namespace engine
