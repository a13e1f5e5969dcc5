// The host's commands as one table: a row per command with its form and a one-line summary. The
// dispatcher, the check of how many words a command takes and `--help` all read the same rows, and a
// front end adds its own commands (the window's `mouse`, `screenshot`, ...) as rows of its own.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

// A command's words after its name are one argument that may hold spaces (an address, a key).
inline constexpr int kRestOfLine = -1;

struct HostCommand {
    std::string name;     // "frames", or a command and its verb: "clock set"
    std::string usage;    // the form with its bounds, as `error usage: ...` and --help show it
    std::string summary;  // what it does or answers, one line for --help
    int maxWords;         // words after the name, or kRestOfLine
    // Runs the command on the words after its name; returns the answer line.
    std::function<std::string(const std::string& args)> run;
};

class CommandTable {
public:
    // A row of the same name is replaced: a front end puts its own in place of the host's.
    void Add(HostCommand command);
    const HostCommand* Find(std::string_view name) const;
    const std::vector<HostCommand>& Rows() const { return rows_; }
    // The command names (the first word of each row), once each, in table order.
    std::vector<std::string> Names() const;

    // Finds the row for `line` (a command and its verb before the command alone), refuses more words
    // than it takes, and runs it.
    std::string Run(const std::string& line) const;
    // Every row, one a line: its form, then its summary.
    std::string Help() const;

private:
    // "usage: clock | clock set ... | clock advance ...": every form of a command that has verbs.
    std::string UsageOf(const std::string& command) const;

    std::vector<HostCommand> rows_;
};

}  // namespace hl
