#include "platform/store/sqlite_backend.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/store/clock.h"

namespace hl {
namespace {

constexpr const char* kCreateSchema =
    "PRAGMA application_id = 1212965218;"  // kStoreApplicationId
    "PRAGMA user_version = 2;";            // kStoreSchemaVersion
static_assert(kStoreApplicationId == 1212965218 && kStoreSchemaVersion == 2,
              "keep kCreateSchema in step");

// REPLACE rather than an upsert: a row is always written whole, and the upsert's conflict path
// costs about ten times the CPU per row.
constexpr const char* kWriteRow =
    "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)";
constexpr const char* kDeleteRow = "DELETE FROM prefs WHERE key = ?1";

// Schema 1 to 2 in one transaction: only the text of the table's type check changes (the rows are
// the same and already pass the new check), so the schema's own record is rewritten in place, as
// SQLite describes for changes that leave the file's format alone.
int MigrateFromSchema1(sqlite3* db) {
    int64_t schemaCookie = 0;
    int rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    {
        Statement read;
        rc = Prepare(db, "PRAGMA schema_version", read);
        if (rc == SQLITE_OK) rc = sqlite3_step(read.get()) == SQLITE_ROW ? SQLITE_OK : sqlite3_errcode(db);
        if (rc == SQLITE_OK) schemaCookie = sqlite3_column_int64(read.get(), 0);
    }
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA writable_schema = ON");
    if (rc == SQLITE_OK) {
        Statement update;
        rc = Prepare(db, "UPDATE sqlite_schema SET sql = ?1 WHERE type = 'table' AND name = 'prefs'", update);
        if (rc == SQLITE_OK) rc = BindText(update.get(), 1, kPrefsTableSql);
        if (rc == SQLITE_OK) rc = sqlite3_step(update.get()) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    }
    if (rc == SQLITE_OK) rc = Exec(db, ("PRAGMA schema_version = " + std::to_string(schemaCookie + 1)).c_str());
    Exec(db, "PRAGMA writable_schema = OFF");
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA user_version = 2");
    if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
    if (rc != SQLITE_OK) Exec(db, "ROLLBACK");
    return rc;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
    std::filesystem::path out = path;
    out += suffix;
    return out;
}

// "<name>.<tag>-<timestamp>", with a counter when that name is taken.
std::filesystem::path FreeAsideName(const std::filesystem::path& path, const std::string& tag,
                                    int64_t utcTicks) {
    std::filesystem::path base = WithSuffix(path, "." + tag + "-" + FileStampOf(utcTicks));
    std::filesystem::path candidate = base;
    std::error_code ec;
    // The first name taken is tried again with "-2", then "-3" and so on. If the existence test
    // itself fails it answers false, which ends the loop with the current candidate.
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n) {
        candidate = WithSuffix(base, "-" + std::to_string(n));
    }
    return candidate;
}

}  // namespace

SqliteBackend::SqliteBackend(std::filesystem::path path, SqliteBackendOptions options)
    : path_(std::move(path)), options_(std::move(options)), generationFile_(path_) {
    Start();
}

SqliteBackend::~SqliteBackend() {
    Close();
}

int64_t SqliteBackend::UtcNow() const {
    return options_.utcNow ? options_.utcNow() : SystemClock().UtcNowTicks();
}

void SqliteBackend::Close() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_finalize(remove_);
    remove_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteBackend::Notice(StoreNoticeKind kind, int64_t utcTicks) {
    notices_.push_back({kind, utcTicks});
}

std::vector<StoreNotice> SqliteBackend::TakeNotices() {
    return std::exchange(notices_, {});
}

// Leaves an open connection whatever the check finds, except when the opening itself fails. The
// caller then has to go on to MakeWritable or Close. Nothing is written by this method itself, so
// a file can still be moved aside as it was found.
StoreCheck SqliteBackend::OpenWritable(bool create) {
    Close();
    // The game thread alone uses the store: no locking inside SQLite.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, Vfs());
    if (rc != SQLITE_OK) {
        StoreCheck check;
        check.health = IsDamageCode(rc) ? StoreHealth::Damaged : StoreHealth::Unreadable;
        check.sqliteCode = rc;
        check.problem = std::string("opening it: ") + sqlite3_errstr(rc);
        // SQLite usually hands out a connection even when opening fails, and that one has to be
        // closed as well.
        Close();
        return check;
    }
    // Wait up to two seconds for a lock held by another program before giving up with a busy
    // error.
    sqlite3_busy_timeout(db_, 2000);
    // Until the file is known to be sound, nothing may fold its journal into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    StoreCheck check = CheckStore(db_);
    std::error_code ec;
    // A zero-length file where a store was is a store cut short, not a new one.
    if (check.health == StoreHealth::Fresh && !create && std::filesystem::file_size(path_, ec) == 0 && !ec) {
        check.health = StoreHealth::Damaged;
        check.problem = "an empty file";
    }
    return check;
}

bool SqliteBackend::OpenReadOnly() {
    Close();
    const std::filesystem::path wal = WithSuffix(path_, "-wal");
    std::error_code ec;
    // A folder that cannot be written to has no room for the journal's index either; a file
    // without a journal can still be read as it stands.
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, Vfs());
    StoreCheck check;
    if (rc == SQLITE_OK) check = CheckStore(db_);
    // An empty journal (left by a writable open that found no room) holds nothing to read either.
    const bool nothingInJournal = !std::filesystem::exists(wal, ec) || std::filesystem::file_size(wal, ec) == 0;
    if ((rc != SQLITE_OK || check.health == StoreHealth::Unreadable) && nothingInJournal) {
        Close();
        rc = sqlite3_open_v2(ImmutableUri(path_).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, Vfs());
        if (rc == SQLITE_OK) check = CheckStore(db_);
    }
    if (rc != SQLITE_OK ||
        (check.health != StoreHealth::Sound && check.health != StoreHealth::BadRows)) {
        Close();
        return false;
    }
    loaded_ = std::move(check.values);
    readFile_ = true;
    return true;
}

bool SqliteBackend::MakeWritable(bool fresh, bool backup, bool leaveOutUnreadableRows) {
    // A file without write permission opens read-only without a word: nothing could be saved.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        StoreDevLog("cannot write to " + path_.string() + ": the file is read-only");
        Close();
        return false;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (backup && options_.backups) {
        std::string error;
        if (!MakeBackup(db_, BackupFolderOf(path_), UtcNow(), error, leaveOutUnreadableRows))
            StoreDevLog("no backup of " + path_.string() + " was made: " + error);
    }
    int rc = Exec(db_, "PRAGMA journal_mode = WAL");
    if (rc == SQLITE_OK)
        rc = Exec(db_, options_.fullSync ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
    if (rc == SQLITE_OK && fresh) {
        rc = Exec(db_, "BEGIN");
        if (rc == SQLITE_OK) rc = Exec(db_, (std::string(kPrefsTableSql) + ";" + kCreateSchema).c_str());
        rc = rc == SQLITE_OK ? Exec(db_, "COMMIT") : rc;
        if (rc != SQLITE_OK) Exec(db_, "ROLLBACK");
    }
    if (rc == SQLITE_OK && !fresh) {
        int64_t version = kStoreSchemaVersion;
        Statement read;
        if (Prepare(db_, "PRAGMA user_version", read) == SQLITE_OK && sqlite3_step(read.get()) == SQLITE_ROW)
            version = sqlite3_column_int64(read.get(), 0);
        read.reset();
        // A store that cannot be migrated now (no room) is written as it is, and migrated at a later start.
        if (version == kStoreSchemaV1) {
            if (int failed = MigrateFromSchema1(db_); failed != SQLITE_OK)
                StoreDevLog(path_.string() + " stays at schema 1 for now: " + sqlite3_errstr(failed));
            else StoreDevLog(path_.string() + " was taken to schema 2");
        }
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db_, kWriteRow, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db_, kDeleteRow, -1, SQLITE_PREPARE_PERSISTENT, &remove_, nullptr);
    if (rc != SQLITE_OK) {
        StoreDevLog("cannot write to " + path_.string() + ": " + sqlite3_errmsg(db_));
        Close();
        return false;
    }
    mode_ = Mode::ReadWrite;
    // From here on this file is the store: the count beside it starts from the file's own.
    ReadGeneration();
    if (!generationFile_.Write(generation_))
        StoreDevLog("cannot write " + generationFile_.Path().string() + ": lost saves cannot be told at the next start");
    return true;
}

void SqliteBackend::ReadGeneration() {
    generation_ = 0;
    Statement read;
    if (Prepare(db_, "SELECT value FROM prefs WHERE key = ?1 AND type = 0", read) != SQLITE_OK) return;
    BindText(read.get(), 1, kGenerationKey);
    if (sqlite3_step(read.get()) == SQLITE_ROW && sqlite3_column_type(read.get(), 0) == SQLITE_INTEGER)
        generation_ = sqlite3_column_int64(read.get(), 0);
}

int SqliteBackend::WriteGenerationRow() {
    int rc = BindText(upsert_, 1, kGenerationKey);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kStoredInt);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert_, 3, generation_ + 1);
    if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool SqliteBackend::FoundLostSaves(const StoreCheck& check) {
    const std::optional<int64_t> acknowledged = generationFile_.Read();
    if (!acknowledged || *acknowledged <= check.generation) return false;
    StoreDevLog(path_.string() + " holds save " + std::to_string(check.generation) + " where save " +
                std::to_string(*acknowledged) +
                " was acknowledged: its journal lost the latest (damaged, cut short or removed); the game goes on "
                "from the last save that could be read");
    KeepJournalAside();
    Notice(StoreNoticeKind::RecentSavesLost);
    return true;
}

// Copies, not moves: the store in place still needs what its journal holds before the damage.
void SqliteBackend::KeepJournalAside() {
    const std::filesystem::path target = FreeAsideName(path_, "broken", UtcNow());
    std::error_code ec;
    std::filesystem::copy_file(path_, target, ec);
    const std::filesystem::path wal = WithSuffix(path_, "-wal");
    // An empty journal is the one this start's own look made: nothing of the lost saves is in it.
    if (!ec && std::filesystem::exists(wal, ec) && std::filesystem::file_size(wal, ec) > 0)
        std::filesystem::copy_file(wal, WithSuffix(target, "-wal"), ec);
    if (ec) {
        StoreDevLog("no copy of " + path_.string() + " and its journal was kept: " + ec.message());
        std::filesystem::remove(target, ec);
        std::filesystem::remove(WithSuffix(target, "-wal"), ec);
        return;
    }
    StoreDevLog("the store and its journal, as they were found, were copied to " + target.string());
    PruneBrokenCopies();
}

bool SqliteBackend::CreateInPlace(int* failure) {
    // Made whole under another name and renamed, so that no start ever finds half a new store.
    const std::filesystem::path temp = WithSuffix(path_, ".new-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    std::filesystem::remove(WithSuffix(temp, "-journal"), ec);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, Vfs());
    Db db(raw);
    if (rc == SQLITE_OK) rc = Exec(db.get(), "BEGIN");
    if (rc == SQLITE_OK) rc = Exec(db.get(), (std::string(kPrefsTableSql) + ";" + kCreateSchema).c_str());
    if (rc == SQLITE_OK) rc = Exec(db.get(), "COMMIT");
    if (rc == SQLITE_OK) rc = Exec(db.get(), "PRAGMA journal_mode = WAL");
    db.reset();
    if (rc == SQLITE_OK && SyncPath(temp)) std::filesystem::rename(temp, path_, ec);
    if (rc != SQLITE_OK || ec || !std::filesystem::exists(path_, ec)) {
        if (failure) *failure = rc != SQLITE_OK ? rc : ec.value() == ENOSPC ? SQLITE_FULL : SQLITE_CANTOPEN;
        std::filesystem::remove(temp, ec);
        std::filesystem::remove(WithSuffix(temp, "-journal"), ec);
        std::filesystem::remove(WithSuffix(temp, "-wal"), ec);
        return false;
    }
    SyncPath(path_.parent_path());
    return true;
}

void SqliteBackend::Start() {
    if (options_.lockFolder) {
        FolderLock::Outcome outcome;
        std::string error;
        lock_ = FolderLock::Take(path_, outcome, error);
        if (outcome == FolderLock::Outcome::HeldElsewhere) {
            heldElsewhere_ = true;
            mode_ = Mode::Unavailable;
            StoreDevLog(path_.string() + " is in use by another running copy of the game; it is left alone");
            return;
        }
        // A folder where no lock file can be made cannot be written either: the store says so below.
        if (outcome == FolderLock::Outcome::Unavailable) StoreDevLog(error);
    }
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    Tidy();
    const bool existed = std::filesystem::exists(path_, ec);
    if (!existed) {
        // A first start that cannot make its store (a full disk) leaves nothing behind: the first
        // save that can write makes it.
        int rc = SQLITE_OK;
        if (!CreateInPlace(&rc)) {
            failing_ = true;
            mode_ = Mode::Unavailable;
            StoreDevLog("cannot make " + path_.string() + " (" + sqlite3_errstr(rc) + "); saves try again");
            Notice((rc & 0xff) == SQLITE_FULL ? StoreNoticeKind::DiskFull : StoreNoticeKind::CannotSave);
            return;
        }
    }
    StoreCheck check = OpenWritable(false);
    switch (check.health) {
    case StoreHealth::Sound:
    case StoreHealth::Fresh:
    case StoreHealth::BadRows:
        // Rows the game cannot read count as absent; the store stays the game's, and its backup
        // leaves them out so that it can be restored.
        for (const std::string& row : check.badRows)
            StoreDevLog("a row of " + path_.string() + " cannot be read and counts as absent: " + row);
        if (existed && check.health != StoreHealth::Fresh) FoundLostSaves(check);
        loaded_ = std::move(check.values);
        readFile_ = check.health != StoreHealth::Fresh;
        // Only a store with something in it is worth a backup.
        if (MakeWritable(check.health == StoreHealth::Fresh, !loaded_.empty(), !check.badRows.empty())) return;
        break;
    case StoreHealth::Damaged:
    case StoreHealth::Foreign:
    case StoreHealth::Newer:
        Replace(check);
        return;
    case StoreHealth::Unreadable:
        StoreDevLog("cannot open " + path_.string() + " for writing (" + check.problem + ")");
        break;
    }
    // The file could not be written: read what can be read, and try writing at every save.
    Close();
    failing_ = true;
    if (OpenReadOnly()) {
        mode_ = Mode::ReadOnly;
        StoreDevLog(path_.string() + " is opened read-only: nothing will be saved until it can be written");
        Notice(StoreNoticeKind::ReadOnly);
    } else {
        mode_ = Mode::Unavailable;
        StoreDevLog("cannot use " + path_.string() + "; the game runs from defaults and nothing will be saved");
        Notice(StoreNoticeKind::CannotOpen);
    }
}

void SqliteBackend::Tidy() {
    const std::string name = path_.filename().string();
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(FolderOf(path_), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        // A new store or a restore that a start did not finish (this folder has one owner at a time).
        if (entry.starts_with(name + ".new-") || entry.starts_with(name + ".restoring-"))
            std::filesystem::remove(it->path(), ec);
    }
    RemoveHalfMadeBackups(BackupFolderOf(path_));
    PruneBrokenCopies();
}

void SqliteBackend::PruneBrokenCopies() {
    constexpr size_t kBrokenKept = 3;
    const std::string name = path_.filename().string() + ".broken-";
    std::vector<std::filesystem::path> broken;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(FolderOf(path_), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.starts_with(name) && !entry.ends_with("-wal") && !entry.ends_with("-shm") && !entry.ends_with("-journal"))
            broken.push_back(it->path());
    }
    if (broken.size() <= kBrokenKept) return;
    // The newest few by when they were last written; their journals go with them.
    std::sort(broken.begin(), broken.end(), [](const auto& a, const auto& b) {
        std::error_code e;
        return std::filesystem::last_write_time(a, e) > std::filesystem::last_write_time(b, e);
    });
    for (size_t i = kBrokenKept; i < broken.size(); ++i) {
        for (const char* side : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(WithSuffix(broken[i], side), ec);
        StoreDevLog("an old broken copy was removed: " + broken[i].string());
    }
}

void SqliteBackend::Replace(const StoreCheck& check) {
    Close();
    const bool newer = check.health == StoreHealth::Newer;
    if (!MoveAside(check.problem, newer ? "newer-v" + std::to_string(check.version) : "broken")) {
        failing_ = true;
        mode_ = Mode::Unavailable;
        Notice(StoreNoticeKind::CannotOpen);
        return;
    }
    if (newer) Notice(StoreNoticeKind::NewerKeptAside);
    if (RestoreNewestBackup()) return;
    int rc = SQLITE_OK;
    StoreCheck fresh = CreateInPlace(&rc) ? OpenWritable(false) : StoreCheck{};
    if (fresh.health == StoreHealth::Sound && MakeWritable(false, false)) {
        StoreDevLog("no backup of " + path_.string() + " could be read; the game starts fresh");
        if (!newer) Notice(StoreNoticeKind::StartedFresh);
        return;
    }
    // Nothing to restore and no room for a new store: the first save that can write makes it.
    Close();
    failing_ = true;
    mode_ = Mode::Unavailable;
    if (!newer) Notice(StoreNoticeKind::StartedFresh);
    Notice((rc & 0xff) == SQLITE_FULL ? StoreNoticeKind::DiskFull : StoreNoticeKind::CannotOpen);
}

bool SqliteBackend::RestoreNewestBackup() {
    for (const BackupFile& backup : ListBackups(BackupFolderOf(path_))) {
        StoreCheck check = CheckStoreFile(backup.path, Vfs());
        if (check.health != StoreHealth::Sound) {
            StoreDevLog("backup " + backup.path.string() + " cannot be restored (" + check.problem + ")");
            continue;
        }
        std::string error;
        int errnoCode = 0;
        if (!PutBackupInPlace(backup, error, errnoCode)) {
            // The player plays on the backup's game, and every save tries to put it in place first:
            // a fresh game is never written where a sound backup waits.
            StoreDevLog("restoring " + backup.path.string() + " failed: " + error + "; saves try again");
            loaded_ = std::move(check.values);
            readFile_ = true;
            pendingRestore_ = backup;
            restoredFrom_ = backup.path;
            failing_ = true;
            mode_ = Mode::Unavailable;
            Notice(StoreNoticeKind::Restored, backup.utcTicks);
            Notice(errnoCode == ENOSPC || errnoCode == EDQUOT ? StoreNoticeKind::DiskFull : StoreNoticeKind::CannotSave);
            return true;
        }
        loaded_ = std::move(check.values);
        readFile_ = true;
        restoredFrom_ = backup.path;
        StoreDevLog(path_.string() + " was restored from " + backup.path.string());
        Notice(StoreNoticeKind::Restored, backup.utcTicks);
        return true;
    }
    return false;
}

bool SqliteBackend::PutBackupInPlace(const BackupFile& backup, std::string& error, int& errnoCode) {
    const std::filesystem::path temp = WithSuffix(path_, ".restoring-" + std::to_string(::getpid()));
    errno = 0;
    std::error_code ec;
    std::filesystem::copy_file(backup.path, temp, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec && !SyncPath(temp)) ec = std::error_code(errno ? errno : EIO, std::generic_category());
    if (!ec) std::filesystem::rename(temp, path_, ec);
    if (ec) {
        errnoCode = ec.value();
        error = ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    SyncPath(path_.parent_path());
    StoreCheck restored = OpenWritable(false);
    if (restored.health != StoreHealth::Sound || !MakeWritable(false, false)) {
        Close();
        errnoCode = EIO;
        error = restored.problem.empty() ? "the restored copy cannot be written" : restored.problem;
        // The copy in place is the backup's bytes; the next try starts from the backup again.
        std::filesystem::remove(path_, ec);
        return false;
    }
    return true;
}

bool SqliteBackend::MoveAside(const std::string& why, const std::string& tag) {
    std::error_code ec;
    std::filesystem::path target = FreeAsideName(path_, tag, UtcNow());
    std::filesystem::rename(path_, target, ec);
    if (ec) {
        StoreDevLog(path_.string() + " cannot be used as the store (" + why +
                    ") and could not be moved aside: " + ec.message());
        return false;
    }
    // Its journal files go along under the matching names, so the moved copy stays readable.
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path from = WithSuffix(path_, side);
        if (std::filesystem::exists(from, ec))
            std::filesystem::rename(from, WithSuffix(target, side), ec);
    }
    movedAside_ = target;
    if (tag == "broken") PruneBrokenCopies();
    StoreDevLog(path_.string() + " cannot be used as the store (" + why + "); moved aside to " +
                target.string());
    return true;
}

bool SqliteBackend::Reopen() {
    if (pendingRestore_) {
        std::string error;
        int errnoCode = 0;
        if (!PutBackupInPlace(*pendingRestore_, error, errnoCode)) return false;
        StoreDevLog(path_.string() + " was restored from " + pendingRestore_->path.string() + " at last");
        pendingRestore_.reset();
        return true;
    }
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    if (!std::filesystem::exists(path_, ec) && !CreateInPlace()) return false;
    StoreCheck check = OpenWritable(false);
    const bool usable = check.health == StoreHealth::Sound || check.health == StoreHealth::Fresh ||
                        check.health == StoreHealth::BadRows;
    // Writing only the changes into a store the game never read would mix two games.
    const bool sameGame = readFile_ || check.values.empty();
    if (usable && sameGame && check.health != StoreHealth::Fresh) FoundLostSaves(check);
    if (usable && sameGame &&
        MakeWritable(check.health == StoreHealth::Fresh, !check.values.empty(), !check.badRows.empty())) {
        StoreDevLog(path_.string() + " can be written again");
        return true;
    }
    Close();
    if (mode_ == Mode::ReadOnly) OpenReadOnly();
    return false;
}

// Reports only the first of a run of failures. The flag is cleared by the next successful
// WriteAll, and Start sets it as well, so a store that opened read-only does not produce a second
// notice at each save.
void SqliteBackend::NoteFailure(int rc, const std::string& what) {
    if (failing_) return;
    failing_ = true;
    StoreDevLog(what + " failed on " + path_.string() + ": " + sqlite3_errstr(rc) +
                "; the changes are kept and saved at the next chance");
    // The low byte of an extended result code is the primary one: 778, a failed write, is 3 * 256
    // + 10 and reduces to 10, the general I/O error.
    Notice((rc & 0xff) == SQLITE_FULL ? StoreNoticeKind::DiskFull : StoreNoticeKind::CannotSave);
}

// What the file holds: what the start read, or, once saves have changed the file, the file read again
// (a game started again on this backend), so that a save never pays for a copy kept in step.
std::map<std::string, PrefValue> SqliteBackend::LoadAll() {
    if (!writtenSinceRead_ || mode_ != Mode::ReadWrite) return loaded_;
    StoreCheck rows;
    if (int rc = ReadAllRows(db_, rows); rc != SQLITE_OK) {
        StoreDevLog("reading " + path_.string() + " again failed: " + sqlite3_errstr(rc));
        return loaded_;
    }
    loaded_ = std::move(rows.values);
    writtenSinceRead_ = false;
    return loaded_;
}

bool SqliteBackend::WriteAll(std::span<const PrefChange> changes) {
    if (heldElsewhere_) return false;
    if (mode_ != Mode::ReadWrite && !Reopen()) {
        NoteFailure(SQLITE_CANTOPEN, "opening for a save");
        return false;
    }
    int rc = Exec(db_, "BEGIN IMMEDIATE");
    for (size_t i = 0; rc == SQLITE_OK && i < changes.size(); ++i) {
        if (changes[i].key == kGenerationKey) continue;  // the store's own
        // A change without a value takes its key out.
        sqlite3_stmt* row = changes[i].value ? upsert_ : remove_;
        rc = BindText(row, 1, changes[i].key);
        if (rc == SQLITE_OK && changes[i].value) rc = BindValue(row, 2, *changes[i].value);
        if (rc == SQLITE_OK) rc = sqlite3_step(row);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_reset(row);
    }
    if (rc == SQLITE_OK) rc = WriteGenerationRow();
    if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
    if (rc != SQLITE_OK) {
        rc = sqlite3_extended_errcode(db_);
        Exec(db_, "ROLLBACK");
        NoteFailure(rc, "saving");
        return false;
    }
    generationFile_.Write(++generation_);
    writtenSinceRead_ = true;
    if (failing_) {
        failing_ = false;
        StoreDevLog("saving to " + path_.string() + " works again");
        Notice(StoreNoticeKind::SavingAgain);
    }
    return true;
}

bool SqliteBackend::ReplaceAll(const std::map<std::string, PrefValue>& values) {
    if (heldElsewhere_) return false;
    if (mode_ != Mode::ReadWrite && !Reopen()) return false;
    int rc = Exec(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = Exec(db_, "DELETE FROM prefs");
    for (auto it = values.begin(); rc == SQLITE_OK && it != values.end(); ++it) {
        if (it->first == kGenerationKey) continue;
        rc = BindText(upsert_, 1, it->first);
        if (rc == SQLITE_OK) rc = BindValue(upsert_, 2, it->second);
        if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_reset(upsert_);
    }
    if (rc == SQLITE_OK) rc = WriteGenerationRow();
    if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
    if (rc != SQLITE_OK) {
        StoreDevLog("replacing the keys of " + path_.string() + " failed: " + sqlite3_errmsg(db_));
        Exec(db_, "ROLLBACK");
        return false;
    }
    generationFile_.Write(++generation_);
    writtenSinceRead_ = true;
    return true;
}

// Only builds the path and creates nothing; Start makes the folders. With HOME set to
// "/home/player" and no XDG_DATA_HOME, the result is "/home/player/.local/share/" and the app's
// name.
std::filesystem::path DefaultDataDir(std::string_view appName) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values are to be ignored, as the XDG base directory rules say.
    if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / appName;
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to the user database, and if that has no entry either, to
    // the current folder.
    if (home == nullptr || home[0] == '\0') {
        const passwd* user = getpwuid(getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    std::filesystem::path base =
        home != nullptr ? std::filesystem::path(home) : std::filesystem::current_path();
    return base / ".local" / "share" / appName;
}

std::filesystem::path StorePathIn(const std::filesystem::path& dataDir) {
    return dataDir / "prefs.sqlite";
}

}  // namespace hl
