/*
 * Checks a typed key-value store that answers reads from memory and hands its changes to a backend
 * on a save. The fixture wraps an in-memory backend in a recording one, so a test can see which
 * keys each save passed on, make a save fail, or open a second store on the same backend to play a
 * relaunch. The tests go from plain reads and writes to what counts as a change, then to resolved
 * keys, and end with saves that run extra writes of their own.
 */
#include "platform/store/pref_store.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace hl {
namespace {

// Remembers the keys of every save it is handed and can be told to fail.
class RecordingBackend final : public StoreBackend {
public:
    std::map<std::string, PrefValue> LoadAll() override { return inner.LoadAll(); }
    bool WriteAll(std::span<const PrefChange> changes) override {
        // A refused save is neither recorded nor passed on, so `writes` and the inner backend stay
        // as they were.
        if (failWrites) return false;
        // The set owns copies of the names, as the span only lends the changes for this call.
        // Being sorted, it compares equal whatever order the changes came in.
        std::set<std::string> keys;
        for (const PrefChange& c : changes) keys.emplace(c.key);
        writes.push_back(keys);
        return inner.WriteAll(changes);
    }

    MemoryBackend inner;
    bool failWrites = false;
    // One entry for each save that was not refused, oldest first.
    std::vector<std::set<std::string>> writes;
};

class PrefStoreTest : public ::testing::Test {
protected:
    // Must stay declared before `store`, whose initializer uses it: members are built in
    // declaration order.
    std::shared_ptr<RecordingBackend> backend = std::make_shared<RecordingBackend>();
    PrefStore store{backend};
};

TEST_F(PrefStoreTest, AbsentKeysReadTheirDefaults) {
    EXPECT_FALSE(store.HasKey("Money"));
    EXPECT_EQ(store.GetInt("Diamonds", 0), 0);
    EXPECT_EQ(store.GetFloat("Money", 30.0f), 30.0f);
    EXPECT_EQ(store.GetString("LastTime", "0"), "0");
    EXPECT_EQ(store.Find("Money"), nullptr);
    EXPECT_TRUE(store.Keys().empty());
}

TEST_F(PrefStoreTest, TypedWritesReadBackAtOnce) {
    store.SetInt("Diamonds", std::numeric_limits<int32_t>::min());
    // 0.1f has no exact binary form, so the exact comparisons below also show that the value is
    // kept as a float, without rounding on the way.
    store.SetFloat("Money", 0.1f);
    store.SetString("LastTime", "-8584035796854775808");
    EXPECT_EQ(store.GetInt("Diamonds", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.GetFloat("Money", 30.0f), 0.1f);
    EXPECT_EQ(store.GetString("LastTime", "0"), "-8584035796854775808");
    EXPECT_TRUE(store.HasKey("Money"));
    // Keys come back sorted by name, not in the order written: "Money" was set before "LastTime".
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"Diamonds", "LastTime", "Money"}));
    ASSERT_NE(store.Find("Money"), nullptr);
    EXPECT_EQ(*store.Find("Money"), PrefValue(0.1f));
}

TEST_F(PrefStoreTest, KeyOfAnotherTypeReadsTheDefault) {
    store.SetInt("Level", 4);
    // A value of another type is not converted: the int 4 does not read as 4.0f or "4", and the
    // caller's default is returned instead.
    EXPECT_EQ(store.GetFloat("Level", 1.0f), 1.0f);
    EXPECT_EQ(store.GetString("Level", "x"), "x");
    EXPECT_EQ(store.GetInt("Level", 1), 4);

    // Writing another type replaces the value.
    store.SetString("Level", "five");
    EXPECT_EQ(store.GetInt("Level", 1), 1);
    EXPECT_EQ(store.GetString("Level", ""), "five");
}

TEST_F(PrefStoreTest, KeysAreCaseSensitive) {
    store.SetInt("musicSetting", 0);
    EXPECT_FALSE(store.HasKey("MusicSetting"));
    EXPECT_EQ(store.GetInt("MusicSetting", 1), 1);
    EXPECT_EQ(store.GetInt("musicSetting", 1), 0);
}

TEST_F(PrefStoreTest, OnlySavedWritesSurviveARelaunch) {
    store.SetFloat("Money", 120.5f);
    store.SetInt("Level", 2);
    ASSERT_TRUE(store.Save());
    store.SetFloat("Money", 999.0f);  // never saved
    store.SetInt("Spin", 3);          // never saved

    // The second store shares only the backend, so it sees what was saved and none of the first
    // store's memory.
    PrefStore relaunched(backend);
    EXPECT_EQ(relaunched.GetFloat("Money", 30.0f), 120.5f);
    EXPECT_EQ(relaunched.GetInt("Level", 1), 2);
    EXPECT_FALSE(relaunched.HasKey("Spin"));
}

TEST_F(PrefStoreTest, SaveWritesOnlyTheKeysChangedSinceTheLastSave) {
    store.SetFloat("Money", 31.0f);
    store.SetInt("Level", 1);
    ASSERT_TRUE(store.Save());
    // Setting an equal value does not mark the key as changed, which keeps a write on every frame
    // from reaching the backend each time.
    store.SetFloat("Money", 31.0f);  // same value, as written every frame
    store.SetInt("Diamonds", 5);
    // Two writes to one key before a save become a single change with the last value, 6.
    store.SetInt("Diamonds", 6);
    ASSERT_TRUE(store.Save());
    ASSERT_TRUE(store.Save());  // nothing changed: the backend is not called

    ASSERT_EQ(backend->writes.size(), 2u);
    EXPECT_EQ(backend->writes[0], (std::set<std::string>{"Level", "Money"}));
    EXPECT_EQ(backend->writes[1], (std::set<std::string>{"Diamonds"}));
    EXPECT_EQ(std::get<int32_t>(backend->inner.Durable().at("Diamonds")), 6);
}

// A change is judged against the last saved value, not by whether a setter ran. "LastTime" goes
// from "0" to "5" to the int 0 and back to "0", so it drops out of the unsaved keys, and only
// "Level" is left to write.
TEST_F(PrefStoreTest, AKeySetBackToItsSavedValueIsNotWrittenAgain) {
    store.SetFloat("Money", 31.0f);
    store.SetString("LastTime", "0");
    ASSERT_TRUE(store.Save());
    store.SetFloat("Money", 40.0f);  // spent and earned back within one flush
    store.SetFloat("Money", 31.0f);
    store.SetString("LastTime", "5");
    store.SetInt("LastTime", 0);     // another type in between
    store.SetString("LastTime", "0");
    store.SetInt("Level", 2);
    ASSERT_TRUE(store.Save());
    ASSERT_EQ(backend->writes.size(), 2u);
    EXPECT_EQ(backend->writes[1], (std::set<std::string>{"Level"}));
    EXPECT_EQ(store.UnsavedCount(), 0u);
    store.SetFloat("Money", 32.0f);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(backend->writes.back(), (std::set<std::string>{"Money"})) << "the key is tracked afresh";
}

TEST_F(PrefStoreTest, FloatChangesAreSeenByTheirBits) {
    store.SetFloat("Gains", 0.0f);
    ASSERT_TRUE(store.Save());
    // 0.0f == -0.0f is true, so comparing with == would miss this change; the sign bit tells them
    // apart.
    store.SetFloat("Gains", -0.0f);
    EXPECT_EQ(store.UnsavedCount(), 1u);
}

TEST_F(PrefStoreTest, FailedSaveKeepsTheChangesForTheNextSave) {
    store.SetInt("Level", 3);
    backend->failWrites = true;
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.UnsavedCount(), 1u);
    // A fresh store on the same backend shows that nothing of the failed save got through.
    EXPECT_FALSE(PrefStore(backend).HasKey("Level"));

    backend->failWrites = false;
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.UnsavedCount(), 0u);
    EXPECT_EQ(PrefStore(backend).GetInt("Level", 1), 3);
}

TEST_F(PrefStoreTest, ResolvedKeySharesTheValueOfItsName) {
    // Resolving only ties a handle to the name. The key stays absent until a value is set, whether
    // by handle or by name, and both ways then read and write the same value.
    PrefStore::Key money = store.Resolve("Money");
    EXPECT_FALSE(store.HasKey(money));
    EXPECT_FALSE(store.HasKey("Money"));  // resolving creates no value
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_EQ(store.GetFloat(money, 30.0f), 30.0f);

    store.SetFloat(money, 45.0f);
    EXPECT_EQ(store.GetFloat("Money", 30.0f), 45.0f);
    store.SetFloat("Money", 50.0f);
    EXPECT_EQ(store.GetFloat(money, 30.0f), 50.0f);
    // The type rule holds for handles too: a float read as an int gives the default.
    EXPECT_EQ(store.GetInt(money, 7), 7);
    EXPECT_EQ(money.Name(), "Money");

    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PrefStore(backend).GetFloat("Money", 30.0f), 50.0f);
}

TEST_F(PrefStoreTest, ResolvedKeyStaysValidAsTheStoreGrows) {
    PrefStore::Key money = store.Resolve("Money");
    PrefStore::Key lastTime = store.Resolve("LastTime");
    store.SetString(lastTime, "0");
    // Ten thousand new keys make the store's container grow well past its first size, so handles
    // taken earlier must not depend on where an entry lay at that time. "Money" has no value yet
    // while this happens; "LastTime" already has one.
    for (int i = 0; i < 10'000; ++i) store.SetInt("CatContainerPart" + std::to_string(i), i);
    store.SetFloat(money, 12.0f);
    EXPECT_EQ(store.GetFloat("Money", 0.0f), 12.0f);
    EXPECT_EQ(store.GetString(lastTime, "x"), "0");
    EXPECT_EQ(store.GetInt("CatContainerPart9999", -1), 9999);
}

TEST(MemoryBackendTest, StoresTheLoadedValuesOfEveryType) {
    auto backend = std::make_shared<MemoryBackend>();
    {
        PrefStore store(backend);
        store.SetInt("Day", 7);
        store.SetFloat("GainPercent", 12.5f);
        store.SetString("Version", "0.1.0");
        ASSERT_TRUE(store.Save());
    }
    // The first store is gone by now, so these values live in the backend alone.
    EXPECT_EQ(backend->Durable().size(), 3u);
    PrefStore reopened(backend);
    EXPECT_EQ(reopened.GetInt("Day", 1), 7);
    EXPECT_EQ(reopened.GetFloat("GainPercent", 10.0f), 12.5f);
    EXPECT_EQ(reopened.GetString("Version", ""), "0.1.0");
    // Values loaded from the backend count as saved, so a store just opened has nothing to write.
    EXPECT_EQ(reopened.UnsavedCount(), 0u);
}

// A save as a pause would leave the store: the backend gets the pause's writes, the running game
// keeps its own values, and the next save writes those.
TEST_F(PrefStoreTest, SaveWithFlushesTheWritesButKeepsTheGamesOwnValues) {
    store.SetInt("Scene", 1);            // saved, then changed by the pause's writes
    store.SetInt("WholeSalePurchase", 10);
    ASSERT_TRUE(store.Save());
    store.SetFloat("Money", 55.5f);      // changed and not saved yet, untouched by them
    store.SetInt("WholeSalePurchase", 100);  // changed, and changed again by them
    ASSERT_TRUE(store.SaveWith([&] {
        store.SetInt("Scene", 0);
        store.SetInt("WholeSalePurchase", 1);
        store.SetString("LastTime", "123");  // a key the game had no value for
        // A second write to the same key: the value to put back is the 1 from before the callback,
        // not the 0 its first write left.
        store.SetInt("Scene", 0);
    }));
    // Has to refer to the backend's live map, since the checks further down read it again after
    // more saves.
    const auto& durable = backend->inner.Durable();
    struct Case {
        const char* key;
        PrefValue durable, memory;
    } cases[] = {
        {"Scene", int32_t(0), int32_t(1)},
        {"WholeSalePurchase", int32_t(1), int32_t(100)},
        {"Money", 55.5f, 55.5f},
        {"LastTime", std::string("123"), std::string("123")},
    };
    // "Scene" and "WholeSalePurchase" now differ between backend and memory. "LastTime" had no
    // earlier value to go back to, so the callback's value stays in memory as well.
    for (const Case& c : cases) {
        EXPECT_EQ(durable.at(c.key), c.durable) << c.key;
        EXPECT_EQ(*store.Find(c.key), c.memory) << c.key;
    }
    // A later save leaves them as the pause wrote them, until the game changes them itself.
    store.SetInt("Level", 2);
    // Memory still holds 1 and 100 where the backend has 0 and 1, yet that difference alone does
    // not make the two keys unsaved.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(backend->writes.back(), (std::set<std::string>{"Level"}));
    EXPECT_EQ(durable.at("Scene"), PrefValue(int32_t(0)));
    // 10 is also what the first save wrote. If the store still compared against that older value,
    // it would skip this write and the backend would keep the 1 from the callback.
    store.SetInt("WholeSalePurchase", 10);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(durable.at("WholeSalePurchase"), PrefValue(int32_t(10)));
}

// When the write fails, the callback's values are undone just as after a success, and changes made
// before the call stay unsaved. "Scene" is back at its saved 1 and needs no write, while "Level"
// waits for the next save.
TEST_F(PrefStoreTest, AFailedSaveWithLeavesMemoryAsItWas) {
    store.SetInt("Scene", 1);
    ASSERT_TRUE(store.Save());
    store.SetInt("Level", 4);
    backend->failWrites = true;
    EXPECT_FALSE(store.SaveWith([&] { store.SetInt("Scene", 0); }));
    EXPECT_EQ(store.GetInt("Scene", -1), 1);
    backend->failWrites = false;
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(backend->writes.back(), (std::set<std::string>{"Level"})) << "Scene is as saved";
    EXPECT_EQ(backend->inner.Durable().at("Scene"), PrefValue(int32_t(1)));
}

}  // namespace
}  // namespace hl
