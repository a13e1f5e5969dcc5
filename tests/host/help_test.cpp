// The commands as the host's table, the README's command table and the programs' --help name them,
// and both front ends answering --help, --version and a bad flag as Unix programs do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/game_version.h"
#include "app/host/host.h"
#include "app/host/host_flags.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

// Compares three sources of the same facts: the README's text, the command table of a Host in this
// process, and the output of the real program run through a shell. Small readers turn each source
// into a set of names, and the tests compare the sets, so a command or scene added in one place
// and forgotten in another is named in the failure. The front end test runs the program with good
// and bad flags and checks the exit code and both output streams. The last tests hold figures in
// the README against the content's build list. The readers depend on the README's exact wording
// and table layout, so rewording those passages means changing the patterns here.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The README's command table: the first word of every `form` in a row's first cell; the rows whose
// answer says "desktop only" are the window's.
struct ReadmeCommands {
    // The names in desktopOnly are also in all.
    std::set<std::string> all, desktopOnly;
};

// Walks the README line by line, starting at the table's header and ending at the first line after
// it that does not begin with a bar.
ReadmeCommands ReadReadme() {
    std::istringstream readme(ReadFile(fs::path(HL_TEST_FIXTURES) / ".." / "README.md"));
    ReadmeCommands out;
    bool inTable = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("| command | answer |", 0) == 0) inTable = true;
        else if (inTable && line.rfind("|", 0) != 0) break;
        // Skips the header and the separator row too, as neither has a backtick at the start of
        // its first cell.
        if (!inTable || line.rfind("| `", 0) != 0) continue;
        // Cells split at a '|' that is not written `\|` inside a form.
        const std::string row = std::regex_replace(line, std::regex(R"(\\\|)"), "/");
        // The search starts at 1 to pass the bar that opens the row, so this is the bar between
        // the first cell and the second.
        const size_t second = row.find('|', 1);
        const std::string forms = row.substr(1, second - 1), answer = row.substr(second + 1);
        const bool desktop = answer.find("desktop only") != std::string::npos;
        // Takes the first lower-case word of a backtick span and lets the rest of the span pass:
        // `pref get KEY` gives pref. Several forms of one command fall together in the set.
        const std::regex form("`([a-z]+)[^`]*`");
        for (std::sregex_iterator it(forms.begin(), forms.end(), form), end; it != end; ++it) {
            out.all.insert((*it)[1]);
            if (desktop) out.desktopOnly.insert((*it)[1]);
        }
    }
    return out;
}

// An exitCode of -1 means that the program did not exit by itself, for instance because a signal
// ended it.
struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

// The arguments go through the shell as written, so spaces separate them and special characters
// would need quoting. Calls must follow one another: within one test process they share a folder,
// which is removed at the end.
Outcome RunProgram(const std::string& args) {
    const fs::path dir = fs::temp_directory_path() / ("hl-help-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Input comes from /dev/null, so a program that reads commands meets the end of its input at
    // once instead of waiting for the terminal.
    const std::string command = std::string(HL_BINARY) + " " + args + " < /dev/null > " + (dir / "out").string() + " 2> " +
                                (dir / "err").string();
    const int status = std::system(command.c_str());
    // Both files are read here, before the folder is removed. The value from system is a wait
    // status and has to be unpacked to get the exit code.
    Outcome o{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir / "out"), ReadFile(dir / "err")};
    fs::remove_all(dir);
    return o;
}

// The command names a --help lists after `header`: the first word of every indented line.
std::set<std::string> HelpCommands(const std::string& help, const std::string& header) {
    std::set<std::string> names;
    const size_t at = help.find(header);
    // A header that is not found gives an empty set, which then fails the comparison in the test.
    if (at == std::string::npos) return names;
    std::istringstream lines(help.substr(at + header.size()));
    // Exactly two spaces and then a letter: flag rows, which begin with dashes, and continuation
    // lines, which are indented further, do not match. The scan runs to the end of the text, so a
    // later section with rows of this shape would be counted too.
    const std::regex row("^  ([a-z]+)");
    std::smatch m;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_search(line, m, row)) names.insert(m[1]);
    return names;
}

TEST(CommandTable, NamesTheSameCommandsAsTheReadme) {
    const ReadmeCommands readme = ReadReadme();
    // Tells a table that was not recognised apart from a real difference, which would otherwise
    // show up as a long list of names.
    ASSERT_GT(readme.all.size(), 20u) << "the README's command table was not found";
    // The host is never started: its command table is there from construction, so no content or
    // data folder is needed.
    Host host(AppOptions{});
    const auto names = host.Commands().Names();
    const std::set<std::string> table(names.begin(), names.end());
    for (const std::string& name : table) EXPECT_TRUE(readme.all.count(name)) << name << " is missing from the README";
    for (const std::string& name : readme.all)
        EXPECT_TRUE(table.count(name) || readme.desktopOnly.count(name))
            << name << " is in the README but no command of the host, nor marked desktop only";
    // The window's script commands: the host's table with the window's rows added.
    const Outcome help = RunProgram("--help");
    ASSERT_EQ(help.exitCode, 0) << help.err;
    // Equal sets, so this fails in both directions: a command the README lacks and one the window
    // lacks.
    EXPECT_EQ(HelpCommands(help.out, "Script commands (--script FILE):\n"), readme.all);
    const Outcome hostHelp = RunProgram("host --help");
    ASSERT_EQ(hostHelp.exitCode, 0) << hostHelp.err;
    EXPECT_EQ(HelpCommands(hostHelp.out, "Commands:\n"), table);
}

TEST(CommandTable, TheReadmeCountsTheCommandsOfTheHostAndOfTheWindow) {
    const std::string readme = ReadFile(fs::path(HL_TEST_FIXTURES) / ".." / "README.md");
    std::smatch said;
    // Matches wording such as "(40 commands; the window adds 5 of its own)". The matches point
    // into readme, which therefore has to stay unchanged until they are read below.
    ASSERT_TRUE(std::regex_search(readme, said, std::regex(R"(\((\d+) commands; the window adds (\d+) of its own\))")))
        << "the README's count of the commands was not found";
    Host host(AppOptions{});
    const size_t hostCommands = host.Commands().Names().size();
    const Outcome help = RunProgram("--help");
    ASSERT_EQ(help.exitCode, 0) << help.err;
    const size_t windowCommands = HelpCommands(help.out, "Script commands (--script FILE):\n").size();
    EXPECT_EQ(std::stoul(said[1]), hostCommands) << "the host answers " << hostCommands << " commands";
    // The window's help lists the host's commands as well, so its own are the difference: 45
    // listed and 40 of the host would make 5.
    EXPECT_EQ(std::stoul(said[2]), windowCommands - hostCommands)
        << "the window answers " << windowCommands << " commands, the host " << hostCommands;
}

TEST(CommandTable, EveryRowHasAFormASummaryAndAName) {
    Host host(AppOptions{});
    std::set<std::string> seen;
    for (const HostCommand& row : host.Commands().Rows()) {
        // insert reports false in second when the name was already there, which is how a double
        // row is found.
        EXPECT_TRUE(seen.insert(row.name).second) << row.name << " twice";
        // The usage has to begin with the command's name; rfind with position 0 looks at the start
        // alone.
        EXPECT_EQ(row.usage.rfind(row.name, 0), 0u) << row.name << ": " << row.usage;
        EXPECT_FALSE(row.summary.empty()) << row.name;
        EXPECT_TRUE(row.run) << row.name;
    }
}

TEST(FrontEnds, AnswerHelpVersionAndBadFlagsAsUnixProgramsDo) {
    const std::string version = std::string(GameName()) + " " + GameVersion() + "\n";
    struct Case {
        const char* args;
        int exitCode;
        std::string out;  // the start of stdout
        std::string err;  // the start of stderr
    };
    // The expected texts are beginnings, since the full help is long. Help and version exit with 0
    // and write to stdout, even after a data folder that does not exist; a bad flag exits with 2
    // and writes to stderr, the error line first and then the usage.
    const Case cases[] = {
        {"--help", 0, "usage: hybridlab [--data DIR]", ""},
        {"-h", 0, "usage: hybridlab [--data DIR]", ""},
        {"--data /nonexistent --help", 0, "usage: hybridlab [--data DIR]", ""},
        {"host --help", 0, "usage: hybridlab host [--data DIR]", ""},
        {"host --version", 0, version, ""},
        {"--version", 0, version, ""},
        {"host --bogus", 2, "", "hybridlab host: unknown flag --bogus\n" + HostUsage()},
        {"host --fps 0", 2, "", "hybridlab host: --fps: expected a rate between 1 and 1000\n" + HostUsage()},
        {"host --data", 2, "", "hybridlab host: --data needs a value\n" + HostUsage()},
        {"--bogus 1", 2, "", "hybridlab: unknown flag --bogus\nusage: hybridlab [--data DIR]"},
        {"--data", 2, "", "hybridlab: --data needs a value\nusage: hybridlab [--data DIR]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome o = RunProgram(c.args);
        EXPECT_EQ(o.exitCode, c.exitCode);
        EXPECT_EQ(o.out.substr(0, c.out.size()), c.out);
        EXPECT_EQ(o.err.substr(0, c.err.size()), c.err);
        // An empty beginning matches any output, so a stream that must stay silent is compared
        // whole.
        if (c.out.empty()) {
            EXPECT_EQ(o.out, "");
        }
        if (c.err.empty()) {
            EXPECT_EQ(o.err, "");
        }
        // A bad flag: one line of error, then the usage and nothing else.
        if (c.exitCode == 2) {
            EXPECT_EQ(o.err.find("\n\n"), std::string::npos) << o.err;
        }
    }
    // The loop compared a beginning; this shows that nothing follows the version line.
    EXPECT_EQ(RunProgram("--version").out, version);
}

// The README's other figures that the content decides: the scenes by build index and the showcase
// scenes. A change to the build list that leaves the README behind fails here, naming the figure.
std::string Readme() { return ReadFile(fs::path(HL_TEST_FIXTURES) / ".." / "README.md"); }

// The build list may hold comments, which the parser is told to accept; a syntax error throws and
// fails the test.
nlohmann::json BuildList() {
    return nlohmann::json::parse(ReadFile(fs::path(HL_CONTENT_DIR) / "build.json"), nullptr, true, /*ignore_comments=*/true);
}

// The text from `start` to the first full stop after it.
std::string Sentence(const std::string& text, const std::string& start) {
    const size_t from = text.find(start);
    if (from == std::string::npos) return "";
    // A full stop counts when a space follows it, so the dot inside `content/build.json` does not
    // cut the sentence short. Without such a stop the rest of the text is returned.
    const size_t stop = text.find(". ", from);
    return text.substr(from, stop == std::string::npos ? std::string::npos : stop - from);
}

TEST(ReadmeFigures, TheScenesByBuildIndexAreThoseOfTheBuildList) {
    const std::string list = Sentence(Readme(), "By build index (`content/build.json`):");
    ASSERT_FALSE(list.empty()) << "the README's list of scenes by build index was not found";
    // "0 the start scene, 1 the laboratory, ...": the indices named, in order.
    std::vector<int> named;
    // A number counts when it follows a colon or comma and a space, and a space comes after it. In
    // ": 0 the start scene, 1 the laboratory" this finds 0 and 1 and leaves digits inside names
    // alone.
    const std::regex index(R"((?:: |, )(\d+) )");
    for (std::sregex_iterator it(list.begin(), list.end(), index), end; it != end; ++it) named.push_back(std::stoi((*it)[1]));
    const size_t scenes = BuildList()["scenes"].size();
    ASSERT_EQ(named.size(), scenes) << "the README names " << named.size() << " scenes by build index, the build list has "
                                    << scenes << ": " << list;
    // Each number must equal its position, so a gap, a repeat or a swapped pair fails even when
    // the count is right.
    for (size_t i = 0; i < named.size(); ++i) EXPECT_EQ(named[i], static_cast<int>(i)) << list;
}

TEST(ReadmeFigures, TheShowcaseScenesAreThoseOfTheBuildList) {
    const std::string readme = Readme();
    const size_t section = readme.find("## Showcase scenes");
    ASSERT_NE(section, std::string::npos);
    // The introduction ends at the section's first code block, so scene names used in the example
    // commands do not count.
    const std::string intro = readme.substr(section, readme.find("```", section) - section);
    std::set<std::string> named, listed;
    const std::regex name("`(showcase_[a-z0-9_]+)`");
    for (std::sregex_iterator it(intro.begin(), intro.end(), name), end; it != end; ++it) named.insert((*it)[1]);
    const nlohmann::json build = BuildList();
    // The list holds file paths and the README bare names: a path ending in showcase_a.json is
    // compared as showcase_a.
    for (const auto& file : build["showcases"]) listed.insert(fs::path(file.get<std::string>()).stem().string());
    EXPECT_EQ(named, listed) << "the showcase scenes the README names and those of content/build.json differ";
}

}  // namespace
}  // namespace hl
