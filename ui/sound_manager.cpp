#include "ui/sound_manager.h"

#include "platform/scene/engine.h"
#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(SoundManager);

void SoundManager::Awake() {
    // A second sound manager leaves the first in place and plays nothing for the game.
    ClaimInstance();
    if (instance.get() == this) Eng().Audio().SetEffectBank(this);
}

void SoundManager::Start() {
    clips.clear();
    // The names are unique in the scene; were one given twice, the later clip would win.
    for (const SFXClip& c : sFXClips) clips[c.name] = c.clip;
}

void SoundManager::OnDestroy() { Eng().Audio().ClearEffectBank(this); }

void SoundManager::PlayEffect(std::string name) {
    auto it = clips.find(name);
    if (it == clips.end() || !audioSFX) return;
    audioSFX->PlayOneShot(it->second);
}

void SoundManager::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("audioSFX", audioSFX);
    f.Field("sFXClips", sFXClips);
    f.Action("PlayEffect", &SoundManager::PlayEffect);
    f.Computed("clips", "list", [](SoundManager& m) {
        ValueList names;
        for (const auto& [name, clip] : m.clips) names.push_back(Value(name));
        return Value(names);
    });
}

}  // namespace hl
