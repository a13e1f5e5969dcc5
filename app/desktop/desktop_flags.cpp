/*
 * Turns the desktop's command line into a DesktopFlags and writes the help text for the same
 * flags. One table builder serves both jobs, so a flag added there is parsed and also reaches the
 * table's help. Parsing runs in two stages: the table handles the flags one by one, then the
 * combinations that cannot go together are refused. A failure comes back as false with a message
 * in the caller's error string.
 */
#include "app/desktop/desktop_flags.h"

#include <charconv>

#include "app/host/flag_table.h"

namespace hl {

namespace {

// The whole text must be the number: "12" passes, while "12a", " 12", "+12" and a value too large
// for T fail. On "12a" out has already become 12, so use it only after true.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first lowercase x: "540x960" gives 540 and 960, while "540x960x2" fails because
// "960x2" is not a whole number. Either side may be written before a refusal.
bool ParseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    return x != std::string::npos && ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) &&
           w >= 90 && h >= 160 && w <= 8192 && h <= 8192;
}

// Returns false so that a caller can set the message and fail in one return expression.
bool Refuse(std::string& error, const std::string& message) {
    error = message;
    return false;
}

// The handlers hold f by reference, so f must outlive the table.
FlagTable DesktopTable(DesktopFlags& f) {
    FlagTable table("hybridlab");
    table.Data(f.app.dataDir).Content(f.app.contentDir).Seed(f.app.seed);
    table.Add({"--window", "WxH", "the window's size in pixels (default: portrait, fitted to the screen)",
               [&f](const std::string& v, std::string& error) {
                   return ParseSize(v, f.windowWidth, f.windowHeight) ||
                          Refuse(error, "--window: expected WIDTHxHEIGHT (at least 90x160), got " + v);
               }});
    table.Add({"--frames", "N", "quit after N frames", [&f](const std::string& v, std::string& error) {
                   // Parsed into a local first, so a refused count such as 0 leaves f.frames
                   // unset.
                   int64_t n = 0;
                   if (!ParseNumber(v, n) || n < 1) return Refuse(error, "--frames: expected a count of at least 1, got " + v);
                   f.frames = n;
                   return true;
               }});
    table.Text("--screenshot", "FILE", "draw the first frames (N with --frames, else 5) at 60 fps, save a PNG, quit",
               f.screenshot);
    table.Text("--scene", "NAME", "play a showcase scene by itself (the names are below); the saved game is not touched",
               f.scene);
    table.Text("--record", "DIR",
               "with --scene: every frame at 30 fps to DIR/frame_00001.png ..., and DIR/NAME.mp4 where ffmpeg is installed",
               f.record);
    table.Text("--script", "FILE",
               "run the script commands below from FILE (- for standard input) between frames, answers on stdout", f.script);
    table.Text("--record-session", "FILE", "write the session as a host script that `hybridlab host --script FILE` replays",
               f.recordSession);
    return table.Verbose(f.app.verbose).Help(f.help).Version(f.version);
}

const std::vector<std::string> kMoreForms = {"hybridlab host [FLAG ...]   the headless host (hybridlab host --help)"};

}  // namespace

// An empty string counts as a flag not given. The first conflict found is the one reported, and
// flags may be partly filled by then.
bool ParseDesktopFlags(int argc, char** argv, int firstArg, DesktopFlags& flags, std::string& error) {
    if (!DesktopTable(flags).Parse(argc, argv, firstArg, error)) return false;
    if (!flags.script.empty() && !flags.screenshot.empty())
        return Refuse(error, "--script and --screenshot do not go together: a script takes its own screenshots");
    if (!flags.recordSession.empty() && (!flags.script.empty() || !flags.screenshot.empty()))
        return Refuse(error, "--record-session records a player's own session: not with --script or --screenshot");
    if (!flags.recordSession.empty() && !flags.scene.empty())
        return Refuse(error, "--record-session records a player's own session: not with --scene");
    if (!flags.record.empty() && flags.scene.empty())
        return Refuse(error, "--record needs --scene NAME: it records a showcase scene");
    // As --record needs --scene, this also keeps --record apart from --script and --screenshot.
    if (!flags.scene.empty() && (!flags.script.empty() || !flags.screenshot.empty()))
        return Refuse(error, "--scene plays a showcase by itself: it takes no --script or --screenshot (use --record DIR)");
    return true;
}

std::string DesktopUsage() {
    // Only gives the table something to bind to; nothing is parsed into it.
    DesktopFlags unused;
    return DesktopTable(unused).Usage({""}, kMoreForms);
}

std::string DesktopFlagsHelp(const std::vector<std::string>& showcases) {
    DesktopFlags unused;
    std::string help = DesktopUsage() +
                       "\nThe game in a window, played with the mouse. With --script, frames advance only through the\n"
                       "script's commands and the real window events are ignored.\n\nFlags:\n" +
                       DesktopTable(unused).FlagsHelp();
    // With no showcases the heading is left out too.
    if (!showcases.empty()) {
        help += "\nShowcase scenes (--scene NAME):\n";
        for (const std::string& name : showcases) help += "  " + name + "\n";
    }
    return help;
}

}  // namespace hl
