// The game starts in the device's language where it has phrases for it, else in the laboratory
// language list's choice, and keeps no saved key for it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/host/host.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/text_catalog.h"
#include "platform/store/clock.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

TEST(StartLanguage, TheDevicesLanguageWhereThePhrasesHaveItElseTheListsChoice) {
    struct Case {
        const char* name;
        std::vector<std::string> device;
        bool turkish;
    };
    const std::vector<Case> cases{
        {"a Turkish phone", {"tr-TR"}, true},
        {"German first, then Turkish", {"de-DE", "tr"}, true},
        {"an English desktop", {"en_GB.UTF-8"}, false},
        {"a language the game lacks: the list's English", {"pt-BR"}, false},
        {"no language known (the host)", {}, false},
    };
    const fs::path data = fs::temp_directory_path() / ("hl-start-language-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        AppOptions o;
        o.dataDir = data;
        o.contentDir = HL_CONTENT_DIR;
        o.manualClock = true;
        o.clockUtcTicks = ParseIso8601Utc("2026-03-01T10:00:00Z");
        o.deviceLanguages = c.device;
        Host host(o);
        std::string error;
        ASSERT_TRUE(host.Start(error)) << error;
        // The scientist's welcome at the first start, before the settings ever show.
        ASSERT_EQ(host.Execute("load 1"), "ok");
        ASSERT_EQ(host.Execute("wait 2"), "ok");
        EXPECT_EQ(host.Execute("text /Scientist/Bubble/Text1"),
                  c.turkish ? "ok \"Laboratuvara hoş geldin! Ben melez yetiştiriyorum: yarısı bir hayvan, yarısı başka bir hayvan.\""
                            : "ok \"Welcome to the lab! I breed hybrids: half one animal, half another.\"");
        // The settings' list, once shown, shows the language in use.
        SceneObject* settings = host.App().Eng().ActiveScene()->FindAnywhere("Settings", true);
        ASSERT_NE(settings, nullptr);
        for (SceneObject* up = settings; up; up = up->Parent()) up->SetActive(true);
        ASSERT_EQ(host.Execute("frames 2"), "ok");
        EXPECT_EQ(host.Execute("get /Canvas/Settings/Panel/LanguageList#Dropdown.value"), c.turkish ? "ok 1" : "ok 0");
        EXPECT_EQ(host.App().Eng().Texts().Language(), c.turkish ? "tr" : "en");
        // Nothing about the language is saved.
        for (const char* key : {"language", "Language", "lang"}) EXPECT_EQ(host.Execute(std::string("pref get ") + key), "ok none");
    }
    fs::remove_all(data);
}

}  // namespace
}  // namespace hl
