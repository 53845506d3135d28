#pragma once
// An advisory lock on a file in the data folder, held for the life of the object, so that a second
// copy of the game on the same folder learns that the first one owns the store. The lock goes
// with the process: a killed copy leaves no stale lock behind.
#include <filesystem>
#include <string>

namespace engine {

class FolderLock {
public:
    enum class Result { held, taken_by_other, failed };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&)            = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Creates the file when missing (never through a symbolic link) and takes the lock without
    // waiting. `error` says why on taken_by_other and failed.
    Result acquire(const std::filesystem::path& file, std::string& error);
    void   release();
    bool   held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace engine
