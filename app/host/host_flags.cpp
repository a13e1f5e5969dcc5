/*
 * Turns the words after `hybridlab host` into a HostFlags and prints the usage and help from the
 * same rows. HostTable builds a FlagTable whose rows write straight into the HostFlags it is
 * given. Parsing, usage and help each build a table of their own through it, so a flag added there
 * reaches all three.
 */
#include "app/host/host_flags.h"

#include "app/host/flag_table.h"
#include "app/host/host_text.h"
#include "platform/store/clock.h"

namespace hl {

namespace {

bool Refuse(std::string& error, const std::string& message) {
    error = message;
    return false;
}

// The rows keep references into `f`, so `f` has to outlive the returned table.
FlagTable HostTable(HostFlags& f) {
    FlagTable table("hybridlab host");
    table.Data(f.app.dataDir).Content(f.app.contentDir);
    table.Text("--script", "FILE", "read the commands from FILE instead of standard input", f.script);
    // The frame time 1/fps stays within the bounds of `dt`.
    table.Add({"--fps", "N", "frames per second of game time: the frame time is 1/N (1..1000, default 60)",
               [&f](const std::string& v, std::string& error) {
                   double fps;
                   // Tested as "not inside the range" so that nan, which ParseDouble accepts, is
                   // refused as well.
                   if (!ParseDouble(v, fps) || !(fps >= 1 && fps <= 1000))
                       return Refuse(error, "--fps: expected a rate between 1 and 1000");
                   f.fps = static_cast<float>(fps);
                   return true;
               }});
    table.Seed(f.app.seed);
    table.Add({"--clock", "ISO-8601-UTC", "where the device clock starts (default: the system's time)",
               [&f](const std::string& v, std::string& error) {
                   auto ticks = ParseIso8601Utc(v);
                   if (!ticks) return Refuse(error, "--clock: expected an ISO-8601 UTC time such as 2026-12-23T12:00:00Z");
                   f.app.clockUtcTicks = *ticks;
                   return true;
               }});
    table.Add({"--tz", "MINUTES", "the local zone's offset from UTC (-1440..1440)",
               [&f](const std::string& v, std::string& error) {
                   int64_t m;
                   // The range is checked while the number is still 64 bits wide, so the cast
                   // below cannot change it.
                   if (!ParseInt(v, m) || m < -1440 || m > 1440)
                       return Refuse(error, "--tz: expected minutes from UTC (-1440..1440)");
                   f.app.tzMinutes = static_cast<int32_t>(m);
                   return true;
               }});
    return table.Verbose(f.app.verbose).Help(f.help).Version(f.version);
}

}  // namespace

bool ParseHostFlags(int argc, char** argv, int first, HostFlags& flags, std::string& error) {
    // These two are the host's own settings rather than flags: time moves with the frames run, and
    // events stay in memory for the `events` command.
    flags.app.manualClock = true;
    flags.app.recordAnalytics = true;
    return HostTable(flags).Parse(argc, argv, first, error);
}

std::string HostUsage() {
    // Gives the rows something to refer to; nothing is parsed into it.
    HostFlags unused;
    return HostTable(unused).Usage();
}

std::string HostFlagsHelp() {
    HostFlags unused;
    const FlagTable table = HostTable(unused);
    return table.Usage() +
           "\nThe game without a window, for tests, bots and tools: it starts at build index 0 and reads\n"
           "one command a line from the script or standard input (blank lines and lines starting with #\n"
           "are skipped), answering each at once with one line: ok, ok VALUE or error MESSAGE.\n\nFlags:\n" +
           table.FlagsHelp();
}

}  // namespace hl
