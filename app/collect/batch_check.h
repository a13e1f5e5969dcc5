// What the collector accepts: a batch envelope of one install's events, each shaped as the game's
// three analytics services send them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hl {

// One event as it will be stored.
struct StoredEvent {
    int64_t seq = 0;
    int64_t atMs = 0;
    std::string service, kind, name;
    std::string body;  // the event's JSON, as sent
};

struct CheckedBatch {
    std::string installId;
    int64_t dropped = 0;
    std::vector<StoredEvent> events;
};

constexpr std::size_t kMostEventsPerBatch = 500;

// The batch, or nullopt with `error` naming what is wrong: the envelope's field, or the first bad
// event by its place and sequence number ("event 3 (seq 17): ...").
std::optional<CheckedBatch> CheckBatch(const std::string& text, std::string& error);

// The event's shape: empty when it is one the game sends, else what is wrong with it.
std::string EventProblem(const nlohmann::json& event);

}  // namespace hl
