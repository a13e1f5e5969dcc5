// The content check of the interface shell: the language list, the phrase labels, the texts without a
// phrase key, the languages' phrases, the named effects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include "app/host/content_check.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

// Runs the content check over a private copy of the content directory, first expecting no
// findings, then damaging three prefab entries by text replacement and expecting one finding for
// each. The edits go into files under prefabs/ui, while the findings name the place in
// scenes/laboratory.json where the prefab is used. Replace changes only the first match and fails
// the test when the text is absent, so a reworded prefab can't leave an edit silently undone.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const size_t at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    s.replace(at, from.size(), to);
    std::ofstream(file) << s;
}

TEST(InterfaceShellContent, NamesALanguageWithoutPhrasesAMissingPhraseAndAnEffectWithoutSound) {
    // The process id keeps parallel runs apart; a directory left by an earlier run with the same
    // id is cleared before the copy.
    const fs::path dir = fs::temp_directory_path() / ("hybridlab-ui-content-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(HL_CONTENT_DIR, dir, fs::copy_options::recursive);
    EXPECT_EQ(CheckContent(dir), std::vector<std::string>{});

    Replace(dir / "prefabs/ui/settings.json", R"("options": ["English", "Türkçe"])", R"("options": ["English", "Klingon"])");
    Replace(dir / "prefabs/ui/settings.json", R"("key": "settings.music")", R"("key": "settings.musik")");
    // Each pair is clip first, effect name second. Only the clip changes here, so the finding
    // quotes "wheel_spin" as missing and "luckywheel" as the effect that needs it.
    Replace(dir / "prefabs/ui/audio.json", R"(["luckywheel", "luckywheel"])", R"(["wheel_spin", "luckywheel"])");
    const std::vector<std::string> expected = {
        "scenes/laboratory.json: /Canvas/Settings/Panel/LanguageList#Dropdown.options: \"Klingon\" is no language of "
        "phrases/ (its \"language.name\" phrase or its file's name)",
        "scenes/laboratory.json: /Canvas/Settings/Panel/MusicRow/Label#LocalizedText.key: no English phrase \"settings.musik\"",
        "scenes/laboratory.json: /Audio#SoundManager.sFXClips: no sound recipe \"wheel_spin\" for \"luckywheel\"",
    };
    EXPECT_EQ(CheckContent(dir), expected);
    fs::remove_all(dir);
}

// Every text a player reads has a phrase key in every language; figures and the game's literal English
// labels need none. Each case changes a copy of the real content and expects these problems, naming
// the scene file and the object.
TEST(InterfaceShellContent, NamesATextWithoutAPhraseKeyAndAPhraseOneLanguageLacks) {
    struct Edit {
        const char* file;
        std::string from, to;
    };
    struct Case {
        const char* name;
        std::vector<Edit> edits;
        std::vector<std::string> problems;
    };
    const std::string settingsTitle = R"("text": "", "fontSize": 64, "bold": true, "color": "#263238" },
                          { "type": "LocalizedText", "key": "settings.title" } ])";
    const std::string titleNoKey = R"("text": "Settings", "fontSize": 64, "bold": true, "color": "#263238" } ])";
    const std::vector<Case> cases{
        {"a title written in the prefab",
         {{"prefabs/ui/settings.json", settingsTitle, titleNoKey}},
         {"scenes/laboratory.json: /Canvas/Settings/Panel/Title#Text.text: \"Settings\" has no phrase key (a "
          "LocalizedText with a key of phrases/*.json)"}},
        {"a Turkish word is a word too",
         {{"prefabs/ui/settings.json", settingsTitle, R"("text": "Çevir", "fontSize": 64 } ])"}},
         {"scenes/laboratory.json: /Canvas/Settings/Panel/Title#Text.text: \"Çevir\" has no phrase key (a "
          "LocalizedText with a key of phrases/*.json)"}},
        {"figures, signs and the literal labels read the same everywhere",
         {{"prefabs/ui/settings.json", settingsTitle, R"("text": "+10 0 / 5 00:00:00 x3 Today 0.00 / Tap" } ])"}},
         {}},
        {"a phrase the Turkish table lacks",
         {{"phrases/tr.json", R"("settings.music": "Müzik",)", ""}},
         {"scenes/laboratory.json: /Canvas/Settings/Panel/MusicRow/Label#LocalizedText.key: no phrase \"settings.music\" "
          "in phrases/tr.json",
          "phrases/tr.json: no phrase \"settings.music\", which phrases/en.json has"}},
    };
    const fs::path dir = fs::temp_directory_path() / ("hybridlab-phrase-keys-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::copy(HL_CONTENT_DIR, dir, fs::copy_options::recursive);
        for (const Edit& e : c.edits) Replace(dir / e.file, e.from, e.to);
        EXPECT_EQ(CheckContent(dir), c.problems);
    }
    fs::remove_all(dir);
}

// The Turkish table is a translation, not the English copied: only the two month abbreviations the
// languages share ("Mar" for Mart, "May" for Mayıs) read the same.
TEST(InterfaceShellContent, TheTurkishPhrasesAreTranslated) {
    std::ifstream en(fs::path(HL_CONTENT_DIR) / "phrases/en.json"), tr(fs::path(HL_CONTENT_DIR) / "phrases/tr.json");
    const nlohmann::json english = nlohmann::json::parse(en), turkish = nlohmann::json::parse(tr);
    const std::set<std::string> shared{"month.3", "month.5"};
    for (const auto& [key, text] : english.items()) {
        ASSERT_TRUE(turkish.contains(key)) << key;
        if (!shared.count(key)) {
            EXPECT_NE(turkish[key], text) << key << " is the English text";
        }
    }
}

}  // namespace
}  // namespace hl
