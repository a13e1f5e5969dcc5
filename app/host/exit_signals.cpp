/*
 * Turns exit signals into a flag that code polls, so the program ends by returning from its loops.
 * CatchExitSignals has to run first. LineReader::Next then checks the flag on every turn, even
 * before handing out a line it has already buffered.
 */
#include "app/host/exit_signals.h"

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace hl {
namespace {

// Nothing here resets it, so after one signal each later Next returns false.
volatile std::sig_atomic_t caught = 0;

extern "C" void OnExitSignal(int signal) { caught = signal; }

// How long a wait for input sleeps before it looks at the signal again.
constexpr int kPollMilliseconds = 100;

}  // namespace

void CatchExitSignals() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) return;
    struct sigaction action {};
    action.sa_handler = OnExitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked read or poll returns at once
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

int ExitSignalCaught() { return caught; }

bool LineReader::Next(std::string& line) {
    for (;;) {
        if (ExitSignalCaught()) return false;
        if (const size_t newline = buffer_.find('\n'); newline != std::string::npos) {
            line.assign(buffer_, 0, newline);
            buffer_.erase(0, newline + 1);
            return true;
        }
        if (ended_) {
            if (buffer_.empty()) return false;
            line = std::move(buffer_);
            // A moved-from string has unspecified contents; clearing it makes the next call report
            // the end.
            buffer_.clear();
            return true;
        }
        pollfd p{fd_, POLLIN, 0};
        // The timeout bounds the wait when a signal lands between the check above and this call,
        // where poll would not be interrupted.
        const int ready = ::poll(&p, 1, kPollMilliseconds);
        if (ready < 0 && errno != EINTR) ended_ = true;
        if (ready <= 0) continue;
        char chunk[4096];
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n > 0) buffer_.append(chunk, size_t(n));
        else if (n == 0 || (errno != EINTR && errno != EAGAIN)) ended_ = true;
    }
}

}  // namespace hl
