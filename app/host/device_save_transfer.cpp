// A desktop's carried saves: one file, hybridlab-save.json, in the user's documents folder (the XDG
// documents folder), written beside and renamed into place; read back through the checks of
// `hybridlab save import`.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include <sstream>

#include "app/host/save_transfer.h"
#include "app/save/save_command.h"
#include "platform/store/store_file.h"

namespace hl {

namespace {

// The folder user-dirs.dirs gives for XDG_DOCUMENTS_DIR ("$HOME/..." or an absolute path).
std::optional<std::filesystem::path> UserDirsDocuments(const std::filesystem::path& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path file =
        (config && *config ? std::filesystem::path(config) : home / ".config") / "user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) return home / std::filesystem::path(value.substr(5)).relative_path();
        if (!value.empty() && value[0] == '/') return std::filesystem::path(value);
    }
    return std::nullopt;
}

// The user's documents folder: $XDG_DOCUMENTS_DIR, else the one user-dirs.dirs names, else ~/Documents.
std::filesystem::path DocumentsDir() {
    if (const char* dir = std::getenv("XDG_DOCUMENTS_DIR"); dir && *dir == '/') return dir;
    const char* homeEnv = std::getenv("HOME");
    const std::filesystem::path home = homeEnv && *homeEnv ? homeEnv : "/tmp";
    if (auto dir = UserDirsDocuments(home)) return *dir;
    return home / "Documents";
}

bool WriteInto(const std::filesystem::path& folder, const std::string& text, std::string& where,
                       std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path target = folder / kCarriedSaveName;
    std::filesystem::path temp = target;
    temp += ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << text;
        file.close();
        if (!file) {
            std::filesystem::remove(temp, ec);
            error = "cannot write " + target.string();
            return false;
        }
    }
    SyncPath(temp);
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        error = "cannot write " + target.string();
        return false;
    }
    where = target.string();
    return true;
}

// As `hybridlab save import` reads its FILE: a regular file of at most kMaxSaveFileBytes ("~/" is the
// home folder, as a player types it).
std::optional<std::string> ReadFrom(std::filesystem::path source, std::string& error) {
    const std::string typed = source.string();
    if (const char* home = std::getenv("HOME"); home && *home && (typed == "~" || typed.rfind("~/", 0) == 0))
        source = std::filesystem::path(home) / typed.substr(std::min<size_t>(2, typed.size()));
    if (source.empty()) {
        error = "no file given";
        return std::nullopt;
    }
    std::error_code ec;
    if (!std::filesystem::exists(source, ec)) {
        error = "no file " + source.string();
        return std::nullopt;
    }
    std::istringstream none;
    std::string text;
    if (!ReadSaveInput(source.string(), none, text, error)) return std::nullopt;
    return text;
}

}  // namespace

void InstallDeviceSaveFiles(SaveTransferHooks& hooks) {
    hooks.writeExport = [](const std::string& text, std::string& where, std::string& error) {
        return WriteInto(DocumentsDir(), text, where, error);
    };
    // The desktop portal's file dialog where the window has one and a portal answers; else a typed
    // path, starting from where "Export save" writes.
    hooks.chooseImport = [](const std::string& title, const SaveTransferHooks::Chosen& done, const SaveTransferHooks::AskPath& ask) {
        const std::string suggested = (DocumentsDir() / kCarriedSaveName).string();
        const SaveTransferHooks& current = CurrentSaveTransferHooks();
        if (!current.fileDialog) return ask(suggested);
        current.fileDialog(
            title,
            [done](const std::string& path) {
                std::string error;
                const std::optional<std::string> text = ReadFrom(path, error);
                done(text, path, error);
            },
            [ask, suggested] { ask(suggested); });
    };
    hooks.readPath = [](const std::string& path, std::string& error) { return ReadFrom(path, error); };
}

}  // namespace hl
