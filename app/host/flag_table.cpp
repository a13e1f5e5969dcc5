/*
 * Turns a program's list of flag rows into both its parser and its help text. A program first
 * chains the adding methods, each of which stores a row whose apply function writes straight into
 * the caller's variable. Parse then looks up each word, runs the row's apply and finally checks
 * the required rows. Usage and FlagsHelp read the same rows in the order they were added, so that
 * order shows in the output.
 */
#include "app/host/flag_table.h"

#include <algorithm>
#include <charconv>

namespace hl {

namespace {

constexpr size_t kHelpColumn = 22;  // where a flag's meaning starts in the help

bool Refuse(std::string& error, const std::string& message) {
    error = message;
    return false;
}

// A lone "-" is a plain word, while "-5" counts as a flag and is refused unless it stands as the
// value of a flag before it.
bool IsFlag(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

}  // namespace

FlagTable& FlagTable::Add(Row row) {
    rows_.push_back(std::move(row));
    return *this;
}

FlagTable& FlagTable::Text(const std::string& flag, const std::string& value, const std::string& summary,
                           std::string& target) {
    // The row keeps a reference to target, not a copy, so the variable must outlive every Parse
    // call. The same holds for the shared rows below.
    return Add({flag, value, summary, [&target](const std::string& v, std::string&) {
                    target = v;
                    return true;
                }});
}

FlagTable& FlagTable::Data(std::filesystem::path& dir) {
    return Add({"--data", "DIR", "the save folder (default: the user's data folder)",
                [&dir](const std::string& v, std::string&) {
                    dir = v;
                    return true;
                }});
}

FlagTable& FlagTable::Content(std::filesystem::path& dir) {
    return Add({"--content", "DIR", "the content folder (default: the game's own)",
                [&dir](const std::string& v, std::string&) {
                    dir = v;
                    return true;
                }});
}

FlagTable& FlagTable::Seed(uint64_t& seed) {
    return Add({"--seed", "N", "the seed of the game's chance", [&seed](const std::string& v, std::string& error) {
                    uint64_t n = 0;
                    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
                    // The whole text must be digits that fit 64 bits: "12x" stops early at the x,
                    // "-1" fails at the sign, and 18446744073709551616 is out of range. The number
                    // is read into n first, so a refused value leaves seed as it was.
                    if (v.empty() || ec != std::errc() || end != v.data() + v.size())
                        return Refuse(error, "--seed: expected a whole number 0 or above, got " + v);
                    seed = n;
                    return true;
                }});
}

FlagTable& FlagTable::Verbose(bool& asked) {
    return Add({"--verbose", "", "the developer log on standard error too (as HYBRIDLAB_VERBOSE=1 does)",
                [&asked](const std::string&, std::string&) { return asked = true; }});
}

FlagTable& FlagTable::Help(bool& asked) {
    return Add({"--help", "", "show this help",
                [&asked](const std::string&, std::string&) { return asked = true; }, false, "-h", true});
}

FlagTable& FlagTable::Version(bool& asked) {
    return Add({"--version", "", "print the game's name and version",
                [&asked](const std::string&, std::string&) { return asked = true; }, false, "", true});
}

// The pointer leads into rows_ and is good only until the next Add, which may move the rows. Parse
// relies on the address to tell which rows were given.
const FlagTable::Row* FlagTable::Find(const std::string& word) const {
    for (const Row& r : rows_)
        if (word == r.flag || (!r.alias.empty() && word == r.alias)) return &r;
    return nullptr;
}

// Values are applied as the words are read, so a failure partway leaves the earlier flags' targets
// changed. A flag given twice is applied twice, and with the rows above the last value wins.
bool FlagTable::Parse(int argc, char** argv, int first, std::string& error, std::vector<std::string>* positional) const {
    std::vector<const Row*> given;
    for (int i = first; i < argc; ++i) {
        const std::string word = argv[i];
        const Row* row = Find(word);
        if (!row) {
            if (IsFlag(word)) return Refuse(error, "unknown flag " + word);
            if (!positional) return Refuse(error, "unknown argument " + word);
            positional->push_back(word);
            continue;
        }
        given.push_back(row);
        if (row->value.empty()) {
            row->apply("", error);
            continue;
        }
        if (i + 1 >= argc) return Refuse(error, row->flag + " needs a value");
        // The next word is taken as the value whatever it looks like: "--data --help" sets the
        // folder to "--help" and shows no help.
        if (!row->apply(argv[++i], error)) return false;
    }
    // A switch (--help) asks for no run: what a run requires may be missing.
    if (std::any_of(given.begin(), given.end(), [](const Row* r) { return r->value.empty(); })) return true;
    for (const Row& r : rows_)
        if (r.required && std::find(given.begin(), given.end(), &r) == given.end())
            return Refuse(error, r.flag + " is required");
    return true;
}

std::string FlagTable::SwitchForms() const {
    std::string forms;
    for (const Row& r : rows_)
        if (r.alone) forms += (forms.empty() ? "" : " | ") + r.flag;
    return forms;
}

std::string FlagTable::Usage(const std::vector<std::string>& forms, const std::vector<std::string>& more) const {
    std::vector<std::string> lines;
    for (const std::string& form : forms) {
        std::string line = program_ + (form.empty() ? "" : " " + form);
        // Required flags stand bare and optional ones in brackets, so an empty form with an
        // optional --seed gives "PROGRAM [--seed N]".
        for (const Row& r : rows_) {
            if (r.alone) continue;
            const std::string use = r.value.empty() ? r.flag : r.flag + " " + r.value;
            line += r.required ? " " + use : " [" + use + "]";
        }
        lines.push_back(line);
    }
    lines.insert(lines.end(), more.begin(), more.end());
    if (const std::string switches = SwitchForms(); !switches.empty()) lines.push_back(program_ + " " + switches);
    std::string usage;
    // The seven spaces match the width of "usage: ", which keeps later lines aligned under the
    // first.
    for (const std::string& line : lines) usage += (usage.empty() ? "usage: " : "       ") + line + "\n";
    return usage;
}

std::string FlagTable::FlagsHelp() const {
    std::string help;
    // Two passes over the rows: flags that take a value first, then the switches.
    for (bool switches : {false, true})
        for (const Row& r : rows_) {
            if (r.value.empty() != switches) continue;
            // "--seed N" is 8 characters, so 14 spaces follow and, with the indent of 2, its
            // meaning starts after 24. A form of 22 or more breaks the line and indents by the
            // same 24.
            const std::string form = r.value.empty() ? r.flag : r.flag + " " + r.value;
            // A form too long for the column has its meaning on the next line.
            const std::string gap = form.size() < kHelpColumn ? std::string(kHelpColumn - form.size(), ' ')
                                                              : "\n" + std::string(kHelpColumn + 2, ' ');
            help += "  " + form + gap + r.summary + "\n";
        }
    return help;
}

}  // namespace hl
