/*
 * Turns the words after `hybridlab host` into a HostFlags and prints the usage and help that
 * describe them. One table, kFlags, drives this: ParseHostFlags finds the row whose flag matches
 * and lets its `apply` check and store the value, while HostUsage and HostFlagsHelp print the rows
 * in table order. A new flag with a value therefore needs just a row. --help and --version take no
 * value, so they stand outside the table and are written out by hand in all three functions.
 */
#include "app/host/host_flags.h"

#include "app/host/host_text.h"
#include "platform/store/clock.h"

namespace hl {

namespace {

// A flag and its value: parsing, usage and help read the same rows.
struct HostFlag {
    const char* flag;
    const char* value;
    const char* summary;
    // Reads the value into `flags`; false with the message of a bad value.
    bool (*apply)(const std::string& value, HostFlags& flags, std::string& error);
};

// Sets the message and returns false, so that a failed check can report and end in one return
// statement.
bool Refuse(std::string& error, const std::string& message) {
    error = message;
    return false;
}

const HostFlag kFlags[] = {
    {"--data", "DIR", "the save folder (default: the user's data folder)",
     [](const std::string& v, HostFlags& f, std::string&) {
         f.app.dataDir = v;
         return true;
     }},
    {"--content", "DIR", "the content folder (default: the game's own)",
     [](const std::string& v, HostFlags& f, std::string&) {
         f.app.contentDir = v;
         return true;
     }},
    {"--script", "FILE", "read the commands from FILE instead of standard input",
     [](const std::string& v, HostFlags& f, std::string&) {
         f.script = v;
         return true;
     }},
    // The frame time 1/fps stays within the bounds of `dt`.
    {"--fps", "N", "frames per second of game time: the frame time is 1/N (1..1000, default 60)",
     [](const std::string& v, HostFlags& f, std::string& error) {
         double fps;
         // The range test is negated so that nan, which ParseDouble accepts, fails it too. Rates
         // of 1 and 1000 give frame times of 1 s and 0.001 s.
         if (!ParseDouble(v, fps) || !(fps >= 1 && fps <= 1000)) return Refuse(error, "--fps: expected a rate between 1 and 1000");
         f.fps = static_cast<float>(fps);
         return true;
     }},
    {"--seed", "N", "the seed of the game's chance",
     [](const std::string& v, HostFlags& f, std::string& error) {
         int64_t seed;
         if (!ParseInt(v, seed)) return Refuse(error, "--seed: expected an integer");
         // A negative seed is accepted and wraps: -1 becomes 18446744073709551615.
         f.app.seed = static_cast<uint64_t>(seed);
         return true;
     }},
    {"--clock", "ISO-8601-UTC", "where the device clock starts (default: the system's time)",
     [](const std::string& v, HostFlags& f, std::string& error) {
         auto ticks = ParseIso8601Utc(v);
         if (!ticks) return Refuse(error, "--clock: expected an ISO-8601 UTC time such as 2026-12-23T12:00:00Z");
         f.app.clockUtcTicks = *ticks;
         return true;
     }},
    {"--tz", "MINUTES", "the local zone's offset from UTC (-1440..1440)",
     [](const std::string& v, HostFlags& f, std::string& error) {
         int64_t m;
         if (!ParseInt(v, m) || m < -1440 || m > 1440) return Refuse(error, "--tz: expected minutes from UTC (-1440..1440)");
         f.app.tzMinutes = static_cast<int32_t>(m);
         return true;
     }},
};

}  // namespace

bool ParseHostFlags(int argc, char** argv, int first, HostFlags& flags, std::string& error) {
    // Set on every parse rather than by a flag, so they hold even with no arguments.
    flags.app.manualClock = true;
    flags.app.recordAnalytics = true;
    for (int i = first; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            // Parsing goes on after --help and --version, so a bad flag later in the line still
            // makes the call fail.
            flags.help = true;
            continue;
        }
        if (flag == "--version") {
            flags.version = true;
            continue;
        }
        const HostFlag* row = nullptr;
        for (const auto& f : kFlags)
            if (flag == f.flag) row = &f;
        if (!row) return Refuse(error, "unknown flag " + flag);
        if (i + 1 >= argc) return Refuse(error, flag + " needs a value");
        // `++i` takes the next word as the value whatever it looks like: in `--data --help` the
        // folder is "--help". A repeated flag overwrites the earlier value, and values stored
        // before a failure stay in `flags`.
        if (!row->apply(argv[++i], flags, error)) return false;
    }
    return true;
}

std::string HostUsage() {
    std::string usage = "usage: hybridlab host";
    for (const auto& f : kFlags) usage += std::string(" [") + f.flag + " " + f.value + "]";
    return usage + "\n       hybridlab host --help | --version\n";
}

std::string HostFlagsHelp() {
    std::string help = HostUsage() +
                       "\nThe game without a window, for tests, bots and tools: it starts at build index 0 and reads\n"
                       "one command a line from the script or standard input (blank lines and lines starting with #\n"
                       "are skipped), answering each at once with one line: ok, ok VALUE or error MESSAGE.\n\nFlags:\n";
    for (const auto& f : kFlags) {
        const std::string form = std::string(f.flag) + " " + f.value;
        // Pads the form to 22 columns: "--data DIR" has 10 characters and gets 12 spaces. A form
        // of 22 or more still gets one, which also keeps the unsigned subtraction from wrapping.
        help += "  " + form + std::string(form.size() < 22 ? 22 - form.size() : 1, ' ') + f.summary + "\n";
    }
    return help + "  --help                show this help\n  --version             print the game's name and version\n";
}

}  // namespace hl
