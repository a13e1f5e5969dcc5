// The save file: every value comes back exactly; a bad file is refused with what is wrong.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/store/save_file.h"

namespace hl {
namespace {

using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// A file edited on purpose, with its checksum made right again, as a tool could.
std::string Resealed(Json document) {
    // The checksum cannot cover itself, so it is taken out before the document is summed. Erasing
    // a member that is already gone does nothing.
    document.erase("checksum");
    // The sum is taken over the compact dump, while the file itself is returned indented, so
    // layout is not part of what is checked. Objects are a std::map, which sorts the members, so
    // the order in which a test edits them does not change these bytes.
    const std::string body = document.dump();
    char buf[16];
    // Eight hex digits with leading zeros, so a sum of 0x1a2b gives "00001a2b". With the closing
    // null that takes 9 of the 16 bytes.
    std::snprintf(buf, sizeof buf, "%08lx",
                  static_cast<unsigned long>(crc32(0L, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    document["checksum"] = std::string("crc32:") + buf;
    return document.dump(1);
}

// Values at the edges of each type, and texts that JSON cannot hold as they are: bytes that are
// not UTF-8 and a null inside a key. Those strings are built with a length, since a plain literal
// would end at the null.
const std::map<std::string, PrefValue> kGame = {
    {"Money", 0.1f},
    {"Gains", std::numeric_limits<float>::max()},
    {"Tiny", std::numeric_limits<float>::denorm_min()},
    {"Zero", -0.0f},
    {"Diamonds", std::numeric_limits<int32_t>::max()},
    {"Scene", std::numeric_limits<int32_t>::min()},
    {"LastTime", std::string("-8584035796854775808")},
    {"Version", std::string("")},
    {std::string("bytes\xff\0key", 9), std::string("\xfe\xff", 2)},
    {"Quotes \"and\" \\ ;", std::string("Robert'); DROP TABLE prefs;--")},
};

TEST(SaveFileTest, EveryValueReadsBackExactlyInBothForms) {
    for (bool oneLine : {false, true}) {
        const std::string text = WriteSaveFile(kGame, "0.1.0", oneLine);
        // In the one-line form the first line break is also the last character; the indented form
        // breaks earlier, so the comparison must come out false there.
        EXPECT_EQ(text.find('\n') == text.size() - 1, oneLine);
        std::string error;
        auto content = ReadSaveFile(text, error);
        ASSERT_TRUE(content) << error;
        EXPECT_EQ(content->gameVersion, "0.1.0");
        // Equal sizes, with each expected key then found, leave no room for an extra key.
        ASSERT_EQ(content->values.size(), kGame.size());
        for (const auto& [key, value] : kGame) {
            const PrefValue& back = content->values.at(key);
            // The held type is compared first, and fatally: std::get<float> below would throw if a
            // float had come back as an int.
            ASSERT_EQ(back.index(), value.index()) << key;
            if (const auto* f = std::get_if<float>(&value)) {
                // Compared bit by bit because -0.0f == 0.0f is true, so a lost sign on "Zero"
                // would slip through an ordinary comparison.
                EXPECT_EQ(std::bit_cast<uint32_t>(std::get<float>(back)), std::bit_cast<uint32_t>(*f)) << key;
            } else {
                EXPECT_EQ(back, value) << key;
            }
        }
    }
}

// When the file was made travels with it, under the checksum; a file that does not say (or says it
// in another form) is read all the same, with no date.
TEST(SaveFileTest, TheMomentItWasMadeTravelsWithItAndMayBeMissing) {
    std::string error;
    const auto made = ReadSaveFile(WriteSaveFile(kGame, "0.1.0", true, "2027-01-04T06:50:00Z"), error);
    ASSERT_TRUE(made) << error;
    EXPECT_EQ(made->madeUtc, "2027-01-04T06:50:00Z");
    const Json withDate = Json::parse(WriteSaveFile(kGame, "0.1.0", false, "2027-01-04T06:50:00Z"));
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
    };
    const Case cases[] = {
        {"no date", [](Json& d) { d.erase("made"); }},
        {"a number instead", [](Json& d) { d["made"] = 20270104; }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one edit does not carry over into the next.
        Json document = withDate;
        c.edit(document);
        // Resealed, so that the checksum holds and only the odd "made" member is put to the test.
        const auto content = ReadSaveFile(Resealed(document), error);
        ASSERT_TRUE(content) << c.what << ": " << error;
        EXPECT_EQ(content->madeUtc, "") << c.what;
        EXPECT_EQ(content->values.size(), kGame.size()) << c.what;
    }
    // The date is under the checksum like the rest.
    Json edited = withDate;
    // Not resealed: the old checksum stays in the document and no longer fits the new date.
    edited["made"] = "2030-01-01T00:00:00Z";
    EXPECT_FALSE(ReadSaveFile(edited.dump(1), error));
    EXPECT_NE(error.find("checksum"), std::string::npos) << error;
}

// One way to spoil a file. make gets the good file both as text and parsed, and uses whichever
// suits the damage; message is a part of the error expected, not the whole of it.
struct RefusedCase {
    const char* name;
    std::function<std::string(const std::string& good, Json doc)> make;
    const char* message;
};

class RefusedFileTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedFileTest, IsRefusedNamingWhatIsWrong) {
    const std::string good = WriteSaveFile(kGame, "0.1.0", false);
    const std::string bad = GetParam().make(good, Json::parse(good));
    std::string error;
    EXPECT_FALSE(ReadSaveFile(bad, error));
    // Being refused is not enough: the text shows that the intended check refused the file and not
    // an earlier one.
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Takes the document by value and returns the changed copy. It leaves the old checksum stale, so
// callers pass the result through Resealed.
Json WithEntry(Json doc, Json entry) {
    doc["keys"].push_back(std::move(entry));
    return doc;
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFileTest,
    ::testing::Values(
        RefusedCase{"Garbage", [](const std::string&, Json) { return std::string("\x89PNG garbage"); }, "not whole JSON"},
        RefusedCase{"CutShort", [](const std::string& good, Json) { return good.substr(0, good.size() / 2); },
                    "not whole JSON"},
        RefusedCase{"AnotherFormat",
                    [](const std::string&, Json doc) {
                        // Resealed after the edit, or the checksum could be blamed instead of the
                        // format.
                        doc["format"] = "other-game-save";
                        return Resealed(doc);
                    },
                    "not a save file of this game"},
        RefusedCase{"ANewerFormat",
                    [](const std::string&, Json doc) {
                        doc["formatVersion"] = 2;
                        return Resealed(doc);
                    },
                    "newer version"},
        RefusedCase{"Edited",
                    [](const std::string& good, Json) {
                        // Changes the last digit of "Diamonds" in the text. The result is still
                        // whole JSON with a valid 32-bit int, so only the checksum can give it
                        // away.
                        std::string text = good;
                        text.replace(text.find("2147483647"), 10, "2147483646");
                        return text;
                    },
                    "checksum does not match"},
        RefusedCase{"NoChecksum",
                    [](const std::string&, Json doc) {
                        // Dumped directly, because Resealed would put a checksum back.
                        doc.erase("checksum");
                        return doc.dump();
                    },
                    "checksum is missing"},
        RefusedCase{"AnIntBeyond32Bits",
                    [](const std::string&, Json doc) {
                        // 4294967296 is 2^32, whose low 32 bits are all zero: cut down to an
                        // int32_t it would pass as 0, so the range has to be checked before
                        // narrowing.
                        return Resealed(WithEntry(doc, {{"key", "Big"}, {"type", "int"}, {"value", 4294967296LL}}));
                    },
                    "\"Big\"): an int that is not a 32-bit integer"},
        RefusedCase{"AnIntGivenAsText",
                    [](const std::string&, Json doc) {
                        return Resealed(WithEntry(doc, {{"key", "Level"}, {"type", "int"}, {"value", "5"}}));
                    },
                    "without a number"},
        RefusedCase{"AFloatThatIsNotFinite",
                    [](const std::string&, Json doc) {
                        // 1.5 is exact in binary and prints as "1.5", which makes it easy to find
                        // and swap in the text below.
                        std::string text = Resealed(WithEntry(doc, {{"key", "Huge"}, {"type", "float"}, {"value", 1.5f}}));
                        // 1e39 is beyond a float: read, it would be infinite. The checksum is made for it.
                        Json edited = Json::parse(text);
                        edited.erase("checksum");
                        std::string body = edited.dump();
                        // The swap is made in the text because a Json float cannot carry 1e39: it
                        // would become infinite, and the library writes that as null.
                        body.replace(body.find("1.5"), 3, "1e39");
                        char buf[16];
                        std::snprintf(buf, sizeof buf, "%08lx",
                                      static_cast<unsigned long>(crc32(0L, reinterpret_cast<const Bytef*>(body.data()),
                                                                       uInt(body.size()))));
                        // Position 1 is just behind the opening brace. The checksum goes in as the
                        // first member, and taking it out again leaves exactly the bytes that were
                        // summed.
                        body.insert(1, std::string("\"checksum\":\"crc32:") + buf + "\",");
                        return body;
                    },
                    "not finite"},
        RefusedCase{"AnUnknownType",
                    [](const std::string&, Json doc) {
                        return Resealed(WithEntry(doc, {{"key", "Flag"}, {"type", "bool"}, {"value", true}}));
                    },
                    "not int, float or string"},
        RefusedCase{"AKeyTwice",
                    [](const std::string&, Json doc) {
                        // kGame already holds "Money", so the added entry is the second one with
                        // that key, and the file is refused rather than one value winning.
                        return Resealed(WithEntry(doc, {{"key", "Money"}, {"type", "float"}, {"value", 5.0f}}));
                    },
                    "appears twice"}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace hl
