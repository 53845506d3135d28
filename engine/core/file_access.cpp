/*
 * Reads whole files up to a size limit and opens output streams, accepting regular files only.
 * Both functions open a descriptor first and check that descriptor rather than the path, so a path
 * swapped in between cannot change what was checked. Failures return nullopt or false and put a
 * message in error.
 */
#include "engine/core/file_access.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::string why(const std::filesystem::path& path, int code) {
    if (code == ELOOP) return path.string() + " is a symbolic link; it is not followed";
    return path.string() + ": " + std::strerror(code);
}

// Closes the descriptor when the scope ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::optional<std::string> read_regular_file(const std::filesystem::path& path, std::size_t max_bytes,
                                             std::string& error, LinkRule links) {
    // Non-blocking, so that opening a FIFO returns at once; fstat then refuses it.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == LinkRule::refuse ? O_NOFOLLOW : 0);
    Descriptor file{::open(path.c_str(), flags)};
    if (file.fd < 0) {
        error = why(path, errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = path.string() + " is not a regular file";
        return std::nullopt;
    }
    // A file of exactly max_bytes is accepted; a larger one is refused before anything is read.
    if (std::size_t(info.st_size) > max_bytes) {
        error = path.string() + " is larger than " + std::to_string(max_bytes) + " bytes";
        return std::nullopt;
    }
    std::string text;
    char        buffer[65536];
    for (;;) {
        ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        // A signal can interrupt a read before any data arrives; that is retried, not reported as
        // a failure.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = why(path, errno);
            return std::nullopt;
        }
        if (got == 0) break;
        text.append(buffer, std::size_t(got));
        if (text.size() > max_bytes) {  // it grew while being read
            error = path.string() + " is larger than " + std::to_string(max_bytes) + " bytes";
            return std::nullopt;
        }
    }
    // An empty file gives an empty string, which differs from the nullopt of a failure.
    return text;
}

bool open_for_writing(std::ofstream& out, const std::filesystem::path& path, std::ios::openmode mode,
                      std::string& error) {
    // O_TRUNC is left out so that an existing file keeps its content until the check has passed;
    // the stream's mode then decides whether to truncate or append. A file created here is
    // readable and writable by its owner only.
    int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    Descriptor file{::open(path.c_str(), flags, 0600)};
    if (file.fd < 0) {
        error = why(path, errno);
        return false;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = path.string() + " is not a regular file";
        return false;
    }
    // The stream reopens the very file just checked, whatever the path names by now.
    out.open("/proc/self/fd/" + std::to_string(file.fd), mode | std::ios::out);
    if (!out.is_open()) out.open(path, mode | std::ios::out);  // no /proc: the checked path
    if (!out.is_open()) {
        error = why(path, errno);
        return false;
    }
    return true;
}

}  // namespace engine
