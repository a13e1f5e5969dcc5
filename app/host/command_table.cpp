/*
 * Rows live in a vector searched from front to back, so the order of adding is also the order of
 * names, usage and help. Run splits a line into command and arguments, picks a row, checks the
 * word count and only then calls the row's handler; the failures it finds itself come back as
 * error text.
 */
#include "app/host/command_table.h"

#include <algorithm>

#include "app/host/host_text.h"

namespace hl {

namespace {

std::string FirstWord(const std::string& name) { return name.substr(0, name.find(' ')); }

}  // namespace

void CommandTable::Add(HostCommand command) {
    for (auto& row : rows_)
        if (row.name == command.name) {
            // Overwritten in its old slot, so a replaced command keeps its place in the help.
            row = std::move(command);
            return;
        }
    rows_.push_back(std::move(command));
}

const HostCommand* CommandTable::Find(std::string_view name) const {
    for (const auto& row : rows_)
        if (row.name == name) return &row;
    return nullptr;
}

std::vector<std::string> CommandTable::Names() const {
    std::vector<std::string> names;
    for (const auto& row : rows_) {
        const std::string name = FirstWord(row.name);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

std::string CommandTable::UsageOf(const std::string& command) const {
    std::string usage;
    for (const auto& row : rows_)
        if (FirstWord(row.name) == command) usage += (usage.empty() ? "" : " | ") + row.usage;
    return "usage: " + usage;
}

std::string CommandTable::Run(const std::string& line) const {
    std::string args = Trim(line);
    const std::string command = NextWord(args);
    if (command.empty()) return Err("empty command");
    const HostCommand* row = nullptr;
    std::string afterVerb = args;
    const std::string verb = NextWord(afterVerb);
    // For `clock set X` the row "clock set" matches and args becomes `X`. For `tz 60` no row is
    // called "tz 60", so the row "tz" gets args still holding `60`.
    if (!verb.empty() && (row = Find(command + " " + verb))) args = afterVerb;
    else row = Find(command);
    if (!row) {
        const auto names = Names();
        if (std::find(names.begin(), names.end(), command) != names.end()) return Err(UsageOf(command));
        return Err("unknown command \"" + command + "\"");
    }
    if (row->maxWords != kRestOfLine && CountWords(args) > row->maxWords)
        return Err(row->name == command ? UsageOf(command) : "usage: " + row->usage);
    return row->run(args);
}

std::string CommandTable::Help() const {
    // Summaries in one column; a form too long for it puts its summary on the next line.
    constexpr size_t kColumn = 40;
    std::string out;
    for (const auto& row : rows_) {
        out += "  " + row.usage;
        // The 4 is the two-space indent plus a gap of at least two, so a form of up to 36
        // characters shares its line with the summary.
        if (row.usage.size() + 4 <= kColumn) out += std::string(kColumn - 2 - row.usage.size(), ' ');
        else out += "\n" + std::string(kColumn, ' ');
        out += row.summary + "\n";
    }
    return out;
}

}  // namespace hl
