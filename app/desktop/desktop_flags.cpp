/*
 * Turns the command line into a DesktopFlags by way of one table: ParseDesktopFlags looks up the
 * row for a flag, and that row's function checks or stores the value that follows. Rules about
 * flags that exclude or need one another run after the loop, so the order of flags on the command
 * line does not matter. The first problem ends parsing with a message, and values applied before
 * it stay in the struct. DesktopUsage and DesktopFlagsHelp walk the same table, so a new row
 * appears in both.
 */
#include "app/desktop/desktop_flags.h"

#include <charconv>

namespace hl {

namespace {

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "12x" leaves `end` short of the text's end and fails. Leading spaces, a plus sign and values too
// large for T fail as well. `out` can already hold 12 when "12x" is refused.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first 'x': "720x1280" gives 720 and 1280, while "720x1280x2" fails because
// "1280x2" is no number. The width must be 90 to 8192 and the height 160 to 8192, both ends
// included. The numbers are written before the range is checked, so use them only when this
// returns true.
bool ParseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    return x != std::string::npos && ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) &&
           w >= 90 && h >= 160 && w <= 8192 && h <= 8192;
}

// The constant false lets a caller set the message and fail in one expression, as in
// `ParseNumber(...) || Refuse(...)`.
bool Refuse(std::string& error, const std::string& message) {
    error = message;
    return false;
}

// A flag and its value: parsing, usage and help read the same rows.
struct DesktopFlag {
    const char* flag;
    const char* value;
    const char* summary;
    // False means refused, with `error` filled. The lambdas below capture nothing, which is what
    // lets them convert to this plain function pointer.
    bool (*apply)(const std::string& value, DesktopFlags& flags, std::string& error);
};

const DesktopFlag kFlags[] = {
    {"--data", "DIR", "the save folder (default: the user's data folder)",
     [](const std::string& v, DesktopFlags& f, std::string&) {
         f.app.dataDir = v;
         return true;
     }},
    {"--content", "DIR", "the content folder (default: the game's own)",
     [](const std::string& v, DesktopFlags& f, std::string&) {
         f.app.contentDir = v;
         return true;
     }},
    {"--seed", "N", "the seed of the game's chance",
     [](const std::string& v, DesktopFlags& f, std::string& error) {
         return ParseNumber(v, f.app.seed) || Refuse(error, "--seed: expected a whole number, got " + v);
     }},
    {"--window", "WxH", "the window's size in pixels (default: portrait, fitted to the screen)",
     [](const std::string& v, DesktopFlags& f, std::string& error) {
         return ParseSize(v, f.windowWidth, f.windowHeight) ||
                Refuse(error, "--window: expected WIDTHxHEIGHT (at least 90x160), got " + v);
     }},
    {"--frames", "N", "quit after N frames",
     [](const std::string& v, DesktopFlags& f, std::string& error) {
         // Parsed into a local first, so `frames` stays unset unless the count is valid.
         int64_t n = 0;
         if (!ParseNumber(v, n) || n < 1) return Refuse(error, "--frames: expected a count of at least 1, got " + v);
         f.frames = n;
         return true;
     }},
    {"--screenshot", "FILE", "draw the first frames (N with --frames, else 5) at 60 fps, save a PNG, quit",
     [](const std::string& v, DesktopFlags& f, std::string&) {
         f.screenshot = v;
         return true;
     }},
    {"--scene", "NAME", "play a showcase scene by itself (the names are below); the saved game is not touched",
     [](const std::string& v, DesktopFlags& f, std::string&) {
         f.scene = v;
         return true;
     }},
    {"--record", "DIR", "with --scene: every frame at 30 fps to DIR/frame_00001.png ..., and DIR/NAME.mp4 where ffmpeg is installed",
     [](const std::string& v, DesktopFlags& f, std::string&) {
         f.record = v;
         return true;
     }},
    {"--script", "FILE", "run the script commands below from FILE (- for standard input) between frames, answers on stdout",
     [](const std::string& v, DesktopFlags& f, std::string&) {
         f.script = v;
         return true;
     }},
    {"--record-session", "FILE", "write the session as a host script that `hybridlab host --script FILE` replays",
     [](const std::string& v, DesktopFlags& f, std::string&) {
         f.recordSession = v;
         return true;
     }},
};

}  // namespace

bool ParseDesktopFlags(int argc, char** argv, int firstArg, DesktopFlags& flags, std::string& error) {
    for (int i = firstArg; i < argc; ++i) {
        const std::string flag = argv[i];
        // Flags without a value are handled before the table lookup. Parsing goes on after them,
        // so a bad flag later on the line is still refused.
        if (flag == "--help" || flag == "-h") {
            flags.help = true;
            continue;
        }
        if (flag == "--version") {
            flags.version = true;
            continue;
        }
        const DesktopFlag* row = nullptr;
        for (const auto& f : kFlags)
            if (flag == f.flag) row = &f;
        // Names are compared whole, so "--seed=5" matches no row and is reported as an unknown
        // flag. Without a leading dash the message says argument instead.
        if (!row) return Refuse(error, flag.rfind("-", 0) == 0 ? "unknown flag " + flag : "unknown argument " + flag);
        if (i + 1 >= argc) return Refuse(error, flag + ": expected a value");
        // Steps over the value so that the loop does not read it as a flag. The value is taken as
        // it stands, even with a leading dash, which is how `--script -` gets through.
        if (!row->apply(argv[++i], flags, error)) return false;
    }
    // From here on an empty string counts as a flag not given.
    if (!flags.script.empty() && !flags.screenshot.empty())
        return Refuse(error, "--script and --screenshot do not go together: a script takes its own screenshots");
    if (!flags.recordSession.empty() && (!flags.script.empty() || !flags.screenshot.empty()))
        return Refuse(error, "--record-session records a player's own session: not with --script or --screenshot");
    if (!flags.recordSession.empty() && !flags.scene.empty())
        return Refuse(error, "--record-session records a player's own session: not with --scene");
    if (!flags.record.empty() && flags.scene.empty())
        return Refuse(error, "--record needs --scene NAME: it records a showcase scene");
    if (!flags.scene.empty() && (!flags.script.empty() || !flags.screenshot.empty()))
        return Refuse(error, "--scene plays a showcase by itself: it takes no --script or --screenshot (use --record DIR)");
    return true;
}

std::string DesktopUsage() {
    std::string usage = "usage: hybridlab";
    for (const auto& f : kFlags) usage += std::string(" [") + f.flag + " " + f.value + "]";
    return usage +
           "\n       hybridlab host [FLAG ...]   the headless host (hybridlab host --help)"
           "\n       hybridlab --help | --version\n";
}

// With the default empty list the showcase section is left out altogether.
std::string DesktopFlagsHelp(const std::vector<std::string>& showcases) {
    std::string help = DesktopUsage() +
                       "\nThe game in a window, played with the mouse. With --script, frames advance only through the\n"
                       "script's commands and the real window events are ignored.\n\nFlags:\n";
    for (const auto& f : kFlags) {
        const std::string form = std::string(f.flag) + " " + f.value;
        // Pads the form to 22 characters so the summaries line up: "--seed N" has 8 and gets 14
        // spaces. A form of 22 or more gets one space, and testing the size first keeps the
        // unsigned subtraction from wrapping.
        help += "  " + form + std::string(form.size() < 22 ? 22 - form.size() : 1, ' ') + f.summary + "\n";
    }
    // These two have no row in the table, so their lines are spaced by hand to the same column.
    help += "  --help                show this help\n  --version             print the game's name and version\n";
    if (!showcases.empty()) {
        help += "\nShowcase scenes (--scene NAME):\n";
        for (const std::string& name : showcases) help += "  " + name + "\n";
    }
    return help;
}

}  // namespace hl
