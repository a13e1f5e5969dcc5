#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string_view>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/folder_lock.h"
#include "platform/store/generation_file.h"
#include "platform/store/store_backend.h"
#include "platform/store/store_backups.h"
#include "platform/store/store_file.h"


namespace hl {

// How a store file is opened; the defaults are the game's.
struct SqliteBackendOptions {
    // The moment backups are named after (UTC ticks); empty: the system clock.
    std::function<int64_t()> utcNow;
    bool backups = true;
    // Tests: the name of an SQLite VFS to open the store through.
    std::string vfs;
    // Tests: false runs with synchronous=NORMAL, to show what the game's FULL keeps.
    bool fullSync = true;
    // Hold the data folder's lock (FolderLock) for the backend's life; when another process holds
    // it, nothing is opened and HeldByAnother() says so.
    bool lockFolder = false;
};

// The saved state in an SQLite file (WAL journal, full sync), tagged with the game's
// application id and a schema version, and checked at every start. A sound store is backed up
// before the first write ("backups/" beside it). A file that fails its check (random bytes, cut
// short, damaged pages, another program's database, rows that cannot be read) is moved aside to
// "<name>.broken-<YYYYmmddTHHMMSS>" and the newest sound backup is put in its place; a store of
// a newer version of the game is moved to "<name>.newer-v<N>-<...>" and never written. A store
// that can be read but not written is opened read-only; one that cannot be opened at all leaves
// the game on its defaults. Either way every later save tries to open it for writing again.
// Every save also counts itself, in the store and beside it (GenerationFile): a start that finds the
// store behind that count (its journal damaged, cut short or removed) keeps a copy of the store and
// its journal aside as a broken one, goes on from what could be read, and tells the player.
class SqliteBackend final : public StoreBackend {
public:
    enum class Mode { ReadWrite, ReadOnly, Unavailable };

    explicit SqliteBackend(std::filesystem::path path, SqliteBackendOptions options = {});
    ~SqliteBackend() override;
    SqliteBackend(const SqliteBackend&) = delete;
    SqliteBackend& operator=(const SqliteBackend&) = delete;

    std::map<std::string, PrefValue> LoadAll() override;
    bool WriteAll(std::span<const PrefChange> changes) override;
    std::vector<StoreNotice> TakeNotices() override;
    bool HeldByAnother() const override { return heldElsewhere_; }

    // Replaces every saved key by `values`, in one transaction (an import).
    bool ReplaceAll(const std::map<std::string, PrefValue>& values);

    // True when saves reach the file.
    bool IsOpen() const { return mode_ == Mode::ReadWrite; }
    Mode GetMode() const { return mode_; }
    const std::filesystem::path& Path() const { return path_; }
    // Where a broken (or newer) file was moved at opening; empty when none was.
    const std::filesystem::path& MovedAsidePath() const { return movedAside_; }
    // The backup put in place of a broken file; empty when none was.
    const std::filesystem::path& RestoredFrom() const { return restoredFrom_; }

private:
    // Opens and checks the file, and deals with whatever it finds.
    void Start();
    // Opens the file for writing (creating it when `create`) and checks it.
    StoreCheck OpenWritable(bool create);
    bool OpenReadOnly();
    // A new, empty store of ours at the store's path.
    // False with the SQLite code of the failure in `rc`; nothing is left at the path then.
    bool CreateInPlace(int* rc = nullptr);
    // Removes what an earlier start left half-made, and all but the newest few broken copies.
    void Tidy();
    // Keeps the newest three copies moved aside as broken, with their journals.
    void PruneBrokenCopies();
    // Backup, journal, sync and the save statement on a checked, writable connection.
    bool MakeWritable(bool fresh, bool backup, bool leaveOutUnreadableRows = false);
    void Replace(const StoreCheck& check);
    // Before anything is written to a store that was there at the start: true (told and logged, the
    // store and its journal copied aside) when it holds fewer saves than were acknowledged.
    bool FoundLostSaves(const StoreCheck& check);
    void KeepJournalAside();
    // The save counter's row for the transaction under way: the one after the store's.
    int WriteGenerationRow();
    void ReadGeneration();
    // Puts the newest sound backup in place of the moved store. True when one was found: restored,
    // or (when the copy failed, say on a full disk) read and put in place at a later save.
    bool RestoreNewestBackup();
    bool PutBackupInPlace(const BackupFile& backup, std::string& error, int& errnoCode);
    bool MoveAside(const std::string& why, const std::string& tag);
    bool Reopen();
    void NoteFailure(int rc, const std::string& what);
    void Notice(StoreNoticeKind kind, int64_t utcTicks = 0);
    void Close();
    int64_t UtcNow() const;
    const char* Vfs() const { return options_.vfs.empty() ? nullptr : options_.vfs.c_str(); }

    std::filesystem::path path_;
    SqliteBackendOptions options_;
    std::unique_ptr<FolderLock> lock_;
    bool heldElsewhere_ = false;
    std::filesystem::path movedAside_, restoredFrom_;
    Mode mode_ = Mode::Unavailable;
    bool readFile_ = false;  // the values given to the game came from the file
    // A backup the game runs on that could not be put in place yet: every save tries again, and
    // nothing else is ever written in its place.
    std::optional<BackupFile> pendingRestore_;
    bool failing_ = false;   // saves fail and the player has been told
    std::map<std::string, PrefValue> loaded_;
    bool writtenSinceRead_ = false;  // saves changed the file since loaded_ was read
    std::vector<StoreNotice> notices_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    GenerationFile generationFile_;
    int64_t generation_ = 0;  // the store's count of saves, as its file holds it
};

// An app's data folder: $XDG_DATA_HOME/<appName>, else $HOME/.local/share/<appName>.
std::filesystem::path DefaultDataDir(std::string_view appName);
// The store file inside a data folder.
std::filesystem::path StorePathIn(const std::filesystem::path& dataDir);

}  // namespace hl
