#pragma once

#include <filesystem>
#include <string_view>
#include <memory>
#include <string>

#include "platform/store/store_backend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hl {

// The saved state in an SQLite file (WAL journal, full sync), tagged with the game's
// application id and a schema version. A new or empty file is set up; a file that is not a
// sound store of ours (another program's database, random bytes, damaged pages) is moved aside
// to "<name>.broken-<YYYYmmddTHHMMSS>" and the game starts from the defaults. When the file
// cannot be used at all (no permission, locked), the game runs and nothing is saved.
class SqliteBackend final : public StoreBackend {
public:
    explicit SqliteBackend(std::filesystem::path path);
    ~SqliteBackend() override;
    SqliteBackend(const SqliteBackend&) = delete;
    SqliteBackend& operator=(const SqliteBackend&) = delete;

    std::map<std::string, PrefValue> LoadAll() override;
    bool WriteAll(std::span<const PrefChange> changes) override;

    // False when the file could not be opened and saves go nowhere.
    bool IsOpen() const { return db_ != nullptr; }
    const std::filesystem::path& Path() const { return path_; }
    // Where a broken file was moved at opening; empty when none was.
    const std::filesystem::path& MovedAsidePath() const { return movedAside_; }

private:
    enum class OpenResult { Ready, Broken, Unusable };

    OpenResult Open();
    OpenResult CheckOrCreateSchema();
    // Pages intact and our table in place.
    OpenResult CheckContent();
    // Notes the problem; damage makes the file broken, anything else unusable.
    OpenResult Classify(int rc, const std::string& what);
    void Close();
    void MoveAside(const std::string& why);
    bool Exec(const char* sql);
    void LogError(const std::string& what);

    std::filesystem::path path_;
    std::filesystem::path movedAside_;
    std::string problem_;  // why the last opening failed
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

// An app's data folder: $XDG_DATA_HOME/<appName>, else $HOME/.local/share/<appName>.
std::filesystem::path DefaultDataDir(std::string_view appName);
// The store file inside a data folder.
std::filesystem::path StorePathIn(const std::filesystem::path& dataDir);

}  // namespace hl
