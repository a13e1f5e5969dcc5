// The settings panel's switches, its slide, the language list, and the sound manager's named effects.
#include <gtest/gtest.h>

#include "../core/economy_fixture.h"
#include "evolution/evolution_support.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/tween.h"
#include "platform/scene/world.h"
#include "ui/localized_text.h"
#include "ui/settings_panel.h"
#include "ui/sound_manager.h"

namespace hl {
namespace {

// Each test sets its stored values, chosenBefore and listChoice first and then calls Build,
// because the panel reads them as the scene starts. Build fills the pointers below; they only
// point into the scene and must not be followed once that scene has ended.
struct Settings : testing::EconomyFixture {
    SettingsPanel* panel = nullptr;
    SoundManager* sounds = nullptr;
    AudioSource* music = nullptr;
    AudioSource* effects = nullptr;
    SceneObject* window = nullptr;
    Dropdown* languages = nullptr;
    Text* title = nullptr;
    int listChoice = 0;         // the scene's choice in the language list
    std::string chosenBefore;   // a language chosen before the laboratory starts (the device's, the player's)
    std::vector<std::pair<bool, bool>> mixer;  // (music muted, effects muted) as the front end hears it

    // Puts the Image on the same object as the Button, since SettingsPanel::Show and Sprite both
    // look for it there. The two names given to b are the sprites for on and for off, in that
    // order.
    Button& AddSwitch(SceneObject& parent, const std::string& name, SettingsPanel::SettingsButton& b) {
        SceneObject& o = parent.CreateChild(name);
        o.hasRect = true;
        o.AddComponent<Image>();
        Button& button = o.AddComponent<Button>();
        b = {&button, "switch_on", "switch_off"};
        return button;
    }

    // Phrases, the earlier language and the mute hook come first, then the objects, and GoLive
    // last: the panel's Start works with what is there by then. It returns void because the ASSERT
    // macros need that.
    void Build() {
        engine->Texts().Add("en", "language.name", "English");
        engine->Texts().Add("tr", "language.name", "Türkçe");
        engine->Texts().Add("en", "settings.title", "Settings");
        engine->Texts().Add("tr", "settings.title", "Ayarlar");
        // An empty chosenBefore leaves the catalogue without a chosen language, which is the case
        // where the panel applies the list's own choice.
        if (!chosenBefore.empty()) {
            ASSERT_TRUE(engine->Texts().SetLanguage(chosenBefore));
        }
        engine->Audio().SetMuteSwitch([this](bool m, bool e) { mixer.emplace_back(m, e); });

        SceneObject& audio = scene->CreateRoot("Audio");
        music = &audio.CreateChild("Music").AddComponent<AudioSource>();
        music->clip = "music";
        music->loop = true;
        music->playOnAwake = true;
        effects = &audio.CreateChild("Effects").AddComponent<AudioSource>();
        sounds = &audio.AddComponent<SoundManager>();
        Fields f(sounds);
        sounds->Describe(f);
        std::string error;
        ASSERT_TRUE(f.FindField("audioSFX")->set(RefValue{nullptr, effects}, error)) << error;
        // Each row is the clip first and the effect's name second: "luckywheel" plays "spin_clip",
        // while "pop2" has the same word for both.
        ASSERT_TRUE(f.FindField("sFXClips")->set(ValueList{ValueList{"pop2", "pop2"}, ValueList{"spin_clip", "luckywheel"}}, error)) << error;

        SceneObject& canvas = scene->CreateRoot("Canvas");
        SceneObject& holder = canvas.CreateChild("Settings");
        panel = &holder.AddComponent<SettingsPanel>();
        window = &holder.CreateChild("Panel");
        window->hasRect = true;
        window->transform.localPosition = {0, -1600, 0};
        // The window starts hidden with the title inside it, so a test opens the panel and steps a
        // frame before it reads the title.
        window->SetActive(false);
        SceneObject& targetObject = holder.CreateChild("Target");
        targetObject.transform.localPosition = {0, 120, 0};
        panel->settingsPanel = window;
        panel->target = &targetObject;
        panel->audioMusic = music;
        panel->audioSound = effects;
        AddSwitch(*window, "Music", panel->musicButton);
        AddSwitch(*window, "Sound", panel->soundButton);
        AddSwitch(*window, "Vibration", panel->vibrationButton);
        SceneObject& list = window->CreateChild("Languages");
        list.hasRect = true;
        languages = &list.AddComponent<Dropdown>();
        // The first two options match a language.name phrase (index 0 is en, 1 is tr); the third
        // matches none and serves as the choice that must fail.
        languages->options = {"English", "Türkçe", "Klingon"};
        languages->value = listChoice;
        panel->dropdown = languages;
        SceneObject& titleObject = window->CreateChild("Title");
        titleObject.hasRect = true;
        title = &titleObject.AddComponent<Text>();
        titleObject.AddComponent<LocalizedText>().key = "settings.title";
        GoLive();
        Step(1.0f / 60);
    }
    std::string Sprite(const SettingsPanel::SettingsButton& b) { return b.btn->GetComponent<Image>()->sprite; }
};

// What the panel makes of the stored switches at start: vibration is on unless 0, music and sound on
// only when 1.
TEST_F(Settings, StartReadsTheStoredSwitches) {
    struct Case {
        int stored;
        bool musicAndSoundOn, vibrationOn;
    };
    // The rows 2 and -1 tell the two rules apart: with 2 the music source ends muted while the
    // haptics are enabled. For 1 and 0 both rules give the same answer.
    for (const Case& c : {Case{1, true, true}, Case{0, false, false}, Case{2, false, true}, Case{-1, false, true}}) {
        // Each case gets a fresh fixture, and the store is written between SetUp and Build: later
        // would be too late, as the panel reads the switches in Start.
        SetUp();
        store->SetInt("musicSetting", c.stored);
        store->SetInt("soundSetting", c.stored);
        store->SetInt("vibrationSetting", c.stored);
        Build();
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(Sprite(panel->musicButton), c.musicAndSoundOn ? "switch_on" : "switch_off");
        EXPECT_EQ(Sprite(panel->soundButton), c.musicAndSoundOn ? "switch_on" : "switch_off");
        EXPECT_EQ(Sprite(panel->vibrationButton), c.vibrationOn ? "switch_on" : "switch_off");
        EXPECT_EQ(music->mute, !c.musicAndSoundOn);
        EXPECT_EQ(effects->mute, !c.musicAndSoundOn);
        EXPECT_EQ(engine->Audio().MusicMuted(), !c.musicAndSoundOn);
        EXPECT_EQ(engine->Audio().EffectsMuted(), !c.musicAndSoundOn);
        EXPECT_EQ(engine->GetHaptics().Enabled(), c.vibrationOn);
        // Reading changes nothing in the store.
        EXPECT_EQ(store->GetInt("musicSetting", 9), c.stored);
        // The fallback 9 is not among the cases, so a key that had gone missing would fail here.
        EXPECT_EQ(store->GetInt("vibrationSetting", 9), c.stored);
        TearDown();
    }
}

// A stored vibration value other than 0 and 1 counts as on and stays as it is until a press, which
// writes 1 (on): only a stored 1 is turned off.
TEST_F(Settings, APressOnVibrationTurnsOffOnlyAStoredOne) {
    struct Case {
        int stored;
        int afterPress;
    };
    // With 7 the press takes the branch for anything but 1 and stores 1: the sprite and the
    // haptics stay on, and only the number changes. With 1 it stores 0 and both go off.
    for (const Case& c : {Case{1, 0}, Case{0, 1}, Case{2, 1}, Case{-1, 1}, Case{7, 1}}) {
        SetUp();
        store->SetInt("vibrationSetting", c.stored);
        Build();
        SCOPED_TRACE(c.stored);
        // The field holds the raw number, 7 as 7, and not an evened-out 1; the press compares that
        // number with 1.
        EXPECT_EQ(FieldTable::Of(*panel).FindField("vibration")->get(*panel), Value(static_cast<int32_t>(c.stored)));
        panel->VibrationSetting();
        EXPECT_EQ(store->GetInt("vibrationSetting", 9), c.afterPress);
        EXPECT_EQ(Sprite(panel->vibrationButton), c.afterPress == 1 ? "switch_on" : "switch_off");
        EXPECT_EQ(engine->GetHaptics().Enabled(), c.afterPress == 1);
        TearDown();
    }
}

TEST_F(Settings, EachSwitchTogglesActsAtOnceAndIsWrittenAtOnce) {
    Build();
    EXPECT_TRUE(engine->Audio().MusicOn());
    // Empties the count, so that each later TakePulses tells only the pulses since the one before.
    engine->GetHaptics().TakePulses();

    panel->MusicSetting();
    EXPECT_EQ(store->GetInt("musicSetting", 9), 0);
    EXPECT_EQ(Sprite(panel->musicButton), "switch_off");
    EXPECT_TRUE(engine->Audio().MusicMuted());
    EXPECT_EQ(mixer.back(), std::make_pair(true, false));
    EXPECT_EQ(engine->GetHaptics().TakePulses(), 1);

    panel->SoundSetting();
    EXPECT_EQ(store->GetInt("soundSetting", 9), 0);
    EXPECT_EQ(Sprite(panel->soundButton), "switch_off");
    EXPECT_EQ(mixer.back(), std::make_pair(true, true));
    EXPECT_EQ(engine->GetHaptics().TakePulses(), 1);

    // Vibration has no pulse of its own, and once off it silences every later one, the switches' too.
    panel->VibrationSetting();
    EXPECT_EQ(store->GetInt("vibrationSetting", 9), 0);
    EXPECT_FALSE(engine->GetHaptics().Enabled());
    EXPECT_EQ(engine->GetHaptics().TakePulses(), 0);
    // Both switches go from 0 back to 1 here: the store and the mixer still follow each press
    // while the pulse count stays at 0.
    panel->MusicSetting();
    panel->SoundSetting();
    panel->OpenPanel();
    EXPECT_EQ(engine->GetHaptics().TakePulses(), 0);
    EXPECT_EQ(store->GetInt("musicSetting", 9), 1);
    EXPECT_EQ(store->GetInt("soundSetting", 9), 1);
    EXPECT_EQ(mixer.back(), std::make_pair(false, false));

    // Turning vibration on again makes no pulse either, though the haptics are enabled by then;
    // the press on the music switch after it shows that they work.
    panel->VibrationSetting();
    EXPECT_EQ(store->GetInt("vibrationSetting", 9), 1);
    EXPECT_TRUE(engine->GetHaptics().Enabled());
    EXPECT_EQ(engine->GetHaptics().TakePulses(), 0);
    panel->MusicSetting();
    EXPECT_EQ(engine->GetHaptics().TakePulses(), 1);
}

TEST_F(Settings, SoundOffStopsEveryLaterEffect) {
    Build();
    PlayEffectIfSoundOn(*engine, "pop2");
    EXPECT_EQ(engine->Audio().TakePlayed(), std::vector<std::string>{"pop2"});
    panel->SoundSetting();
    PlayEffectIfSoundOn(*engine, "pop2");
    PlayEffectIfSoundOn(*engine, "luckywheel");
    sounds->PlayEffect("pop2");  // even asked directly, the muted source plays nothing
    EXPECT_TRUE(engine->Audio().TakePlayed().empty());
    panel->SoundSetting();
    PlayEffectIfSoundOn(*engine, "luckywheel");
    // One entry only: the three requests made while the sound was off are dropped, not kept and
    // played once it is on again.
    EXPECT_EQ(engine->Audio().TakePlayed(), std::vector<std::string>{"spin_clip"});
}

// The slide lasts 0.25 s: after 0.1 s the window is under way, and at 0.1 + 0.2 = 0.3 s it has
// arrived. Closing is checked at 0.2 s, before the end, and at 0.3 s, after it. A change of the
// slide's length needs new times here.
TEST_F(Settings, PanelSlidesToTheTargetsHeightAndBackToItsStart) {
    Build();
    const Vec3 start = window->WorldPosition();
    EXPECT_EQ(panel->panelStartPos, start);
    panel->OpenPanel();
    EXPECT_TRUE(window->ActiveSelf());
    Run(0.1f);
    EXPECT_GT(window->WorldPosition().y, start.y);
    EXPECT_LT(window->WorldPosition().y, 120);
    Run(0.2f);
    EXPECT_EQ(window->WorldPosition(), (Vec3{start.x, 120, start.z}));
    panel->ClosePanel();
    Run(0.2f);
    EXPECT_TRUE(window->ActiveSelf());  // still on its way down
    Run(0.1f);
    EXPECT_EQ(window->WorldPosition(), start);
    EXPECT_FALSE(window->ActiveSelf());
}

TEST_F(Settings, LanguageListSwitchesEveryPhraseOnScreen) {
    Build();
    panel->OpenPanel();
    Step(1.0f / 60);
    EXPECT_EQ(title->text, "Settings");
    languages->SetValue(1);
    // The catalogue changes inside SetValue, through the list's listener, but the title waits for
    // its component's next Update, which sees the new revision; hence the step before its text is
    // read.
    EXPECT_EQ(engine->Texts().Language(), "tr");
    Step(1.0f / 60);
    EXPECT_EQ(title->text, "Ayarlar");
    // An option with no phrases behind it leaves the language as it was.
    languages->SetValue(2);
    Step(1.0f / 60);
    EXPECT_EQ(engine->Texts().Language(), "tr");
    EXPECT_EQ(title->text, "Ayarlar");
    languages->SetValue(0);
    Step(1.0f / 60);
    EXPECT_EQ(title->text, "Settings");
}

// At the game's start the list's own choice applies unless a language was chosen before (the device's
// at start, or the player's earlier in the session); the list then shows that language.
TEST_F(Settings, TheListAppliesItsChoiceOnlyWhenNoLanguageWasChosen) {
    struct Case {
        const char* name;
        std::string chosenBefore;
        int listChoice;
        std::string language, title;
        int listShows;
    };
    // In the last row the list says 1 but a language is chosen, so the panel leaves the catalogue
    // on en, finds "English" at index 0 and moves the list from 1 to 0. The first two rows have no
    // chosen language, so the list's value decides.
    const std::vector<Case> cases{
        {"nothing chosen, the list says English", "", 0, "en", "Settings", 0},
        {"nothing chosen, the list says Turkish", "", 1, "tr", "Ayarlar", 1},
        {"Turkish chosen, the list says English", "tr", 0, "tr", "Ayarlar", 1},
        {"English chosen, the list says Turkish", "en", 1, "en", "Settings", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        chosenBefore = c.chosenBefore;
        listChoice = c.listChoice;
        Build();
        panel->OpenPanel();
        Step(1.0f / 60);
        EXPECT_EQ(engine->Texts().Language(), c.language);
        EXPECT_EQ(title->text, c.title);
        EXPECT_EQ(languages->value, c.listShows);
        TearDown();
    }
}

// A phrase label fills an empty label and follows each language switch, until the game writes a text
// of its own into it ("Today" into a calendar day), which then stays.
TEST_F(Settings, APhraseLabelKeepsATextTheGameWroteIntoIt) {
    Build();
    panel->OpenPanel();
    Step(1.0f / 60);
    EXPECT_EQ(title->text, "Settings");
    // The label now differs from the last phrase put there, "Settings", and that comparison is how
    // the component knows to leave it alone when the revision changes.
    title->text = "Today";
    languages->SetValue(1);
    Step(1.0f / 60);
    EXPECT_EQ(title->text, "Today");

    // Written before the label's first phrase: it stays as well.
    SceneObject& other = window->CreateChild("Written");
    Text& written = other.AddComponent<Text>();
    // No phrase has been shown yet, so the component compares with the empty string; "Completed"
    // is not empty and stays.
    written.text = "Completed";
    other.AddComponent<LocalizedText>().key = "settings.title";
    Step(1.0f / 60);
    EXPECT_EQ(written.text, "Completed");
}

TEST(Phrases, AMissingPhraseShowsTheEnglishOrTheKeyAndIsReportedOnce) {
    TextCatalog texts;
    texts.Add("en", "level", "Level");
    texts.Add("en", "language.name", "English");
    texts.Add("tr", "language.name", "Türkçe");
    std::vector<std::string> reports;
    texts.OnMissingPhrase([&](const std::string& lang, const std::string& key) { reports.push_back(lang + ":" + key); });
    EXPECT_TRUE(texts.SetLanguage("Türkçe"));
    EXPECT_EQ(texts.Language(), "tr");
    EXPECT_EQ(texts.Get("level"), "Level");
    EXPECT_EQ(texts.Get("level"), "Level");
    EXPECT_EQ(texts.Get("nowhere"), "nowhere");
    // A report names the language in use, not the one that filled in: "tr:level" even though
    // English had the phrase. The second request for "level" adds no report.
    EXPECT_EQ(reports, (std::vector<std::string>{"tr:level", "tr:nowhere"}));
    EXPECT_FALSE(texts.SetLanguage("Klingon"));
    EXPECT_EQ(texts.Language(), "tr");
    EXPECT_EQ(texts.LanguageName("en"), "English");
    EXPECT_EQ(texts.FindLanguage("English"), "en");
    EXPECT_EQ(texts.FindLanguage("de"), "");
}

// The same fixture under a second suite name, so the sound manager's tests are listed apart from
// the panel's.
struct Sounds : Settings {};

TEST_F(Sounds, NamedEffectsPlayTheirClipOverWhatIsPlayingAndUnknownNamesNothing) {
    Build();
    EXPECT_EQ(SoundManager::instance.get(), sounds);
    EXPECT_EQ(engine->Audio().Bank(), sounds);
    engine->Audio().PlayNamedEffect("luckywheel");
    engine->Audio().PlayNamedEffect("pop2");
    engine->Audio().PlayNamedEffect("pop2");
    engine->Audio().PlayNamedEffect("no such effect");
    EXPECT_EQ(engine->Audio().TakePlayed(), (std::vector<std::string>{"spin_clip", "pop2", "pop2"}));
}

TEST_F(Sounds, ASecondManagerLeavesTheFirstInPlaceAndTheSceneEndTakesItOut) {
    Build();
    SceneObject& other = Active().CreateRoot("Other");
    SoundManager& second = other.AddComponent<SoundManager>();
    Step(1.0f / 60);
    // Makes sure the second manager really woke and so had its chance to take the first one's
    // place; without this the next check could pass for nothing.
    EXPECT_TRUE(second.HasAwoken());
    EXPECT_EQ(SoundManager::instance.get(), sounds);
    // Destroying the manager that was not in place must not clear the one that is.
    other.Destroy();
    Step(1.0f / 60);
    EXPECT_EQ(engine->Audio().Bank(), sounds);
    // The old scene ends here, and the fixture's pointers into it with it; the checks below use
    // only the engine and the static instance.
    engine->SwitchScene(std::make_unique<Scene>("next", 2));
    EXPECT_EQ(engine->Audio().Bank(), nullptr);
    EXPECT_EQ(SoundManager::instance.get(), nullptr);
    EXPECT_FALSE(engine->Audio().MusicOn());  // the music went with its scene
}

}  // namespace
}  // namespace hl
