// One owner per data folder: the process that plays a saved game (or imports into it, or exports
// it) holds an advisory lock on a file beside the store from its start to its end, so that a second
// window, host or save command on the same folder refuses instead of writing into the same store.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace hl {

class FolderLock {
public:
    enum class Outcome {
        Taken,          // held by this process until the lock is dropped
        HeldElsewhere,  // another process (or another lock of this one) holds it
        Unavailable,    // no lock file can be made there (a read-only folder): nothing to share
    };

    // Takes the lock of the store at `storePath` ("<store>.lock"), without waiting. Null unless Taken;
    // `error` tells why for Unavailable.
    static std::unique_ptr<FolderLock> Take(const std::filesystem::path& storePath, Outcome& outcome,
                                            std::string& error);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

// The lock file of a store.
std::filesystem::path LockPathOf(const std::filesystem::path& storePath);

}  // namespace hl
