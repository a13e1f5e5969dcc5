// A journal that lost acknowledged saves (damaged, cut short, removed after a kill): SQLite reads what
// comes before the damage without a word; the store tells it, keeps a copy and goes on.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "platform/store/generation_file.h"
#include "platform/store/store_file.h"
#include "store_test_support.h"

namespace hl {
namespace {
using namespace test;

constexpr int32_t kSaves = 5;

class JournalTest : public StoreFixture {
public:
    fs::path Wal() const { return fs::path(path.string() + "-wal"); }

    // Five saves, one frame of the journal each, then the files as a kill -9 leaves them: the journal
    // not yet folded into the store.
    void SaveThenKill() {
        const fs::path kept = dir / "at-the-kill";
        fs::remove_all(kept);
        fs::create_directories(kept);
        {
            auto store = Open();
            for (int32_t n = 1; n <= kSaves; ++n) {
                store->SetInt("Counter", n);
                ASSERT_TRUE(store->Save());
            }
            ASSERT_TRUE(fs::exists(Wal()));
            for (const fs::path& file : {path, Wal(), GenerationPathOf(path)})
                fs::copy_file(file, kept / file.filename());
        }  // a clean close folds the journal in and removes it
        for (const fs::path& file : {path, Wal(), GenerationPathOf(path)})
            fs::copy_file(kept / file.filename(), file, fs::copy_options::overwrite_existing);
        fs::remove(fs::path(path.string() + "-shm"));
    }

    // Where frame `index` of the journal begins (its header, then the page).
    size_t FrameOffset(size_t index) const {
        const std::string header = ReadBytes(Wal()).substr(0, 32);
        const uint32_t pageSize = uint32_t(uint8_t(header[8])) << 24 | uint32_t(uint8_t(header[9])) << 16 |
                                  uint32_t(uint8_t(header[10])) << 8 | uint32_t(uint8_t(header[11]));
        return 32 + index * (24 + pageSize);
    }

    int32_t CounterIn(PrefStore& store) { return store.GetInt("Counter", 0); }
};

struct JournalDamage {
    const char* name;
    bool killed;                                 // the files as a kill left them, else a clean close
    std::function<void(JournalTest&)> damage;
    int32_t readBack;                            // the save SQLite can still read
    bool copyOfJournal;                          // a journal to keep aside with the store
};

TEST_F(JournalTest, AJournalThatLostAcknowledgedSavesIsToldOnceAndKeptAside) {
    const JournalDamage cases[] = {
        {"an intact journal after a kill", true, [](JournalTest&) {}, kSaves, false},
        {"the journal removed after a clean close", false, [](JournalTest& t) { fs::remove(t.Wal()); }, kSaves,
         false},
        {"garbage in place of the journal", true,
         [](JournalTest& t) { WriteBytes(t.Wal(), RandomBytes(fs::file_size(t.Wal()))); }, 0, true},
        {"one flipped byte in the third frame", true,
         [](JournalTest& t) {
             std::string bytes = ReadBytes(t.Wal());
             bytes[t.FrameOffset(2) + 24 + 100] ^= 0x20;
             WriteBytes(t.Wal(), bytes);
         },
         2, true},
        {"the journal cut in half", true,
         [](JournalTest& t) { fs::resize_file(t.Wal(), fs::file_size(t.Wal()) / 2); }, 2, true},
        {"the journal removed after a kill", true, [](JournalTest& t) { fs::remove(t.Wal()); }, 0, false},
    };
    for (const JournalDamage& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(path.parent_path());
        if (c.killed) {
            SaveThenKill();
        } else {
            auto store = Open();
            for (int32_t n = 1; n <= kSaves; ++n) {
                store->SetInt("Counter", n);
                ASSERT_TRUE(store->Save());
            }
        }
        const bool lost = c.readBack < kSaves;
        c.damage(*this);
        const std::string damagedJournal = fs::exists(Wal()) ? ReadBytes(Wal()) : "";
        log.clear();
        {
            auto store = Open();
            EXPECT_EQ(CounterIn(*store), c.readBack);
            const std::vector<StoreNotice> told = lost ? std::vector<StoreNotice>{{StoreNoticeKind::RecentSavesLost, 0}}
                                                       : std::vector<StoreNotice>{};
            EXPECT_EQ(Notices(*store), told);
            EXPECT_EQ(Logged("lost the latest"), lost);
            const std::vector<fs::path> copies = MovedAside();
            ASSERT_EQ(copies.size(), lost ? 1u : 0u);
            if (lost) {
                const fs::path copiedJournal = copies[0].string() + "-wal";
                EXPECT_EQ(fs::exists(copiedJournal), c.copyOfJournal);
                if (c.copyOfJournal) {
                    EXPECT_EQ(ReadBytes(copiedJournal), damagedJournal) << "kept as it was found";
                }
            }
            store->SetInt("Counter", 10);
            ASSERT_TRUE(store->Save()) << "saving goes on";
        }
        auto store = Open();
        EXPECT_EQ(CounterIn(*store), 10);
        EXPECT_TRUE(Notices(*store).empty()) << "told once";
    }
}

TEST_F(JournalTest, RepeatedDamageKeepsTheNewestThreeCopies) {
    for (int round = 0; round < 4; ++round) {
        fs::remove(path);
        SaveThenKill();
        fs::resize_file(Wal(), FrameOffset(1));
        now += kTicksPerSecond;
        auto store = Open();
        EXPECT_EQ(Notices(*store), (std::vector<StoreNotice>{{StoreNoticeKind::RecentSavesLost, 0}}));
    }
    const std::vector<fs::path> copies = MovedAside();
    EXPECT_EQ(copies.size(), 3u);
    for (const fs::path& copy : copies) EXPECT_TRUE(fs::exists(copy.string() + "-wal")) << copy;
}

// The count is the store's: the game never sees it, an export never carries it, and a game key of its
// name neither replaces it nor sets off the alarm.
TEST_F(JournalTest, TheSaveCountBelongsToTheStore) {
    {
        auto store = Open();
        store->SetInt("Counter", 1);
        ASSERT_TRUE(store->Save());
        store->SetInt(kGenerationKey, 0);
        ASSERT_TRUE(store->Save());
    }
    EXPECT_EQ(GenerationFile(path).Read(), 2);
    StoreCheck check = CheckStoreFile(path);
    EXPECT_EQ(check.generation, 2);
    EXPECT_EQ(check.values.count(kGenerationKey), 0u);
    auto store = Open();
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"Counter"}));
    EXPECT_TRUE(Notices(*store).empty());
    ASSERT_TRUE(lastBackend->ReplaceAll({{"Level", PrefValue(4)}, {kGenerationKey, PrefValue(0)}}));
    EXPECT_EQ(CheckStoreFile(path).generation, 3) << "an import counts as a save";
}

// A store put back from a backup starts its count again: the older save it holds is no loss.
TEST_F(JournalTest, ARestoredBackupIsNotTakenForLostSaves) {
    {
        auto store = Open();
        store->SetInt("Counter", 1);
        ASSERT_TRUE(store->Save());
    }
    Open().reset();  // the backup holds one save
    {
        auto store = Open();
        for (int32_t n = 2; n <= kSaves; ++n) {
            store->SetInt("Counter", n);
            ASSERT_TRUE(store->Save());
        }
    }
    WriteBytes(path, RandomBytes(4096));
    {
        auto store = Open();
        EXPECT_EQ(CounterIn(*store), 1);
        EXPECT_EQ(Notices(*store)[0].kind, StoreNoticeKind::Restored);
    }
    auto store = Open();
    EXPECT_TRUE(Notices(*store).empty());
    EXPECT_EQ(MovedAside().size(), 1u) << "only the damaged store itself";
}

}  // namespace
}  // namespace hl
