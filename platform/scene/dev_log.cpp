/*
 * Sends each line to the installed handler or, without one, to standard error, with one mutex
 * guarding both the handler and the set of lines already said.
 */
#include "platform/scene/dev_log.h"

#include <iostream>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace hl {
namespace {

struct LogState {
    std::mutex mutex;
    std::function<void(std::string_view)> handler;
    std::set<std::string, std::less<>> said;
};

LogState& State() {
    static LogState state;
    return state;
}

// The caller holds the mutex and the handler runs under it, so a handler must not call back into
// this log.
void Write(LogState& s, std::string_view line) {
    if (s.handler) s.handler(line);
    else std::cerr << "[scene] " << line << '\n';
}

}  // namespace

void SceneDevLog(std::string_view line) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    Write(s, line);
}

void SceneDevLogOnce(std::string_view line) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.said.emplace(line).second) return;
    Write(s, line);
}

void SetSceneDevLogHandler(std::function<void(std::string_view)> handler) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.handler = std::move(handler);
    s.said.clear();  // a new listener hears every line once again
}

}  // namespace hl
