// The content check of the interface shell: the language list, the phrase labels, the named effects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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

}  // namespace
}  // namespace hl
