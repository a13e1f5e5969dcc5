// The lab's named sound effects: a list of clips under the names the game plays them by ("pop2",
// "luckywheel", "luckywheelkesilmis"). It is the scene's effect bank, so every layer reaches it
// through the engine's audio without knowing it. It plays whatever it is asked; the callers decide
// by the "soundSetting" key whether to ask at all.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/scene/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_singleton.h"
#include "platform/scene/world.h"

namespace hl {

class SoundManager : public SceneSingleton<SoundManager>, public EffectBank {
    HL_COMPONENT(SoundManager)

    // One named effect: the sound recipe it plays and the name the game asks for.
    struct SFXClip {
        std::string clip;
        std::string name;
        friend bool operator==(const SFXClip&, const SFXClip&) = default;
    };

    static inline const Ref<SoundManager>& instance = LiveInstance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Plays the clip registered under `name` once, over whatever the effects source already plays.
    // An unknown name plays nothing.
    void PlayEffect(std::string name);
    void PlayNamed(const std::string& name) override { PlayEffect(name); }
    const std::vector<SFXClip>& Clips() const { return sFXClips; }

    void Describe(Fields& f) override;

private:
    Ref<AudioSource> audioSFX;
    std::vector<SFXClip> sFXClips;
    std::map<std::string, std::string> clips;
};

// In a scene file an SFXClip is written [clip, name].
template <>
struct ValueTraits<SoundManager::SFXClip> {
    static constexpr const char* kName = "[clip, name]";
    static Value To(const SoundManager::SFXClip& c) { return ValueList{Value(c.clip), Value(c.name)}; }
    static bool From(const Value& v, SoundManager::SFXClip& out) {
        const ValueList* list = v.As<ValueList>();
        if (!list || list->size() != 2) return false;
        const std::string* clip = (*list)[0].As<std::string>();
        const std::string* name = (*list)[1].As<std::string>();
        if (!clip || !name) return false;
        out = {*clip, *name};
        return true;
    }
};

}  // namespace hl
