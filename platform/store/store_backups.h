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
    int sequence = 1;      // among backups of the same second
};

// "<folder of the store>/backups".
std::filesystem::path BackupFolderOf(const std::filesystem::path& storePath);
// Backups in the folder, newest first; files of other names are not ours and are left alone.
std::vector<BackupFile> ListBackups(const std::filesystem::path& folder);
// Copies the open store to "prefs-<YYYYmmddTHHMMSS>.sqlite" ("...-2.sqlite" and on for more in
// the same second), then prunes. False with `error` filled when no copy was made.
bool MakeBackup(sqlite3* db, const std::filesystem::path& folder, int64_t utcNowTicks,
                std::string& error);
// Keeps the newest five and the first of each of the last seven days (UTC); removes the rest
// and any copy left half-made.
void PruneBackups(const std::filesystem::path& folder, int64_t utcNowTicks);

}  // namespace hl
