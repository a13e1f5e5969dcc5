/*
 * Checks, reads and copies SQLite store files, and turns rows into PrefValue and back.
 * CheckStoreFile opens a file read-only and hands the connection to CheckStore, which looks at the
 * header, the layout, the pages and finally the rows, and returns at the first finding that rules
 * the file out. ReadAllRows sets the save counter apart and sends the other rows through ReadRow,
 * whose type tags are the ones BindValue writes. CopyStoreTo builds a copy under a temporary name
 * and renames it only once it is complete and synced. SQLite errors travel as result codes, which
 * Failed sorts into Damaged or Unreadable.
 */
#include "platform/store/store_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "platform/store/clock.h"

namespace hl {
namespace {

int QueryInt(sqlite3* db, const char* sql, int64_t& out) {
    Statement stmt;
    int rc = Prepare(db, sql, stmt);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt.get());
    // The queries passed here each yield one row in a readable database, so a result without rows
    // is reported as corruption; `out` is left untouched on any failure.
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    out = sqlite3_column_int64(stmt.get(), 0);
    return SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    // The length comes from SQLite and not from a terminator, so text with a zero byte inside is
    // kept whole. It is asked for after the text, since fetching the text may convert the value.
    return bytes ? std::string(bytes, size_t(sqlite3_column_bytes(stmt, column))) : std::string();
}

// The table's own CREATE text, or nothing when there is no such table.
std::optional<std::string> TableSql(sqlite3* db, int& rc) {
    Statement stmt;
    rc = Prepare(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", stmt);
    if (rc != SQLITE_OK) return std::nullopt;
    rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_DONE) {
        // An empty result with SQLITE_OK means there is no such table; with any other code it
        // means the lookup failed. Callers must look at `rc` first.
        rc = SQLITE_OK;
        return std::nullopt;
    }
    if (rc != SQLITE_ROW) return std::nullopt;
    rc = SQLITE_OK;
    return ColumnText(stmt.get(), 0);
}

StoreCheck Failed(int rc, const std::string& what, sqlite3* db) {
    StoreCheck check;
    // Only codes about the content count as damage. A lock, a permission or an I/O error gives
    // Unreadable, so a store that may be intact is not classed as broken.
    check.health = IsDamageCode(rc) ? StoreHealth::Damaged : StoreHealth::Unreadable;
    check.sqliteCode = rc;
    check.problem = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return check;
}

StoreCheck With(StoreHealth health, std::string problem) {
    StoreCheck check;
    check.health = health;
    check.problem = std::move(problem);
    return check;
}

// The store's own counter, read as it is written: an integer under its key, whatever its size.
bool IsGenerationRow(sqlite3_stmt* select) {
    // Tested before ReadRow, which would report a count beyond 32 bits as a bad row. A row under
    // this key whose value is not an integer does not match and goes to ReadRow like any other.
    return sqlite3_column_type(select, 0) == SQLITE_TEXT && sqlite3_column_type(select, 2) == SQLITE_INTEGER &&
           sqlite3_column_int64(select, 1) == kStoredInt && ColumnText(select, 0) == kGenerationKey;
}

}  // namespace

int Prepare(sqlite3* db, const char* sql, Statement& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    // On failure SQLite leaves `stmt` null, so `out` ends up empty; a statement it held before is
    // finalized either way.
    out.reset(stmt);
    return rc;
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string ImmutableUri(const std::filesystem::path& path) {
    std::string uri = "file:";
    for (char c : path.string()) {
        // The percent sign is escaped too, so a "%23" already in a name is not decoded into "#".
        // For example, "a#1" becomes "file:a%231?immutable=1".
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            uri += buf;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

bool IsDamageCode(int rc) {
    // Extended codes keep their primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779
    // & 0xff is 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

StoredRow ReadRow(sqlite3_stmt* select) {
    StoredRow row;
    // The storage class is asked for before ColumnText, because a text conversion can change what
    // sqlite3_column_type reports. The key is filled in even for a bad row, so that the problem
    // can name it.
    const bool textKey = sqlite3_column_type(select, 0) == SQLITE_TEXT;
    row.key = ColumnText(select, 0);
    if (!textKey) {
        row.problem = "its key is not text";
        return row;
    }
    const int storage = sqlite3_column_type(select, 2);
    switch (sqlite3_column_int64(select, 1)) {
    case kStoredInt: {
        // Read at 64 bits so the range can be tested before narrowing; 2147483648 is reported as a
        // problem and does not wrap to a negative number.
        const int64_t v = sqlite3_column_int64(select, 2);
        if (storage != SQLITE_INTEGER) row.problem = "an int tag on a value that is not an integer";
        else if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            row.problem = "an int beyond 32 bits: " + std::to_string(v);
        else row.value = PrefValue(int32_t(v));
        break;
    }
    case kStoredFloat: {
        // A number such as 1e39 is finite as a double but has no 32-bit float, so the range is
        // tested before the cast.
        const double v = sqlite3_column_double(select, 2);
        if (storage != SQLITE_FLOAT) row.problem = "a float tag on a value that is not a real number";
        else if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
            row.problem = "a float that is not finite as a 32-bit float";
        else row.value = PrefValue(float(v));
        break;
    }
    case kStoredString:
        if (storage != SQLITE_TEXT) row.problem = "a string tag on a value that is not text";
        else row.value = PrefValue(ColumnText(select, 2));
        break;
    default:
        row.problem = "an unknown type tag";
    }
    return row;
}

// SQLite is told not to copy the bytes, so the text must stay alive and unchanged until the
// statement has run or the parameter is bound again.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty text must stay a text.
    return sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", int(text.size()),
                             SQLITE_STATIC);
}

// The storage class bound here has to match the tag, or ReadRow rejects the row later. A float is
// widened to double, which is exact, so it reads back as the same value.
int BindValue(sqlite3_stmt* stmt, int index, const PrefValue& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
        int rc = sqlite3_bind_int(stmt, index, kStoredInt);
        return rc == SQLITE_OK ? sqlite3_bind_int(stmt, index + 1, *i) : rc;
    }
    if (const auto* f = std::get_if<float>(&value)) {
        int rc = sqlite3_bind_int(stmt, index, kStoredFloat);
        return rc == SQLITE_OK ? sqlite3_bind_double(stmt, index + 1, double(*f)) : rc;
    }
    int rc = sqlite3_bind_int(stmt, index, kStoredString);
    return rc == SQLITE_OK ? BindText(stmt, index + 1, std::get<std::string>(value)) : rc;
}

int ReadAllRows(sqlite3* db, StoreCheck& into) {
    Statement select;
    int rc = Prepare(db, kSelectAllRows, select);
    while (rc == SQLITE_OK && (rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        // Set back to SQLITE_OK so the loop condition takes another step; the loop ends on
        // SQLITE_DONE or on an error, and with an error the rows read so far stay in `into`.
        rc = SQLITE_OK;
        if (IsGenerationRow(select.get())) {
            into.generation = sqlite3_column_int64(select.get(), 2);
            continue;
        }
        StoredRow row = ReadRow(select.get());
        if (row.value) into.values.insert_or_assign(std::move(row.key), std::move(*row.value));
        else into.badRows.push_back(row.key + ": " + row.problem);
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

StoreCheck CheckStore(sqlite3* db) {
    int64_t appId = 0, version = 0, objects = 0;
    int rc = QueryInt(db, "PRAGMA application_id", appId);
    if (rc == SQLITE_OK) rc = QueryInt(db, "PRAGMA user_version", version);
    if (rc == SQLITE_OK) rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects);
    if (rc != SQLITE_OK) return Failed(rc, "reading its header", db);

    // All three must be zero: a database with tables but no application id belongs to someone else
    // and falls through to Foreign.
    if (appId == 0 && version == 0 && objects == 0) return With(StoreHealth::Fresh, "");
    if (appId != kStoreApplicationId) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "not a store of this game: application id 0x%llx",
                      static_cast<unsigned long long>(appId));
        return With(StoreHealth::Foreign, buf);
    }
    // Decided before the table is compared, since a later schema may have another layout and would
    // otherwise be taken for Foreign.
    if (version > kStoreSchemaVersion) {
        StoreCheck check = With(StoreHealth::Newer, "written by a newer version of the game (schema " +
                                                        std::to_string(version) + ")");
        check.version = version;
        return check;
    }
    if (version != kStoreSchemaVersion && version != kStoreSchemaV1)
        return With(StoreHealth::Foreign, "our tag with schema version " + std::to_string(version));
    std::optional<std::string> table = TableSql(db, rc);
    if (rc != SQLITE_OK) return Failed(rc, "reading its layout", db);
    // The CREATE text must match its version's character for character, and the table must be the
    // only schema entry; an added index or second table also makes the file Foreign.
    if (!table || *table != (version == kStoreSchemaV1 ? kPrefsTableSqlV1 : kPrefsTableSql) || objects != 1)
        return With(StoreHealth::Foreign, "our tag on another layout of its tables");

    Statement quick;
    rc = Prepare(db, "PRAGMA quick_check", quick);
    if (rc == SQLITE_OK) rc = sqlite3_step(quick.get());
    if (rc != SQLITE_ROW) return Failed(rc, "checking its pages", db);
    // An intact database yields the single row "ok"; otherwise the first row already describes a
    // problem, and one is enough.
    if (std::string result = ColumnText(quick.get(), 0); result != "ok")
        return With(StoreHealth::Damaged, "damaged: " + result);
    // Ends the check's statement before the rows are read, as it was stepped only once and would
    // keep its read open.
    quick.reset();

    StoreCheck check = With(StoreHealth::Sound, "");
    check.version = version;
    rc = ReadAllRows(db, check);
    if (rc != SQLITE_OK) return Failed(rc, "reading its rows", db);
    if (!check.badRows.empty()) {
        // The readable rows stay in `values`, so a caller can go on with them while the bad ones
        // count as absent.
        check.health = StoreHealth::BadRows;
        check.problem = std::to_string(check.badRows.size()) + " unreadable rows, first " +
                        check.badRows.front();
    }
    return check;
}

StoreCheck CheckStoreFile(const std::filesystem::path& path, const char* vfs) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return With(StoreHealth::Damaged, std::filesystem::exists(path, ec) ? "not a file" : "missing");
    if (std::filesystem::file_size(path, ec) == 0) return With(StoreHealth::Damaged, "an empty file");
    // Without a journal beside it the file is read as it stands, so that a look at it leaves no
    // journal or index files behind; a journal left by a killed game must be read with it.
    std::filesystem::path wal = path;
    // Appends to the file name itself and adds no path component: "x.sqlite" gives "x.sqlite-wal".
    wal += "-wal";
    const bool journal = std::filesystem::exists(wal, ec);
    sqlite3* raw = nullptr;
    int rc = journal ? sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, vfs)
                     : sqlite3_open_v2(ImmutableUri(path).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs);
    // Owned before the result is tested, because a failed open usually still yields a handle,
    // which must be closed and holds the error message.
    Db db(raw);
    if (rc != SQLITE_OK) return Failed(rc, "opening it", db.get());
    // Reading a file must not fold a journal of it into it on the way out.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    StoreCheck check = CheckStore(db.get());
    if (check.health == StoreHealth::Fresh) return With(StoreHealth::Damaged, "no table in it");
    return check;
}

bool SyncPath(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // A read-only descriptor is enough for fsync, and it is the only kind a folder can be opened
    // with, so one function serves both.
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool CopyStoreTo(sqlite3* db, const std::filesystem::path& target, std::string& error, const char* onCopy) {
    // Named for this process, so that no two writers ever share a half-made copy.
    std::filesystem::path temp = target;
    temp += ".tmp-" + std::to_string(::getpid());
    std::error_code ec;
    // VACUUM INTO refuses a target that already has content, so a leftover from an earlier process
    // with the same id has to go first.
    std::filesystem::remove(temp, ec);
    Statement vacuum;
    int rc = Prepare(db, "VACUUM INTO ?1", vacuum);
    if (rc == SQLITE_OK) rc = BindText(vacuum.get(), 1, temp.native());
    if (rc == SQLITE_OK) rc = sqlite3_step(vacuum.get());
    vacuum.reset();
    // VACUUM returns no rows, so success is SQLITE_DONE; a failed prepare or bind skips the step
    // and lands in this branch as well.
    if (rc != SQLITE_DONE) {
        error = std::string("copying: ") + sqlite3_errmsg(db);
        std::filesystem::remove(temp, ec);
        return false;
    }
    if (onCopy) {
        sqlite3* raw = nullptr;
        rc = sqlite3_open_v2(temp.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        // Lives only in this block, so the connection is closed and its changes are in the file
        // before the sync below.
        Db copy(raw);
        if (rc == SQLITE_OK) rc = Exec(copy.get(), onCopy);
        if (rc != SQLITE_OK) {
            error = std::string("trimming the copy: ") + (copy ? sqlite3_errmsg(copy.get()) : sqlite3_errstr(rc));
            copy.reset();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // Synced before the rename: in the other order, a power cut could leave the final name on a
    // file whose content never reached the disk.
    if (!SyncPath(temp)) {
        error = "syncing the copy failed";
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        error = "renaming the copy: " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    // The new name is an entry of the folder, so it is the folder that must be flushed for the
    // rename to last.
    SyncPath(target.parent_path());
    return true;
}

std::string FileStampOf(int64_t utcTicks) {
    // Drops the part below a whole second, so two times within one second give the same stamp.
    std::string iso = FormatIso8601Utc(utcTicks - utcTicks % kTicksPerSecond);
    std::string out;
    for (char c : iso) {
        if (c != '-' && c != ':' && c != 'Z') out += c;
    }
    return out;  // "20261224T182000"
}

std::optional<int64_t> TicksOfFileStamp(std::string_view s) {
    // Only the length and the "T" are tested here. The pieces are put back into the form
    // "2026-12-24T18:20:00Z", and ParseIso8601Utc decides whether they make a time.
    if (s.size() != 15 || s[8] != 'T') return std::nullopt;
    std::string iso = std::string(s.substr(0, 4)) + "-" + std::string(s.substr(4, 2)) + "-" +
                      std::string(s.substr(6, 2)) + "T" + std::string(s.substr(9, 2)) + ":" +
                      std::string(s.substr(11, 2)) + ":" + std::string(s.substr(13, 2)) + "Z";
    return ParseIso8601Utc(iso);
}

}  // namespace hl
