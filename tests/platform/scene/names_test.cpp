// The "did you mean" part of content errors.
#include <gtest/gtest.h>

#include "platform/scene/names.h"

namespace hl {
namespace {

// Checks the hint given for a wrong name: close names come nearest first, and the full list
// appears only when none is close.
TEST(Names, AHintNamesTheCloseOnesElseEveryOne) {
    const std::vector<std::string> types = {"Button", "Text", "Image", "Recorder", "ButtonTint"};
    struct Case {
        const char* wrong;
        const char* hint;
    };
    const Case cases[] = {
        {"Buton", "did you mean Button?"},
        {"text", "did you mean Text?"},         // case aside
        {"Txt", "did you mean Text?"},
        {"ButtonTnt", "did you mean ButtonTint, Button?"},  // nearest first
        {"Slider", "expected one of: Button, Text, Image, Recorder, ButtonTint"},
    };
    for (const Case& c : cases) EXPECT_EQ(ValidNamesHint(c.wrong, types), c.hint) << c.wrong;
    // With no valid names at all the list still reads as a word instead of ending blank.
    EXPECT_EQ(ValidNamesHint("x", {}), "expected one of: none");
}

TEST(Names, AtMostTheLimitOfCloseNames) {
    // All four differ from "ab" by one letter, so the tie keeps the given order and the limit
    // drops the last two.
    EXPECT_EQ(CloseNames("ab", {"aa", "ac", "ad", "ae"}, 2), (std::vector<std::string>{"aa", "ac"}));
    EXPECT_EQ(JoinNames({"a", "b"}), "a, b");
    EXPECT_EQ(JoinNames({}), "none");
}

}  // namespace
}  // namespace hl
