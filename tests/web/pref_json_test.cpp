// The saved game as the browser keeps it: every value comes back with its type and its exact value,
// and what the page hands back that is not a saved value is left out, never trusted.
#include "app/web/pref_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace hl {
namespace {

// Sends saved values through ChangesToJson and back through ValuesFromJson, then gives the reader
// damaged text. An entry is a pair of type number and value: 0 for an integer, 1 for a float, 2
// for a string. Text that isn't an object makes the reader return false, while a bad entry inside
// an object is only skipped and counted.
TEST(PrefJson, EveryValueComesBackWithItsTypeAndExactValue) {
    const std::vector<std::pair<std::string, PrefValue>> values = {
        {"Money", 5},
        {"Big", std::numeric_limits<int32_t>::min()},
        {"Rate", 0.1f},
        {"Tiny", 1e-45f},
        {"Huge", 3.4028235e38f},
        {"Inf", std::numeric_limits<float>::infinity()},
        {"Name", std::string("Dr. \"Ada\" \xF0\x9F\xA7\xAC\n")},
        {"Empty", std::string()},
        {"key with spaces/and:odd", 1},
    };
    std::vector<PrefChange> changes;
    // A change holds a pointer to its value, so it must point into the vector and not at a loop
    // copy that is gone after each round.
    for (const auto& [key, value] : values) changes.push_back({key, &value});
    std::map<std::string, PrefValue> back;
    // Starts at -1 so that the expected 0 proves that the reader sets the count itself.
    int skipped = -1;
    ASSERT_TRUE(ValuesFromJson(ChangesToJson(changes), back, skipped));
    EXPECT_EQ(skipped, 0);
    ASSERT_EQ(back.size(), values.size());
    for (const auto& [key, value] : values) EXPECT_EQ(back.at(key), value) << key;
}

TEST(PrefJson, NotANumberTravelsAsText) {
    const PrefValue nan = std::numeric_limits<float>::quiet_NaN();
    const PrefChange change{"N", &nan};
    std::map<std::string, PrefValue> back;
    int skipped = 0;
    ASSERT_TRUE(ValuesFromJson(ChangesToJson({&change, 1}), back, skipped));
    ASSERT_TRUE(std::holds_alternative<float>(back.at("N")));
    // NaN is unequal even to itself, so the value is tested with isnan instead of being compared.
    EXPECT_TRUE(std::isnan(std::get<float>(back.at("N"))));
}

TEST(PrefJson, MalformedEntriesAreLeftOutAndCounted) {
    std::map<std::string, PrefValue> back;
    int skipped = 0;
    ASSERT_TRUE(ValuesFromJson(R"({"ok": [0, 3], "wrongType": [0, "3"], "outOfRange": [0, 4294967296],
        "unknownType": [7, 1], "notAPair": [0], "object": {"a": 1}, "float": [1, 2.5], "badName": [1, "x"],
        "str": [2, "s"], "null": null})",
                               back, skipped));
    // Ten entries, of which "ok", "float" and "str" are valid, leave seven. "outOfRange" holds
    // 2^32, which doesn't fit a 32-bit integer and must be skipped, not wrapped to 0.
    EXPECT_EQ(skipped, 7);
    EXPECT_EQ(back.size(), 3u);
    EXPECT_EQ(back.at("ok"), PrefValue(3));
    EXPECT_EQ(back.at("float"), PrefValue(2.5f));
    EXPECT_EQ(back.at("str"), PrefValue(std::string("s")));
}

TEST(PrefJson, TextThatIsNotAnObjectReadsNothing) {
    for (const char* text : {"", "[]", "12", "{", "null", "\"x\""}) {
        std::map<std::string, PrefValue> back;
        int skipped = 0;
        EXPECT_FALSE(ValuesFromJson(text, back, skipped)) << text;
        EXPECT_TRUE(back.empty());
    }
}

}  // namespace
}  // namespace hl
