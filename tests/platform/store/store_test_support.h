// Shared by the store's tests: a data folder of its own per test, files written and read as
// another program would, and a game clock for the backups' names.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/store/clock.h"
#include "platform/store/pref_store.h"
#include "platform/store/sqlite_backend.h"

namespace hl::test {
namespace fs = std::filesystem;

// A missing file reads as an empty string, the same as an empty one.
inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The fixed seed gives the same bytes on every run, so a failing damage case can be repeated.
inline std::string RandomBytes(size_t count, unsigned seed = 7) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = char(random());
    return bytes;
}

// Runs SQL on a file directly, the way another program would.
inline void RunSql(const fs::path& path, const std::string& sql) {
    // Creates the file if it is missing, which the tests use to make a foreign database.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    // Closing the last connection to a WAL file folds the log back into it, so ReadBytes then sees
    // the change. The result is asserted only afterwards, so a failing statement still closes the
    // connection.
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Gives the first column of the first row as text, "<null>" for an SQL NULL, and "<error>" when
// the query fails or yields no row.
inline std::string QueryOne(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    std::string out = "<error>";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        out = text ? text : "<null>";
    }
    // The statement goes first, as sqlite3_close refuses a connection that still has one; the text
    // was copied into out before this.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

class StoreFixture : public ::testing::Test {
public:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "hl_store_test_XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so pattern holds the real folder
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // The "data" folder is not created here, so a first Open also shows that the store makes
        // its own folder.
        path = StorePathIn(dir / "data");
        SetStoreDevLogHandler([this](std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        // The handler captures this fixture and must be cleared before the fixture is destroyed.
        SetStoreDevLogHandler({});
        fs::remove_all(dir);
    }

    SqliteBackendOptions Options() {
        SqliteBackendOptions options;
        // Reads now at every call, so moving the clock also affects stores that are already open.
        options.utcNow = [this] { return now; };
        options.vfs = vfs;
        return options;
    }

    std::unique_ptr<PrefStore> Open() {
        auto backend = std::make_shared<SqliteBackend>(path, Options());
        // A plain pointer that owns nothing: use it while the store from this Open is alive; the
        // next Open replaces it.
        lastBackend = backend.get();
        return std::make_unique<PrefStore>(backend);
    }

    // Takes the notices out of the store, so a second call returns only those raised since the
    // first.
    static std::vector<StoreNotice> Notices(PrefStore& store) {
        std::vector<StoreNotice> all;
        while (auto notice = store.TakeNotice()) all.push_back(*notice);
        return all;
    }

    // Files of the data folder whose names match.
    std::vector<fs::path> FilesNamed(const std::string& pattern) const {
        const std::regex name(pattern);
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(path.parent_path())) {
            // The whole name must match, so companions such as a "-wal" file are not counted.
            if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path());
        }
        return found;
    }
    std::vector<fs::path> MovedAside() const { return FilesNamed(R"(prefs\.sqlite\.broken-\d{8}T\d{6})"); }

    bool Logged(const std::string& part) const {
        for (const std::string& line : log) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    fs::path dir;
    fs::path path;
    std::vector<std::string> log;
    SqliteBackend* lastBackend = nullptr;
    // Moves only when a test changes it, which makes backup times exact.
    int64_t now = *ParseIso8601Utc("2026-12-24T18:20:00Z");
    std::string vfs;
};

}  // namespace hl::test
