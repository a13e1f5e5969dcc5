// A start of the game on a disk that is full, on a store with rows it cannot read, with a clock that
// jumped, and after many damaged starts: the player sees their game and saving resumes by itself.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "platform/store/store_backups.h"
#include "platform/store/store_file.h"
#include "store_test_support.h"

namespace hl {
namespace {
using namespace test;

// The data folder on a small tmpfs of its own, so that the disk can be filled for real.
class FullDiskTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        fs::create_directories(path.parent_path());
        if (::mount("tmpfs", path.parent_path().c_str(), "tmpfs", 0, "size=2m") != 0)
            GTEST_SKIP() << "no tmpfs can be mounted here (needs root): " << std::strerror(errno);
        mounted = true;
    }
    void TearDown() override {
        if (mounted) ::umount2(path.parent_path().c_str(), MNT_DETACH);
        StoreFixture::TearDown();
    }
    // Takes every byte left on the disk.
    void FillDisk() {
        std::FILE* f = std::fopen(Filler().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        static const std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {}
        std::fclose(f);
    }
    void FreeDisk() { fs::remove(Filler()); }
    fs::path Filler() const { return path.parent_path() / "filler"; }
    void PlayAGame() {
        auto store = Open();
        store->SetFloat("Money", 512.5f);
        store->SetInt("Level", 6);
        ASSERT_TRUE(store->Save());
    }
    bool mounted = false;
};

bool Has(const std::vector<StoreNotice>& notices, StoreNoticeKind kind) {
    for (const StoreNotice& n : notices)
        if (n.kind == kind) return true;
    return false;
}

TEST_F(FullDiskTest, ASoundStoreOnAFullDiskIsShownAndSavingResumesWhenRoomReturns) {
    PlayAGame();
    fs::remove_all(BackupFolderOf(path));
    FillDisk();
    auto store = Open();
    EXPECT_EQ(store->GetFloat("Money", 30), 512.5f) << "the player sees their game";
    EXPECT_EQ(store->GetInt("Level", 1), 6);
    store->SetInt("Level", 7);
    EXPECT_FALSE(store->Save());
    std::vector<StoreNotice> notices = Notices(*store);
    EXPECT_TRUE(Has(notices, StoreNoticeKind::ReadOnly) || Has(notices, StoreNoticeKind::DiskFull));
    EXPECT_FALSE(Has(notices, StoreNoticeKind::CannotOpen));

    FreeDisk();
    ASSERT_TRUE(store->Save()) << "the same session saves once there is room";
    EXPECT_EQ(Notices(*store), (std::vector<StoreNotice>{{StoreNoticeKind::SavingAgain, 0}}));
    store.reset();
    store = Open();
    EXPECT_EQ(store->GetInt("Level", 1), 7);
    EXPECT_EQ(store->GetFloat("Money", 30), 512.5f);
}

TEST_F(FullDiskTest, AFirstStartOnAFullDiskLeavesNothingBehindAndSavesLater) {
    FillDisk();
    auto store = Open();
    EXPECT_FALSE(fs::exists(path)) << "no partial store";
    EXPECT_TRUE(FilesNamed(R"(prefs\.sqlite.+)").empty());
    EXPECT_EQ(Notices(*store), (std::vector<StoreNotice>{{StoreNoticeKind::DiskFull, 0}}));
    store->SetInt("Level", 2);
    EXPECT_FALSE(store->Save());

    FreeDisk();
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(Notices(*store), (std::vector<StoreNotice>{{StoreNoticeKind::SavingAgain, 0}}));
    store.reset();
    store = Open();
    EXPECT_EQ(store->GetInt("Level", 1), 2);
    EXPECT_TRUE(Notices(*store).empty()) << "no damage where nothing was damaged";
}

TEST_F(FullDiskTest, ADamagedStoreOnAFullDiskPlaysOnItsBackupAndRestoresItWhenRoomReturns) {
    PlayAGame();
    const int64_t backupTicks = now;
    Open().reset();  // the start that backs the game up
    ASSERT_EQ(ListBackups(BackupFolderOf(path)).size(), 1u);
    WriteBytes(path, RandomBytes(4096));
    FillDisk();
    now += 3600 * kTicksPerSecond;

    auto store = Open();
    EXPECT_EQ(store->GetFloat("Money", 30), 512.5f) << "the backup's game, not the defaults";
    std::vector<StoreNotice> notices = Notices(*store);
    EXPECT_TRUE(Has(notices, StoreNoticeKind::Restored)) << notices.size();
    EXPECT_TRUE(Has(notices, StoreNoticeKind::DiskFull));
    EXPECT_TRUE(Logged("No space left on device")) << "the real error is logged";
    store->SetInt("Level", 9);
    EXPECT_FALSE(store->Save());

    FreeDisk();
    ASSERT_TRUE(store->Save());
    store.reset();
    store = Open();
    EXPECT_EQ(store->GetFloat("Money", 30), 512.5f) << "the backup was put in place, not a fresh game";
    EXPECT_EQ(store->GetInt("Level", 1), 9);
    ASSERT_EQ(MovedAside().size(), 1u);
    (void)backupTicks;
}

// Rows the game cannot read are a fault of those rows only: the rest of the store is the game.
TEST_F(StoreFixture, AStoreWithUnreadableRowsStaysInUseAndIsBackedUpWithoutThem) {
    {
        auto store = Open();
        store->SetInt("Level", 3);
        store->SetFloat("Money", 40.5f);
        ASSERT_TRUE(store->Save());
    }
    Open().reset();  // a backup of the sound store
    {
        auto store = Open();
        store->SetInt("Level", 12);  // days of play after that backup
        ASSERT_TRUE(store->Save());
    }
    const struct {
        const char* name;
        const char* sql;
    } junk[] = {
        {"text under an int tag", "INSERT INTO prefs VALUES ('NeverRead', 0, 'three')"},
        {"an int beyond 32 bits", "INSERT INTO prefs VALUES ('NeverRead', 0, 4294967296)"},
        {"a float beyond 32 bits", "INSERT INTO prefs VALUES ('NeverRead', 1, 1e300)"},
        {"a key that is not text", "INSERT INTO prefs VALUES (x'00ff', 2, 'x')"},
    };
    for (const auto& j : junk) {
        RunSql(path, std::string("DELETE FROM prefs WHERE key = 'NeverRead' OR typeof(key) != 'text';") + j.sql);
        log.clear();
        const int64_t newestBefore = ListBackups(BackupFolderOf(path)).front().sequence;
        auto store = Open();
        EXPECT_EQ(store->GetInt("Level", 1), 12) << j.name << ": never replaced by the older backup";
        EXPECT_TRUE(Notices(*store).empty()) << j.name;
        EXPECT_TRUE(MovedAside().empty()) << j.name;
        EXPECT_TRUE(Logged("cannot be read")) << j.name;
        const std::vector<BackupFile> backups = ListBackups(BackupFolderOf(path));
        ASSERT_GT(backups.front().sequence, newestBefore) << j.name << ": backed up as usual";
        StoreCheck newest = CheckStoreFile(backups.front().path);
        EXPECT_EQ(newest.health, StoreHealth::Sound) << j.name << ": " << newest.problem;
        EXPECT_EQ(std::get<int32_t>(newest.values.at("Level")), 12) << j.name;
        EXPECT_EQ(newest.values.size(), 2u) << j.name << ": the unreadable row is left out";
    }
}

// The order backups were made in, not the clock's stamp in their names, says which is newest.
TEST_F(StoreFixture, BackupsAreOrderedByTheSequenceTheyWereMadeIn) {
    const int64_t start = now;
    int level = 0;
    const auto startAndPlay = [&] {
        auto store = Open();
        store->SetInt("Level", ++level);
        ASSERT_TRUE(store->Save());
    };
    startAndPlay();
    now = *ParseIso8601Utc("2031-06-01T12:00:00Z");  // the device clock set forward once
    for (int i = 0; i < 3; ++i) startAndPlay();
    now = start + 60 * kTicksPerSecond;  // and back; then seven starts within one second
    for (int i = 0; i < 7; ++i) startAndPlay();
    const std::vector<BackupFile> backups = ListBackups(BackupFolderOf(path));
    ASSERT_GE(backups.size(), 5u);
    // Each start backs up the store as it found it: the newest holds the level before its own.
    for (size_t i = 0; i < 5; ++i) {
        StoreCheck b = CheckStoreFile(backups[i].path);
        ASSERT_EQ(b.health, StoreHealth::Sound);
        EXPECT_EQ(std::get<int32_t>(b.values.at("Level")), level - 1 - int(i)) << "backup " << i;
    }
    // A damaged store comes back as the last start found it, not as the 2031 starts did.
    WriteBytes(path, RandomBytes(4096));
    auto store = Open();
    EXPECT_EQ(store->GetInt("Level", 0), level - 1);
}

TEST_F(StoreFixture, StartsKeepTheNewestBrokenCopiesAndClearHalfMadeFiles) {
    {
        auto store = Open();
        store->SetInt("Level", 3);
        ASSERT_TRUE(store->Save());
    }
    Open().reset();  // its backup, which every damaged start below restores
    for (int i = 0; i < 30; ++i) {
        WriteBytes(path, RandomBytes(4096, unsigned(i)));
        now += kTicksPerSecond;
        Open().reset();
    }
    EXPECT_EQ(MovedAside().size() + FilesNamed(R"(prefs\.sqlite\.broken-\d{8}T\d{6}-\d+)").size(), 3u);
    const fs::path backups = BackupFolderOf(path);
    const std::vector<fs::path> stale = {backups / "prefs-00000009-20261224T182000.sqlite.tmp-journal",
                                         backups / "prefs-00000010-20261224T182000.sqlite.tmp-4242",
                                         path.parent_path() / "prefs.sqlite.new-4242",
                                         path.parent_path() / "prefs.sqlite.restoring-4242"};
    for (const fs::path& file : stale) WriteBytes(file, "half");
    auto store = Open();
    EXPECT_EQ(store->GetInt("Level", 1), 3);
    for (const fs::path& file : stale) EXPECT_FALSE(fs::exists(file)) << file;
}

// A store of schema 1 (the type check as a list) is taken to schema 2 at its first writable start,
// in one transaction after the start's backup: the backup stays readable by the version that wrote it.
TEST_F(StoreFixture, ASchemaOneStoreMigratesAfterItsBackup) {
    fs::create_directories(path.parent_path());
    RunSql(path, std::string("PRAGMA application_id = 1212965218; PRAGMA user_version = 1; PRAGMA journal_mode = WAL;") +
                     kPrefsTableSqlV1 + "; INSERT INTO prefs VALUES ('Level', 0, 8), ('Money', 1, 99.5), ('Version', 2, '0.1.0');");
    auto store = Open();
    EXPECT_EQ(store->GetInt("Level", 1), 8);
    EXPECT_EQ(store->GetFloat("Money", 30), 99.5f);
    EXPECT_TRUE(Notices(*store).empty());
    store->SetInt("Level", 9);
    ASSERT_TRUE(store->Save());
    store.reset();
    EXPECT_EQ(QueryOne(path, "PRAGMA user_version"), "2");
    EXPECT_EQ(QueryOne(path, "SELECT sql FROM sqlite_schema WHERE name = 'prefs'"), kPrefsTableSql);
    EXPECT_EQ(QueryOne(path, "PRAGMA integrity_check"), "ok");
    const std::vector<BackupFile> backups = ListBackups(BackupFolderOf(path));
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(QueryOne(backups[0].path, "PRAGMA user_version"), "1") << "the backup is the store as it was";
    EXPECT_EQ(QueryOne(backups[0].path, "SELECT sql FROM sqlite_schema WHERE name = 'prefs'"), kPrefsTableSqlV1);
    // The type check still holds after the change.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_NE(sqlite3_exec(db, "INSERT INTO prefs VALUES ('Bad', 3, 1)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(Open()->GetInt("Level", 1), 9);
}

}  // namespace
}  // namespace hl
