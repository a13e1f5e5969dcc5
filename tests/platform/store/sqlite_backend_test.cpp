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

namespace hl {
namespace fs = std::filesystem;
namespace {

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string RandomBytes(size_t count) {
    std::mt19937 random(7);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = char(random());
    return bytes;
}

// Runs SQL on a file directly, the way another program would.
void RunSql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

std::string QueryOne(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    std::string out = "<error>";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "hl_store_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = StorePathIn(dir / "data");
        SetStoreDevLogHandler([this](std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        SetStoreDevLogHandler({});
        fs::remove_all(dir);
    }

    std::unique_ptr<PrefStore> Open() {
        auto backend = std::make_shared<SqliteBackend>(path);
        lastBackend = backend.get();
        return std::make_unique<PrefStore>(backend);
    }

    // Files next to the store whose names say they were moved aside.
    std::vector<fs::path> MovedAside() const {
        static const std::regex name(R"(prefs\.sqlite\.broken-\d{8}T\d{6})");
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(path.parent_path())) {
            if (std::regex_match(entry.path().filename().string(), name))
                found.push_back(entry.path());
        }
        return found;
    }

    fs::path dir;
    fs::path path;
    std::vector<std::string> log;
    SqliteBackend* lastBackend = nullptr;
};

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
        store->SetFloat("Money", 5000.0f);
        store->SetInt("Spin", 2);
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("Diamonds", 0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store->GetInt("Scene", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store->GetFloat("Money", 30.0f), 0.1f);
    EXPECT_EQ(store->GetFloat("Gains", 0.0f), 3.4028235e38f);
    EXPECT_EQ(store->GetString("LastTime", "0"), "-8584035796854775808");
    EXPECT_TRUE(store->HasKey("Version"));
    EXPECT_EQ(store->GetString("Version", "x"), "");
    EXPECT_FALSE(store->HasKey("Spin"));
    // A string of digits stays a string, a float stays a float.
    EXPECT_EQ(store->GetInt("LastTime", 1), 1);
    EXPECT_EQ(store->GetInt("Money", 1), 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(SqliteStoreTest, NewFileIsTaggedAndJournalledAheadOfWrites) {
    ASSERT_FALSE(fs::exists(path.parent_path()));
    Open()->Save();
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(QueryOne(path, "PRAGMA application_id"), std::to_string(0x484C6162));
    EXPECT_EQ(QueryOne(path, "PRAGMA user_version"), "1");
    EXPECT_EQ(QueryOne(path, "PRAGMA journal_mode"), "wal");
}

TEST_F(SqliteStoreTest, SaveLeavesUnchangedKeysAlone) {
    {
        auto store = Open();
        store->SetInt("Level", 1);
        ASSERT_TRUE(store->Save());
        // Another writer changes the row; a save of other keys must not put the old value back.
        RunSql(path, "UPDATE prefs SET value = 42 WHERE key = 'Level'");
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
            store->SetString(texts[i], texts[(i + 1) % texts.size()]);
        }
        ASSERT_TRUE(store->Save());
    }
    auto store = Open();
    EXPECT_EQ(store->Keys().size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(store->GetString(texts[i], "<absent>"), texts[(i + 1) % texts.size()])
            << texts[i];
    }
}

struct BrokenCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

class BrokenFileTest : public SqliteStoreTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFileTest, IsMovedAsideAndTheGameStartsFromDefaults) {
    fs::create_directories(path.parent_path());
    GetParam().make(path);
    std::string original = ReadBytes(path);

    auto store = Open();
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_EQ(store->GetFloat("Money", 30.0f), 30.0f);

    std::vector<fs::path> moved = MovedAside();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(lastBackend->MovedAsidePath(), moved[0]);
    EXPECT_TRUE(ReadBytes(moved[0]) == original) << "the moved file was changed";
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(moved[0].string()), std::string::npos) << log[0];

    // The new file works.
    store->SetFloat("Money", 31.0f);
    ASSERT_TRUE(store->Save());
    store.reset();
    EXPECT_EQ(Open()->GetFloat("Money", 30.0f), 31.0f);
    EXPECT_EQ(MovedAside().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenFileTest,
    ::testing::Values(
        BrokenCase{"RandomBytes", [](const fs::path& p) { WriteBytes(p, RandomBytes(8192)); }},
        BrokenCase{"ForeignSchema",
                   [](const fs::path& p) {
                       RunSql(p, "CREATE TABLE users (name TEXT); INSERT INTO users VALUES ('x');");
                   }},
        BrokenCase{"OtherApplication",
                   [](const fs::path& p) {
                       RunSql(p, "PRAGMA application_id = 1; PRAGMA user_version = 1;");
                   }},
        BrokenCase{"NewerVersionOfOurs",
                   [](const fs::path& p) {
                       { SqliteBackend created(p); }
                       RunSql(p, "PRAGMA user_version = 2;");
                   }},
        BrokenCase{"OurTagWithoutOurTable",
                   [](const fs::path& p) {
                       RunSql(p,
                              "PRAGMA application_id = 1212965218; PRAGMA user_version = 1;"
                              "CREATE TABLE other (x);");
                   }},
        BrokenCase{"DamagedPages",
                   [](const fs::path& p) {
                       {
                           PrefStore store(std::make_shared<SqliteBackend>(p));
                           for (int i = 0; i < 2000; ++i) {
                               store.SetInt("CatContainerPart" + std::to_string(i), i);
                           }
                           store.Save();
                       }
                       std::string bytes = ReadBytes(p);
                       ASSERT_GT(bytes.size(), 3 * 4096u);
                       bytes.replace(4096, 8192, RandomBytes(8192));
                       WriteBytes(p, bytes);
                   }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SqliteStoreTest, EmptyFileIsSetUpInPlace) {
    fs::create_directories(path.parent_path());
    WriteBytes(path, "");
    auto store = Open();
    store->SetInt("Level", 2);
    ASSERT_TRUE(store->Save());
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Open()->GetInt("Level", 1), 2);
}

TEST_F(SqliteStoreTest, FileThatCannotBeOpenedIsLeftAloneAndNothingIsSaved) {
    fs::create_directories(path);  // a folder where the file should be
    auto store = Open();
    EXPECT_FALSE(lastBackend->IsOpen());
    store->SetInt("Level", 2);
    EXPECT_EQ(store->GetInt("Level", 1), 2);
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_EQ(log.size(), 1u);
}

// Sets or clears environment variables for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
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
    const char* name_;
    std::optional<std::string> old_;
};

struct DataDirCase {
    const char* xdgDataHome;  // null: unset
    const char* expected;
};

class DataDirTest : public ::testing::TestWithParam<DataDirCase> {};

TEST_P(DataDirTest, FollowsXdgDataHomeElseHome) {
    ScopedEnv home("HOME", "/home/player");
    ScopedEnv xdg("XDG_DATA_HOME", GetParam().xdgDataHome);
    EXPECT_EQ(DefaultDataDir("hybridlab"), fs::path(GetParam().expected));
    EXPECT_EQ(StorePathIn(DefaultDataDir("hybridlab")), fs::path(GetParam().expected) / "prefs.sqlite");
}

INSTANTIATE_TEST_SUITE_P(
    Env, DataDirTest,
    ::testing::Values(DataDirCase{"/data/xdg", "/data/xdg/hybridlab"},
                      DataDirCase{nullptr, "/home/player/.local/share/hybridlab"},
                      DataDirCase{"", "/home/player/.local/share/hybridlab"},
                      DataDirCase{"relative/dir", "/home/player/.local/share/hybridlab"}));

}  // namespace
}  // namespace hl
