/*
 * Turns the text of one posted batch into a CheckedBatch, or says what is first found wrong with
 * it. CheckBatch goes through the envelope in a fixed order, install id, dropped count, then the
 * events one by one, and leaves at the first fault. Each event goes to EventProblem, which picks a
 * checker by service; an empty string from it means the shape is good. Fields are read without a
 * test only after that, so the check has to stay ahead of the reads. Calls share no state.
 */
#include "app/collect/batch_check.h"

#include <algorithm>

namespace hl {
namespace {

using nlohmann::json;

// 2000-01-01 to 2100-01-01: a device clock outside that is not a time an event was made at.
constexpr int64_t kEarliestMs = 946684800000;
// The upper bound is exclusive: CheckBatch refuses a time equal to it but takes one equal to
// kEarliestMs.
constexpr int64_t kLatestMs = 4102444800000;

// The contains test has to come first: operator[] on a const json with a missing key is undefined
// behaviour, not null.
bool IsText(const json& j, const char* key) { return j.contains(key) && j[key].is_string(); }

// An empty object passes, since all_of over nothing is true.
bool IsTextMap(const json& j, const char* key) {
    if (!j.contains(key) || !j[key].is_object()) return false;
    return std::all_of(j[key].begin(), j[key].end(), [](const json& v) { return v.is_string(); });
}

// Upper-case digits are refused, so one install cannot be stored under two spellings.
// EventStore::Store also relies on this: it puts the id into an SQL literal without escaping.
bool IsHexId(const std::string& id) {
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A number above the int64_t range but within uint64_t turns negative in get, so it is refused
// too; 3.0 is a float to the parser and fails the first test.
bool IsCount(const json& j) { return j.is_number_integer() && j.get<int64_t>() >= 0; }

std::string DesignProblem(const json& e, const std::string& kind) {
    if (kind == "design") {
        if (!IsText(e, "eventId")) return "design event without a text eventId";
        // The value may be left out, but a null one counts as present and is refused.
        if (e.contains("value") && !e["value"].is_number()) return "design event whose value is not a number";
        return "";
    }
    if (kind == "progression") {
        if (!IsText(e, "status")) return "progression event without a status";
        const std::string status = e["status"];
        if (status != "start" && status != "complete" && status != "fail") return "progression status \"" + status + "\" unknown";
        if (!IsText(e, "progression")) return "progression event without a progression name";
        return "";
    }
    return "design service has no kind \"" + kind + "\"";
}

std::string ParamProblem(const json& e, const std::string& kind) {
    if (kind != "event") return "param service has no kind \"" + kind + "\"";
    if (!IsText(e, "name")) return "param event without a text name";
    if (!IsTextMap(e, "params")) return "param event whose params are not texts by key";
    if (!e.contains("timed") || !e["timed"].is_boolean()) return "param event without timed";
    return "";
}

std::string AppProblem(const json& e, const std::string& kind) {
    if (kind == "activate_app") return "";
    if (kind != "app_event") return "app service has no kind \"" + kind + "\"";
    if (!IsText(e, "name")) return "app event without a text name";
    // Unlike a param event's, these params may hold values of any JSON type.
    if (!e.contains("params") || !e["params"].is_object()) return "app event without params";
    if (e.contains("valueToSum") && !e["valueToSum"].is_number()) return "app event whose valueToSum is not a number";
    return "";
}

// Call it only once EventProblem has returned empty, as nothing is tested here. An activate_app
// event needs no name, so its kind stands in, and the report counts sessions by that name.
std::string NameOf(const json& e, const std::string& kind) {
    if (kind == "design") return e["eventId"];
    if (kind == "progression") return e["progression"];
    if (kind == "activate_app") return kind;
    return e["name"];
}

}  // namespace

std::string EventProblem(const json& e) {
    if (!e.is_object()) return "not an object";
    if (!IsText(e, "service")) return "no service";
    if (!IsText(e, "kind")) return "no kind";
    const std::string service = e["service"], kind = e["kind"];
    if (service == "design") return DesignProblem(e, kind);
    if (service == "param") return ParamProblem(e, kind);
    if (service == "app") return AppProblem(e, kind);
    return "unknown service \"" + service + "\"";
}

std::optional<CheckedBatch> CheckBatch(const std::string& text, std::string& error) {
    // With false as the third argument, bad JSON gives a discarded value instead of an exception.
    const json envelope = json::parse(text, nullptr, false);
    if (envelope.is_discarded() || !envelope.is_object()) {
        error = "the batch is not a JSON object";
        return std::nullopt;
    }
    CheckedBatch batch;
    if (!envelope.contains("installId") || !envelope["installId"].is_string() || !IsHexId(envelope["installId"])) {
        error = "installId: expected 32 lower-case hexadecimal digits";
        return std::nullopt;
    }
    batch.installId = envelope["installId"];
    if (!envelope.contains("dropped") || !IsCount(envelope["dropped"])) {
        error = "dropped: expected a count of 0 or more";
        return std::nullopt;
    }
    batch.dropped = envelope["dropped"];
    // An empty list is accepted, so a batch can carry just a dropped count.
    if (!envelope.contains("events") || !envelope["events"].is_array() || envelope["events"].size() > kMostEventsPerBatch) {
        error = "events: expected a list of at most " + std::to_string(kMostEventsPerBatch) + " events";
        return std::nullopt;
    }
    std::size_t place = 0;
    for (const json& record : envelope["events"]) {
        ++place;
        const std::string where = "event " + std::to_string(place);
        // The sequence number is checked before the rest because later messages quote it: the
        // third record with seq 17 gives "event 3 (seq 17): ".
        if (!record.is_object() || !record.contains("seq") || !record["seq"].is_number_integer() || record["seq"].get<int64_t>() < 1) {
            error = where + ": no sequence number of 1 or more";
            return std::nullopt;
        }
        const int64_t seq = record["seq"];
        const std::string named = where + " (seq " + std::to_string(seq) + "): ";
        if (!record.contains("at") || !record["at"].is_number_integer() || record["at"].get<int64_t>() < kEarliestMs ||
            record["at"].get<int64_t>() >= kLatestMs) {
            error = named + "at: expected milliseconds since 1970 between the years 2000 and 2100";
            return std::nullopt;
        }
        // A missing event becomes null, which EventProblem reports as "not an object". The
        // conditional makes a temporary, and binding it to a const reference keeps it alive for
        // this turn of the loop.
        const json& event = record.contains("event") ? record["event"] : json();
        if (std::string problem = EventProblem(event); !problem.empty()) {
            error = named + problem;
            return std::nullopt;
        }
        const std::string kind = event["kind"];
        batch.events.push_back({seq, record["at"], event["service"], kind, NameOf(event, kind), event.dump()});
    }
    return batch;
}

}  // namespace hl
