#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace hl {

// A saved value: the game reads every key with the type it writes it with.
using PrefValue = std::variant<int32_t, float, std::string>;

// One changed key handed to a backend at a save; points into the store's memory.
struct PrefChange {
    std::string_view key;
    const PrefValue* value;
};

// Durable storage behind the PrefStore.
class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    // Everything saved so far; empty for a fresh install.
    virtual std::map<std::string, PrefValue> LoadAll() = 0;
    // Writes the changes as one transaction: all of them or, on failure (false), none.
    virtual bool WriteAll(std::span<const PrefChange> changes) = 0;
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

// Developer log of the store (a broken file moved aside, a failed save): stderr unless routed.
void StoreDevLog(std::string_view line);
// An empty handler restores stderr.
void SetStoreDevLogHandler(std::function<void(std::string_view)> handler);

}  // namespace hl
