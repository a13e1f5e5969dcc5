// The laboratory tells the player once when their save was restored from a backup.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/host/host.h"
#include "platform/store/clock.h"
#include "platform/store/sqlite_backend.h"

namespace hl {
namespace {
namespace fs = std::filesystem;

struct SaveNoticeTest : ::testing::Test {
    fs::path data = fs::temp_directory_path() / ("hl-save-notice-" + std::to_string(::getpid()));
    std::unique_ptr<Host> host;
    void SetUp() override { fs::remove_all(data); }
    void TearDown() override {
        host.reset();
        fs::remove_all(data);
    }
    void Start(const char* clock, int tzMinutes) {
        host.reset();
        AppOptions o;
        o.dataDir = data;
        o.manualClock = true;
        o.clockUtcTicks = ParseIso8601Utc(clock);
        o.tzMinutes = tzMinutes;
        host = std::make_unique<Host>(o);
        std::string error;
        ASSERT_TRUE(host->Start(error)) << error;
    }
    std::string Run(const std::string& line) { return host->Execute(line); }
};

TEST_F(SaveNoticeTest, ADamagedSaveIsRestoredAndThePlayerToldOnceWithoutBlockingPlay) {
    Start("2026-12-24T15:20:00Z", 180);
    for (const char* line : {"pref set Scientist int 1", "pref set Money float 1234", "pref save", "relaunch"})
        ASSERT_EQ(Run(line), "ok") << line;  // the relaunch's start backs the save up
    host.reset();
    std::ofstream(StorePathIn(data), std::ios::binary | std::ios::trunc) << "not a store any more";

    Start("2026-12-25T09:00:00Z", 180);
    EXPECT_EQ(Run("pref get Money"), "ok float 1234");
    EXPECT_EQ(Run("load 1"), "ok");
    EXPECT_EQ(Run("frames 2"), "ok");
    EXPECT_EQ(Run("shown /SaveNotice/Banner"), "ok true");
    // The backup's moment in the player's local time.
    EXPECT_EQ(Run("text /SaveNotice/Banner/Text"), "ok \"Your save was damaged; it was restored from 24 Dec, 18:20.\"");
    EXPECT_EQ(Run("wait 6.5"), "ok");
    EXPECT_EQ(Run("shown /SaveNotice/Banner"), "ok false");
    // Told once: not again when the laboratory opens anew.
    EXPECT_EQ(Run("load 1"), "ok");
    EXPECT_EQ(Run("frames 2"), "ok");
    EXPECT_EQ(Run("shown /SaveNotice/Banner"), "ok false");
}

TEST_F(SaveNoticeTest, AStoreThatCannotBeOpenedIsToldAndTriedAgainAtEverySave) {
    fs::create_directories(StorePathIn(data));  // a folder where the file should be
    Start("2026-12-24T15:20:00Z", 0);
    EXPECT_EQ(Run("pref set Scientist int 1"), "ok");
    EXPECT_EQ(Run("load 1"), "ok");
    EXPECT_EQ(Run("frames 2"), "ok");
    EXPECT_EQ(Run("text /SaveNotice/Banner/Text"), "ok \"Your save cannot be opened: saving is off for now.\"");
    EXPECT_EQ(Run("pref set Level int 3"), "ok");
    EXPECT_EQ(Run("pref save").rfind("error ", 0), 0u) << "a failed flush is an error";
    EXPECT_EQ(Run("wait 6.5"), "ok");
    EXPECT_EQ(Run("shown /SaveNotice/Banner"), "ok false") << "told once";
    fs::remove(StorePathIn(data));
    EXPECT_EQ(Run("pref save"), "ok");
    EXPECT_EQ(Run("frames 1"), "ok");
    EXPECT_EQ(Run("text /SaveNotice/Banner/Text"), "ok \"Saving works again.\"");
    EXPECT_EQ(Run("relaunch"), "ok");
    EXPECT_EQ(Run("pref get Level"), "ok int 3");
}

// The game killed with its last saves in the journal, and the journal cut short before the next start.
TEST_F(SaveNoticeTest, AJournalThatLostTheLatestSavesIsToldOnce) {
    Start("2026-12-24T15:20:00Z", 0);
    for (const char* line : {"pref set Scientist int 1", "pref save", "pref set Money float 1234", "pref save"})
        ASSERT_EQ(Run(line), "ok") << line;
    const fs::path store = StorePathIn(data), kept = data / "at-the-kill";
    fs::create_directories(kept);
    for (const char* side : {"", "-wal", ".generation"})
        fs::copy_file(store.string() + side, kept / (std::string("prefs.sqlite") + side));
    host.reset();  // its clean end folds the journal in: the files are put back as the kill left them
    for (const char* side : {"", "-wal", ".generation"})
        fs::copy_file(kept / (std::string("prefs.sqlite") + side), store.string() + side,
                      fs::copy_options::overwrite_existing);
    fs::remove(store.string() + "-shm");
    fs::resize_file(store.string() + "-wal", 32);  // the journal's header alone

    Start("2026-12-25T09:00:00Z", 0);
    EXPECT_NE(Run("pref get Money"), "ok float 1234") << "the save that was lost";
    EXPECT_EQ(Run("load 1"), "ok");
    EXPECT_EQ(Run("frames 2"), "ok");
    EXPECT_EQ(Run("text /SaveNotice/Banner/Text"),
              "ok \"Your latest saves were damaged; the game goes on from the last one that could be read.\"");
    EXPECT_EQ(Run("relaunch"), "ok");
    EXPECT_EQ(Run("load 1"), "ok");
    EXPECT_EQ(Run("frames 2"), "ok");
    EXPECT_EQ(Run("shown /SaveNotice/Banner"), "ok false") << "told once";
}

}  // namespace
}  // namespace hl
