// The device around the game and what it records: the clock and zone, the saved-state store,
// analytics events, sounds, haptics, the content check, and screenshots (a front end's).
#include <climits>
#include <cmath>
#include <variant>

#include "app/host/content_check.h"
#include "app/host/host.h"
#include "app/host/host_commands.h"
#include "app/host/host_text.h"
#include "platform/analytics/event_sink.h"
#include "platform/store/clock.h"

namespace hl {

namespace {

std::string ReadClock(Host& host, const std::string&) {
    ManualClock* clock = host.App().Manual();
    if (!clock) return Err("this host runs on the system clock");
    return Ok(QuoteJson(FormatIso8601Utc(clock->UtcNowTicks())));
}

std::string SetClock(Host& host, const std::string& args) {
    ManualClock* clock = host.App().Manual();
    if (!clock) return Err("this host runs on the system clock");
    // A text that does not parse leaves the clock as it was.
    auto ticks = ParseIso8601Utc(args);
    if (!ticks) return Err("usage: clock set YYYY-MM-DDTHH:MM:SSZ");
    clock->Set(*ticks);
    return Ok();
}

// The clock stays within the moments it can show, 0001-01-01 to 9999-12-31.
std::string AdvanceClock(Host& host, const std::string& args) {
    ManualClock* clock = host.App().Manual();
    if (!clock) return Err("this host runs on the system clock");
    const int64_t now = clock->UtcNowTicks();
    // Integer division drops part seconds, so both bounds stay inside the range the clock can
    // show. With `now` 90.5 seconds after the start, `back` is 90: -90 is accepted and -91
    // refused.
    const int64_t back = now / kTicksPerSecond, ahead = (kMaxTicks - now) / kTicksPerSecond;
    double seconds;
    // The range test is written as a negated "inside" because every comparison with NaN is false:
    // NaN is refused here, while a test for "below or above" would let it through.
    if (!ParseDouble(args, seconds) || !(seconds >= static_cast<double>(-back) && seconds <= static_cast<double>(ahead)))
        return Err("usage: clock advance SECONDS (" + std::to_string(-back) + " <= SECONDS <= " + std::to_string(ahead) +
                   ": the clock stays within 0001-01-01..9999-12-31)");
    clock->Advance(seconds);
    return Ok();
}

std::string Tz(Host& host, const std::string& args) {
    ManualClock* clock = host.App().Manual();
    if (!clock) return Err("this host runs on the system clock");
    int64_t m;
    // The range is checked on the 64-bit number, before the cast to 32 bits could change its
    // value.
    if (!ParseInt(args, m) || m < -24 * 60 || m > 24 * 60) return Err("usage: tz MINUTES (-1440..1440)");
    clock->SetOffsetMinutes(static_cast<int32_t>(m));
    return Ok();
}

// The type word leads the answer, so a missing key (`none`) differs from a saved string (`string
// "none"`), and an integer 5 from a float 5.
std::string PrefGet(Host& host, const std::string& key) {
    if (key.empty()) return Err("usage: pref get KEY");
    const PrefValue* v = host.App().Store().Find(key);
    if (!v) return Ok("none");
    if (auto* i = std::get_if<int32_t>(v)) return Ok("int " + std::to_string(*i));
    if (auto* f = std::get_if<float>(v)) return Ok("float " + FormatFloat(*f));
    // std::get throws when the value is of another type, so a further type in PrefValue needs its
    // own branch above this line.
    return Ok("string " + QuoteJson(std::get<std::string>(*v)));
}

// `pref set KEY int|float|string VALUE`: the key runs to the first type word (keys may hold spaces),
// so a string value may hold the words " int " or " float " itself.
std::string PrefSet(Host& host, const std::string& rest) {
    PrefStore& store = host.App().Store();
    std::string type;
    size_t at = std::string::npos;
    for (const std::string word : {"int", "float", "string"}) {
        const size_t found = rest.find(" " + word + " ");
        // The earliest type word wins; npos is the largest size_t, so the first hit always counts
        // as earlier. In `my key string "a int b"`, " int " is found at 16 and then " string " at
        // 6, which replaces it. A hit at 0 would mean an empty key and is passed over.
        if (found != std::string::npos && found != 0 && found < at) {
            at = found;
            type = word;
        }
    }
    if (at == std::string::npos) return Err("usage: pref set KEY int|float|string VALUE");
    // The 2 stands for the spaces on both sides of the type word. In the example above the value
    // starts at 6 + 6 + 2 = 14, at the opening quote.
    const std::string key = rest.substr(0, at), value = Trim(rest.substr(at + type.size() + 2));
    if (type == "int") {
        int64_t i;
        // ParseInt fills a 64-bit number, so 2147483648 is seen as too large here instead of being
        // changed by the cast.
        if (!ParseInt(value, i) || i < INT32_MIN || i > INT32_MAX) return Err("expected a 32-bit integer");
        store.SetInt(key, static_cast<int32_t>(i));
    } else if (type == "float") {
        double d;
        // The store keeps 32-bit floats: a number beyond their range would be stored as infinite.
        if (!ParseDouble(value, d)) return Err("expected a number");
        if (!std::isfinite(static_cast<float>(d))) return Err("expected a number that is finite as a 32-bit float");
        store.SetFloat(key, static_cast<float>(d));
    } else {
        // Without exceptions a malformed text gives a discarded value, which is no string either.
        // One test therefore refuses both a bare word and valid JSON of another type, such as 5.
        const auto j = nlohmann::json::parse(value, nullptr, /*allow_exceptions=*/false);
        if (!j.is_string()) return Err("expected a JSON-quoted string");
        store.SetString(key, j.get<std::string>());
    }
    return Ok();
}

std::string Events(Host& host, const std::string& which) {
    AnalyticsServices* a = host.App().Analytics();
    EventRecorder* recorder = a ? a->Recorder() : nullptr;
    if (!recorder) return Err("this host records no analytics events");
    // The filter is checked before anything is taken from the recorder, so a mistyped one costs no
    // events.
    if (!which.empty() && which != "design" && which != "param" && which != "app") return Err("usage: events [design|param|app]");
    const auto events = which.empty() ? recorder->TakeAll() : recorder->Take(which);
    const std::size_t dropped = recorder->TakeDropped(which);
    nlohmann::json list = nlohmann::json::array();
    // Each event's line is parsed back so that the answer is an array of objects, not of escaped
    // strings. This parse throws on malformed text, so ToJsonLine must give valid JSON.
    for (const auto& e : events) list.push_back(nlohmann::json::parse(e.ToJsonLine()));
    // The oldest events go when too many wait unread; the answer then says how many.
    return Ok(JsonText(list) + (dropped > 0 ? " dropped " + std::to_string(dropped) : std::string()));
}

}  // namespace

// The rows hold a reference to `host`, so it must outlive the table. `with` turns a function that
// takes the host into the one-argument form a row needs.
void AddDeviceCommands(CommandTable& table, Host& host) {
    const auto with = [&host](std::string (*run)(Host&, const std::string&)) {
        return [&host, run](const std::string& args) { return run(host, args); };
    };
    table.Add({"clock", "clock", "the device clock, as ISO-8601 UTC", 0, with(ReadClock)});
    table.Add({"clock set", "clock set YYYY-MM-DDTHH:MM:SSZ", "sets the device clock", 1, with(SetClock)});
    table.Add({"clock advance", "clock advance SECONDS", "moves the device clock (back when negative)", 1, with(AdvanceClock)});
    table.Add({"tz", "tz MINUTES (-1440..1440)", "sets the local zone's offset from UTC", 1, with(Tz)});
    // Saved keys may hold spaces, so this row and `pref set` take the rest of the line instead of
    // a number of words.
    table.Add({"pref get", "pref get KEY", "a saved key: ok int 5, ok float 30, ok string \"0\" or ok none", kRestOfLine,
               with(PrefGet)});
    table.Add({"pref set", "pref set KEY int|float|string VALUE", "writes a key (a string JSON-quoted)", kRestOfLine,
               with(PrefSet)});
    table.Add({"pref save", "pref save", "flushes the store", 0, [&host](const std::string&) {
                   return host.App().Store().Save() ? Ok() : Err("the store could not be written");
               }});
    // The 1 is an upper limit: a bare `events` reaches Events with an empty filter, which takes
    // all kinds.
    table.Add({"events", "events [design|param|app]", "analytics events since the last such read, as one JSON array (then \"dropped N\" when older ones were lost)", 1,
               with(Events)});
    table.Add({"sounds", "sounds", "sound effects played since the last read, as a JSON array", 0,
               [&host](const std::string&) { return Ok(JsonText(host.App().Eng().Audio().TakePlayed())); }});
    table.Add({"haptics", "haptics", "light pulses since the last read", 0,
               [&host](const std::string&) { return Ok(std::to_string(host.App().Eng().GetHaptics().TakePulses())); }});
    // CheckContent loads the content folder anew and builds its own scenes, so the answer concerns
    // the files as they are now, not the scene being played.
    table.Add({"check", "check", "the content check: a JSON list of problems, empty when the content is sound", 0,
               [&host](const std::string&) { return Ok(JsonText(CheckContent(host.App().Eng().ContentDir()))); }});
    // The window's front end puts its own row in place of this one.
    table.Add({"screenshot", "screenshot FILE", "desktop only: the window's picture as a PNG", kRestOfLine,
               [](const std::string&) { return Err("screenshots need the desktop front end"); }});
}

}  // namespace hl
