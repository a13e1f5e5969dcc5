// Rotating copies of the store in the data folder's "backups/": one at every start whose store
// passes its check, so that a damaged store can be put back to where the last start left it.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hl {

struct BackupFile {
    std::filesystem::path path;
    int64_t utcTicks = 0;  // when it was made, from its name
    // The order they were made in, whatever the clock said: 0 for the names of older versions of
    // the game, which count as made before every numbered one.
    int64_t sequence = 0;
    int counter = 1;  // older names only: among backups of the same second
};

// "<folder of the store>/backups".
std::filesystem::path BackupFolderOf(const std::filesystem::path& storePath);
// Backups in the folder, newest first by the order they were made in (their sequence number, not
// their time: a clock set forward once must not make older copies look newest); files of other
// names are not ours and are left alone.
std::vector<BackupFile> ListBackups(const std::filesystem::path& folder);
// Copies the open store to "prefs-<sequence, 8 digits>-<YYYYmmddTHHMMSS>.sqlite", the sequence one
// above the highest in the folder, then prunes. With `leaveOutUnreadableRows` the copy holds only
// the rows the game can read, so that it passes the check a restore makes. False with `error` filled when no copy was made.
bool MakeBackup(sqlite3* db, const std::filesystem::path& folder, int64_t utcNowTicks,
                std::string& error, bool leaveOutUnreadableRows = false);
// Keeps the newest five by sequence and the first of each of the last seven days (UTC, by the time
// in their names); removes the rest and any copy left half-made.
void PruneBackups(const std::filesystem::path& folder, int64_t utcNowTicks);
// Removes the copies (and their journals) a backup left half-made when it died or ran out of room.
void RemoveHalfMadeBackups(const std::filesystem::path& folder);

}  // namespace hl
