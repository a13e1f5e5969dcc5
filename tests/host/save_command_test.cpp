// `hybridlab save export|import|check`, run in-process on a data folder of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/save/save_command.h"
#include "platform/store/pref_store.h"
#include "platform/store/sqlite_backend.h"
#include "platform/store/store_backups.h"

namespace hl {
namespace {
namespace fs = std::filesystem;

// Runs the save command in-process and checks its exit code, its two output streams and the files
// it leaves. The fixture seeds a three-key store in one data folder, `home`, and keeps a second
// path, `other`, to stand for another machine; a typical test exports from the first, imports into
// the second and reopens the store from disk to compare values. Failure tests compare the store's
// bytes before and after. The captured `out` and `err` are shared state that the next run
// overwrites, so a test has to check them before it runs the command again.
struct SaveCommandTest : ::testing::Test {
    // The process id keeps test processes running side by side apart, but tests within one process
    // share this path, so both SetUp and TearDown clear it.
    fs::path root = fs::temp_directory_path() / ("hl-save-cli-" + std::to_string(::getpid()));
    fs::path home = root / "home", other = root / "other";
    std::string out, err;

    void SetUp() override {
        fs::remove_all(root);
        // The store is a local, so it is closed before the test body runs a command on the same
        // folder.
        PrefStore store(std::make_shared<SqliteBackend>(StorePathIn(home)));
        store.SetFloat("Money", 1234.5f);
        store.SetInt("Level", 7);
        store.SetString("SomethingNewer", "kept as it is");
        ASSERT_TRUE(store.Save());
    }
    void TearDown() override { fs::remove_all(root); }

    int Save(std::vector<std::string> args, const std::string& input = "") {
        args.insert(args.begin(), {"hybridlab", "save"});
        // The pointers lead into the strings of `args`, so `args` must not grow or change once
        // this loop has run.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        std::istringstream in(input);
        std::ostringstream o, e;
        // The 2 is the index of the first argument after "hybridlab" and "save", which were put in
        // front above.
        const int rc = RunSaveCommand(int(argv.size()), argv.data(), 2, in, o, e);
        out = o.str();
        err = e.str();
        return rc;
    }
    // A file that cannot be opened gives an empty string, not an error.
    static std::string Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A new backend on the same path, so the values read come from disk and not from an earlier
    // store's memory.
    static PrefStore Reopened(const fs::path& dir) { return PrefStore(std::make_shared<SqliteBackend>(StorePathIn(dir))); }
};

TEST_F(SaveCommandTest, AnExportedSaveImportsOnAnotherMachineWithEveryKey) {
    const fs::path file = root / "my.save";
    ASSERT_EQ(Save({"export", file.string(), "--data", home.string()}), 0) << err;
    EXPECT_EQ(out, "exported 3 keys to " + file.string() + "\n");
    ASSERT_EQ(Save({"import", file.string(), "--data", other.string()}), 0) << err;
    PrefStore store = Reopened(other);
    // The fallbacks (30, 1 and the empty string) differ from the seeded values, so a key lost on
    // the way fails the comparison.
    EXPECT_EQ(store.GetFloat("Money", 30), 1234.5f);
    EXPECT_EQ(store.GetInt("Level", 1), 7);
    EXPECT_EQ(store.GetString("SomethingNewer", ""), "kept as it is");
}

TEST_F(SaveCommandTest, TheTextFormGoesThroughAClipboard) {
    ASSERT_EQ(Save({"export", "-", "--data", home.string()}), 0) << err;
    const std::string clipboard = out;
    // The first newline is also the last character, so the text has no line break inside it.
    EXPECT_EQ(clipboard.find('\n'), clipboard.size() - 1) << "one line";
    ASSERT_EQ(Save({"import", "-", "--data", other.string()}, clipboard), 0) << err;
    EXPECT_EQ(Reopened(other).GetInt("Level", 1), 7);
}

TEST_F(SaveCommandTest, AnImportBacksUpTheCurrentSaveAndReplacesIt) {
    {
        // The inner scope closes this store before the command opens the same file.
        PrefStore store = Reopened(other);
        store.SetInt("Level", 2);
        store.SetInt("OnlyOnTheOtherMachine", 1);
        ASSERT_TRUE(store.Save());
    }
    // Counted beforehand because opening a store can make a backup too; only growth after this
    // point counts.
    const size_t backupsBefore = ListBackups(BackupFolderOf(StorePathIn(other))).size();
    const fs::path file = root / "my.save";
    ASSERT_EQ(Save({"export", file.string(), "--data", home.string()}), 0);
    ASSERT_EQ(Save({"import", file.string(), "--data", other.string()}), 0) << err;
    PrefStore store = Reopened(other);
    EXPECT_EQ(store.GetInt("Level", 1), 7);
    EXPECT_FALSE(store.HasKey("OnlyOnTheOtherMachine")) << "the import replaces the save";
    const auto backups = ListBackups(BackupFolderOf(StorePathIn(other)));
    // Must stop the test on failure: `backups.back()` below needs a list that is not empty.
    ASSERT_GT(backups.size(), backupsBefore);
    PrefStore backup(std::make_shared<SqliteBackend>(backups.back().path, SqliteBackendOptions{{}, false}));
    // The 2 tells the old save apart from the imported one (7) and from a missing key (1).
    EXPECT_EQ(backup.GetInt("Level", 1), 2) << "the backup holds the save from before the import";
}

TEST_F(SaveCommandTest, ABadFileIsRefusedAndTheCurrentSaveIsUntouched) {
    const fs::path file = root / "my.save";
    ASSERT_EQ(Save({"export", file.string(), "--data", home.string()}), 0);
    std::string good = Bytes(file);
    std::string edited = good;
    // Six characters replace six, so the JSON stays whole and only the checksum can give the edit
    // away.
    edited.replace(edited.find("1234.5"), 6, "9999.5");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {good.substr(0, good.size() / 2), "not whole JSON"},
        {edited, "checksum does not match"},
        {"SQLite format 3", "not whole JSON"},
        {"{\"format\": \"something-else\"}", "not a save file of this game"},
        // Whatever follows a NUL would go unread by a reader that stops there.
        {good + std::string(1, '\0') + "{\"keys\": []}", "holds a NUL byte"},
        // 40 KB of a list nested 20,000 deep: refused before anything recurses into it.
        {std::string(20000, '[') + std::string(20000, ']'), "nests deeper than 64 levels"},
        {"{\"format\": " + std::string(65, '[') + std::string(65, ']') + "}", "nests deeper than 64 levels"},
    };
    for (const auto& [text, message] : cases) {
        // Cleared for each case, so a backup folder found afterwards can only come from this
        // import.
        fs::remove_all(BackupFolderOf(StorePathIn(home)));
        const std::string before = Bytes(StorePathIn(home));
        // The temporary stream closes at the end of the statement, so the whole text is on disk
        // before the import reads it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        EXPECT_EQ(Save({"import", file.string(), "--data", home.string()}), 1);
        EXPECT_NE(err.find(message), std::string::npos) << err;
        EXPECT_NE(err.find("the current save is untouched"), std::string::npos);
        // Compared inside EXPECT_TRUE so that a failure does not print two binary databases.
        EXPECT_TRUE(Bytes(StorePathIn(home)) == before);
        EXPECT_FALSE(fs::exists(BackupFolderOf(StorePathIn(home)))) << "nothing was opened";
    }
    EXPECT_EQ(Save({"import", (root / "missing.save").string(), "--data", home.string()}), 1);
    EXPECT_NE(err.find("cannot read"), std::string::npos);
}

// Only a file or a pipe holds a save; anything else is refused in one line before it is read whole.
TEST_F(SaveCommandTest, AnInputThatIsNoFileOrTooBigIsRefused) {
    const fs::path big = root / "big.save";
    { std::ofstream(big, std::ios::binary) << "x"; }
    // Growing a one-byte file reaches one byte over the limit without writing all that content.
    fs::resize_file(big, kMaxSaveFileBytes + 1);
    const std::string beyond(kMaxSaveFileBytes + 1, ' ');
    struct Case {
        std::string file, input, message;
    };
    // /dev/zero never ends, so a command that read its input to the end before judging it would
    // hang here.
    const Case cases[] = {
        {root.string(), "", "is a folder, not a save file"},
        {"/dev/zero", "", "is a device or socket, not a save file"},
        {big.string(), "", "holds more than 16 MiB"},
        {"-", beyond, "standard input holds more than 16 MiB"},
    };
    const std::string before = Bytes(StorePathIn(home));
    for (const Case& c : cases) {
        EXPECT_EQ(Save({"import", c.file, "--data", home.string()}, c.input), 1) << c.file;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // One newline in `err` means the refusal is a single line.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(Bytes(StorePathIn(home)) == before);
    }
}

TEST_F(SaveCommandTest, ASaveComesThroughAPipe) {
    const fs::path file = root / "my.save", pipe = root / "pipe";
    ASSERT_EQ(Save({"export", file.string(), "--data", home.string()}), 0);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string text = Bytes(file);
    // Opening a pipe for writing blocks until a reader opens it, so the writer needs its own
    // thread while the import reads on this one.
    std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << text; });
    // EXPECT rather than ASSERT: returning here would destroy a thread not yet joined, which ends
    // the process.
    EXPECT_EQ(Save({"import", pipe.string(), "--data", other.string()}), 0) << err;
    writer.join();
    EXPECT_EQ(Reopened(other).GetInt("Level", 1), 7);
}

TEST_F(SaveCommandTest, AnExportSaysWhenThereIsNoGameAndLeavesNoJournalBehind) {
    const fs::path empty = root / "empty";
    fs::create_directories(empty);
    EXPECT_EQ(Save({"export", (root / "x.save").string(), "--data", empty.string()}), 1);
    EXPECT_NE(err.find("no saved game here"), std::string::npos) << err;
    // A folder without a save must not be reported as a broken one.
    EXPECT_EQ(err.find("damaged"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(root / "x.save"));

    ASSERT_EQ(Save({"export", (root / "y.save").string(), "--data", home.string()}), 0) << err;
    // SQLite keeps its write-ahead log and shared memory in files with these suffixes next to the
    // database.
    for (const char* side : {"-wal", "-shm"})
        EXPECT_FALSE(fs::exists(StorePathIn(home).string() + side)) << side;
}

TEST_F(SaveCommandTest, CheckTellsTheHealthAndTheBackupItWouldRestore) {
    Reopened(home);  // a start: the first backup
    ASSERT_EQ(Save({"check", "--data", home.string()}), 0);
    EXPECT_NE(out.find("prefs.sqlite: sound, 3 keys"), std::string::npos) << out;
    EXPECT_NE(out.find("backups: 1"), std::string::npos) << out;
    EXPECT_NE(out.find("sound, 3 keys  <- would be restored"), std::string::npos) << out;

    // Overwrites the store but leaves the backup made above; check now returns 1 instead of 0.
    std::ofstream(StorePathIn(home), std::ios::binary | std::ios::trunc) << "garbage garbage garbage";
    EXPECT_EQ(Save({"check", "--data", home.string()}), 1);
    EXPECT_NE(out.find("prefs.sqlite: damaged"), std::string::npos) << out;
    EXPECT_EQ(Save({"export", (root / "x.save").string(), "--data", home.string()}), 1);
    EXPECT_NE(err.find("is damaged"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(root / "x.save"));
}

TEST_F(SaveCommandTest, NegativeBalancesAreReportedByCheckAndImport) {
    {
        PrefStore store = Reopened(home);
        // The float prints as -1e+30, the form the expected note below contains.
        store.SetFloat("Money", -1e30f);
        store.SetInt("Diamonds", -3);
        ASSERT_TRUE(store.Save());
    }
    const std::string money = "\"Money\" holds a negative DNA balance (-1e+30): the game reads it as 0";
    const std::string diamonds = "\"Diamonds\" holds a negative balance (-3): the game reads it as 0";
    // The notes of check go to `out`, those of import to `err`.
    Save({"check", "--data", home.string()});
    EXPECT_NE(out.find("note: " + money), std::string::npos) << out;
    EXPECT_NE(out.find("note: " + diamonds), std::string::npos) << out;
    const fs::path file = root / "forged.save";
    ASSERT_EQ(Save({"export", file.string(), "--data", home.string()}), 0) << err;
    // A negative balance earns a note but does not stop the import, which still returns 0.
    ASSERT_EQ(Save({"import", file.string(), "--data", other.string()}), 0) << err;
    EXPECT_NE(err.find("note: " + money), std::string::npos) << err;
    EXPECT_NE(err.find("note: " + diamonds), std::string::npos) << err;
}

TEST_F(SaveCommandTest, UsageErrorsNameTheProblem) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "no subcommand"},
        {{"copy"}, "unknown subcommand copy"},
        {{"export"}, "export needs one FILE"},
        {{"check", "extra"}, "check takes no FILE"},
        {{"import", "a", "--data"}, "--data needs a value"},
        {{"export", "a", "--force"}, "unknown flag --force"},
    };
    for (const auto& [args, message] : cases) {
        // Usage errors return 2, apart from the 1 that the tests above expect for a refused or
        // failed run.
        EXPECT_EQ(Save(args), 2);
        EXPECT_NE(err.find(message), std::string::npos) << err;
        EXPECT_NE(err.find("usage:"), std::string::npos);
    }
}

}  // namespace
}  // namespace hl
