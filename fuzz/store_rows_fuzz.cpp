// The store's check and its reading of rows, on any bytes as a database file: every outcome is
// one of the kinds a start deals with, and a sound store's values are values the game can hold.
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "fuzz_target.h"
#include "platform/store/store_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) std::abort();
    hl::Db db(raw);
    // SQLite takes the buffer over and frees it with sqlite3_free.
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(size ? size : 1));
    if (size) std::memcpy(copy, data, size);
    if (sqlite3_deserialize(db.get(), "main", copy, sqlite3_int64(size), sqlite3_int64(size),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
        return 0;
    hl::StoreCheck check = hl::CheckStore(db.get());
    const bool readable = check.health == hl::StoreHealth::Sound || check.health == hl::StoreHealth::BadRows;
    if (!readable && !check.values.empty()) std::abort();
    if (check.health == hl::StoreHealth::BadRows && check.badRows.empty()) std::abort();
    for (const auto& [key, value] : check.values) {
        if (const auto* f = std::get_if<float>(&value); f && !std::isfinite(*f)) std::abort();
    }
    return 0;
}
