// The number of the last save the game was told is done, kept beside the store ("<store>.generation").
// The store holds the same number in its own row, written in each save's transaction; a store that
// starts with a lower one lost saves after they were acknowledged (a journal damaged, cut short or
// removed after a kill), which SQLite itself would pass over without a word.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace hl {

class GenerationFile {
public:
    explicit GenerationFile(const std::filesystem::path& storePath);
    ~GenerationFile();
    GenerationFile(const GenerationFile&) = delete;
    GenerationFile& operator=(const GenerationFile&) = delete;

    // The number last written; empty when there is none or it cannot be read whole.
    std::optional<int64_t> Read() const;
    // Written after the save's commit and not synced: after a power cut it can only be older than the
    // store, never newer, since the store's own sync came first. False when it could not be written.
    bool Write(int64_t generation);
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

std::filesystem::path GenerationPathOf(const std::filesystem::path& storePath);

}  // namespace hl
