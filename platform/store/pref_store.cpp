/*
 * Keeps the saved values in a hash map and hands changes to a backend in batches. Setters go
 * through Assign, which drops a write that changes nothing and otherwise has MarkDirty note the
 * old value and queue the node before the new value goes in. Save turns the queue into a change
 * list and empties it only once the backend has accepted that list. SaveWith wraps Save, using
 * records that Assign takes while the callback runs. Queue, records and Key handles hold pointers
 * to map nodes, so a slot must not be erased while one refers to it.
 */
#include "platform/store/pref_store.h"
#include "platform/base/portable.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <type_traits>

namespace hl {
namespace {

// Equal as stored: a float compares by its bits, so 0 vs -0 is a change and NaN is not.
bool SameValue(int32_t a, int32_t b) {
    return a == b;
}
bool SameValue(float a, float b) {
    return BitCast<uint32_t>(a) == BitCast<uint32_t>(b);
}
bool SameValue(const std::string& a, std::string_view b) {
    return a == b;
}
// The index test comes first because std::get throws on a variant holding another type; it also
// makes int 1 and float 1.0 differ.
bool SameStored(const PrefValue& a, const PrefValue& b) {
    return a.index() == b.index() &&
           std::visit([&](const auto& x) { return SameValue(x, std::get<std::decay_t<decltype(x)>>(b)); }, a);
}

}  // namespace

const std::string& PrefStore::Key::Name() const {
    assert(node_ != nullptr);
    return node_->first;
}

PrefStore::PrefStore(std::shared_ptr<StoreBackend> backend) : backend_(std::move(backend)) {
    assert(backend_ != nullptr);
    for (auto& [key, value] : backend_->LoadAll()) {
        slots_.emplace(key, Slot{std::move(value), std::nullopt, false});
    }
}

const PrefStore::Slot* PrefStore::Lookup(std::string_view key) const {
    auto it = slots_.find(key);
    return it == slots_.end() ? nullptr : &it->second;
}

// Rehashing an unordered_map does not move its elements, which is why callers can keep the address
// of the returned node.
PrefStore::Slots::value_type& PrefStore::NodeFor(std::string_view key) {
    auto it = slots_.find(key);
    if (it == slots_.end()) it = slots_.emplace(std::string(key), Slot{}).first;
    return *it;
}

// A missing slot, an empty slot and a value of another type all come out as null, which the
// getters turn into their default; a stored int is not converted for GetFloat.
template <class T>
const T* PrefStore::ValueAs(const Slot* slot) {
    return slot != nullptr && slot->value ? std::get_if<T>(&*slot->value) : nullptr;
}

// Must run before the value is overwritten, since it copies the current one into saved. Later
// changes return early, so saved stays at the first: 5 set to 7 and then to 9 keeps 5, and a
// return to 5 is recognised as no change.
void PrefStore::MarkDirty(Slots::value_type& node) {
    if (node.second.dirty) return;
    node.second.dirty = true;
    node.second.saved = node.second.value;
    dirty_.push_back(&node);
}

template <class T, class V>
void PrefStore::Assign(Slots::value_type& node, V&& value) {
    if constexpr (std::is_same_v<T, float>) {
        // Refused before the overlay and the dirty mark, so the slot's value and its place in the
        // queue stay as they were.
        if (!std::isfinite(value)) {
            if (!node.second.nonFiniteLogged)
                StoreDevLog("a value that is not finite was not stored under " + node.first);
            node.second.nonFiniteLogged = true;
            return;
        }
    }
    // Only the first changing write to a key during SaveWith is recorded; a second record would
    // hold the callback's own value and put that back.
    if (overlay_ && std::none_of(overlay_->begin(), overlay_->end(), [&](const auto& e) { return e.first == &node; })) {
        const T* now = node.second.value ? std::get_if<T>(&*node.second.value) : nullptr;
        if (!now || !SameValue(*now, value)) overlay_->emplace_back(&node, node.second);
    }
    std::optional<PrefValue>& slotValue = node.second.value;
    T* current = slotValue ? std::get_if<T>(&*slotValue) : nullptr;
    if (current != nullptr) {
        // "Money" is written every frame; an unchanged value must not cost a save.
        if (SameValue(*current, value)) return;
        MarkDirty(node);
        *current = std::forward<V>(value);
    } else {
        MarkDirty(node);
        slotValue.emplace(std::in_place_type<T>, std::forward<V>(value));
    }
}

// An unknown key gets an empty slot, which HasKey, Find and Keys treat as absent until a value is
// assigned.
PrefStore::Key PrefStore::Resolve(std::string_view key) {
    return Key(&NodeFor(key));
}

bool PrefStore::HasKey(std::string_view key) const {
    const Slot* slot = Lookup(key);
    return slot != nullptr && slot->value.has_value();
}

int32_t PrefStore::GetInt(std::string_view key, int32_t def) const {
    const int32_t* v = ValueAs<int32_t>(Lookup(key));
    return v ? *v : def;
}

float PrefStore::GetFloat(std::string_view key, float def) const {
    const float* v = ValueAs<float>(Lookup(key));
    return v ? *v : def;
}

std::string PrefStore::GetString(std::string_view key, std::string_view def) const {
    const std::string* v = ValueAs<std::string>(Lookup(key));
    return v ? *v : std::string(def);
}

bool PrefStore::HasKey(Key key) const {
    return key.node_->second.value.has_value();
}

int32_t PrefStore::GetInt(Key key, int32_t def) const {
    const int32_t* v = ValueAs<int32_t>(&key.node_->second);
    return v ? *v : def;
}

float PrefStore::GetFloat(Key key, float def) const {
    const float* v = ValueAs<float>(&key.node_->second);
    return v ? *v : def;
}

std::string PrefStore::GetString(Key key, std::string_view def) const {
    const std::string* v = ValueAs<std::string>(&key.node_->second);
    return v ? *v : std::string(def);
}

void PrefStore::SetInt(std::string_view key, int32_t value) {
    Assign<int32_t>(NodeFor(key), value);
}
void PrefStore::SetFloat(std::string_view key, float value) {
    Assign<float>(NodeFor(key), value);
}
void PrefStore::SetString(std::string_view key, std::string_view value) {
    Assign<std::string>(NodeFor(key), value);
}

void PrefStore::SetInt(Key key, int32_t value) {
    Assign<int32_t>(*key.node_, value);
}
void PrefStore::SetFloat(Key key, float value) {
    Assign<float>(*key.node_, value);
}
void PrefStore::SetString(Key key, std::string_view value) {
    Assign<std::string>(*key.node_, value);
}

const PrefValue* PrefStore::Find(std::string_view key) const {
    const Slot* slot = Lookup(key);
    return slot != nullptr && slot->value ? &*slot->value : nullptr;
}

std::vector<std::string> PrefStore::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, slot] : slots_) {
        if (slot.value) keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool PrefStore::Save() {
    changes_.clear();
    for (const Slots::value_type* node : dirty_) {
        const Slot& slot = node->second;
        // Set and set back between two saves: the backend already holds it.
        if (slot.saved && SameStored(*slot.saved, *slot.value)) continue;
        // The entry points at the value inside the slot, so slots must stay untouched until
        // WriteAll returns. A queued slot has a value, because Assign stores one right after
        // MarkDirty.
        changes_.push_back({node->first, &*slot.value});
    }
    // With nothing left to write, the backend is not called and the save counts as done. A failure
    // returns before the queue is touched, so the next call starts from the same nodes.
    if (!changes_.empty() && !backend_->WriteAll(changes_)) {
        saveFailed_ = true;
        return false;
    }
    saveFailed_ = false;
    for (Slots::value_type* node : dirty_) {
        node->second.dirty = false;
        node->second.saved.reset();
    }
    dirty_.clear();
    return true;
}

bool PrefStore::SaveWith(const std::function<void()>& writes) {
    // One buffer for every autosave: a flush every ten seconds need not allocate its list anew.
    overlayBuffer_.clear();
    overlay_ = &overlayBuffer_;
    writes();
    overlay_ = nullptr;
    // Runs while the slots still hold the callback's values; restoring them first would leave
    // those values out of the flush.
    const bool saved = Save();
    for (auto& [node, old] : overlayBuffer_) {
        Slot& slot = node->second;
        if (!old.value) continue;  // nothing of the game's own to put back
        if (saved) {
            // The backend keeps the written value until the game changes the key itself: a later save
            // must not take a pause's stamp back to an older one.
            slot.value = std::move(old.value);
        } else {
            // Still dirty from the failed save: the value the backend holds is the one from before.
            slot.value = std::move(old.value);
            // A key that was clean gets saved equal to value, so although it is still queued, the
            // next save skips it unless the game changes it.
            if (old.dirty) slot.saved = std::move(old.saved);
            else slot.saved = slot.value;
        }
    }
    return saved;
}

std::optional<StoreNotice> PrefStore::TakeNotice() {
    for (StoreNotice& notice : backend_->TakeNotices()) notices_.push_back(notice);
    if (notices_.empty()) return std::nullopt;
    StoreNotice first = notices_.front();
    notices_.erase(notices_.begin());
    return first;
}

}  // namespace hl
