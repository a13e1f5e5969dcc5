// A damaged store is kept aside and the newest sound backup put in its place; the player is told.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/store/store_backups.h"
#include "platform/store/store_file.h"
#include "store_test_support.h"

namespace hl {
namespace {
using namespace test;

// Damages a saved store and checks what the next Open makes of it: a restored backup, a fresh
// start, or the same store less one row. PlayAndBackUp leaves a closed store with one backup and
// then moves the clock on, so a notice carrying backupTicks points to that backup and to no later
// one. Damage is done while the store is closed, then Open recovers, and the tests read its
// values, its notices and the files left beside it. The last two tests damage nothing and check
// what a backup holds and which ones are kept.
constexpr int kParts = 2000;  // enough pages for damage in the middle of the file

class RecoveryTest : public StoreFixture {
protected:
    // A store of a well-advanced game, opened twice so that the second start backed it up.
    void PlayAndBackUp() {
        {
            auto store = Open();
            store->SetFloat("Money", 77.5f);
            store->SetInt("Level", 3);
            store->SetString("Version", "0.1.0");
            for (int i = 0; i < kParts; ++i) store->SetInt("CatContainerPart" + std::to_string(i), i);
            ASSERT_TRUE(store->Save());
        }
        // Taken before the clock moves on, because the backup carries the moment of the start that
        // makes it.
        backupTicks = now;
        Open().reset();  // the start that makes the backup
        // Two starts but one backup: the first start found no store to copy.
        ASSERT_EQ(ListBackups(BackupFolderOf(path)).size(), 1u);
        now += 3600 * kTicksPerSecond;
    }
    // Each fallback passed here differs from the saved value (30 against 77.5, 1 against 3), so a
    // store that fell back to defaults fails the check.
    void ExpectTheBackupsGame(PrefStore& store) {
        EXPECT_EQ(store.GetFloat("Money", 30), 77.5f);
        EXPECT_EQ(store.GetInt("Level", 1), 3);
        EXPECT_EQ(store.GetString("Version", ""), "0.1.0");
        EXPECT_EQ(store.GetInt("CatContainerPart1999", 0), 1999);
    }
    int64_t backupTicks = 0;
};

// The damage function gets the path of a closed store and may rewrite, shorten or replace the
// file.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
    bool rowsOnly = false;  // the store is whole but for a row: it stays in use
};

class DamagedStoreTest : public RecoveryTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, IsKeptAsideAndTheNewestSoundBackupTakesItsPlace) {
    PlayAndBackUp();
    GetParam().damage(path);
    // Read before Open, which moves the damaged file away from this path.
    const std::string damaged = ReadBytes(path);

    auto store = Open();
    if (GetParam().rowsOnly) {
        // Only that row is lost: the store is the game's still, never an older backup.
        EXPECT_EQ(store->GetFloat("Money", 30), 77.5f);
        // Both row cases spoil "Level", which must then be absent rather than read as some wrong
        // number.
        EXPECT_FALSE(store->HasKey("Level"));
        EXPECT_TRUE(Notices(*store).empty());
        EXPECT_TRUE(MovedAside().empty());
        EXPECT_TRUE(lastBackend->RestoredFrom().empty());
        return;
    }
    ExpectTheBackupsGame(*store);
    EXPECT_EQ(Notices(*store), (std::vector<StoreNotice>{{StoreNoticeKind::Restored, backupTicks}}));
    ASSERT_EQ(MovedAside().size(), 1u);
    // Compared inside EXPECT_TRUE so that a failure does not print the whole binary file.
    EXPECT_TRUE(ReadBytes(MovedAside()[0]) == damaged) << "the damaged file was changed";
    EXPECT_FALSE(lastBackend->RestoredFrom().empty());

    // The restored store is the game's from now on.
    store->SetInt("Level", 4);
    ASSERT_TRUE(store->Save());
    // Closed first, so that the 4 read next comes from the file and not from this session.
    store.reset();
    EXPECT_EQ(Open()->GetInt("Level", 1), 4);
    EXPECT_EQ(MovedAside().size(), 1u);
}

TEST_P(DamagedStoreTest, WithoutASoundBackupStartsFreshAndSaysSo) {
    PlayAndBackUp();
    fs::remove_all(BackupFolderOf(path));
    GetParam().damage(path);

    auto store = Open();
    if (GetParam().rowsOnly) {
        // Better the game with one key at its default than no game at all.
        EXPECT_EQ(store->GetFloat("Money", 30), 77.5f);
        EXPECT_FALSE(store->HasKey("Level"));
        EXPECT_TRUE(Notices(*store).empty());
        EXPECT_TRUE(MovedAside().empty());
        EXPECT_TRUE(Logged("Level")) << "the unreadable row is logged";
        return;
    }
    EXPECT_TRUE(store->Keys().empty());
    // The notice carries 0 where a restore carries the backup's moment, as no backup was used.
    EXPECT_EQ(Notices(*store), (std::vector<StoreNotice>{{StoreNoticeKind::StartedFresh, 0}}));
    EXPECT_EQ(MovedAside().size(), 1u);
    store->SetInt("Level", 2);
    ASSERT_TRUE(store->Save());
    store.reset();
    EXPECT_EQ(Open()->GetInt("Level", 1), 2);
}

// Replaces count bytes in place, so the file keeps its length. The range must end before the last
// byte: 4096 + 8192 needs a file of more than 12288 bytes, which the many parts provide. On a
// shorter file the test fails and nothing is written.
void Overwrite(const fs::path& p, size_t at, size_t count) {
    std::string bytes = ReadBytes(p);
    ASSERT_GT(bytes.size(), at + count);
    bytes.replace(at, count, RandomBytes(count));
    WriteBytes(p, bytes);
}

// The cases run from a file that is no database to one bad row. SQLite opens a file of no bytes as
// a valid empty database, so "Empty" has to be noticed by the store itself. 4294967296 is 2^32:
// cut to 32 bits it would read as 0, so the row must be refused, not shortened. Each name ends up
// in the name of its test.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStoreTest,
    ::testing::Values(
        DamageCase{"Garbage", [](const fs::path& p) { WriteBytes(p, RandomBytes(8192)); }},
        DamageCase{"Empty", [](const fs::path& p) { WriteBytes(p, ""); }},
        DamageCase{"CutInHalf", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
        DamageCase{"DamagedPages", [](const fs::path& p) { Overwrite(p, 4096, 8192); }},
        DamageCase{"AnotherProgramsDatabase",
                   [](const fs::path& p) {
                       fs::remove(p);
                       // A perfectly sound database, so only its contents show that it is not a
                       // store.
                       RunSql(p, "CREATE TABLE users (name TEXT); INSERT INTO users VALUES ('x');");
                   }},
        DamageCase{"OurTagOnAnotherLayout",
                   [](const fs::path& p) {
                       // Replacing the table leaves the tags in the file's header alone, so the
                       // layout has to be compared too.
                       RunSql(p, "DROP TABLE prefs; CREATE TABLE prefs (key TEXT, type INTEGER, value);"
                                 "INSERT INTO prefs VALUES ('Level', 0, 9);");
                   }},
        DamageCase{"AnIntTagOnText",
                   [](const fs::path& p) { RunSql(p, "UPDATE prefs SET value = 'three' WHERE key = 'Level'"); },
                   true},
        DamageCase{"AnIntAbove32Bits",
                   [](const fs::path& p) { RunSql(p, "UPDATE prefs SET value = 4294967296 WHERE key = 'Level'"); },
                   true}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(RecoveryTest, AStoreOfANewerVersionIsKeptAsideUnderItsOwnNameAndNeverWritten) {
    PlayAndBackUp();
    RunSql(path, "PRAGMA user_version = 3; UPDATE prefs SET value = 9 WHERE key = 'Level';");
    const std::string newer = ReadBytes(path);

    auto store = Open();
    ExpectTheBackupsGame(*store);
    // The order counts: first what became of the newer store, then what took its place. The
    // backup's Level of 3, not the 9 written above, shows which file is in use.
    EXPECT_EQ(Notices(*store), (std::vector<StoreNotice>{{StoreNoticeKind::NewerKeptAside, 0},
                                                         {StoreNoticeKind::Restored, backupTicks}}));
    ASSERT_TRUE(MovedAside().empty());
    const auto kept = FilesNamed(R"(prefs\.sqlite\.newer-v3-\d{8}T\d{6})");
    ASSERT_EQ(kept.size(), 1u);
    store->SetInt("Level", 5);
    ASSERT_TRUE(store->Save());
    // Compared after a save, which must have gone to the restored store alone.
    EXPECT_TRUE(ReadBytes(kept[0]) == newer);
}

TEST_F(RecoveryTest, ADamagedBackupIsPassedOverForTheNextOne) {
    PlayAndBackUp();
    {
        // This start copies the store while Level is still 3; the 8 goes only into the store.
        auto store = Open();  // a second backup, an hour later
        store->SetInt("Level", 8);
        ASSERT_TRUE(store->Save());
    }
    const std::vector<BackupFile> backups = ListBackups(BackupFolderOf(path));
    ASSERT_EQ(backups.size(), 2u);
    WriteBytes(backups[0].path, RandomBytes(4096));
    WriteBytes(path, RandomBytes(4096));
    auto store = Open();
    ExpectTheBackupsGame(*store);
    // Both backups hold the same values, so only the moment in the notice tells that the older one
    // was used.
    EXPECT_EQ(Notices(*store), (std::vector<StoreNotice>{{StoreNoticeKind::Restored, backupTicks}}));
}

TEST_F(RecoveryTest, TheBackupHoldsTheStoreAsTheStartFoundIt) {
    PlayAndBackUp();
    auto store = Open();
    store->SetInt("Level", 10);
    ASSERT_TRUE(store->Save());
    const std::vector<BackupFile> backups = ListBackups(BackupFolderOf(path));
    ASSERT_EQ(backups.size(), 2u);
    EXPECT_EQ(backups[0].utcTicks, now);
    StoreCheck newest = CheckStoreFile(backups[0].path);
    ASSERT_EQ(newest.health, StoreHealth::Sound);
    EXPECT_EQ(std::get<int32_t>(newest.values.at("Level")), 3) << "made before the first write";
    EXPECT_EQ(newest.values.size(), size_t(kParts) + 3);
}

// Thirty starts, at 8, 12 and 20 o'clock on days 0 to 9. Days 3 to 9 each keep their 8 o'clock
// backup, which makes seven. The newest five are all three of day 9 and the last two of day 8; one
// of them is already among the seven, so eleven remain.
TEST_F(StoreFixture, BackupsKeepTheNewestFiveAndTheFirstOfEachOfTheLastSevenDays) {
    const int64_t day0 = *ParseIso8601Utc("2026-12-01");
    std::set<std::string> expected;
    for (int day = 0; day < 10; ++day) {
        for (int hour : {8, 12, 20}) {
            now = day0 + day * kTicksPerDay + hour * 3600 * kTicksPerSecond;
            auto store = Open();
            store->SetInt("Day", day);
            ASSERT_TRUE(store->Save());
            if (day >= 3 && hour == 8) expected.insert(FileStampOf(now));
        }
    }
    for (int64_t hours : {12, 20}) {
        expected.insert(FileStampOf(day0 + 9 * kTicksPerDay + hours * 3600 * kTicksPerSecond));
        expected.insert(FileStampOf(day0 + 8 * kTicksPerDay + hours * 3600 * kTicksPerSecond));
    }
    std::set<std::string> kept;
    for (const BackupFile& backup : ListBackups(BackupFolderOf(path))) kept.insert(FileStampOf(backup.utcTicks));
    EXPECT_EQ(kept, expected);
}

}  // namespace
}  // namespace hl
