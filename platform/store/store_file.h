// The store file's layout and the checks every reader of it shares: the game at start, the
// backups, and the save command line.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/store_backend.h"

namespace hl {

// "HLab": marks the file as this game's store.
inline constexpr int64_t kStoreApplicationId = 0x484C6162;
inline constexpr int64_t kStoreSchemaVersion = 2;

// The one table, exactly as the game creates it. The type check is a range: a list (schema 1's
// "IN (0, 1, 2)") makes SQLite build and drop a temporary index for every row written.
inline constexpr const char* kPrefsTableSql =
    "CREATE TABLE prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type INTEGER NOT NULL CHECK (type BETWEEN 0 AND 2),"
    "  value NOT NULL"  // no declared type: values keep the storage class they were bound with
    ") WITHOUT ROWID";
// Schema 1's table: the same rows, which the first writable start of this version takes to schema 2
// in one transaction (after the start's backup, which older versions of the game can still read).
inline constexpr int64_t kStoreSchemaV1 = 1;
inline constexpr const char* kPrefsTableSqlV1 =
    "CREATE TABLE prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type INTEGER NOT NULL CHECK (type IN (0, 1, 2)),"
    "  value NOT NULL"
    ") WITHOUT ROWID";

// The store's own row: how many saves have reached the file, one more with every save, in the same
// transaction. A start compares it with the copy kept beside the store after each save
// (GenerationFile), which tells a journal that lost acknowledged saves. It is never given to the game
// nor exported, and a game key of that name is never written over it.
inline constexpr const char* kGenerationKey = "StoreGeneration";

// Stored type tags of the "type" column.
enum StoredType : int { kStoredInt = 0, kStoredFloat = 1, kStoredString = 2 };

struct StatementCloser {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

int Prepare(sqlite3* db, const char* sql, Statement& out);
int Exec(sqlite3* db, const char* sql);

// A row as the game reads it: the value, or why the row cannot be one (a value of another
// storage class than its tag, an int beyond 32 bits, a float that is not finite or beyond a
// float's range, a key that is not text).
struct StoredRow {
    std::string key;
    std::optional<PrefValue> value;
    std::string problem;  // set when value is empty
};
// Reads a row of "SELECT key, type, value FROM prefs".
StoredRow ReadRow(sqlite3_stmt* select);
inline constexpr const char* kSelectAllRows = "SELECT key, type, value FROM prefs";

// Binds a value to a statement's type (index) and value (index + 1) parameters.
int BindValue(sqlite3_stmt* stmt, int index, const PrefValue& value);
int BindText(sqlite3_stmt* stmt, int index, std::string_view text);

// What a look at a store file found.
enum class StoreHealth {
    Sound,        // ours, intact, every row readable
    BadRows,      // ours and intact, but some rows cannot be read (they count as absent)
    Fresh,        // an SQLite file with nothing in it yet: set up in place
    Damaged,      // garbage, cut short, damaged pages, an empty file where a store was
    Foreign,      // another program's database, or our tag on another layout
    Newer,        // written by a newer version of the game: never overwritten
    Unreadable,   // cannot be opened or read at all (permissions, locks, I/O errors)
};

struct StoreCheck {
    StoreHealth health = StoreHealth::Unreadable;
    std::string problem;                     // why, for anything but Sound and Fresh
    int64_t version = 0;                     // the schema version found (kStoreSchemaV1: to migrate)
    std::map<std::string, PrefValue> values; // every readable row (Sound and BadRows)
    std::vector<std::string> badRows;        // "key: why" of each unreadable row
    int64_t generation = 0;                  // the store's kGenerationKey row (0: none)
    int sqliteCode = SQLITE_OK;              // the error behind Unreadable
};

// Reads every row of an open store into `into` (values, badRows, generation): SQLITE_OK, or the error
// that stopped the reading.
int ReadAllRows(sqlite3* db, StoreCheck& into);
// Checks an open connection without writing to it: header, layout, page integrity and rows.
StoreCheck CheckStore(sqlite3* db);
// Opens a file read-only and checks it. A missing or zero-length file is Damaged here: it is
// only ever looked at where a store is expected.
StoreCheck CheckStoreFile(const std::filesystem::path& path, const char* vfs = nullptr);

// "file:" URI of a file that nothing changes while it is read, so no lock or journal index is
// needed (nor made beside it); the characters a URI gives a meaning to are escaped.
std::string ImmutableUri(const std::filesystem::path& path);

// Errors that mean the file's content cannot be read as a database.
bool IsDamageCode(int rc);

// Writes a consistent copy of the open store to `target` through a temporary name, synced and
// renamed into place, then syncs the folder. False with `error` filled on failure; nothing is
// left under `target` then.
// `onCopy`, when given, is SQL run on the copy before it is synced (rows left out of it).
bool CopyStoreTo(sqlite3* db, const std::filesystem::path& target, std::string& error,
                 const char* onCopy = nullptr);

// Flushes a file, or a folder's entries, to the disk.
bool SyncPath(const std::filesystem::path& path);

// UTC ticks as "20261224T182000" for file names, and back.
std::string FileStampOf(int64_t utcTicks);
std::optional<int64_t> TicksOfFileStamp(std::string_view text);

}  // namespace hl
