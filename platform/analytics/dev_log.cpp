/*
 * Passes a log line to the installed handler, or to standard error when there is none.
 */
#include "platform/analytics/dev_log.h"

#include <iostream>
#include <mutex>
#include <utility>

namespace hl {
namespace {

std::mutex& HandlerMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<void(std::string_view)>& Handler() {
    static std::function<void(std::string_view)> handler;
    return handler;
}

}  // namespace

void AnalyticsDevLog(std::string_view line) {
    std::lock_guard lock(HandlerMutex());
    if (Handler()) {
        // Runs with the mutex held, so a handler must not log through here or replace itself:
        // std::mutex is not recursive.
        Handler()(line);
        return;
    }
    std::cerr << "[analytics] " << line << '\n';
}

void SetAnalyticsDevLogHandler(std::function<void(std::string_view)> handler) {
    std::lock_guard lock(HandlerMutex());
    Handler() = std::move(handler);
}

}  // namespace hl
