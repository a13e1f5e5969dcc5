#include "app/desktop/desktop_flags.h"

#include <charconv>
#include <cstdio>

namespace hl {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

bool ParseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    return x != std::string::npos && ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) &&
           w >= 90 && h >= 160 && w <= 8192 && h <= 8192;
}

}  // namespace

bool ParseDesktopFlags(int argc, char** argv, int firstArg, DesktopFlags& flags, std::string& error) {
    for (int i = firstArg; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) {
            error = flag.rfind("--", 0) == 0 ? flag + ": expected a value" : "unknown argument " + flag;
            return false;
        }
        const std::string value = argv[++i];
        if (flag == "--data") flags.app.dataDir = value;
        else if (flag == "--content") flags.app.contentDir = value;
        else if (flag == "--script") flags.script = value;
        else if (flag == "--screenshot") flags.screenshot = value;
        else if (flag == "--record-session") flags.recordSession = value;
        else if (flag == "--seed") {
            if (!ParseNumber(value, flags.app.seed)) {
                error = "--seed: expected a whole number, got " + value;
                return false;
            }
        } else if (flag == "--frames") {
            int64_t n = 0;
            if (!ParseNumber(value, n) || n < 1) {
                error = "--frames: expected a count of at least 1, got " + value;
                return false;
            }
            flags.frames = n;
        } else if (flag == "--window") {
            if (!ParseSize(value, flags.windowWidth, flags.windowHeight)) {
                error = "--window: expected WIDTHxHEIGHT (at least 90x160), got " + value;
                return false;
            }
        } else {
            error = "unknown flag " + flag;
            return false;
        }
    }
    if (!flags.script.empty() && !flags.screenshot.empty()) {
        error = "--script and --screenshot do not go together: a script takes its own screenshots";
        return false;
    }
    if (!flags.recordSession.empty() && (!flags.script.empty() || !flags.screenshot.empty())) {
        error = "--record-session records a player's own session: not with --script or --screenshot";
        return false;
    }
    return true;
}

}  // namespace hl
