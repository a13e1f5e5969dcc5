/*
 * Ties the settings window's controls to the store, the audio sources, the haptics, data sharing
 * and the phrase catalogue. Start reads the kept state and applies it; from then on each press
 * flips one switch, redraws it and passes the new state to what it controls. The window slides
 * between panelStartPos, taken in Start, and the target's height. The language list goes through
 * ChangeLanguage, both when its value changes and when ShowLanguage applies the list's own choice.
 */
#include "ui/settings_panel.h"

#include <cstdio>

#include "core/level_script.h"
#include "platform/analytics/analytics_services.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/text_catalog.h"
#include "platform/scene/tween.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(SettingsPanel);

namespace {
constexpr float kSlideSeconds = 0.25f;
}

// Without a button, or an Image on the same object, nothing is drawn, and the switch's other
// effects still happen.
void SettingsPanel::Show(const SettingsButton& b, bool on) {
    if (!b.btn) return;
    if (Image* image = b.btn->GetComponent<Image>()) image->sprite = on ? b.enableImg : b.disableImg;
}

void SettingsPanel::Start() {
    // The listener holds a Ref and tests it before use, so a list that outlives the panel does not
    // call into it.
    Ref<SettingsPanel> self(this);
    if (dropdown)
        dropdown->onValueChanged.AddListener([self] {
            if (self && self->dropdown) self->ChangeLanguage(self->dropdown->value);
        });
    PrefStore& store = Eng().Store();
    // Music and sound are judged by OnOnlyWhenOne, but vibration keeps its raw number: a stored 2
    // shows as on, and the first press turns it into 1, not 0. A missing key counts as 1, so a new
    // player starts with all three on.
    music = OnOnlyWhenOne(store.GetInt("musicSetting", 1));
    sound = OnOnlyWhenOne(store.GetInt("soundSetting", 1));
    vibration = store.GetInt("vibrationSetting", 1);

    Show(vibrationButton, vibration != 0);
    Eng().GetHaptics().SetEnabled(vibration != 0);
    Show(musicButton, music == 1);
    if (audioMusic) audioMusic->SetMute(music != 1);
    Show(soundButton, sound == 1);
    if (audioSound) audioSound->SetMute(sound != 1);

    // This switch has no key of its own here: its state is asked of the sharing service, and
    // without one it shows off.
    PlayDataSharing* sharing = Eng().Analytics() ? Eng().Analytics()->Sharing() : nullptr;
    share = sharing && sharing->Sharing() ? 1 : 0;
    Show(shareButton, share == 1);

    // Taken before OpenPanel first moves the window, because ClosePanel returns to this place.
    if (settingsPanel) panelStartPos = settingsPanel->WorldPosition();
    ShowLanguage();
}

// The order matters: the list's choice is applied first if none was made, then the option whose
// language is in use is shown. With tr in use and the list on 0, the loop finds "Türkçe" at 1 and
// sets value to 1.
void SettingsPanel::ShowLanguage() {
    if (!dropdown) return;
    TextCatalog& texts = Eng().Texts();
    // At the game's start, without a device language the game has, the list's own choice applies.
    if (!texts.Chosen()) ChangeLanguage(dropdown->value);
    for (size_t i = 0; i < dropdown->options.size(); ++i)
        if (texts.FindLanguage(dropdown->options[i]) == texts.Language() && dropdown->value != static_cast<int>(i)) {
            dropdown->value = static_cast<int>(i);  // shown, not chosen again
            dropdown->RefreshCaption();
        }
}

void SettingsPanel::MusicSetting() {
    Eng().GetHaptics().LightPulse();
    music = music == 1 ? 0 : 1;
    Show(musicButton, music == 1);
    if (audioMusic) audioMusic->SetMute(music != 1);
    Eng().Store().SetInt("musicSetting", music);
}

void SettingsPanel::SoundSetting() {
    Eng().GetHaptics().LightPulse();
    sound = sound == 1 ? 0 : 1;
    Show(soundButton, sound == 1);
    if (audioSound) audioSound->SetMute(sound != 1);
    Eng().Store().SetInt("soundSetting", sound);
}

void SettingsPanel::VibrationSetting() {
    // Off only when it was 1: any other stored value (2, say) already counted as on and becomes 1.
    vibration = vibration == 1 ? 0 : 1;
    Show(vibrationButton, vibration == 1);
    Eng().GetHaptics().SetEnabled(vibration == 1);
    Eng().Store().SetInt("vibrationSetting", vibration);
}

void SettingsPanel::ShareSetting() {
    Eng().GetHaptics().LightPulse();
    share = share == 1 ? 0 : 1;
    Show(shareButton, share == 1);
    // Off empties the outbox and forgets the install id; on starts a new one.
    if (PlayDataSharing* sharing = Eng().Analytics() ? Eng().Analytics()->Sharing() : nullptr)
        sharing->SetSharing(share == 1);
}

void SettingsPanel::OpenPanel() {
    Eng().GetHaptics().LightPulse();
    if (!settingsPanel) return;
    settingsPanel->SetActive(true);
    // Starts from the window's present place and takes only the height from the target, so x and z
    // do not change; without a target the window stays where it is.
    Vec3 to = settingsPanel->WorldPosition();
    if (target) to.y = target->WorldPosition().y;
    // Ends a slide still under way, so an opening and a closing move do not pull at the window
    // together.
    Eng().Tweens().KillAll(*settingsPanel);
    Eng().Tweens().Move(*settingsPanel, to, kSlideSeconds);
}

void SettingsPanel::ClosePanel() {
    Eng().GetHaptics().LightPulse();
    if (!settingsPanel) return;
    Ref<SettingsPanel> self(this);
    Eng().Tweens().KillAll(*settingsPanel);
    // The window is hidden only when the slide has ended, so its way back stays visible.
    Eng().Tweens().Move(*settingsPanel, panelStartPos, kSlideSeconds).OnComplete([self] {
        if (self) self->PanelSetActiveFalse();
    });
}

void SettingsPanel::PanelSetActiveFalse() {
    if (settingsPanel) settingsPanel->SetActive(false);
}

// An index outside the options is ignored, which covers an empty list too.
void SettingsPanel::ChangeLanguage(int a) {
    if (!dropdown || a < 0 || a >= static_cast<int>(dropdown->options.size())) return;
    const std::string& name = dropdown->options[static_cast<size_t>(a)];
    // An option the catalogue does not know leaves the language as it is.
    if (!Eng().Texts().SetLanguage(name)) {
        std::fprintf(stderr, "hybridlab: the language list offers \"%s\", which has no phrases\n", name.c_str());
        return;
    }
    // Labels drawn once (the level's) follow at once too; the others redraw every frame.
    if (LevelScript::Instance) LevelScript::Instance->RefreshLevelText();
}

// Puts the button's name before each part, as in musicButton.btn, so that four buttons can share
// one field table without a clash.
void SettingsPanel::DescribeButton(Fields& f, const std::string& name, SettingsButton& b) {
    f.Ref(name + ".btn", b.btn);
    f.Field(name + ".enableImg", b.enableImg);
    f.Field(name + ".disableImg", b.disableImg);
}

void SettingsPanel::Describe(Fields& f) {
    Component::Describe(f);
    DescribeButton(f, "musicButton", musicButton);
    DescribeButton(f, "soundButton", soundButton);
    DescribeButton(f, "vibrationButton", vibrationButton);
    DescribeButton(f, "shareButton", shareButton);
    f.Ref("audioMusic", audioMusic);
    f.Ref("audioSound", audioSound);
    f.Ref("settingsPanel", settingsPanel);
    f.Field("panelStartPos", panelStartPos);
    f.Ref("target", target);
    f.Ref("dropdown", dropdown);
    f.Computed("music", "int", [](SettingsPanel& p) { return Value(static_cast<int32_t>(p.music)); });
    f.Computed("sound", "int", [](SettingsPanel& p) { return Value(static_cast<int32_t>(p.sound)); });
    f.Computed("vibration", "int", [](SettingsPanel& p) { return Value(static_cast<int32_t>(p.vibration)); });
    f.Action("MusicSetting", &SettingsPanel::MusicSetting);
    f.Action("SoundSetting", &SettingsPanel::SoundSetting);
    f.Computed("share", "int", [](SettingsPanel& p) { return Value(static_cast<int32_t>(p.share)); });
    f.Action("VibrationSetting", &SettingsPanel::VibrationSetting);
    f.Action("ShareSetting", &SettingsPanel::ShareSetting);
    f.Action("OpenPanel", &SettingsPanel::OpenPanel);
    f.Action("ClosePanel", &SettingsPanel::ClosePanel);
    f.Action("PanelSetActiveFalse", &SettingsPanel::PanelSetActiveFalse);
}

}  // namespace hl
