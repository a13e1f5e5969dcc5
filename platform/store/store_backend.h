#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/dev_log.h"

namespace hl {

// A saved value: the game reads every key with the type it writes it with.
using PrefValue = std::variant<int32_t, float, std::string>;

// One changed key handed to a backend at a save; points into the store's memory. A change without a
// value (null) removes the key.
struct PrefChange {
    std::string_view key;
    const PrefValue* value;
};

// What the player must hear about their save: the game otherwise shows no errors, but a save
// that was restored, lost or is not being kept would go unnoticed otherwise.
enum class StoreNoticeKind {
    Restored,        // the store was damaged; a backup was put in its place (at `utcTicks`)
    StartedFresh,    // the store was damaged and no backup could be read
    NewerKeptAside,  // the store is from a newer version of the game; it was kept aside
    ReadOnly,        // the store could be read but not written: saving is off
    CannotOpen,      // the store could not be opened at all: the game runs from defaults
    CannotSave,      // a save failed (not for a full disk)
    DiskFull,        // a save failed: the disk is full
    SavingAgain,     // saving works again after a failure
    RecentSavesLost, // the store's journal lost the latest saves (damaged, cut short, removed): the
                     // game goes on from the last save that could be read; a copy was kept aside
};

struct StoreNotice {
    StoreNoticeKind kind;
    int64_t utcTicks = 0;  // for Restored: when the backup was made
    friend bool operator==(const StoreNotice&, const StoreNotice&) = default;
};

// Durable storage behind the PrefStore.
class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    // Everything saved so far; empty for a fresh install.
    virtual std::map<std::string, PrefValue> LoadAll() = 0;
    // Writes the changes as one transaction: all of them or, on failure (false), none.
    virtual bool WriteAll(std::span<const PrefChange> changes) = 0;
    // Notices since the last call, oldest first.
    virtual std::vector<StoreNotice> TakeNotices() { return {}; }
    // The saved game is in use by another running copy of the game: nothing was read or written.
    virtual bool HeldByAnother() const { return false; }
};

// Keeps the "durable" values in memory, so a test or the host's relaunch can drop the store,
// make a new one on the same backend and see only what was saved.
class MemoryBackend final : public StoreBackend {
public:
    std::map<std::string, PrefValue> LoadAll() override { return durable_; }
    bool WriteAll(std::span<const PrefChange> changes) override;

    const std::map<std::string, PrefValue>& Durable() const { return durable_; }

private:
    std::map<std::string, PrefValue> durable_;
};

// The store's channel of the developer log (a broken file moved aside, a failed save):
// platform/base/dev_log.h says where the lines go.
inline void StoreDevLog(std::string_view line) { DevLog("store", line); }
// Routes the channel (tests); an empty handler gives it back to the common destination.
inline void SetStoreDevLogHandler(std::function<void(std::string_view)> handler) {
    SetDevLogHandler("store", std::move(handler));
}

}  // namespace hl
