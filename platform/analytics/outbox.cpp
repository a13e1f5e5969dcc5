/*
 * Keeps analytics lines in an SQLite file until a collector has confirmed them. Add gathers lines
 * in memory; Commit numbers them, writes them, trims the table to its limits and saves the
 * counters in one transaction. NextBatch then reads the oldest rows without removing them, and
 * Delivered deletes them. dbMutex_ guards the connection and counters, pendingMutex_ the gathered
 * lines. Where both are held, dbMutex_ is taken first, and Add takes only the other, so it does
 * not wait for the disk.
 */
#include "platform/analytics/outbox.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <system_error>
#include <utility>

#include "platform/analytics/dev_log.h"

namespace hl {
namespace {

constexpr int kSchemaVersion = 1;

// Runs at every open, hence IF NOT EXISTS. The size column holds the byte length of the line, so
// totals and trimming need not read the lines themselves.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS outbox_meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS outbox_events(seq INTEGER PRIMARY KEY, at_ms INTEGER NOT NULL,"
    " size INTEGER NOT NULL, line TEXT NOT NULL);";

// A prepared statement that finalizes itself.
class Statement {
public:
    // A failed prepare leaves the pointer null; SQLite answers a step on null with an error, so
    // Step and Run then return false.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return stmt_ != nullptr; }
    sqlite3_stmt* operator*() const { return stmt_; }
    // False means either no more rows or an error; a reading loop ends the same way on both.
    bool Step() { return sqlite3_step(stmt_) == SQLITE_ROW; }
    bool Run() {
        const int rc = sqlite3_step(stmt_);
        // The reset lets one statement be bound and run again for the next record, as Commit does.
        sqlite3_reset(stmt_);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// SQLite reads the file only when first queried, so a file that is no database fails here, not at
// open. The -1 matches neither accepted version.
int UserVersion(sqlite3* db) {
    Statement s(db, "PRAGMA user_version");
    return s.Ok() && s.Step() ? sqlite3_column_int(*s, 0) : -1;
}

// The connection when the file is a sound outbox of this version or an empty new file, else null.
sqlite3* OpenSound(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite may hand out a connection even when opening fails, and it still has to be closed.
        sqlite3_close(db);
        return nullptr;
    }
    // Waits up to 2000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db, 2000);
    const int version = UserVersion(db);
    bool sound = version == 0 || version == kSchemaVersion;
    // A kill loses nothing committed with a write-ahead log at NORMAL; only a power cut could take
    // the last commits, which for play data is a fair price for not syncing every second.
    sound = sound && sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sound = sound && sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
    sound = sound && sqlite3_exec(db, "PRAGMA user_version=1", nullptr, nullptr, nullptr) == SQLITE_OK;
    // The inner scope finalizes the check before sqlite3_close, which refuses to close a
    // connection that still has statements.
    if (sound) {
        Statement check(db, "SELECT count(*) FROM outbox_events WHERE typeof(seq) != 'integer' OR typeof(line) != 'text'");
        sound = check.Ok() && check.Step() && sqlite3_column_int(*check, 0) == 0;
    }
    if (!sound) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// Takes the first free name: with .broken-1 present the file becomes .broken-2. Errors are ignored
// here; if the file could not be moved, Open's second try fails and reports it.
void MoveAside(const std::filesystem::path& file) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        auto aside = file;
        aside += ".broken-" + std::to_string(n);
        if (std::filesystem::exists(aside, ec)) continue;
        std::filesystem::rename(file, aside, ec);
        // SQLite finds these side files by the database's name, so they move along; a log left
        // behind would sit beside the fresh file as if it were its own.
        for (const char* side : {"-wal", "-shm"}) {
            auto from = file, to = aside;
            from += side;
            to += side;
            std::filesystem::rename(from, to, ec);
        }
        return;
    }
}

}  // namespace

std::string NewInstallId() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id(32, '0');
    // 32 digits of 4 bits each give 128 random bits.
    for (char& c : id) c = "0123456789abcdef"[digit(device)];
    return id;
}

std::shared_ptr<AnalyticsOutbox> AnalyticsOutbox::Open(const std::filesystem::path& file, Limits limits,
                                                       std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    sqlite3* db = OpenSound(file);
    // Without a file at that path there is nothing to move: it could not be created at all.
    if (!db && std::filesystem::exists(file, ec)) {
        AnalyticsDevLog("outbox: " + file.filename().string() + " is not a sound outbox; moved aside, starting empty");
        MoveAside(file);
        db = OpenSound(file);
    }
    if (!db) {
        error = "cannot open the analytics outbox " + file.string();
        return nullptr;
    }
    std::shared_ptr<AnalyticsOutbox> outbox(new AnalyticsOutbox(db, limits));
    outbox->LoadTotals();
    return outbox;
}

AnalyticsOutbox::AnalyticsOutbox(sqlite3* db, Limits limits) : db_(db), limits_(limits) {}

// Lines still in memory are not written here, so Commit has to run before the last owner lets go.
AnalyticsOutbox::~AnalyticsOutbox() { sqlite3_close(db_); }

bool AnalyticsOutbox::Exec(const char* sql) const {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A missing key reads as an empty string, which LoadTotals turns into sharing off, no id and
// counters at their lowest value. The caller holds dbMutex_.
std::string AnalyticsOutbox::Meta(const char* key) const {
    Statement s(db_, "SELECT value FROM outbox_meta WHERE key = ?");
    sqlite3_bind_text(*s, 1, key, -1, SQLITE_STATIC);
    if (!s.Step()) return "";
    const auto* text = sqlite3_column_text(*s, 0);
    return text ? reinterpret_cast<const char*>(text) : "";
}

bool AnalyticsOutbox::SetMeta(const char* key, const std::string& value) const {
    Statement s(db_, "INSERT INTO outbox_meta(key, value) VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    sqlite3_bind_text(*s, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_text(*s, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    return s.Run();
}

void AnalyticsOutbox::LoadTotals() {
    std::lock_guard lock(dbMutex_);
    installId_ = Meta("install_id");
    // Sharing counts as on only with a full-length id beside it.
    sharing_ = Meta("sharing") == "1" && installId_.size() == 32;
    nextSeq_ = std::max<int64_t>(1, std::atoll(Meta("next_seq").c_str()));
    dropped_ = std::max<int64_t>(0, std::atoll(Meta("dropped").c_str()));
    Statement s(db_, "SELECT count(*), coalesce(sum(size), 0), coalesce(max(seq), 0) FROM outbox_events");
    if (s.Step()) {
        count_ = static_cast<std::size_t>(sqlite3_column_int64(*s, 0));
        bytes_ = static_cast<std::size_t>(sqlite3_column_int64(*s, 1));
        // The larger number wins: a saved 5 with rows up to 8 gives 9. The saved one matters once
        // delivery has emptied the table, when the rows alone would restart the sequence at 1.
        nextSeq_ = std::max<int64_t>(nextSeq_, sqlite3_column_int64(*s, 2) + 1);
    }
    std::lock_guard pending(pendingMutex_);
    pendingSharing_ = sharing_;
}

void AnalyticsOutbox::Add(std::string line, int64_t atMs) {
    std::lock_guard lock(pendingMutex_);
    if (!pendingSharing_) return;
    // The 0 is a placeholder; Commit gives the real sequence number.
    pending_.push_back({0, atMs, std::move(line)});
}

void AnalyticsOutbox::DiscardUncommitted() {
    std::lock_guard lock(pendingMutex_);
    pending_.clear();
}

bool AnalyticsOutbox::Commit() {
    std::vector<OutboxRecord> records;
    {
        std::lock_guard lock(pendingMutex_);
        // The swap holds the lock only briefly; lines added during the write go into the emptied
        // list.
        records.swap(pending_);
    }
    if (records.empty()) return true;
    std::lock_guard lock(dbMutex_);
    if (!sharing_) return true;  // turned off since they were taken
    // Kept so that a failed transaction can put the counters back to what the file still says.
    const int64_t firstSeq = nextSeq_;
    const std::size_t count = count_, bytes = bytes_;
    const int64_t dropped = dropped_;
    bool ok = Exec("BEGIN IMMEDIATE");
    {
        Statement insert(db_, "INSERT INTO outbox_events(seq, at_ms, size, line) VALUES(?, ?, ?, ?)");
        ok = ok && insert.Ok();
        for (auto& record : records) {
            if (!ok) break;
            record.seq = nextSeq_++;
            sqlite3_bind_int64(*insert, 1, record.seq);
            sqlite3_bind_int64(*insert, 2, record.atMs);
            sqlite3_bind_int64(*insert, 3, static_cast<sqlite3_int64>(record.line.size()));
            sqlite3_bind_text(*insert, 4, record.line.data(), static_cast<int>(record.line.size()), SQLITE_STATIC);
            ok = insert.Run();
            ++count_;
            bytes_ += record.line.size();
        }
    }
    // Trimming comes first because it raises dropped_, which is saved next. Rows and counters
    // share the transaction, so the file never has one without the other.
    ok = ok && TrimToBound() && SetMeta("next_seq", std::to_string(nextSeq_)) &&
         SetMeta("dropped", std::to_string(dropped_)) && Exec("COMMIT");
    if (ok) return true;
    Exec("ROLLBACK");
    nextSeq_ = firstSeq;
    count_ = count;
    bytes_ = bytes;
    dropped_ = dropped;
    std::lock_guard pending(pendingMutex_);
    // The failed records go in front of lines added meanwhile: a and b failed, c is new, giving a,
    // b, c. The next try numbers them again from the restored nextSeq_.
    records.insert(records.end(), std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
    pending_ = std::move(records);
    return false;
}

// Runs inside Commit's transaction. With maxEvents 3 and rows 1 to 5, the loop passes 1 and 2, so
// lastGone is 2, two events are added to dropped_ and one DELETE removes both.
bool AnalyticsOutbox::TrimToBound() {
    if (count_ <= limits_.maxEvents && bytes_ <= limits_.maxBytes) return true;
    // The oldest go first: find the last seq that has to go, then delete up to it at once.
    int64_t lastGone = 0;
    std::size_t gone = 0;
    {
        Statement oldest(db_, "SELECT seq, size FROM outbox_events ORDER BY seq");
        while ((count_ > limits_.maxEvents || bytes_ > limits_.maxBytes) && oldest.Step()) {
            lastGone = sqlite3_column_int64(*oldest, 0);
            bytes_ -= static_cast<std::size_t>(sqlite3_column_int64(*oldest, 1));
            --count_;
            ++gone;
        }
    }
    Statement erase(db_, "DELETE FROM outbox_events WHERE seq <= ?");
    sqlite3_bind_int64(*erase, 1, lastGone);
    dropped_ += static_cast<int64_t>(gone);
    return erase.Run();
}

bool AnalyticsOutbox::Sharing() const {
    std::lock_guard lock(dbMutex_);
    return sharing_;
}

void AnalyticsOutbox::SetSharing(bool on) {
    {
        std::lock_guard lock(dbMutex_);
        // Repeating the current setting changes nothing, so switching on twice keeps the install
        // id and the waiting events.
        if (on == sharing_) return;
        const std::string id = on ? NewInstallId() : "";
        // One transaction, so a committed file never pairs a new id with events gathered under the
        // old one.
        bool ok = Exec("BEGIN IMMEDIATE") && Exec("DELETE FROM outbox_events") &&
                  Exec("DELETE FROM outbox_meta WHERE key = 'install_id'") &&
                  (!on || SetMeta("install_id", id)) && SetMeta("sharing", on ? "1" : "0") &&
                  SetMeta("next_seq", "1") && SetMeta("dropped", "0") && Exec("COMMIT");
        if (!ok) {
            Exec("ROLLBACK");
            // The switch must hold even when the file cannot record it: off stays off in memory.
            AnalyticsDevLog("outbox: cannot record the sharing switch; it holds until the game ends");
        }
        sharing_ = on;
        installId_ = id;
        nextSeq_ = 1;
        dropped_ = 0;
        count_ = 0;
        bytes_ = 0;
    }
    // Add follows the old setting until this point, so whatever it took in the meantime is thrown
    // away together with the change.
    std::lock_guard pending(pendingMutex_);
    pendingSharing_ = on;
    pending_.clear();
}

std::string AnalyticsOutbox::InstallId() const {
    std::lock_guard lock(dbMutex_);
    return installId_;
}

OutboxBatch AnalyticsOutbox::NextBatch(std::size_t maxEvents, std::size_t maxBytes) const {
    std::lock_guard lock(dbMutex_);
    OutboxBatch batch;
    if (!sharing_) return batch;
    batch.installId = installId_;
    batch.dropped = dropped_;
    Statement s(db_, "SELECT seq, at_ms, line FROM outbox_events ORDER BY seq LIMIT ?");
    sqlite3_bind_int64(*s, 1, static_cast<sqlite3_int64>(maxEvents));
    while (s.Step()) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(*s, 2));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(*s, 2));
        // The first line is taken whatever its size, or one oversized line would block the queue
        // for good. With maxBytes 100, lines of 60 and 50 bytes give a batch of just the first, as
        // 110 is too much.
        if (!batch.records.empty() && batch.bytes + size > maxBytes) break;
        batch.records.push_back({sqlite3_column_int64(*s, 0), sqlite3_column_int64(*s, 1), std::string(text ? text : "", size)});
        batch.bytes += size;
    }
    return batch;
}

void AnalyticsOutbox::Delivered(const OutboxBatch& batch) {
    std::lock_guard lock(dbMutex_);
    // A new id numbers from 1 again, so an old batch's range would delete events that were never
    // sent.
    if (!sharing_ || batch.installId != installId_) return;  // the switch went off and on since
    // Drops counted while the batch was out stay owed: 7 now, less 5 reported, leaves 2.
    const int64_t dropped = std::max<int64_t>(0, dropped_ - batch.dropped);
    bool ok = Exec("BEGIN IMMEDIATE");
    if (ok && !batch.records.empty()) {
        // The batch was read in sequence order without skipping rows, so its first and last
        // numbers enclose exactly its own events; rows trimmed since simply do not match.
        Statement erase(db_, "DELETE FROM outbox_events WHERE seq BETWEEN ? AND ?");
        sqlite3_bind_int64(*erase, 1, batch.records.front().seq);
        sqlite3_bind_int64(*erase, 2, batch.records.back().seq);
        ok = erase.Run();
    }
    ok = ok && SetMeta("dropped", std::to_string(dropped)) && Exec("COMMIT");
    if (!ok) {
        Exec("ROLLBACK");
        return;  // sent again later; the collector keeps one copy
    }
    dropped_ = dropped;
    // Counted afresh, because trimming may already have removed part of the batch and subtracting
    // its size would count those rows twice.
    Statement totals(db_, "SELECT count(*), coalesce(sum(size), 0) FROM outbox_events");
    if (totals.Step()) {
        count_ = static_cast<std::size_t>(sqlite3_column_int64(*totals, 0));
        bytes_ = static_cast<std::size_t>(sqlite3_column_int64(*totals, 1));
    }
}

std::size_t AnalyticsOutbox::Count() const {
    std::lock_guard lock(dbMutex_);
    return count_;
}

std::size_t AnalyticsOutbox::Bytes() const {
    std::lock_guard lock(dbMutex_);
    return bytes_;
}

int64_t AnalyticsOutbox::Dropped() const {
    std::lock_guard lock(dbMutex_);
    return dropped_;
}

std::size_t AnalyticsOutbox::Uncommitted() const {
    std::lock_guard lock(pendingMutex_);
    return pending_.size();
}

}  // namespace hl
