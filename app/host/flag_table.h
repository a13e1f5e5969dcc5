// Command-line flags as the rows of one table. Every program (the window, the host, `simulate`,
// `save`) builds its table from the shared rows and its own; parsing, the usage lines, the flags'
// help and the messages for bad input all come from the rows, so they read the same everywhere.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace hl {

class FlagTable {
public:
    // Reads a flag's value; false with the message of a bad value.
    using Apply = std::function<bool(const std::string& value, std::string& error)>;
    struct Row {
        std::string flag;     // "--data"
        std::string value;    // what it takes, "DIR"; empty: a switch, which takes nothing
        std::string summary;  // its line in the help
        Apply apply;
        bool required = false;
        std::string alias;  // another spelling, "-h"
        bool alone = false;  // a switch that answers by itself (--help, --version): its own usage line
    };

    explicit FlagTable(std::string program) : program_(std::move(program)) {}

    FlagTable& Add(Row row);
    // A flag whose value is kept as it is given.
    FlagTable& Text(const std::string& flag, const std::string& value, const std::string& summary, std::string& target);

    // The rows the programs share.
    FlagTable& Data(std::filesystem::path& dir);     // --data DIR
    FlagTable& Content(std::filesystem::path& dir);  // --content DIR
    FlagTable& Seed(uint64_t& seed);                 // --seed N
    FlagTable& Verbose(bool& asked);                 // --verbose
    FlagTable& Help(bool& asked);                    // --help, -h
    FlagTable& Version(bool& asked);                 // --version

    // Reads argv[first] onwards. False with a one-line message that names the bad flag or word.
    // Words that are not flags ("-" is one) go to `positional`; without it they are refused.
    bool Parse(int argc, char** argv, int first, std::string& error,
               std::vector<std::string>* positional = nullptr) const;

    // "usage: PROGRAM FORM [--data DIR] ...", a line for each form (what comes between the program's
    // name and its flags), then the `more` lines as they are, then "PROGRAM --help | --version".
    std::string Usage(const std::vector<std::string>& forms = {""}, const std::vector<std::string>& more = {}) const;
    // Every flag with its meaning, one a line, switches last.
    std::string FlagsHelp() const;

private:
    const Row* Find(const std::string& word) const;
    std::string SwitchForms() const;

    std::string program_;
    std::vector<Row> rows_;
};

}  // namespace hl
