// The languages a device asks for, and the first of them the game ships.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/scene/text_catalog.h"

namespace hl {
namespace {

// Checks the way from a device's settings to a game language in two independent halves.
// LanguagesOfLocale reads environment variables through a callback and returns an ordered list of
// language names; TextCatalog::DeviceLanguage takes such a list and returns the first language it
// has texts for. Both tests run tables of cases, with a map in place of the real environment, so
// the machine's own locale has no say.
TEST(DeviceLanguages, APosixLocaleAsksForItsMessagesLanguageAfterGnusList) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        std::vector<std::string> languages;
    };
    const std::vector<Case> cases{
        {"LANG alone", {{"LANG", "tr_TR.UTF-8"}}, {"tr_TR.UTF-8"}},
        {"LC_MESSAGES over LANG", {{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "tr_TR"}}, {"tr_TR"}},
        {"LC_ALL over both", {{"LANG", "de_DE"}, {"LC_MESSAGES", "en_GB"}, {"LC_ALL", "tr_TR@euro"}}, {"tr_TR@euro"}},
        {"an empty LC_ALL counts as unset", {{"LC_ALL", ""}, {"LANG", "tr_TR"}}, {"tr_TR"}},
        {"GNU's list first", {{"LANGUAGE", "de:tr::en"}, {"LANG", "fr_FR.UTF-8"}}, {"de", "tr", "en", "fr_FR.UTF-8"}},
        {"the C locale asks for nothing, whatever LANGUAGE says", {{"LANGUAGE", "tr"}, {"LANG", "C.UTF-8"}}, {}},
        {"POSIX neither", {{"LC_ALL", "POSIX"}}, {}},
        {"no locale at all", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A missing variable gives null and an empty one gives "", so both forms of "unset" reach
        // the function. The pointer leads into the case's own map, which outlives the call.
        const auto env = [&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        // The order counts: "de:tr::en" with LANG fr_FR.UTF-8 yields de, tr, en, then the locale
        // itself, and the gap between the two colons adds no entry.
        EXPECT_EQ(LanguagesOfLocale(env), c.languages);
    }
}

TEST(DeviceLanguages, TheFirstLanguageTheGameShipsWinsWhateverTheTagsSpelling) {
    // One text under a language is enough for the catalog to count it as shipped.
    TextCatalog texts;
    texts.Add("en", "language.name", "English");
    texts.Add("tr", "language.name", "Türkçe");
    struct Case {
        const char* name;
        std::vector<std::string> device;
        // The answer is the catalog's own key, "tr" for "tr_TR.UTF-8", not the device's spelling.
        std::string language;  // empty: none of them
    };
    const std::vector<Case> cases{
        {"a browser's tag", {"tr-TR"}, "tr"},
        {"a locale's name", {"tr_TR.UTF-8"}, "tr"},
        {"upper case", {"TR"}, "tr"},
        {"an unshipped language before a shipped one", {"de-DE", "tr", "en"}, "tr"},
        {"English first", {"en-GB", "tr-TR"}, "en"},
        {"none shipped", {"pt-BR", "de"}, ""},
        {"no language at all", {}, ""},
        {"a tag of no letters", {"*", "-tr"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(texts.DeviceLanguage(c.device), c.language);
    }
    // The catalog is shared by the cases above, so this covers all eight lookups, including those
    // that found a language.
    EXPECT_FALSE(texts.Chosen()) << "asking chooses nothing";
}

}  // namespace
}  // namespace hl
