#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/analytics/play_data_sharing.h"

struct sqlite3;

namespace hl {

// One event waiting in the outbox: its number in the install's sequence, the device time it was
// made at (milliseconds since 1970, UTC) and its JSON line.
struct OutboxRecord {
    int64_t seq = 0;
    int64_t atMs = 0;
    std::string line;
};

// The oldest events waiting, with what the collector must hear besides them.
struct OutboxBatch {
    std::string installId;
    int64_t dropped = 0;  // events the bound threw away since the last delivered batch
    std::vector<OutboxRecord> records;
    std::size_t bytes = 0;  // of the event lines
    bool Empty() const { return records.empty() && dropped == 0; }
};

// The device's analytics outbox: a table in an SQLite file of its own beside the saved game,
// with the player's sharing switch and the install id in the same file, never among the saved
// game's keys.
//
// Events are taken in memory (Add, cheap, from the game's thread) and written in one transaction
// by Commit, which the delivery worker runs at most once a second and the game at every pause
// and at the end; a killed process loses at most what was added since the last commit. The
// table is bounded: past maxEvents events or maxBytes of lines the oldest go, and their count
// rides along with the next batch.
//
// Sharing off (the default): Add keeps nothing, the table is emptied and the install id thrown
// away. Turning it on makes a new install id whose sequence starts at 1.
//
// Every method may be called from any thread.
class AnalyticsOutbox : public PlayDataSharing {
public:
    struct Limits {
        std::size_t maxEvents = 20000;
        std::size_t maxBytes = 8u << 20;
    };
    static constexpr const char* kFileName = "analytics.sqlite";

    // Opens or creates the file. A file that is not a sound outbox is moved aside as
    // FILE.broken-N and a fresh one made (sharing off). Null, with a message, when no file can
    // be written at that place.
    static std::shared_ptr<AnalyticsOutbox> Open(const std::filesystem::path& file, Limits limits, std::string& error);
    ~AnalyticsOutbox() override;
    AnalyticsOutbox(const AnalyticsOutbox&) = delete;
    AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

    void Add(std::string line, int64_t atMs);
    // Writes what Add took since the last commit; false when the write failed (those events stay
    // in memory for the next try).
    bool Commit();
    // Forgets what Add took and did not commit yet: a killed process.
    void DiscardUncommitted();

    bool Sharing() const override;
    void SetSharing(bool on) override;
    std::string InstallId() const;

    // The oldest committed events, at most maxEvents of them and maxBytes of lines (always at
    // least one when any wait). Empty when sharing is off.
    OutboxBatch NextBatch(std::size_t maxEvents, std::size_t maxBytes) const;
    // The collector has stored the batch: its events leave the table and its dropped count is
    // settled. Events made since stay.
    void Delivered(const OutboxBatch& batch);

    std::size_t Count() const;  // committed events waiting
    std::size_t Bytes() const;
    int64_t Dropped() const;
    std::size_t Uncommitted() const;

private:
    AnalyticsOutbox(sqlite3* db, Limits limits);
    bool Exec(const char* sql) const;
    std::string Meta(const char* key) const;
    bool SetMeta(const char* key, const std::string& value) const;
    void LoadTotals();
    bool TrimToBound();

    sqlite3* db_;
    Limits limits_;
    mutable std::mutex dbMutex_;  // the connection and the fields below
    bool sharing_ = false;
    std::string installId_;
    int64_t nextSeq_ = 1;
    int64_t dropped_ = 0;
    std::size_t count_ = 0, bytes_ = 0;

    mutable std::mutex pendingMutex_;
    std::vector<OutboxRecord> pending_;
    bool pendingSharing_ = false;  // the switch as Add sees it, without the database's lock
};

// A new random install id: 32 hexadecimal digits, from the system's random source.
std::string NewInstallId();

}  // namespace hl
