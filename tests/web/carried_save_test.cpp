// A save file carried between the desktop and the browser: its keys go into the browser's store (the
// JSON its IndexedDB keeps) and come back out into a file with the same keys, types and values, both
// ways, the awkward values included.
#include <gtest/gtest.h>

#include <limits>

#include "app/web/pref_json.h"
#include "platform/store/save_file.h"

namespace hl {
namespace {

std::map<std::string, PrefValue> ThroughTheBrowserStore(const std::map<std::string, PrefValue>& values) {
    std::vector<PrefChange> changes;
    for (const auto& [key, value] : values) changes.push_back({key, &value});
    std::map<std::string, PrefValue> back;
    int skipped = 0;
    EXPECT_TRUE(ValuesFromJson(ChangesToJson(changes), back, skipped));
    EXPECT_EQ(skipped, 0);
    return back;
}

TEST(CarriedSave, TheSameKeysBothWays) {
    const std::map<std::string, PrefValue> game = {
        {"Level", int32_t{7}},
        {"Money", 123456.78f},
        {"Diamonds", int32_t{42}},
        {"LastTime", std::string("5248542113950000000")},
        {"Tiny", std::numeric_limits<float>::denorm_min()},
        {"Big", std::numeric_limits<float>::max()},
        {"Min", std::numeric_limits<int32_t>::min()},
        {"Türkçe ı", std::string("\"quoted\"\n\\ and 😀")},
        {"Empty", std::string()},
    };
    // Desktop to browser: the desktop's file read by the browser's import and kept in its store.
    std::string error;
    const auto desktopFile = ReadSaveFile(WriteSaveFile(game, "0.1.0", false), error);
    ASSERT_TRUE(desktopFile) << error;
    const auto inBrowser = ThroughTheBrowserStore(desktopFile->values);
    EXPECT_EQ(inBrowser, game);
    // Browser to desktop: the browser's store written out as a file (one line, as its download is) and
    // read by the desktop's import.
    const auto browserFile = ReadSaveFile(WriteSaveFile(inBrowser, "0.1.0", true), error);
    ASSERT_TRUE(browserFile) << error;
    EXPECT_EQ(browserFile->values, game);
}

}  // namespace
}  // namespace hl
