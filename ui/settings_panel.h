// The settings panel: it slides in over the lab with three switches (music, sound effects, vibration)
// and the language list. A switch acts at once (the music or effects source muted on the mixer, the
// haptic pulses switched off for the whole game) and is saved at once under "musicSetting",
// "soundSetting" and "vibrationSetting", 1 on and 0 off. A fourth switch, "Share play data", lets the
// player's events leave the device; it is off until the player turns it on, and it is kept with the
// analytics outbox, not among the saved game's keys.
#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/ui.h"
#include "platform/scene/world.h"

namespace hl {

class SettingsPanel : public Component {
    HL_COMPONENT(SettingsPanel)

    // One switch: its button, whose image shows the state, and the sprites of its two states.
    struct SettingsButton {
        Ref<Button> btn;
        std::string enableImg;
        std::string disableImg;
    };

    SettingsButton musicButton, soundButton, vibrationButton;
    SettingsButton shareButton;
    Ref<AudioSource> audioMusic;
    Ref<AudioSource> audioSound;
    Ref<SceneObject> settingsPanel;
    Vec3 panelStartPos;
    Ref<SceneObject> target;  // its y is where the panel slides to
    Ref<Dropdown> dropdown;   // each option is a language name of the phrase catalogue

    void Start() override;

    void MusicSetting();
    void SoundSetting();
    void VibrationSetting();
    void ShareSetting();
    void OpenPanel();
    void ClosePanel();
    void PanelSetActiveFalse();

    // The stored switch states as the game reads them at start: music and sound are on only when
    // they are 1. Vibration keeps its stored value and counts as on unless it is 0.
    static int OnOnlyWhenOne(int stored) { return stored == 1 ? 1 : 0; }

    void Describe(Fields& f) override;

private:
    void ChangeLanguage(int a);
    // The list shows the language in use: the device's, the player's earlier choice this session, or
    // at the first start without either, the list's own choice, which it applies.
    void ShowLanguage();
    static void Show(const SettingsButton& b, bool on);
    void DescribeButton(Fields& f, const std::string& name, SettingsButton& b);

    int music = 1;
    int sound = 1;
    int vibration = 1;
    int share = 0;
};

}  // namespace hl
