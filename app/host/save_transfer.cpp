/*
 * Exports the player's store as a save file and imports one back, through hooks that do the file
 * work and the restart. An export gathers the store's values, writes them as text and hands that
 * to a hook. An import gets its text from the chooser or from a typed path; both lead to Chosen,
 * which checks it, shows a summary and keeps the values in `chosen_` until ConfirmImport passes
 * them on or CancelImport drops them. The hooks are shared by the whole process, and an empty one
 * is answered with a message.
 */
#include "app/host/save_transfer.h"

#include <chrono>
#include <cstdio>

#include "app/game_version.h"
#include "core/number_text.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/store/clock.h"
#include "platform/store/date_stamp.h"
#include "platform/store/save_file.h"

namespace hl {

HL_REGISTER_COMPONENT(SaveTransferPanel);

namespace {

// A key that holds another type counts as missing: nothing is converted, and the fallback is
// returned.
template <class T>
T ValueOr(const std::map<std::string, PrefValue>& values, const std::string& key, T fallback) {
    const auto it = values.find(key);
    if (it == values.end()) return fallback;
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : fallback;
}

// A wall-clock moment as "YYYY-MM-DD hh:mm".
std::string DateText(int64_t ticks) {
    // Splits the ticks into whole days and the minutes of the day, dropping seconds: minute 754
    // prints as 12:34. Taking off the days up to the Unix epoch gives the count that sys_days
    // starts from.
    const int64_t days = ticks / kTicksPerDay;
    const int64_t minutes = ticks % kTicksPerDay / (60 * kTicksPerSecond);
    const std::chrono::year_month_day date{
        std::chrono::sys_days{std::chrono::days{days - kUnixEpochTicks / kTicksPerDay}}};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()), int(minutes / 60), int(minutes % 60));
    return text;
}

}  // namespace

// A missing key shows the fallback given here, such as level 1. The date is the file's own UTC
// time moved to the local zone by the offset of that moment, else the readable `LastTime` stamp;
// with neither, `made` stays empty and the panel prints a dash.
SaveSummary SummaryOf(const SaveFileContent& save, const Clock& clock) {
    const std::map<std::string, PrefValue>& values = save.values;
    SaveSummary s;
    s.level = ValueOr<int32_t>(values, "Level", 1);
    s.dna = ValueOr<float>(values, "Money", 30.0f);
    s.diamonds = ValueOr<int32_t>(values, "Diamonds", 0);
    const std::string stamp = ValueOr<std::string>(values, "LastTime", std::string(kNoStamp));
    if (const std::optional<int64_t> made = ParseIso8601Utc(save.madeUtc))
        s.made = DateText(*made + clock.LocalOffsetTicksAt(*made));
    else if (stamp != kNoStamp && IsReadableStamp(stamp))
        s.made = DateText(ParseStamp(stamp, clock).ticks);
    return s;
}

// Copies each value, so the result no longer depends on the store.
std::map<std::string, PrefValue> CurrentValues(const PrefStore& store) {
    std::map<std::string, PrefValue> values;
    for (const std::string& key : store.Keys())
        if (const PrefValue* v = store.Find(key)) values.emplace(key, *v);
    return values;
}

// Created at the first call and handed out by reference, so that what one caller fills in every
// later caller sees.
SaveTransferHooks& CurrentSaveTransferHooks() {
    static SaveTransferHooks hooks;
    return hooks;
}

std::string SaveTransferPanel::Phrase(const std::string& key, const std::map<std::string, std::string>& slots) {
    std::string text = Eng().Texts().Get(key);
    for (const auto& [name, value] : slots) {
        const std::string slot = "{" + name + "}";
        // The search goes on behind the inserted value. A value that contains its own slot, such
        // as a file name with "{where}" in it, would otherwise be replaced without end.
        for (size_t at = text.find(slot); at != std::string::npos; at = text.find(slot, at + value.size()))
            text.replace(at, slot.size(), value);
    }
    return text;
}

void SaveTransferPanel::ShowConfirm(bool shown) {
    if (confirmPanel) confirmPanel->SetActive(shown);
}

void SaveTransferPanel::Say(const std::string& text) {
    if (messageText) messageText->text = text;
}

void SaveTransferPanel::ExportSave() {
    Eng().GetHaptics().LightPulse();
    const SaveTransferHooks& hooks = CurrentSaveTransferHooks();
    if (!hooks.writeExport) return Say(Phrase("save.export.failed", {{"reason", Phrase("save.no_files", {})}}));
    const std::string text = WriteSaveFile(CurrentValues(Eng().Store()), GameVersion(), false,
                                           FormatIso8601Utc(Eng().GetClock().UtcNowTicks()));
    std::string where, error;
    if (hooks.writeExport(text, where, error)) Say(Phrase(hooks.exportedPhrase, {{"where", where}}));
    else Say(Phrase("save.export.failed", {{"reason", error}}));
}

void SaveTransferPanel::ImportSave() {
    Eng().GetHaptics().LightPulse();
    const SaveTransferHooks& hooks = CurrentSaveTransferHooks();
    // An earlier choice goes first, so that a new one that fails or is abandoned cannot leave old
    // values to confirm.
    chosen_.reset();
    ShowConfirm(false);
    if (!hooks.chooseImport || !hooks.replaceAndRestart)
        return Say(Phrase("save.import.refused", {{"reason", Phrase("save.no_files", {})}}));
    HidePathPanel();
    // The callbacks may run after this call has returned, when the panel may be gone. They hold a
    // Ref and test it instead of capturing `this`.
    Ref<SaveTransferPanel> self(this);
    hooks.chooseImport(
        Phrase("save.import.path.title", {}),
        [self](const std::optional<std::string>& text, const std::string& where, const std::string& error) {
            if (self) self->Chosen(text, where, error);
        },
        [self](const std::string& suggested) {
            if (self) self->AskForPath(suggested);
        });
}

// The chooser's second way out: instead of delivering a text, it asks the player to type a path,
// and ImportTypedPath carries on from there.
void SaveTransferPanel::AskForPath(const std::string& suggested) {
    if (!pathPanel || !pathField) return Say(Phrase("save.import.refused", {{"reason", Phrase("save.no_files", {})}}));
    pathPanel->SetActive(true);
    pathField->SetText(suggested);
    pathField->Focus();
}

void SaveTransferPanel::HidePathPanel() {
    if (pathField) pathField->Blur();
    if (pathPanel) pathPanel->SetActive(false);
}

void SaveTransferPanel::ImportTypedPath() {
    // An action can be called while the path panel is hidden; a path left in the field is then not
    // read.
    if (!pathPanel || !pathPanel->ActiveInHierarchy() || !pathField) return;
    // Copied before the panel is hidden, which takes the focus from the field.
    const std::string path = pathField->text;
    HidePathPanel();
    const SaveTransferHooks& hooks = CurrentSaveTransferHooks();
    if (!hooks.readPath) return Say(Phrase("save.import.refused", {{"reason", Phrase("save.no_files", {})}}));
    std::string error;
    const std::optional<std::string> text = hooks.readPath(path, error);
    Chosen(text, path, error);
}

// The checks of `hybridlab save import`, then what the file holds, to confirm.
void SaveTransferPanel::Chosen(const std::optional<std::string>& text, const std::string& where, const std::string& error) {
    chosen_.reset();
    ShowConfirm(false);
    if (!text) return Say(Phrase("save.import.refused", {{"reason", error}}));
    std::string why;
    // `chosen_` is filled only after the whole file has been read, so a refused file leaves
    // nothing to confirm.
    std::optional<SaveFileContent> content = ReadSaveFile(*text, why);
    if (!content) return Say(Phrase("save.import.refused", {{"reason", why}}));
    const SaveSummary s = SummaryOf(*content, Eng().GetClock());
    if (summaryText)
        summaryText->text = Phrase("save.import.summary", {{"level", std::to_string(s.level)},
                                                           {"dna", ShortenedText(s.dna)},
                                                           {"diamonds", std::to_string(s.diamonds)},
                                                           {"date", s.made.empty() ? "-" : s.made}});
    // Moved out only now, because the summary above still reads the values.
    chosen_ = std::move(content->values);
    Say(where);
    ShowConfirm(true);
}

void SaveTransferPanel::ConfirmImport() {
    // A second confirm finds nothing chosen and does nothing.
    if (!chosen_) return;
    ShowConfirm(false);
    const SaveTransferHooks& hooks = CurrentSaveTransferHooks();
    Ref<SaveTransferPanel> self(this);
    // The hook takes the values over, and the callback reports an import that could not be
    // written. The hook has to leave this panel alive until it returns, since `chosen_` is touched
    // afterwards.
    if (hooks.replaceAndRestart)
        hooks.replaceAndRestart(std::move(*chosen_), [self] {
            if (self) self->Say(self->Phrase("save.import.refused", {{"reason", self->Phrase("save.import.unwritable", {})}}));
        });
    // Moving the map out leaves the optional set, so without this `importChosen` would stay true
    // and another confirm would pass on a moved-from map.
    chosen_.reset();
}

void SaveTransferPanel::CancelImport() {
    chosen_.reset();
    ShowConfirm(false);
    HidePathPanel();
    Say("");
}

// The strings are the names these members are registered under, apart from their C++ names.
// `importChosen` tells whether a save waits for confirmation without showing its values.
void SaveTransferPanel::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("messageText", messageText);
    f.Ref("confirmPanel", confirmPanel);
    f.Ref("summaryText", summaryText);
    f.Ref("pathPanel", pathPanel);
    f.Ref("pathField", pathField);
    f.Computed("importChosen", "bool", [](SaveTransferPanel& p) { return Value(p.chosen_.has_value()); });
    f.Action("ExportSave", &SaveTransferPanel::ExportSave);
    f.Action("ImportSave", &SaveTransferPanel::ImportSave);
    f.Action("ImportTypedPath", &SaveTransferPanel::ImportTypedPath);
    f.Action("ConfirmImport", &SaveTransferPanel::ConfirmImport);
    f.Action("CancelImport", &SaveTransferPanel::CancelImport);
}

}  // namespace hl
