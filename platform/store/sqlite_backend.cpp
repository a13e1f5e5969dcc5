#include "platform/store/sqlite_backend.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>

namespace hl {
namespace {

// "HLab": marks the file as this game's store.
constexpr int64_t kApplicationId = 0x484C6162;
constexpr int64_t kSchemaVersion = 1;

// Stored type tags of the "type" column.
enum ValueType : int { kIntType = 0, kFloatType = 1, kStringType = 2 };

constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type INTEGER NOT NULL CHECK (type IN (0, 1, 2)),"
    "  value NOT NULL"  // no declared type: values keep the storage class they were bound with
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1212965218;"  // kApplicationId
    "PRAGMA user_version = 1;"             // kSchemaVersion
    "COMMIT;";

constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";

static_assert(kApplicationId == 1212965218 && kSchemaVersion == 1, "keep kCreateSchema in step");

// Errors that mean the file's content cannot be read as a database.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

struct StatementCloser {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

int Prepare(sqlite3* db, const char* sql, Statement& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    out.reset(stmt);
    return rc;
}

// Runs a query whose first row's first column is an integer.
int QueryInt(sqlite3* db, const char* sql, int64_t& out) {
    Statement stmt;
    int rc = Prepare(db, sql, stmt);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    out = sqlite3_column_int64(stmt.get(), 0);
    return SQLITE_OK;
}

int QueryText(sqlite3* db, const char* sql, std::string& out) {
    Statement stmt;
    int rc = Prepare(db, sql, stmt);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    out = text ? text : "";
    return SQLITE_OK;
}

std::string ColumnString(sqlite3_stmt* stmt, int column) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return bytes ? std::string(bytes, size_t(sqlite3_column_bytes(stmt, column))) : std::string();
}

int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty text must stay a text.
    return sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", int(text.size()),
                             SQLITE_STATIC);
}

int BindValue(sqlite3_stmt* stmt, const PrefValue& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(stmt, 2, kIntType);
        return sqlite3_bind_int(stmt, 3, *i);
    }
    if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(stmt, 2, kFloatType);
        return sqlite3_bind_double(stmt, 3, double(*f));
    }
    sqlite3_bind_int(stmt, 2, kStringType);
    return BindText(stmt, 3, std::get<std::string>(value));
}

std::optional<PrefValue> ColumnValue(sqlite3_stmt* stmt) {
    switch (sqlite3_column_int(stmt, 1)) {
    case kIntType: {
        int64_t v = sqlite3_column_int64(stmt, 2);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            break;
        return PrefValue(int32_t(v));
    }
    case kFloatType:
        return PrefValue(float(sqlite3_column_double(stmt, 2)));
    case kStringType:
        return PrefValue(ColumnString(stmt, 2));
    }
    return std::nullopt;
}

// UTC, "20261223T120000", for the name of a file moved aside.
std::string FileTimestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%S", &utc);
    return buf;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
    std::filesystem::path out = path;
    out += suffix;
    return out;
}

// "<name>.broken-<timestamp>", with a counter when that name is taken.
std::filesystem::path FreeBrokenName(const std::filesystem::path& path) {
    std::filesystem::path base = WithSuffix(path, ".broken-" + FileTimestamp());
    std::filesystem::path candidate = base;
    for (int n = 2; std::filesystem::exists(candidate); ++n) {
        candidate = WithSuffix(base, "-" + std::to_string(n));
    }
    return candidate;
}

}  // namespace

SqliteBackend::SqliteBackend(std::filesystem::path path) : path_(std::move(path)) {
    OpenResult result = Open();
    if (result == OpenResult::Broken) {
        Close();
        MoveAside(problem_);
        result = movedAside_.empty() ? OpenResult::Unusable : Open();
    }
    if (result != OpenResult::Ready) {
        Close();
        StoreDevLog("cannot use " + path_.string() +
                    (problem_.empty() ? "" : " (" + problem_ + ")") +
                    "; the game runs from defaults and nothing will be saved");
    }
}

SqliteBackend::~SqliteBackend() {
    Close();
}

void SqliteBackend::Close() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

SqliteBackend::OpenResult SqliteBackend::Classify(int rc, const std::string& what) {
    problem_ = what + ": " + sqlite3_errstr(rc);
    return IsDamage(rc) ? OpenResult::Broken : OpenResult::Unusable;
}

SqliteBackend::OpenResult SqliteBackend::Open() {
    problem_.clear();
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    if (ec) {
        problem_ = "cannot create its folder: " + ec.message();
        return OpenResult::Unusable;
    }
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Classify(rc, "open");
    sqlite3_busy_timeout(db_, 2000);
    return CheckOrCreateSchema();
}

SqliteBackend::OpenResult SqliteBackend::CheckContent() {
    std::string check;
    int rc = QueryText(db_, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return Classify(rc, "checking it");
    if (check != "ok") {
        problem_ = "damaged: " + check;
        return OpenResult::Broken;
    }
    Statement select;
    rc = Prepare(db_, kSelectAll, select);
    if (rc != SQLITE_OK) {
        // Our tag on a file without our table: it was not written by this game.
        problem_ = std::string("unexpected tables: ") + sqlite3_errmsg(db_);
        return (rc & 0xff) == SQLITE_ERROR ? OpenResult::Broken : Classify(rc, "reading it");
    }
    return OpenResult::Ready;
}

SqliteBackend::OpenResult SqliteBackend::CheckOrCreateSchema() {
    int64_t appId = 0, version = 0, objects = 0;
    int rc = QueryInt(db_, "PRAGMA application_id", appId);
    if (rc == SQLITE_OK) rc = QueryInt(db_, "PRAGMA user_version", version);
    if (rc == SQLITE_OK) rc = QueryInt(db_, "SELECT count(*) FROM sqlite_schema", objects);
    if (rc != SQLITE_OK) return Classify(rc, "reading its header");

    bool fresh = appId == 0 && version == 0 && objects == 0;
    if (!fresh && (appId != kApplicationId || version != kSchemaVersion)) {
        char buf[96];
        std::snprintf(buf, sizeof buf,
                      "not a store of this game: application id 0x%llx, version %lld",
                      static_cast<unsigned long long>(appId), static_cast<long long>(version));
        problem_ = buf;
        return OpenResult::Broken;
    }
    // Nothing is written to the file before it is known to be ours.
    if (!fresh) {
        if (OpenResult sound = CheckContent(); sound != OpenResult::Ready) return sound;
    }
    std::string mode;
    rc = QueryText(db_, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return Classify(rc, "setting the journal");
    if (!Exec("PRAGMA synchronous = FULL")) return Classify(sqlite3_errcode(db_), "setting sync");
    if (fresh && !Exec(kCreateSchema)) {
        rc = sqlite3_errcode(db_);
        Exec("ROLLBACK");
        return Classify(rc, "creating the schema");
    }
    rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc != SQLITE_OK) return Classify(rc, "preparing the save");
    return OpenResult::Ready;
}

void SqliteBackend::MoveAside(const std::string& why) {
    std::error_code ec;
    std::filesystem::path target = FreeBrokenName(path_);
    std::filesystem::rename(path_, target, ec);
    if (ec) {
        problem_ = why + "; could not move it aside: " + ec.message();
        return;
    }
    // Its journal files go along under the matching names, so the moved copy stays readable.
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path from = WithSuffix(path_, side);
        if (std::filesystem::exists(from, ec))
            std::filesystem::rename(from, WithSuffix(target, side), ec);
    }
    movedAside_ = target;
    StoreDevLog(path_.string() + " cannot be used as the store (" + why + "); moved aside to " +
                target.string() + ", starting from defaults");
}

bool SqliteBackend::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void SqliteBackend::LogError(const std::string& what) {
    StoreDevLog(what + " failed on " + path_.string() + ": " + sqlite3_errmsg(db_));
}

std::map<std::string, PrefValue> SqliteBackend::LoadAll() {
    std::map<std::string, PrefValue> values;
    if (db_ == nullptr) return values;
    Statement select;
    if (Prepare(db_, kSelectAll, select) != SQLITE_OK) {
        LogError("loading");
        return values;
    }
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        if (auto value = ColumnValue(select.get())) {
            values.insert_or_assign(ColumnString(select.get(), 0), std::move(*value));
        }
    }
    if (rc != SQLITE_DONE) LogError("loading");
    return values;
}

bool SqliteBackend::WriteAll(std::span<const PrefChange> changes) {
    if (db_ == nullptr) return false;
    if (!Exec("BEGIN IMMEDIATE")) {
        LogError("saving");
        return false;
    }
    for (const PrefChange& change : changes) {
        int rc = BindText(upsert_, 1, change.key);
        if (rc == SQLITE_OK) rc = BindValue(upsert_, *change.value);
        if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (rc != SQLITE_DONE) {
            LogError("saving " + std::string(change.key));
            Exec("ROLLBACK");
            return false;
        }
    }
    if (!Exec("COMMIT")) {
        LogError("saving");
        Exec("ROLLBACK");
        return false;
    }
    return true;
}

std::filesystem::path DefaultDataDir(std::string_view appName) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values are to be ignored, as the XDG base directory rules say.
    if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / appName;
    const char* home = std::getenv("HOME");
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
