#include "platform/store/store_backend.h"

namespace hl {

bool MemoryBackend::WriteAll(std::span<const PrefChange> changes) {
    for (const PrefChange& change : changes) {
        if (!change.value) durable_.erase(std::string(change.key));  // a key without a value is gone
        else durable_.insert_or_assign(std::string(change.key), *change.value);
    }
    return true;
}

}  // namespace hl
