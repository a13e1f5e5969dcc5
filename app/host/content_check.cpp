#include "app/host/content_check.h"

#include <map>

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
    const bool haveSounds = !content.Sounds().empty();
    for (SoundManager* sounds : scene.ComponentsOfType<SoundManager>(true))
        for (const SoundManager::SFXClip& c : sounds->Clips())
            if (haveSounds && !content.HasSound(c.clip))
                out.push_back(file + ": " + sounds->Object().Path() + "#SoundManager.sFXClips: no sound recipe \"" + c.clip +
                              "\" for \"" + c.name + "\"");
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
    return problems;
}

}  // namespace hl
