// Plays a recorded session (see session_recorder.h) on the headless host.
#pragma once

#include <filesystem>
#include <iosfwd>

#include "app/host/host.h"
#include "app/host/host_flags.h"

namespace hl {

// Whether the file starts with the mark of a recorded session.
bool IsSessionFile(const std::filesystem::path& file);

// Runs the session's commands, each answer on `out` as the host prints it. Stops at the first bad
// line (a command the host refuses, an answer other than the recorded one, a line cut short, or a
// file that ends before its end mark) and names that line on `err`. Returns the exit code: 0 when
// the whole session replayed to the recorded state, 1 otherwise.
int ReplaySession(Host& host, std::istream& in, std::ostream& out, std::ostream& err);

// `hybridlab host --data DIR --script SESSION`: the session on a fresh game in DIR, which must hold
// no saved game (a replay would write over it). The exit code: 2 for a refused folder.
int ReplaySessionFile(const HostFlags& flags, std::ostream& out, std::ostream& err);

}  // namespace hl
