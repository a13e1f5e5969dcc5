#include "platform/store/store_backups.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "platform/store/clock.h"
#include "platform/store/store_file.h"

namespace hl {
namespace {

constexpr size_t kNewestKept = 5;
constexpr int64_t kDailyKeptDays = 7;
constexpr std::string_view kPrefix = "prefs-";
constexpr std::string_view kSuffix = ".sqlite";

int64_t DayOf(int64_t ticks) {
    return ticks / kTicksPerDay;
}

}  // namespace

std::filesystem::path BackupFolderOf(const std::filesystem::path& storePath) {
    return storePath.parent_path() / "backups";
}

std::vector<BackupFile> ListBackups(const std::filesystem::path& folder) {
    std::vector<BackupFile> found;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() < kPrefix.size() + 15 + kSuffix.size() || !name.starts_with(kPrefix) ||
            !name.ends_with(kSuffix))
            continue;
        auto ticks = TicksOfFileStamp(std::string_view(name).substr(kPrefix.size(), 15));
        // Backups of one second: "-2", "-3"... after the stamp, in the order they were made.
        const std::string rest = name.substr(kPrefix.size() + 15, name.size() - kPrefix.size() - 15 - kSuffix.size());
        int sequence = 1;
        if (!rest.empty()) {
            if (rest.size() < 2 || rest.size() > 6 || rest[0] != '-' ||
                rest.find_first_not_of("0123456789", 1) != std::string::npos)
                continue;
            sequence = std::stoi(rest.substr(1));
        }
        if (ticks) found.push_back({it->path(), *ticks, sequence});
    }
    std::sort(found.begin(), found.end(), [](const BackupFile& a, const BackupFile& b) {
        return a.utcTicks != b.utcTicks ? a.utcTicks > b.utcTicks : a.sequence > b.sequence;
    });
    return found;
}

bool MakeBackup(sqlite3* db, const std::filesystem::path& folder, int64_t utcNowTicks,
                std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    const std::string base = std::string(kPrefix) + FileStampOf(utcNowTicks);
    std::filesystem::path target = folder / (base + std::string(kSuffix));
    for (int n = 2; std::filesystem::exists(target, ec); ++n)
        target = folder / (base + "-" + std::to_string(n) + std::string(kSuffix));
    if (!CopyStoreTo(db, target, error)) return false;
    PruneBackups(folder, utcNowTicks);
    return true;
}

void PruneBackups(const std::filesystem::path& folder, int64_t utcNowTicks) {
    std::vector<BackupFile> backups = ListBackups(folder);
    std::set<std::filesystem::path> kept;
    for (size_t i = 0; i < backups.size() && i < kNewestKept; ++i) kept.insert(backups[i].path);
    const int64_t today = DayOf(utcNowTicks);
    std::set<int64_t> daysSeen;
    // Oldest first, so the first of each day is the one kept.
    for (auto it = backups.rbegin(); it != backups.rend(); ++it) {
        const int64_t day = DayOf(it->utcTicks);
        if (day > today - kDailyKeptDays && day <= today && daysSeen.insert(day).second)
            kept.insert(it->path);
    }
    std::error_code ec;
    for (const BackupFile& backup : backups) {
        if (!kept.contains(backup.path)) std::filesystem::remove(backup.path, ec);
    }
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Copies (and their journals) left half-made by a start that died or ran out of room.
        if (name.starts_with(kPrefix) && name.find(".sqlite.tmp") != std::string::npos)
            std::filesystem::remove(it->path(), ec);
    }
}

}  // namespace hl
