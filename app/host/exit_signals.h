// The orderly ends a front end owes the player: SIGTERM (the system shutting down), SIGINT (Ctrl-C)
// and SIGHUP (the terminal closed) are caught and end the run the way a quit does, with the app's
// pause and a flush, instead of killing the process with whatever it had not saved. A signal that
// arrives while a command line is awaited or a long wait runs ends it within a fraction of a second.
#pragma once

#include <string>

namespace hl {

// Catches the three signals from now on (once per process; later calls do nothing).
void CatchExitSignals();
// The signal caught, or 0 while none has been.
int ExitSignalCaught();

// Lines of a file descriptor (standard input, a script file, a pipe), read without the C++ stream's
// blocking read, so that a caught exit signal ends the wait for a line.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}
    // The next line without its newline; false at the end of the input, on a read error, or once an
    // exit signal was caught. A last line without a newline is still a line.
    bool Next(std::string& line);

private:
    int fd_;
    std::string buffer_;
    bool ended_ = false;
};

}  // namespace hl
