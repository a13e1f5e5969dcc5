/*
 * Holds the in-memory backend's save step and the routing of the store's developer log, which goes
 * to stderr while no handler is set.
 */
#include "platform/store/store_backend.h"

#include <iostream>

namespace hl {
namespace {

// The static inside a function is built on first use, so logging works even while other files'
// globals are being initialised.
std::function<void(std::string_view)>& DevLogHandler() {
    static std::function<void(std::string_view)> handler;
    return handler;
}

}  // namespace

bool MemoryBackend::WriteAll(std::span<const PrefChange> changes) {
    for (const PrefChange& change : changes) {
        durable_.insert_or_assign(std::string(change.key), *change.value);
    }
    return true;
}

void StoreDevLog(std::string_view line) {
    if (auto& handler = DevLogHandler()) {
        handler(line);
    } else {
        std::cerr << "[store] " << line << '\n';
    }
}

void SetStoreDevLogHandler(std::function<void(std::string_view)> handler) {
    DevLogHandler() = std::move(handler);
}

}  // namespace hl
