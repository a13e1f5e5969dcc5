#include "platform/store/generation_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace hl {
namespace {

// The number and its complement with a tag mixed in: bytes of anything else (a torn or foreign
// file) do not read as a number.
constexpr uint64_t kGenerationCheck = 0x484C616247656E21ull;  // "HLabGen!"

struct GenerationRecord {
    uint64_t generation;
    uint64_t check;
};

}  // namespace

std::filesystem::path GenerationPathOf(const std::filesystem::path& storePath) {
    std::filesystem::path path = storePath;
    path += ".generation";
    return path;
}

GenerationFile::GenerationFile(const std::filesystem::path& storePath) : path_(GenerationPathOf(storePath)) {}

GenerationFile::~GenerationFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<int64_t> GenerationFile::Read() const {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    GenerationRecord record{};
    const ssize_t got = ::pread(fd, &record, sizeof record, 0);
    ::close(fd);
    if (got != ssize_t(sizeof record) || (record.generation ^ kGenerationCheck) != record.check) return std::nullopt;
    return int64_t(record.generation);
}

bool GenerationFile::Write(int64_t generation) {
    if (fd_ < 0) fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return false;
    const GenerationRecord record{uint64_t(generation), uint64_t(generation) ^ kGenerationCheck};
    // One write of 16 bytes in place: the file never grows past its first block.
    return ::pwrite(fd_, &record, sizeof record, 0) == ssize_t(sizeof record);
}

}  // namespace hl
