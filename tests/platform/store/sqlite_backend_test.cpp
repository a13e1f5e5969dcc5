/*
 * Runs the SQLite store against a real file and checks what stays in it. Most tests write through
 * a store or a backend, then read through a new one or with plain SQL at the same path, so that
 * the answer comes from the file and not from memory. The store tests go through the fixture's
 * Open(), while one test drives SqliteBackend directly to see its loads, deletes and replacement.
 * The last tests leave the database aside and check how the environment decides the data folder.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/store/pref_store.h"
#include "platform/store/sqlite_backend.h"
#include "store_test_support.h"

namespace hl {
namespace fs = std::filesystem;
namespace {

using namespace test;
using SqliteStoreTest = StoreFixture;

TEST_F(SqliteStoreTest, SavedValuesSurviveAReopenAndUnsavedOnesDoNot) {
    {
        auto store = Open();
        store->SetInt("Diamonds", std::numeric_limits<int32_t>::max());
        store->SetInt("Scene", std::numeric_limits<int32_t>::min());
        store->SetFloat("Money", 0.1f);
        store->SetFloat("Gains", 3.4028235e38f);
        store->SetString("LastTime", "-8584035796854775808");
        store->SetString("Version", "");
        ASSERT_TRUE(store->Save());
        // Set after the save and never saved: the block then drops the store, which must not write
        // them. The reopened store gives 0.1 for "Money" and has no "Spin".
        store->SetFloat("Money", 5000.0f);
        store->SetInt("Spin", 2);
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("Diamonds", 0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store->GetInt("Scene", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store->GetFloat("Money", 30.0f), 0.1f);
    EXPECT_EQ(store->GetFloat("Gains", 0.0f), 3.4028235e38f);
    EXPECT_EQ(store->GetString("LastTime", "0"), "-8584035796854775808");
    // An empty string is a stored value, so the key must exist and the default "x" must not come
    // back.
    EXPECT_TRUE(store->HasKey("Version"));
    EXPECT_EQ(store->GetString("Version", "x"), "");
    EXPECT_FALSE(store->HasKey("Spin"));
    // A string of digits stays a string, a float stays a float.
    EXPECT_EQ(store->GetInt("LastTime", 1), 1);
    EXPECT_EQ(store->GetInt("Money", 1), 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(SqliteStoreTest, NewFileIsTaggedAndJournalledAheadOfWrites) {
    // Not even the folder exists yet, so opening the store has to make it as well as the file.
    ASSERT_FALSE(fs::exists(path.parent_path()));
    // The store is a temporary and is gone at the end of this statement, before the file is looked
    // at.
    Open()->Save();
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(QueryOne(path, "PRAGMA application_id"), std::to_string(0x484C6162));
    EXPECT_EQ(QueryOne(path, "PRAGMA user_version"), "2");
    // WAL mode is recorded in the database file, so another connection sees it too.
    EXPECT_EQ(QueryOne(path, "PRAGMA journal_mode"), "wal");
}

TEST_F(SqliteStoreTest, SaveLeavesUnchangedKeysAlone) {
    {
        auto store = Open();
        store->SetInt("Level", 1);
        ASSERT_TRUE(store->Save());
        // Another writer changes the row; a save of other keys must not put the old value back.
        RunSql(path, "UPDATE prefs SET value = 42 WHERE key = 'Level'");
        // The store still has "Level" 1 in memory. Only "Day" has changed since the last save, so
        // only that row may be written and the 42 stays.
        store->SetInt("Day", 3);
        ASSERT_TRUE(store->Save());
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("Level", 0), 42);
    EXPECT_EQ(store->GetInt("Day", 1), 3);
}

TEST_F(SqliteStoreTest, KeysAndTextsWithSqlCharactersRoundTrip) {
    const std::vector<std::string> texts = {
        "Robert'); DROP TABLE prefs;--",
        "\"double\" and 'single' quotes",
        "100% _like_ [brackets] \\ backslash",
        "semi;colon",
        "",
        "CatContainer\xD0\xBA\xD0\xBE\xD1\x82",  // UTF-8
        std::string("nul\0inside", 10),
    };
    {
        auto store = Open();
        for (size_t i = 0; i < texts.size(); ++i) {
            // Each text serves once as a key and once as the value of the one before it; the last
            // key wraps round to the first text. The empty string and the one with a null inside
            // are thus tried in both places.
            store->SetString(texts[i], texts[(i + 1) % texts.size()]);
        }
        ASSERT_TRUE(store->Save());
    }
    auto store = Open();
    // A key cut short or merged with another would show up here as a smaller count.
    EXPECT_EQ(store->Keys().size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(store->GetString(texts[i], "<absent>"), texts[(i + 1) % texts.size()])
            << texts[i];
    }
}

// A backend outlives the stores made on it (the game starts again on the same one): every LoadAll gives
// what reached the file, and a change without a value takes its key out of the file.
TEST_F(SqliteStoreTest, EveryLoadGivesWhatTheFileHoldsDeletesIncluded) {
    auto backend = std::make_shared<SqliteBackend>(path, Options());
    const PrefValue level = int32_t{4}, money = 12.5f, name = std::string("cat");
    // A PrefChange points at its value, so the values are named locals that outlive the write.
    const std::vector<PrefChange> first = {{"Level", &level}, {"Money", &money}, {"Name", &name}};
    ASSERT_TRUE(backend->WriteAll(first));
    const std::map<std::string, PrefValue> all = {{"Level", level}, {"Money", money}, {"Name", name}};
    EXPECT_EQ(backend->LoadAll(), all);
    // Loaded twice on purpose: the first load must not use anything up.
    EXPECT_EQ(backend->LoadAll(), all);
    const PrefValue newer = int32_t{5};
    // A null value deletes the key. "Absent" was never stored, and deleting it must not make the
    // write fail. "Name" is not mentioned and so stays.
    const std::vector<PrefChange> second = {{"Money", nullptr}, {"Level", &newer}, {"Absent", nullptr}};
    ASSERT_TRUE(backend->WriteAll(second));
    const std::map<std::string, PrefValue> left = {{"Level", newer}, {"Name", name}};
    EXPECT_EQ(backend->LoadAll(), left);
    EXPECT_EQ(QueryOne(path, "SELECT count(*) FROM prefs WHERE key = 'Money'"), "0");
    // Unlike WriteAll, this also drops the keys it does not name: "Level" and "Name" go.
    ASSERT_TRUE(backend->ReplaceAll({{"Diamonds", int32_t{9}}}));
    const std::map<std::string, PrefValue> replaced = {{"Diamonds", int32_t{9}}};
    EXPECT_EQ(backend->LoadAll(), replaced);
    // Lets go of the first backend before a new one opens the same file.
    backend.reset();
    EXPECT_EQ(std::make_shared<SqliteBackend>(path, Options())->LoadAll(), replaced);
}

// Sets or clears environment variables for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied at once, because the setenv or unsetenv below may invalidate the pointer getenv
        // returned. An unset variable leaves old_ empty, which keeps it apart from one set to "".
        if (const char* old = getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

struct DataDirCase {
    const char* xdgDataHome;  // null: unset
    const char* expected;
};

class DataDirTest : public ::testing::TestWithParam<DataDirCase> {};

TEST_P(DataDirTest, FollowsXdgDataHomeElseHome) {
    // HOME is fixed as well, so the expected paths do not depend on who runs the test. Both
    // variables are put back when the test ends.
    ScopedEnv home("HOME", "/home/player");
    ScopedEnv xdg("XDG_DATA_HOME", GetParam().xdgDataHome);
    EXPECT_EQ(DefaultDataDir("hybridlab"), fs::path(GetParam().expected));
    EXPECT_EQ(StorePathIn(DefaultDataDir("hybridlab")), fs::path(GetParam().expected) / "prefs.sqlite");
}

// Only an absolute XDG_DATA_HOME is followed. Unset, empty and relative values all fall back to
// .local/share under HOME, so "relative/dir" leaves no trace in the result.
INSTANTIATE_TEST_SUITE_P(
    Env, DataDirTest,
    ::testing::Values(DataDirCase{"/data/xdg", "/data/xdg/hybridlab"},
                      DataDirCase{nullptr, "/home/player/.local/share/hybridlab"},
                      DataDirCase{"", "/home/player/.local/share/hybridlab"},
                      DataDirCase{"relative/dir", "/home/player/.local/share/hybridlab"}));

}  // namespace
}  // namespace hl
