// Saves a player carries from the settings panel: "Export save" writes the running game's save as the
// same file `hybridlab save export` writes, "Import save" reads one, shows what it holds, and after a
// confirmation replaces the whole store with it and starts the game again from it, so that nothing the
// running game still holds in memory can overwrite it. Where the file goes and comes from is the front
// end's: on a desktop a file in the user's documents folder.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ui.h"
#include "platform/store/clock.h"
#include "platform/store/pref_store.h"

namespace hl {

// What the confirmation shows of a save.
struct SaveSummary {
    int32_t level = 1;
    float dna = 30;
    int32_t diamonds = 0;
    std::string lastPlayed;  // "2026-03-01 10:00", or empty when the save was never paused
};
SaveSummary SummaryOf(const std::map<std::string, PrefValue>& values, const Clock& clock);

// Every key the running game holds, its unflushed changes included.
std::map<std::string, PrefValue> CurrentValues(const PrefStore& store);

// The front end's side of a carried save; the app fills it in, the settings panel uses it.
struct SaveTransferHooks {
    // Writes `values` as the save file (`hybridlab save export`'s) where the player finds it: true with
    // `where` (a path or a file name).
    std::function<bool(const std::map<std::string, PrefValue>& values, std::string& where, std::string& error)> writeExport;
    // Lets the player choose a file and hands over what it holds once it passed the checks of
    // `hybridlab save import` (or nothing, with why); on a desktop at once.
    using Chosen = std::function<void(std::optional<std::map<std::string, PrefValue>> values, const std::string& where,
                                      const std::string& error)>;
    std::function<void(Chosen done)> chooseImport;
    // Replaces the store with `values` and starts the game again from it, after the current frame.
    std::function<void(std::map<std::string, PrefValue> values)> replaceAndRestart;
    const void* owner = nullptr;  // the app that filled them in, which empties them when it ends
};
SaveTransferHooks& CurrentSaveTransferHooks();

// The device's files for the first two hooks (app/host/device_save_transfer.cpp on a desktop: one file
// in the user's documents folder); a build without files leaves them empty.
void InstallDeviceSaveFiles(SaveTransferHooks& hooks);
inline constexpr const char* kCarriedSaveName = "hybridlab-save.json";

// The settings panel's export and import, with its confirmation panel.
class SaveTransferPanel : public Component {
    HL_COMPONENT(SaveTransferPanel)

    Ref<Text> messageText;       // where the file went, or why one was refused
    Ref<SceneObject> confirmPanel;  // shows what the chosen file holds, with Import and Cancel
    Ref<Text> summaryText;

    void ExportSave();
    void ImportSave();
    void ConfirmImport();
    void CancelImport();

    void Describe(Fields& f) override;

private:
    void Say(const std::string& text);
    void ShowConfirm(bool shown);
    void Chosen(std::optional<std::map<std::string, PrefValue>> values, const std::string& where, const std::string& error);
    std::string Phrase(const std::string& key, const std::map<std::string, std::string>& slots);
    std::optional<std::map<std::string, PrefValue>> chosen_;
};

}  // namespace hl
