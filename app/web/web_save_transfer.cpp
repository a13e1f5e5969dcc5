// The browser's carried saves: "Export save" downloads the file `hybridlab save export` writes, and
// "Import save" opens the browser's file picker; the page hands the chosen file's bytes back here.
#include <emscripten.h>

#include <string>
#include <utility>

#include "app/host/save_transfer.h"
#include "app/web/web_bridge.h"
#include "platform/store/save_file.h"

namespace hl {

namespace {
// The panel waiting for the picker's file; a new press replaces it.
SaveTransferHooks::Chosen& WaitingForFile() {
    static SaveTransferHooks::Chosen done;
    return done;
}
}  // namespace

void InstallDeviceSaveFiles(SaveTransferHooks& hooks) {
    hooks.writeExport = [](const std::string& text, std::string& where, std::string&) {
        web::DownloadFile(kCarriedSaveName, text);
        where = kCarriedSaveName;
        return true;
    };
    hooks.exportedPhrase = "save.downloaded";
    hooks.chooseImport = [](const std::string&, const SaveTransferHooks::Chosen& done, const SaveTransferHooks::AskPath&) {
        WaitingForFile() = done;
        web::PickFile(kMaxSaveFileBytes);
    };
}

}  // namespace hl

// The picked file: its name and bytes; `state` 1 when it is larger than the bound given to the
// picker (nothing read), 2 when the browser could not read it.
extern "C" EMSCRIPTEN_KEEPALIVE void hl_file_chosen(const char* name, const char* bytes, int size, int state) {
    hl::SaveTransferHooks::Chosen done = std::exchange(hl::WaitingForFile(), {});
    if (!done) return;
    const std::string file = name ? name : "";
    if (state == 1)
        return done(std::nullopt, file, file + " holds more than " + std::to_string(hl::kMaxSaveFileBytes >> 20) + " MiB: not a save file");
    if (state != 0 || !bytes) return done(std::nullopt, file, "cannot read " + file);
    done(std::string(bytes, static_cast<size_t>(size)), file, "");
}
