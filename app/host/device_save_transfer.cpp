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

// As `hybridlab save import` reads its FILE: a regular file of at most kMaxSaveFileBytes.
std::optional<std::string> ReadFrom(const std::filesystem::path& source, std::string& error) {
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
    hooks.chooseImport = [](const SaveTransferHooks::Chosen& done) {
        const std::filesystem::path source = DocumentsDir() / kCarriedSaveName;
        std::string error;
        const std::optional<std::string> text = ReadFrom(source, error);
        done(text, source.string(), error);
    };
}

}  // namespace hl
