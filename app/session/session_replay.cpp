/*
 * Plays a recorded session back on a headless host and stops where it departs from the recording.
 * ReplaySessionFile makes sure the data folder holds no saved game, starts a Host and passes the
 * script to ReplaySession. That loop executes the command lines one by one and keeps the latest
 * answer, which a following "=> " line must match exactly.
 */
#include "app/session/session_replay.h"

#include <fstream>
#include <iostream>
#include <string>

#include "app/session/session_recorder.h"
#include "platform/store/sqlite_backend.h"

namespace hl {

namespace {

std::string Shorten(const std::string& text) { return text.size() > 160 ? text.substr(0, 160) + "..." : text; }

// Where two answers first differ, for a message that shows it.
std::string FirstDifference(const std::string& expected, const std::string& got) {
    size_t at = 0;
    while (at < expected.size() && at < got.size() && expected[at] == got[at]) ++at;
    // Keeps up to 60 matching characters as lead-in. A first difference at 200 shows both texts
    // from 140; one at 30 shows them from the start, with no position given.
    const size_t from = at > 60 ? at - 60 : 0;
    return "expected \"" + Shorten(expected.substr(from)) + "\", got \"" + Shorten(got.substr(from)) + "\"" +
           (from ? " (from character " + std::to_string(from) + ")" : "");
}

}  // namespace

// A missing or empty file gives false, so RunHost treats it as an ordinary script and reports an
// unreadable one there.
bool IsSessionFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string first;
    return std::getline(in, first) && first == kSessionMark;
}

int ReplaySession(Host& host, std::istream& in, std::ostream& out, std::ostream& err) {
    std::string line, lastAnswer;
    int number = 0;
    const auto bad = [&](const std::string& message) {
        err << "hybridlab host: session line " << number << ": " << message << "\n";
        return 1;
    };
    while (std::getline(in, line)) {
        ++number;
        // A line without its newline is where the file was cut.
        if (in.eof()) return bad("cut short (\"" + Shorten(line) + "\"); the replay stops before it");
        // Tested before the comment rule below, since the end mark also begins with '#' and would
        // be skipped as a comment.
        if (line == kSessionEnd) return 0;
        if (line.empty() || (line[0] == '#')) continue;
        if (line.rfind("=> ", 0) == 0) {
            // The recorder writes this line straight after the command it belongs to, so the
            // answer to compare is the last one received.
            const std::string expected = line.substr(3);
            if (expected != lastAnswer)
                return bad("the replay differs from the recording: " + FirstDifference(expected, lastAnswer));
            continue;
        }
        lastAnswer = host.Execute(line);
        out << lastAnswer << std::endl;
        if (lastAnswer.rfind("error", 0) == 0) return bad("\"" + Shorten(line) + "\": " + lastAnswer);
        if (host.QuitRequested()) return 0;
    }
    ++number;
    return bad("the file ends without \"" + std::string(kSessionEnd) + "\": it was cut short");
}

int ReplaySessionFile(const HostFlags& flags, std::ostream& out, std::ostream& err) {
    if (flags.app.dataDir.empty()) {
        err << "hybridlab host: a recorded session replays on a fresh game: give --data EMPTY_FOLDER (it would "
               "write over your own saved game)\n";
        return 2;
    }
    std::error_code ec;
    // Existence is asked first, so no backend is opened for a folder without a store. The
    // temporary backend is gone when this condition ends, before the Host starts on the same
    // folder.
    if (std::filesystem::exists(StorePathIn(flags.app.dataDir), ec) &&
        !SqliteBackend(StorePathIn(flags.app.dataDir)).LoadAll().empty()) {
        err << "hybridlab host: " << flags.app.dataDir.string()
            << " holds a saved game; a recorded session replays into an empty --data folder\n";
        return 2;
    }
    std::ifstream in(flags.script);
    if (!in) {
        err << "hybridlab host: cannot read " << flags.script << "\n";
        return 2;
    }
    Host host(flags.app);
    host.SetFrameTime(1.0f / flags.fps);
    std::string error;
    if (!host.Start(error)) {
        err << "hybridlab: " << error << "\n";
        return 1;
    }
    return ReplaySession(host, in, out, err);
}

}  // namespace hl
