// The collector's PostgreSQL side: the schema and its migrations, and one transaction per batch.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/collect/batch_check.h"

typedef struct pg_conn PGconn;

namespace hl {

struct Migration {
    int version = 0;
    std::string name;
    std::string sql;
};
// The migrations that come with this collector, oldest first (app/collect/migrations).
const std::vector<Migration>& BuiltInMigrations();

struct StoreOutcome {
    bool ok = false;
    std::size_t stored = 0, duplicates = 0;
    std::string error;  // for the collector's log, never for the device
};

class EventStore {
public:
    // Connects and brings the schema up to the newest migration. Null with a message when the
    // database cannot be reached or holds a schema newer than this collector knows.
    static std::unique_ptr<EventStore> Open(const std::string& url, std::size_t connections, std::string& error,
                                            const std::vector<Migration>& migrations = BuiltInMigrations());
    ~EventStore();
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    // One transaction: the day partitions the batch needs, its events copied into a staging table
    // and moved on with ON CONFLICT DO NOTHING, its dropped count. Returns after the commit.
    StoreOutcome Store(const CheckedBatch& batch);

    int SchemaVersion() const { return schemaVersion_; }

private:
    EventStore() = default;
    PGconn* Borrow(std::string& error);
    void Return(PGconn* conn);
    bool EnsurePartitions(PGconn* conn, const CheckedBatch& batch, std::vector<std::string>& made, std::string& error);

    std::string url_;
    int schemaVersion_ = 0;
    std::mutex mutex_;
    std::vector<PGconn*> idle_;
    std::set<std::string> knownDays_;  // partitions known to exist
};

// Brings a database's schema up to date; the version reached, or -1 with a message.
int Migrate(PGconn* conn, const std::vector<Migration>& migrations, std::string& error);

// Milliseconds since 1970 as PostgreSQL's timestamptz text, and its UTC day.
std::string TimestampText(int64_t ms);
std::string DayText(int64_t ms);

}  // namespace hl
