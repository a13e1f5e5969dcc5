#include "app/host/content_check.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string_view>

#include "boosts/boosts_content_check.h"
#include "evolution/evolution_content_check.h"
#include "evolution/saved_name_check.h"
#include "platform/scene/animation.h"
#include "platform/scene/content.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/text_catalog.h"
#include "platform/scene/ui.h"
#include "platform/scene/world.h"
#include "services/ad_button.h"
#include "ui/localized_text.h"
#include "ui/settings_panel.h"
#include "ui/sound_manager.h"

namespace hl {

namespace {
void CheckRecipes(const Scene& scene, const Content& content, const std::string& file, std::vector<std::string>& out) {
    const bool haveSprites = !content.Sprites().empty();
    for (Image* image : scene.ComponentsOfType<Image>(true))
        if (haveSprites && !image->sprite.empty() && !content.HasSprite(image->sprite))
            out.push_back(file + ": " + image->Object().Path() + "#Image.sprite: no sprite recipe \"" + image->sprite + "\"");
    for (SpriteRenderer* r : scene.ComponentsOfType<SpriteRenderer>(true))
        if (haveSprites && !r->sprite.empty() && !content.HasSprite(r->sprite))
            out.push_back(file + ": " + r->Object().Path() + "#SpriteRenderer.sprite: no sprite recipe \"" + r->sprite + "\"");
    const bool haveSounds = !content.Sounds().empty();
    for (AudioSource* a : scene.ComponentsOfType<AudioSource>(true))
        if (haveSounds && !a->clip.empty() && !content.HasSound(a->clip))
            out.push_back(file + ": " + a->Object().Path() + "#AudioSource.clip: no sound recipe \"" + a->clip + "\"");
}
// The settings' language list offers languages that have phrases, every phrase label's key has an
// English phrase, and every named effect has a sound recipe.
void CheckInterfaceShell(const Scene& scene, const Content& content, const TextCatalog& texts, const std::string& file,
                         std::vector<std::string>& out) {
    for (SettingsPanel* panel : scene.ComponentsOfType<SettingsPanel>(true)) {
        if (!panel->dropdown) continue;
        for (const std::string& option : panel->dropdown->options)
            if (texts.FindLanguage(option).empty())
                out.push_back(file + ": " + panel->dropdown->Object().Path() + "#Dropdown.options: \"" + option +
                              "\" is no language of phrases/ (its \"language.name\" phrase or its file's name)");
    }
    for (LocalizedText* label : scene.ComponentsOfType<LocalizedText>(true))
        if (!texts.Has("en", label->key))
            out.push_back(file + ": " + label->Object().Path() + "#LocalizedText.key: no English phrase \"" + label->key + "\"");
        else
            for (const std::string& language : texts.Languages())
                if (!texts.Has(language, label->key))
                    out.push_back(file + ": " + label->Object().Path() + "#LocalizedText.key: no phrase \"" + label->key +
                                  "\" in phrases/" + language + ".json");
    const bool haveSounds = !content.Sounds().empty();
    for (SoundManager* sounds : scene.ComponentsOfType<SoundManager>(true))
        for (const SoundManager::SFXClip& c : sounds->Clips())
            if (haveSounds && !content.HasSound(c.clip))
                out.push_back(file + ": " + sounds->Object().Path() + "#SoundManager.sFXClips: no sound recipe \"" + c.clip +
                              "\" for \"" + c.name + "\"");
}

}  // namespace

const std::vector<std::string>& LiteralTexts() {
    static const std::vector<std::string> literals = [] {
        std::vector<std::string> l{"You gain 5x \n Per Second", "For 120 Seconds", "For 240 Seconds", "x3 Multipilier",
                                   "Next Evolution", "+30 Seconds", "+60 Seconds", "For All Gifts", "Current: % ",
                                   "You gain 2", "You gain 1", "Completed", "Current: ", "hybridlab", "Diamonds",
                                   "Level ", " / Tap", "Today", "Spin", "x"};
        std::stable_sort(l.begin(), l.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
        return l;
    }();
    return literals;
}

namespace {

// Whether a text reads the same in every language: figures and signs only ("00:00", "+10", "0 / 5"),
// or those around the game's literal labels ("0.00 / Tap", "x1").
bool ReadsTheSameInEveryLanguage(std::string_view text) {
    while (!text.empty()) {
        const auto literal = std::find_if(LiteralTexts().begin(), LiteralTexts().end(),
                                          [&](const std::string& l) { return text.substr(0, l.size()) == l; });
        if (literal != LiteralTexts().end()) {
            text.remove_prefix(literal->size());
            continue;
        }
        // Any letter, of any script, is a word to translate: every byte of a non-ASCII character counts.
        const auto u = static_cast<unsigned char>(text.front());
        if (u >= 0x80 || std::isalpha(u)) return false;
        text.remove_prefix(1);
    }
    return true;
}

// Every text a player reads comes from the phrases, in every language they hold: a label with words
// and no phrase key is named with its scene file and object.
void CheckPhraseKeys(const Scene& scene, const std::string& file, std::vector<std::string>& out) {
    std::set<const Text*> phrased;
    for (LocalizedText* label : scene.ComponentsOfType<LocalizedText>(true)) {
        const Text* text = label->label ? label->label.get() : label->GetComponent<Text>();
        phrased.insert(text);
        // A label with a text of its own would keep it: the phrase fills an empty label only.
        if (text && !text->text.empty())
            out.push_back(file + ": " + text->Object().Path() + "#Text.text: \"" + text->text + "\" hides the phrase \"" +
                          label->key + "\" (a phrase label starts empty)");
    }
    for (Text* text : scene.ComponentsOfType<Text>(true))
        if (!phrased.count(text) && !ReadsTheSameInEveryLanguage(text->text))
            out.push_back(file + ": " + text->Object().Path() + "#Text.text: \"" + text->text +
                          "\" has no phrase key (a LocalizedText with a key of phrases/*.json)");
}

// Each language holds every phrase the others hold.
void CheckLanguagesAgree(const TextCatalog& texts, std::vector<std::string>& out) {
    const std::vector<std::string> languages = texts.Languages();
    for (const std::string& from : languages)
        for (const auto& [key, phrase] : *texts.PhrasesOf(from))
            for (const std::string& to : languages)
                if (!texts.Has(to, key))
                    out.push_back("phrases/" + to + ".json: no phrase \"" + key + "\", which phrases/" + from + ".json has");
}

// The bonus claims whose reward action pays DNA or diamonds at once and plays no fly-out of its own:
// the button's own fly-out is all the player sees of the payment. (The offline, level-up and clock
// claims play theirs; the daily claim pays later, through its collect button.)
bool PaysAtOnceWithoutAFlyOut(const BoundCall& call) {
    static const std::pair<const char*, const char*> kActions[] = {
        {"InstantDna", "AddMoneyWithAds"}, {"InstantDiamond", "AddDiamond"}, {"TubeCanvas", "AdClaimButton"}};
    if (!call.target) return false;
    const std::string type(call.target->TypeName());
    for (const auto& [t, action] : kActions)
        if (type == t && call.action == action) return true;
    return false;
}

void CheckBonusClaimFlyOuts(const Scene& scene, const std::string& file, std::vector<std::string>& out) {
    const bool hasFromImage = scene.FindAnywhere("FromImage", true) != nullptr;
    for (AdButton* b : scene.ComponentsOfType<AdButton>(true)) {
        const BoundCall* paying = nullptr;
        for (const BoundCall& call : b->rewardAction.calls)
            if (PaysAtOnceWithoutAFlyOut(call)) paying = &call;
        if (!paying) continue;
        const std::string where = file + ": " + b->Object().Path() + "#AdButton.";
        const std::string why = ": not set; its reward (" + std::string(paying->target->TypeName()) + "." + paying->action +
                                ") pays at once and shows no fly-out of its own";
        if (!b->rewardObj) out.push_back(where + "rewardObj" + why);
        if (!b->rewardTarget) out.push_back(where + "rewardTarget" + why);
        if (!hasFromImage)
            out.push_back(where + "fromImage: the scene has no object named \"FromImage\", around which its icons appear");
    }
}

}  // namespace

std::vector<std::string> CheckContent(const std::filesystem::path& contentDir) {
    std::vector<std::string> problems;
    Content content;
    std::string error;
    if (!content.Load(contentDir, error)) return {error};
    TextCatalog texts;
    if (!texts.LoadFolder(contentDir / "phrases", error)) problems.push_back(error);
    AnimationSystem animations;
    RegisterInterfaceProperties(animations);
    if (!animations.LoadClips(contentDir / "clips", error)) problems.push_back(error);

    // Tube and layer names across all scenes, against every key formed anywhere.
    std::vector<NamedKey> roomNames;
    std::multimap<std::string, std::string> formedAnywhere;
    for (int i = 0; i < content.SceneCount(); ++i) {
        SceneBuilder builder(content, i, /*collectAll=*/true);
        builder.RunToEnd();
        for (const auto& e : builder.Errors()) problems.push_back(e);
        const std::string file = content.ScenePath(i);
        // Two objects forming one saved key would share, and overwrite, one saved value.
        std::map<std::string, std::string> keys;
        for (const auto& [key, path] : builder.SavedKeys()) {
            formedAnywhere.emplace(key, file + ": " + path);
            auto [it, fresh] = keys.emplace(key, path);
            if (!fresh && it->second != path)
                problems.push_back(file + ": saved key \"" + key + "\" is formed by both " + it->second + " and " + path);
        }
        if (auto scene = builder.Take()) {
            CheckRecipes(*scene, content, file, problems);
            CheckInterfaceShell(*scene, content, texts, file, problems);
            CheckPhraseKeys(*scene, file, problems);
            CheckBonusClaimFlyOuts(*scene, file, problems);
            for (auto& n : RoomNameKeys(*scene, file)) roomNames.push_back(std::move(n));
            for (const auto& p : CheckEvolutionContent(*scene, content, file)) problems.push_back(p);
            for (const auto& p : CheckBoostContent(*scene, file)) problems.push_back(p);
            // Clips and event actions of every animated object.
            for (AnimationPlayer* player : scene->ComponentsOfType<AnimationPlayer>(true))
                for (const auto& p : animations.CheckPlayer(*player)) problems.push_back(file + ": " + p);
        }
    }
    for (const auto& p : CheckRoomNames(roomNames, formedAnywhere)) problems.push_back(p);
    CheckLanguagesAgree(texts, problems);
    return problems;
}

}  // namespace hl
