#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/store/store_backend.h"

namespace hl {

// Everything the game remembers between runs, under case-sensitive string keys. Reads and
// writes work on memory; Save() hands only the keys changed since the last save to the
// backend, as one transaction. Not thread-safe: the game thread owns it.
class PrefStore {
    struct Slot {
        std::optional<PrefValue> value;  // empty: resolved but never written
        std::optional<PrefValue> saved;  // while dirty: the value the backend holds
        bool dirty = false;
        bool nonFiniteLogged = false;
    };
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    using Slots = std::unordered_map<std::string, Slot, StringHash, std::equal_to<>>;

public:
    // A key looked up once, for code that reads or writes it every frame. Valid as long as the
    // store that resolved it; use it only with that store.
    class Key {
    public:
        Key() = default;
        explicit operator bool() const { return node_ != nullptr; }
        const std::string& Name() const;

    private:
        friend class PrefStore;
        explicit Key(Slots::value_type* node) : node_(node) {}
        Slots::value_type* node_ = nullptr;
    };

    // Loads every saved value from the backend.
    explicit PrefStore(std::shared_ptr<StoreBackend> backend);
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;
    PrefStore(PrefStore&&) = default;
    PrefStore& operator=(PrefStore&&) = default;

    Key Resolve(std::string_view key);

    // Reads give `def` when the key is absent or holds another type.
    bool HasKey(std::string_view key) const;
    int32_t GetInt(std::string_view key, int32_t def) const;
    float GetFloat(std::string_view key, float def) const;
    std::string GetString(std::string_view key, std::string_view def) const;

    bool HasKey(Key key) const;
    int32_t GetInt(Key key, int32_t def) const;
    float GetFloat(Key key, float def) const;
    std::string GetString(Key key, std::string_view def) const;

    // Writes take effect at once in memory; writing another type replaces the old value. A float
    // that is not finite is refused (logged once per key): the last finite value stays.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    void SetInt(Key key, int32_t value);
    void SetFloat(Key key, float value);
    void SetString(Key key, std::string_view value);

    // The value of a key, whatever its type; null when absent.
    const PrefValue* Find(std::string_view key) const;
    // Every key holding a value, sorted.
    std::vector<std::string> Keys() const;

    // Flushes the keys changed since the last successful save, leaving out those set back to
    // the value already saved. On failure they stay changed, so the next save tries them again.
    bool Save();
    // Flushes the store as it would stand after `writes` ran on it, then takes those writes back in
    // memory: the durable store holds them until the game changes those keys itself, and the running
    // game keeps its own values (a key that had no value keeps the written one). False when the
    // flush failed; memory is then as before.
    bool SaveWith(const std::function<void()>& writes);
    size_t UnsavedCount() const { return dirty_.size(); }
    // The last save failed: its changes wait in memory.
    bool SaveFailed() const { return saveFailed_; }

    // The next thing the player must be told about their save (restored, not being kept...),
    // oldest first; each is given out once.
    std::optional<StoreNotice> TakeNotice();

private:
    const Slot* Lookup(std::string_view key) const;
    Slots::value_type& NodeFor(std::string_view key);
    template <class T, class V>
    void Assign(Slots::value_type& node, V&& value);
    void MarkDirty(Slots::value_type& node);
    template <class T>
    static const T* ValueAs(const Slot* slot);

    std::shared_ptr<StoreBackend> backend_;
    Slots slots_;
    std::vector<Slots::value_type*> dirty_;
    std::vector<PrefChange> changes_;  // reused by every save
    std::vector<StoreNotice> notices_;
    bool saveFailed_ = false;
    // While SaveWith runs its writes: each key's slot as it was before the first of them.
    std::vector<std::pair<Slots::value_type*, Slot>>* overlay_ = nullptr;
    std::vector<std::pair<Slots::value_type*, Slot>> overlayBuffer_;  // reused by every SaveWith
};

}  // namespace hl
