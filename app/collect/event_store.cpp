/*
 * Writes checked batches to PostgreSQL through libpq, after bringing the schema up to date. Open
 * runs Migrate on a first connection, and only a store whose migration succeeded is handed out.
 * Store then borrows a connection for each batch, creates the day partitions it needs, copies the
 * events into a staging table, moves them into events and gives the connection back. The idle
 * connections and the known days are shared between threads under mutex_, which is not held while
 * a query runs. Advisory locks order the schema work between collectors on the same database.
 */
#include "app/collect/event_store.h"

#include <libpq-fe.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <utility>

namespace hl {
namespace {

// A query's result that clears itself.
struct Result {
    PGresult* r;
    explicit Result(PGresult* result) : r(result) {}
    ~Result() { PQclear(r); }
    // A copy would clear the same PGresult twice.
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    // libpq reports a null result as PGRES_FATAL_ERROR and PQclear ignores null, so a call that
    // yields no result needs no test of its own.
    ExecStatusType Status() const { return PQresultStatus(r); }
};

// Writes `error` only on failure. PQexec takes several statements in one string, which lets a
// migration's sql hold more than one.
bool Exec(PGconn* conn, const std::string& sql, std::string& error) {
    Result r(PQexec(conn, sql.c_str()));
    if (r.Status() == PGRES_COMMAND_OK || r.Status() == PGRES_TUPLES_OK) return true;
    error = PQerrorMessage(conn);
    return false;
}

// COPY's text format: backslash, tab and line breaks escaped.
void AppendCopyField(std::string& row, const std::string& value) {
    for (char c : value) {
        switch (c) {
            // JSON bodies bring backslashes of their own: the two characters \n inside a body go
            // out as \\n and COPY restores them. Unescaped, COPY would make a real line break of
            // them, which jsonb refuses inside a string.
            case '\\': row += "\\\\"; break;
            case '\t': row += "\\t"; break;
            case '\n': row += "\\n"; break;
            case '\r': row += "\\r"; break;
            default: row += c;
        }
    }
}

// "2024-03-05" gives events_20240305, which is a plain SQL identifier and needs no quoting.
std::string PartitionName(const std::string& day) {
    std::string name = "events_";
    for (char c : day)
        if (c != '-') name += c;
    return name;
}

// Calendar arithmetic carries over months and years: 2024-02-28 gives 2024-02-29, and 2023-12-31
// gives 2024-01-01.
std::string NextDay(const std::string& day) {
    int y = 0, m = 0, d = 0;
    std::sscanf(day.c_str(), "%d-%d-%d", &y, &m, &d);
    const auto next = std::chrono::sys_days(std::chrono::year(y) / m / d) + std::chrono::days(1);
    const std::chrono::year_month_day ymd(next);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return text;
}

}  // namespace

std::string DayText(int64_t ms) {
    // floor rounds towards the past, so -1 ms falls on 1969-12-31 and not on 1970-01-01.
    const auto days = std::chrono::floor<std::chrono::days>(std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(ms)));
    const std::chrono::year_month_day ymd(days);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return text;
}

std::string TimestampText(int64_t ms) {
    const int64_t dayMs = 86400000;
    int64_t inDay = ms % dayMs;
    // The remainder of a negative time is negative. Adding a day turns -1 into 86399999, or
    // 23:59:59.999, which agrees with the day DayText floors to.
    if (inDay < 0) inDay += dayMs;
    char text[48];
    // For 946688461007 the part within the day is 3661007 ms, so the text is "2000-01-01
    // 01:01:01.007+00".
    std::snprintf(text, sizeof text, "%s %02d:%02d:%02d.%03d+00", DayText(ms).c_str(), static_cast<int>(inDay / 3600000),
                  static_cast<int>(inDay / 60000 % 60), static_cast<int>(inDay / 1000 % 60), static_cast<int>(inDay % 1000));
    return text;
}

int Migrate(PGconn* conn, const std::vector<Migration>& migrations, std::string& error) {
    // One collector at a time brings the schema up; the others wait here and find it done.
    if (!Exec(conn, "SELECT pg_advisory_lock(2727001)", error)) return -1;
    int version = -1;
    // The lock belongs to the session, so a ROLLBACK does not free it, and the connection goes
    // back to the pool afterwards. Each way out from here on has to call unlock. Its own message
    // goes to `ignored`, so the one in `error` survives.
    auto unlock = [&] {
        std::string ignored;
        Exec(conn, "SELECT pg_advisory_unlock(2727001)", ignored);
    };
    if (!Exec(conn,
              "CREATE TABLE IF NOT EXISTS schema_migrations (version integer PRIMARY KEY, name text NOT NULL,"
              " applied_at timestamptz NOT NULL DEFAULT now())",
              error)) {
        unlock();
        return -1;
    }
    {
        // An empty table reads as version 0, so every migration numbered 1 or more is still to
        // run.
        Result r(PQexec(conn, "SELECT coalesce(max(version), 0) FROM schema_migrations"));
        if (r.Status() != PGRES_TUPLES_OK) {
            error = PQerrorMessage(conn);
            unlock();
            return -1;
        }
        version = std::atoi(PQgetvalue(r.r, 0, 0));
    }
    // Taking the last entry as the newest depends on the list being in ascending order, as does
    // the loop below.
    const int newest = migrations.empty() ? 0 : migrations.back().version;
    if (version > newest) {
        error = "the database's schema is version " + std::to_string(version) + ", newer than this collector's " +
                std::to_string(newest);
        unlock();
        return -1;
    }
    for (const Migration& m : migrations) {
        if (m.version <= version) continue;
        // The name goes into the literal as it is, so a migration's name must not contain a single
        // quote.
        const std::string record = "INSERT INTO schema_migrations(version, name) VALUES (" + std::to_string(m.version) +
                                   ", '" + m.name + "')";
        // PostgreSQL's schema changes are transactional: the migration and its record land
        // together or not at all, and a failed one is tried again at the next start. The sql must
        // therefore not commit or hold statements that refuse to run inside a transaction.
        if (!Exec(conn, "BEGIN", error) || !Exec(conn, m.sql, error) || !Exec(conn, record, error) ||
            !Exec(conn, "COMMIT", error)) {
            std::string ignored;
            Exec(conn, "ROLLBACK", ignored);
            error = "migration " + m.name + ": " + error;
            unlock();
            return -1;
        }
        version = m.version;
    }
    unlock();
    return version;
}

std::unique_ptr<EventStore> EventStore::Open(const std::string& url, std::size_t connections, std::string& error,
                                             const std::vector<Migration>& migrations) {
    std::unique_ptr<EventStore> store(new EventStore());
    store->url_ = url;
    PGconn* conn = store->Borrow(error);
    if (!conn) return nullptr;
    store->schemaVersion_ = Migrate(conn, migrations, error);
    // Returned before the version is tested, so that on failure the store's destructor closes the
    // connection.
    store->Return(conn);
    if (store->schemaVersion_ < 0) return nullptr;
    for (std::size_t i = 1; i < connections; ++i) {
        if (PGconn* more = store->Borrow(error)) store->Return(more);
    }
    return store;
}

EventStore::~EventStore() {
    // Only idle connections are closed here, so no Store call may still be running.
    for (PGconn* conn : idle_) PQfinish(conn);
}

PGconn* EventStore::Borrow(std::string& error) {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            PGconn* conn = idle_.back();
            idle_.pop_back();
            // PQstatus gives the state libpq last saw, without asking the server. A connection
            // that has since dropped shows up as a failed query, and a later Borrow closes it.
            if (PQstatus(conn) == CONNECTION_OK) return conn;
            PQfinish(conn);
        }
    }
    // Connecting happens outside the lock, so a slow database does not hold up threads that could
    // take or return an idle connection.
    PGconn* conn = PQconnectdb(url_.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        error = std::string("cannot connect to the database: ") + PQerrorMessage(conn);
        // PQconnectdb returns an object even when it fails; it must be freed, but only after its
        // message has been read.
        PQfinish(conn);
        return nullptr;
    }
    std::string ignored;
    // Keeps the notices that IF NOT EXISTS raises for existing tables out of the log.
    Exec(conn, "SET client_min_messages = warning", ignored);
    return conn;
}

void EventStore::Return(PGconn* conn) {
    std::lock_guard lock(mutex_);
    idle_.push_back(conn);
}

// Must run inside the batch's transaction, because the lock it takes lasts until that ends. New
// days go into `made` and not yet into knownDays_, as the transaction can still roll back.
bool EventStore::EnsurePartitions(PGconn* conn, const CheckedBatch& batch, std::vector<std::string>& made, std::string& error) {
    std::set<std::string> days;
    for (const StoredEvent& e : batch.events) days.insert(DayText(e.atMs));
    bool locked = false;
    for (const std::string& day : days) {
        {
            std::lock_guard lock(mutex_);
            if (knownDays_.count(day)) continue;
        }
        // Creating a partition while another collector creates the same one fails: take turns.
        if (!locked && !Exec(conn, "SELECT pg_advisory_xact_lock(2727002)", error)) return false;
        locked = true;
        // For 2024-03-05 the range runs from '2024-03-05' to '2024-03-06'; PostgreSQL leaves the
        // upper bound out, so neighbouring days do not overlap.
        const std::string sql = "CREATE TABLE IF NOT EXISTS " + PartitionName(day) + " PARTITION OF events FOR VALUES FROM ('" +
                                day + "') TO ('" + NextDay(day) + "')";
        if (!Exec(conn, sql, error)) return false;
        made.push_back(day);
    }
    return true;
}

StoreOutcome EventStore::Store(const CheckedBatch& batch) {
    StoreOutcome out;
    PGconn* conn = Borrow(out.error);
    if (!conn) return out;
    std::vector<std::string> made;
    // The chain stops at the first failure. The staging table lasts as long as the session, so a
    // reused connection finds it there, emptied by the previous commit.
    bool ok = Exec(conn, "BEGIN", out.error) &&
              Exec(conn,
                   "CREATE TEMP TABLE IF NOT EXISTS incoming (install_id text, seq bigint, at timestamptz, day date,"
                   " service text, kind text, name text, body jsonb) ON COMMIT DELETE ROWS",
                   out.error) &&
              EnsurePartitions(conn, batch, made, out.error);
    if (ok && !batch.events.empty()) {
        Result copy(PQexec(conn, "COPY incoming FROM STDIN"));
        ok = copy.Status() == PGRES_COPY_IN;
        std::string rows;
        for (const StoredEvent& e : batch.events) {
            for (const std::string* field : {&batch.installId}) AppendCopyField(rows, *field);
            // The fields must follow the column order of `incoming`. These four cannot contain a
            // character that COPY treats specially, so they skip the escaping.
            rows += '\t' + std::to_string(e.seq) + '\t' + TimestampText(e.atMs) + '\t' + DayText(e.atMs) + '\t';
            AppendCopyField(rows, e.service);
            rows += '\t';
            AppendCopyField(rows, e.kind);
            rows += '\t';
            AppendCopyField(rows, e.name);
            rows += '\t';
            AppendCopyField(rows, e.body);
            rows += '\n';
        }
        ok = ok && PQputCopyData(conn, rows.data(), static_cast<int>(rows.size())) == 1 && PQputCopyEnd(conn, nullptr) == 1;
        // The server's verdict on the rows arrives only here, after the end of the data. The loop
        // below then reads until null, which libpq requires before the next command on this
        // connection.
        Result copied(PQgetResult(conn));
        ok = ok && copied.Status() == PGRES_COMMAND_OK;
        while (PGresult* rest = PQgetResult(conn)) PQclear(rest);
        if (!ok) out.error = PQerrorMessage(conn);
    }
    if (ok) {
        // COPY has no ON CONFLICT, hence the detour through staging: a row that clashes with a
        // unique key is skipped instead of failing the batch.
        Result moved(PQexec(conn,
                            "INSERT INTO events (install_id, seq, at, day, service, kind, name, body)"
                            " SELECT install_id, seq, at, day, service, kind, name, body FROM incoming"
                            " ON CONFLICT DO NOTHING"));
        ok = moved.Status() == PGRES_COMMAND_OK;
        // PQcmdTuples gives the inserted rows as text. If 7 of 10 events are new, stored is 7 and
        // duplicates becomes 3 below.
        if (ok) out.stored = static_cast<std::size_t>(std::atoll(PQcmdTuples(moved.r)));
        else out.error = PQerrorMessage(conn);
    }
    if (ok && batch.dropped > 0) {
        const std::string firstSeq = batch.events.empty() ? "0" : std::to_string(batch.events.front().seq);
        ok = Exec(conn,
                  "INSERT INTO drops (install_id, first_seq, dropped) VALUES ('" + batch.installId + "', " + firstSeq + ", " +
                      std::to_string(batch.dropped) + ") ON CONFLICT DO NOTHING",
                  out.error);
    }
    ok = ok && Exec(conn, "COMMIT", out.error);
    if (!ok) {
        std::string ignored;
        // The connection has to leave its failed transaction before another batch borrows it.
        Exec(conn, "ROLLBACK", ignored);
    } else {
        std::lock_guard lock(mutex_);
        // Only after the commit are the new partitions certain to exist, so only now may later
        // batches skip creating them.
        knownDays_.insert(made.begin(), made.end());
    }
    Return(conn);
    out.ok = ok;
    out.duplicates = ok ? batch.events.size() - out.stored : 0;
    return out;
}

}  // namespace hl
