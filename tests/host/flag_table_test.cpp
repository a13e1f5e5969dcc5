// The flag table every program reads its command line with: a small table of the shared rows, one
// text flag, one required flag and the switches, fed words as a shell would pass them.
#include "app/host/flag_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hl {
namespace {

// Builds one sample table whose rows write into a struct, parses word lists through it, and
// compares the values, the error text and the usage text. Table binds the rows to the fields of a
// Parsed by reference, so that struct has to live as long as the table is used. Parse turns words
// into an argv and returns the result with the filled struct, which lets a test check both what
// was refused and what was left at its default. The usage and help tests use the same table
// without parsing anything.
struct Parsed {
    std::filesystem::path data, content;
    uint64_t seed = 7;
    std::string name, level;
    bool help = false, version = false;
};

// The rows are added in the order in which the usage and help tests expect them listed, so moving
// a call here changes those expected texts.
FlagTable Table(Parsed& p) {
    FlagTable table("hybridlab tool");
    // A row with its own reader: it returns false and fills the error for a refused value, and
    // stores the value otherwise. The closing true makes the flag required, which is why usage
    // shows --level without brackets.
    table.Add({"--level", "N", "the level to start at",
               [&p](const std::string& v, std::string& error) {
                   if (v != "1" && v != "2") {
                       error = "--level: expected 1 or 2, got " + v;
                       return false;
                   }
                   p.level = v;
                   return true;
               },
               true});
    table.Data(p.data).Content(p.content).Seed(p.seed).Text("--name", "NAME", "what to call it", p.name);
    return table.Help(p.help).Version(p.version);
}

// What one parse gave: the return value, the error text, the fields the rows wrote and the words
// that were not flags.
struct Outcome {
    bool ok;
    std::string error;
    Parsed parsed;
    std::vector<std::string> positional;
};

// With takesPositional false the table gets a null list, and a stray word is then an error instead
// of being collected.
Outcome Parse(std::vector<std::string> words, bool takesPositional = false) {
    // Stands in the place of argv[0]; the 1 passed to the table's Parse skips it.
    words.insert(words.begin(), "hybridlab");
    std::vector<char*> argv;
    // These pointers lead into the strings of words, so words must not change after this loop.
    for (std::string& w : words) argv.push_back(w.data());
    Outcome o;
    // The table is a temporary bound to o.parsed, and it is gone before o is returned, so no row
    // keeps a reference to the local struct.
    o.ok = Table(o.parsed).Parse(static_cast<int>(argv.size()), argv.data(), 1, o.error,
                                 takesPositional ? &o.positional : nullptr);
    return o;
}

TEST(FlagTable, ReadsEveryKindOfRowAndNamesWhatIsWrong) {
    struct Case {
        std::vector<std::string> words;
        std::string error;  // empty: parsed
    };
    // The seed rows stand on both sides of the 64-bit limit: 18446744073709551615 is taken and the
    // next number is refused instead of wrapping. The rows with --help, -h and --version succeed
    // without the required --level. The first two rows are parsed again by index below, so new
    // rows belong after them.
    const std::vector<Case> cases{
        {{"--level", "2", "--data", "d", "--content", "c", "--seed", "42", "--name", "a b"}, ""},
        {{"--level", "1", "--seed", "18446744073709551615"}, ""},
        {{"--help"}, ""},
        {{"-h"}, ""},
        {{"--version"}, ""},
        {{"--level", "3"}, "--level: expected 1 or 2, got 3"},
        {{"--level", "1", "--seed", "-1"}, "--seed: expected a whole number 0 or above, got -1"},
        {{"--level", "1", "--seed", "18446744073709551616"}, "--seed: expected a whole number 0 or above, got 18446744073709551616"},
        {{"--level", "1", "--seed", "4x"}, "--seed: expected a whole number 0 or above, got 4x"},
        {{"--level", "1", "--seed", ""}, "--seed: expected a whole number 0 or above, got "},
        {{"--level", "1", "--data"}, "--data needs a value"},
        {{"--data", "d"}, "--level is required"},
        {{"--level", "1", "--bogus"}, "unknown flag --bogus"},
        {{"--level", "1", "stray"}, "unknown argument stray"},
        {{"--level", "1", "-"}, "unknown argument -"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& w : c.words) shown += w + " ";
        SCOPED_TRACE(shown);
        const Outcome o = Parse(c.words);
        // An empty expected error stands for success, so the result and the text are checked
        // against the same field.
        EXPECT_EQ(o.ok, c.error.empty());
        EXPECT_EQ(o.error, c.error);
    }
    const Outcome full = Parse(cases[0].words);
    EXPECT_EQ(full.parsed.level, "2");
    EXPECT_EQ(full.parsed.data, "d");
    EXPECT_EQ(full.parsed.content, "c");
    EXPECT_EQ(full.parsed.seed, 42u);
    EXPECT_EQ(full.parsed.name, "a b");
    EXPECT_FALSE(full.parsed.help);
    // The largest seed must arrive whole, which would fail if it passed through a signed or
    // floating type.
    EXPECT_EQ(Parse(cases[1].words).parsed.seed, UINT64_MAX);
    EXPECT_TRUE(Parse({"--data", "d", "-h"}).parsed.help) << "a switch asks for no run: nothing is required";
    EXPECT_TRUE(Parse({"--version"}).parsed.version);
    EXPECT_EQ(Parse({"--level", "1", "--seed", "x"}).parsed.seed, 7u) << "a refused value leaves the default";
}

TEST(FlagTable, WordsThatAreNotFlagsGoWhereTheProgramTakesThem) {
    // Words and flags are mixed on purpose: d is the value of --data and stays out of the list,
    // while the lone dash counts as a word. The words keep their order.
    const Outcome o = Parse({"export", "--level", "1", "-", "--data", "d", "file"}, true);
    ASSERT_TRUE(o.ok) << o.error;
    EXPECT_EQ(o.positional, (std::vector<std::string>{"export", "-", "file"}));
    EXPECT_EQ(o.parsed.data, "d");
    // Taking words does not loosen the flags: something that starts with dashes and has no row is
    // still refused.
    EXPECT_EQ(Parse({"export", "--force"}, true).error, "unknown flag --force");
}

TEST(FlagTable, UsageAndHelpListTheRowsInOrder) {
    // Nothing is parsed here, but the rows refer to its fields, so it has to exist beside the
    // table.
    Parsed unused;
    const FlagTable table = Table(unused);
    EXPECT_EQ(table.Usage(),
              "usage: hybridlab tool --level N [--data DIR] [--content DIR] [--seed N] [--name NAME]\n"
              "       hybridlab tool --help | --version\n");
    // Each word of the first list gives a line of its own with the full set of flags; the lines of
    // the second list come after them, unchanged, and the switches stay last.
    EXPECT_EQ(table.Usage({"make", "check"}, {"hybridlab other   another program"}),
              "usage: hybridlab tool make --level N [--data DIR] [--content DIR] [--seed N] [--name NAME]\n"
              "       hybridlab tool check --level N [--data DIR] [--content DIR] [--seed N] [--name NAME]\n"
              "       hybridlab other   another program\n"
              "       hybridlab tool --help | --version\n");
    // The meanings start at column 24: two spaces, then the form padded to 22 characters.
    EXPECT_EQ(table.FlagsHelp(),
              "  --level N             the level to start at\n"
              "  --data DIR            the save folder (default: the user's data folder)\n"
              "  --content DIR         the content folder (default: the game's own)\n"
              "  --seed N              the seed of the game's chance\n"
              "  --name NAME           what to call it\n"
              "  --help                show this help\n"
              "  --version             print the game's name and version\n");
    EXPECT_EQ(FlagTable("hybridlab bare").Usage(), "usage: hybridlab bare\n") << "no switches, no switch line";
    std::string target;
    // The form is 29 characters long and does not fit the 22 of its column, so the meaning moves
    // down and is indented by 24 spaces.
    EXPECT_EQ(FlagTable("hybridlab long").Text("--profile", "idle|tapper|engaged", "who plays", target).FlagsHelp(),
              "  --profile idle|tapper|engaged\n                        who plays\n")
        << "a form too long for the column has its meaning on the next line";
}

}  // namespace
}  // namespace hl
