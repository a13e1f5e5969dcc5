/*
 * Keeps a rotating set of store copies whose order and age are read from their file names alone.
 * MakeBackup lists the folder, takes the next sequence number, has CopyStoreTo write the file
 * under that name and then prunes. ListBackups passes every name through ParseBackupName, so
 * PruneBackups only ever weighs files whose names parse. Half-made copies do not parse and are
 * cleared separately by RemoveHalfMadeBackups. Nothing is remembered between calls: the folder is
 * read again each time.
 */
#include "platform/store/store_backups.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>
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

namespace {

// "<digits>" as a number, or nothing.
std::optional<int64_t> Digits(std::string_view text, size_t most) {
    // The length limit is what keeps the sum below from overflowing: callers pass 18 at most, and
    // eighteen nines still fit in an int64_t.
    if (text.empty() || text.size() > most || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int64_t value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return value;
}

// "<sequence>-<stamp>" of this version's names, or "<stamp>[-<counter>]" of older ones.
std::optional<BackupFile> ParseBackupName(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return std::nullopt;
    const std::string_view middle =
        std::string_view(name).substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    BackupFile file;
    file.path = path;
    const size_t dash = middle.find('-');
    // A stamp is 15 characters long, so a dash at index 15 follows a stamp and marks an older name
    // ("20261224T182000-2"). A dash anywhere else ends a sequence number: in
    // "00000012-20261224T182000" it stands at 8.
    if (dash != std::string_view::npos && dash != 15) {
        auto sequence = Digits(middle.substr(0, dash), 18);
        auto ticks = TicksOfFileStamp(middle.substr(dash + 1));
        if (!sequence || !ticks) return std::nullopt;
        file.sequence = *sequence;
        file.utcTicks = *ticks;
        return file;
    }
    auto ticks = TicksOfFileStamp(middle.substr(0, 15));
    if (!ticks) return std::nullopt;
    file.utcTicks = *ticks;
    if (middle.size() > 15) {
        // Whatever follows the stamp must be a dash and one to five digits, which fit an int; a
        // bare stamp keeps counter 1, and both forms keep sequence 0.
        auto counter = middle[15] == '-' ? Digits(middle.substr(16), 5) : std::nullopt;
        if (!counter) return std::nullopt;
        file.counter = int(*counter);
    }
    return file;
}

// Rows the game reads, as an SQL condition: the same rules as ReadRow.
constexpr const char* kLeaveOutUnreadableRows =
    "DELETE FROM prefs WHERE NOT (typeof(key) = 'text' AND ("
    " (type = 0 AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647) OR"
    " (type = 1 AND typeof(value) = 'real' AND abs(value) <= 3.4028234663852886e38) OR"
    " (type = 2 AND typeof(value) = 'text')))";

}  // namespace

// A folder that is missing or cannot be read gives an empty list, and an error midway ends the
// walk with the names found so far.
std::vector<BackupFile> ListBackups(const std::filesystem::path& folder) {
    std::vector<BackupFile> found;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (auto file = ParseBackupName(it->path())) found.push_back(std::move(*file));
    }
    // Older names all share sequence 0, so among them the time decides, then the counter; any
    // numbered backup from 1 up sorts ahead of them.
    std::sort(found.begin(), found.end(), [](const BackupFile& a, const BackupFile& b) {
        if (a.sequence != b.sequence) return a.sequence > b.sequence;
        return a.utcTicks != b.utcTicks ? a.utcTicks > b.utcTicks : a.counter > b.counter;
    });
    return found;
}

bool MakeBackup(sqlite3* db, const std::filesystem::path& folder, int64_t utcNowTicks,
                std::string& error, bool leaveOutUnreadableRows) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    const std::vector<BackupFile> backups = ListBackups(folder);
    // The list is newest first, so its front holds the highest sequence; starting at 1 keeps the
    // first numbered backup above the older names' 0.
    const int64_t sequence = backups.empty() ? 1 : backups.front().sequence + 1;
    char number[24];
    std::snprintf(number, sizeof number, "%08lld", static_cast<long long>(sequence));
    const std::filesystem::path target =
        folder / (std::string(kPrefix) + number + "-" + FileStampOf(utcNowTicks) + std::string(kSuffix));
    // A failed copy returns before the pruning, so no old backup is given up unless a new one has
    // taken its place.
    if (!CopyStoreTo(db, target, error, leaveOutUnreadableRows ? kLeaveOutUnreadableRows : nullptr)) return false;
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
        // With today as day 100, days 94 to 100 qualify. The insert succeeds only for the first
        // backup seen of a day. One dated after today, made while the clock was ahead, can stay
        // only as one of the newest five.
        if (day > today - kDailyKeptDays && day <= today && daysSeen.insert(day).second)
            kept.insert(it->path);
    }
    std::error_code ec;
    for (const BackupFile& backup : backups) {
        if (!kept.contains(backup.path)) std::filesystem::remove(backup.path, ec);
    }
    RemoveHalfMadeBackups(folder);
}

// A copy that cannot be removed does not end the walk, because increment sets `ec` anew before the
// loop tests it.
void RemoveHalfMadeBackups(const std::filesystem::path& folder) {
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Copies (and their journals) left half-made by a start that died or ran out of room.
        if (name.starts_with(kPrefix) && name.find(".sqlite.tmp") != std::string::npos)
            std::filesystem::remove(it->path(), ec);
    }
}

}  // namespace hl
