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
#include "platform/scene/text_field.h"
#include "platform/scene/ui.h"
#include "platform/store/clock.h"
#include "platform/store/pref_store.h"
#include "platform/store/save_file.h"

namespace hl {

// What the confirmation shows of a save.
struct SaveSummary {
    int32_t level = 1;
    float dna = 30;
    int32_t diamonds = 0;
    // When the file was made, in the device's time ("2026-03-01 10:00"); for a file that does not say,
    // when its game was last played; empty when neither is known.
    std::string made;
};
SaveSummary SummaryOf(const SaveFileContent& save, const Clock& clock);

// Every key the running game holds, its unflushed changes included.
std::map<std::string, PrefValue> CurrentValues(const PrefStore& store);

// The front end's side of a carried save; the app fills it in, the settings panel uses it. The panel
// writes and checks the file's text itself, so every front end carries the same file.
struct SaveTransferHooks {
    // Puts the save file's text where the player finds it: true with `where` (a path, or the name it
    // was downloaded as), which the phrase `exportedPhrase` tells the player.
    std::function<bool(const std::string& text, std::string& where, std::string& error)> writeExport;
    std::string exportedPhrase = "save.exported";
    // Lets the player choose a file and hands over its text (or nothing, with why), at once or later;
    // a choice given up hands over nothing at all. Where no file dialog answers it asks the player to
    // type the file's path instead, starting from `suggested`, and the panel reads it with readPath.
    using Chosen = std::function<void(std::optional<std::string> text, const std::string& where, const std::string& error)>;
    using AskPath = std::function<void(const std::string& suggested)>;
    std::function<void(const std::string& title, Chosen done, AskPath ask)> chooseImport;
    std::function<std::optional<std::string>(const std::string& path, std::string& error)> readPath;
    // A desktop's file dialog titled `title`, filled in by the window: `picked` with the chosen file's path, or
    // `noDialog` when none answers (both on the game's thread); a dialog closed without a file calls
    // neither. Empty where there is none (the host): the path is typed.
    std::function<void(const std::string& title, std::function<void(std::string path)> picked, std::function<void()> noDialog)>
        fileDialog;
    // Runs a task on the game's thread before its next frame, from any thread.
    std::function<void(std::function<void()> task)> toGame;
    // Replaces the store with `values` and starts the game again from it, after the current frame; when
    // the store cannot be written the game goes on as it was and `failed` is told.
    std::function<void(std::map<std::string, PrefValue> values, std::function<void()> failed)> replaceAndRestart;
    const void* owner = nullptr;  // the app that filled them in, which empties them when it ends
};
SaveTransferHooks& CurrentSaveTransferHooks();

// The device's files for the first two hooks: on a desktop a file in the user's documents folder
// (app/host/device_save_transfer.cpp), in a browser a download and the file picker (app/web).
void InstallDeviceSaveFiles(SaveTransferHooks& hooks);
inline constexpr const char* kCarriedSaveName = "hybridlab-save.json";

// The settings panel's export and import, with its confirmation panel.
class SaveTransferPanel : public Component {
    HL_COMPONENT(SaveTransferPanel)

    Ref<Text> messageText;       // where the file went, or why one was refused
    Ref<SceneObject> confirmPanel;  // shows what the chosen file holds, with Import and Cancel
    Ref<Text> summaryText;
    Ref<SceneObject> pathPanel;  // asks for a file's path where no file dialog answers
    Ref<TextField> pathField;

    void ExportSave();
    void ImportSave();
    void ImportTypedPath();  // the path typed into `pathField`
    void ConfirmImport();
    void CancelImport();

    void Describe(Fields& f) override;

private:
    void Say(const std::string& text);
    void ShowConfirm(bool shown);
    void AskForPath(const std::string& suggested);
    void HidePathPanel();
    void Chosen(const std::optional<std::string>& text, const std::string& where, const std::string& error);
    std::string Phrase(const std::string& key, const std::map<std::string, std::string>& slots);
    std::optional<std::map<std::string, PrefValue>> chosen_;
};

}  // namespace hl
