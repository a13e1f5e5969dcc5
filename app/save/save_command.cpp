/*
 * Carries out `hybridlab save`, which moves the saved game between its store and a single file and
 * reports on the store's health. The arguments are parsed into one SaveArgs, which RunSaveCommand
 * hands to the export, import or check step. Export and import refuse a folder that a running game
 * holds; check takes no lock and only reads. Exit codes are 2 for a wrong command line, 1 for a
 * failed or refused operation and for a store that is not sound, and 0 otherwise. Results go to
 * `out` and complaints to `err`, because an export may send the save itself through `out`.
 */
#include "app/save/save_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_version.h"
#include "app/host/flag_table.h"
#include "app/host/game_app.h"
#include "platform/store/clock.h"
#include "platform/store/folder_lock.h"
#include "platform/store/save_file.h"
#include "platform/store/sqlite_backend.h"
#include "platform/store/store_backups.h"
#include "platform/store/store_file.h"

namespace hl {
namespace {

// %g keeps six significant digits and drops trailing zeros: -12.5 prints as "-12.5" and -1234567
// as "-1.23457e+06", so the text is for reading and not for storing.
std::string FormatFloatText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

constexpr const char* kFileNote = "FILE \"-\" writes to standard output or reads standard input, as one line of text.\n";

// Filled by ParseArgs. `file` stays empty for check, and `dataDir` can stay empty when help was
// asked for, so neither is to be used before `help` has been tested.
struct SaveArgs {
    std::string verb;
    std::string file;
    std::filesystem::path dataDir;
    bool help = false;
};

// The table writes into the fields of `args` while it parses, so `args` must outlive it. Callers
// that only want the usage or help text pass a throwaway.
FlagTable SaveTable(SaveArgs& args) { return FlagTable("hybridlab save").Data(args.dataDir).Help(args.help); }

std::string SaveUsage() {
    SaveArgs unused;
    return SaveTable(unused).Usage({"export FILE", "import FILE", "check"}) + kFileNote;
}

bool ParseArgs(int argc, char** argv, int first, SaveArgs& args, std::string& error) {
    std::vector<std::string> positional;
    if (!SaveTable(args).Parse(argc, argv, first, error, &positional)) return false;
    // Help wins over a missing or wrong subcommand, so it is tested before the positional
    // arguments are looked at.
    if (args.help) return true;
    if (positional.empty()) {
        error = "no subcommand";
        return false;
    }
    args.verb = positional[0];
    // With the verb removed, only files are left to count: "export a.json" leaves one, which is
    // what export wants, and "check a.json" leaves one where none is allowed.
    positional.erase(positional.begin());
    if (args.verb != "export" && args.verb != "import" && args.verb != "check") {
        error = "unknown subcommand " + args.verb;
        return false;
    }
    const size_t wanted = args.verb == "check" ? 0 : 1;
    if (positional.size() != wanted) {
        error = wanted ? args.verb + " needs one FILE" : "check takes no FILE";
        return false;
    }
    if (wanted) args.file = positional[0];
    if (args.dataDir.empty()) args.dataDir = DefaultDataDir(kGameName);
    return true;
}

const char* HealthName(StoreHealth health) {
    // There is no default case, so a compiler that checks enum switches can point out a health
    // that has no name yet; the "?" below serves a value outside the enum.
    switch (health) {
    case StoreHealth::Sound: return "sound";
    case StoreHealth::BadRows: return "sound but for unreadable rows";
    case StoreHealth::Fresh: return "empty";
    case StoreHealth::Damaged: return "damaged";
    case StoreHealth::Foreign: return "not a store of this game";
    case StoreHealth::Newer: return "from a newer version of the game";
    case StoreHealth::Unreadable: return "cannot be read";
    }
    return "?";
}

// Balances the game reads as 0, which a damaged store or a forged file may hold.
std::vector<std::string> BalanceNotes(const std::map<std::string, PrefValue>& values) {
    std::vector<std::string> notes;
    // The test is written as !(x >= 0) so that NaN, for which every comparison is false, gets a
    // note as well. An entry of another type than the one looked for gets none.
    if (auto it = values.find("Money"); it != values.end())
        if (const float* f = std::get_if<float>(&it->second); f && !(*f >= 0))
            notes.push_back("\"Money\" holds a negative DNA balance (" + FormatFloatText(*f) + "): the game reads it as 0");
    if (auto it = values.find("Diamonds"); it != values.end())
        if (const int32_t* i = std::get_if<int32_t>(&it->second); i && *i < 0)
            notes.push_back("\"Diamonds\" holds a negative balance (" + std::to_string(*i) + "): the game reads it as 0");
    return notes;
}

int Export(const SaveArgs& args, std::ostream& out, std::ostream& err) {
    const std::filesystem::path store = StorePathIn(args.dataDir);
    std::error_code ec;
    if (!std::filesystem::exists(store, ec)) {
        err << "hybridlab save export: no saved game here (" << store.string() << "); nothing was written\n";
        return 1;
    }
    // A running game's last changes are not in the file yet: the export waits for it to close.
    FolderLock::Outcome outcome;
    std::string lockError;
    // Held in a named variable until the function returns, so that no game can open the folder
    // between the check and the finished file. HeldElsewhere is the only outcome that stops the
    // export.
    const std::unique_ptr<FolderLock> lock = FolderLock::Take(store, outcome, lockError);
    if (outcome == FolderLock::Outcome::HeldElsewhere) {
        err << "hybridlab save export: " << kAlreadyOpenMessage << "\n";
        return 1;
    }
    StoreCheck check = CheckStoreFile(store);
    // A store with some unreadable rows is still exported: the readable values go into the file,
    // and each row left out is named on `err`.
    if (check.health != StoreHealth::Sound && check.health != StoreHealth::BadRows) {
        err << "hybridlab save export: " << store.string() << " is " << HealthName(check.health)
            << (check.problem.empty() ? "" : " (" + check.problem + ")")
            << "; nothing was written (`hybridlab save check` lists the backups)\n";
        return 1;
    }
    for (const std::string& row : check.badRows) err << "hybridlab save export: left out: " << row << "\n";
    const bool toStdout = args.file == "-";
    const std::string text = WriteSaveFile(check.values, GameVersion(), toStdout,
                                           FormatIso8601Utc(SystemClock().UtcNowTicks()));
    if (toStdout) {
        out << text;
        // Flushed before the stream is tested, since a full disk or a closed pipe may show only
        // when the buffered text is really written.
        out.flush();
        return out ? 0 : 1;
    }
    // Written beside its place and renamed, so a failed export never leaves half a file.
    const std::filesystem::path target = args.file;
    // The temporary file lies in the target's own folder, so the rename stays within one file
    // system. The process id keeps two exports apart: save.json becomes save.json.tmp-4242 for
    // process 4242.
    std::filesystem::path temp = target;
    temp += ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << text;
        // Closed by hand because closing writes out the last buffered bytes; a failure there sets
        // the stream's state, which the next test sees.
        file.close();
        if (!file) {
            err << "hybridlab save export: cannot write " << temp.string() << "\n";
            std::filesystem::remove(temp, ec);
            return 1;
        }
    }
    // Synced before the rename, so that after a crash the final name does not stand for contents
    // that never reached the disk.
    SyncPath(temp);
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        // The message is printed before the clean-up, because remove writes its own result into
        // the same `ec`.
        err << "hybridlab save export: cannot write " << target.string() << ": " << ec.message() << "\n";
        std::filesystem::remove(temp, ec);
        return 1;
    }
    out << "exported " << check.values.size() << " keys to " << target.string() << "\n";
    return 0;
}

int Import(const SaveArgs& args, std::istream& in, std::ostream& out, std::ostream& err) {
    std::string text, error;
    if (!ReadSaveInput(args.file, in, text, error)) {
        err << "hybridlab save import: " << error << "; the current save is untouched\n";
        return 1;
    }
    // The text is parsed in full before the store is opened, so a refused file leaves the store
    // and its backups as they were.
    std::optional<SaveFileContent> content = ReadSaveFile(text, error);
    if (!content) {
        err << "hybridlab save import: refused: " << error << "; the current save is untouched\n";
        return 1;
    }
    // Opening the store checks it and backs it up before anything is written; a game playing on the
    // folder would write its own over the import at its next save, so that folder is refused.
    SqliteBackendOptions options;
    // The backend takes the folder lock when it is built and keeps it until this function returns,
    // so HeldByAnother must be asked before anything is written.
    options.lockFolder = true;
    SqliteBackend backend(StorePathIn(args.dataDir), options);
    if (backend.HeldByAnother()) {
        err << "hybridlab save import: " << kAlreadyOpenMessage << "\n";
        return 1;
    }
    if (!backend.ReplaceAll(content->values)) {
        err << "hybridlab save import: the save in " << args.dataDir.string()
            << " cannot be written; the current save is untouched\n";
        return 1;
    }
    // Odd balances do not stop an import: the values are stored as the file gives them, and the
    // notes follow once the store has been replaced.
    for (const std::string& note : BalanceNotes(content->values)) err << "hybridlab save import: note: " << note << "\n";
    out << "imported " << content->values.size() << " keys (saved by version " << content->gameVersion
        << ") into " << StorePathIn(args.dataDir).string() << "\n";
    return 0;
}

int Check(const SaveArgs& args, std::ostream& out) {
    const std::filesystem::path store = StorePathIn(args.dataDir);
    std::error_code ec;
    StoreCheck check;
    if (!std::filesystem::exists(store, ec)) {
        out << "store: " << store.string() << ": none yet\n";
    } else {
        check = CheckStoreFile(store);
        out << "store: " << store.string() << ": " << HealthName(check.health);
        if (check.health == StoreHealth::Sound || check.health == StoreHealth::BadRows)
            out << ", " << check.values.size() << " keys";
        if (!check.problem.empty()) out << " (" << check.problem << ")";
        out << "\n";
        for (const std::string& row : check.badRows) out << "  unreadable row: " << row << "\n";
        for (const std::string& note : BalanceNotes(check.values)) out << "  note: " << note << "\n";
    }
    // Backups are listed even when there is no store, since that is when a player may need them.
    const std::vector<BackupFile> backups = ListBackups(BackupFolderOf(store));
    out << "backups: " << backups.size() << "\n";
    bool chosen = false;
    for (const BackupFile& backup : backups) {
        StoreCheck b = CheckStoreFile(backup.path);
        out << "  " << FormatIso8601Utc(backup.utcTicks) << "  " << backup.path.filename().string() << "  "
            << HealthName(b.health);
        if (b.health == StoreHealth::Sound) out << ", " << b.values.size() << " keys";
        else if (!b.problem.empty()) out << " (" << b.problem << ")";
        // The mark goes to the first backup, in the order of the list, that is fully sound; one
        // with unreadable rows is passed over, and `chosen` keeps later ones from being marked
        // too.
        if (!chosen && b.health == StoreHealth::Sound) {
            out << "  <- would be restored";
            chosen = true;
        }
        out << "\n";
    }
    // A store that does not exist yet counts as healthy and gives 0. One with unreadable rows
    // gives 1, although export accepts it.
    return check.health == StoreHealth::Sound || !std::filesystem::exists(store, ec) ? 0 : 1;
}

// Reads up to one byte past the bound, so that a longer input is told from one of the bound's size.
bool ReadBounded(std::istream& from, std::string& text) {
    text.clear();
    // Input arrives in pieces of 64 KiB and the loop stops once the bound is passed, so `text` can
    // end up to one piece over it. The last piece is usually short, which puts the stream in a
    // failed state; testing gcount and not the stream keeps those bytes.
    char buffer[1 << 16];
    while (text.size() <= kMaxSaveFileBytes && from.read(buffer, sizeof buffer).gcount() > 0)
        text.append(buffer, size_t(from.gcount()));
    return text.size() <= kMaxSaveFileBytes;
}

}  // namespace

bool ReadSaveInput(const std::string& file, std::istream& in, std::string& text, std::string& error) {
    // The shift by 20 turns bytes into MiB, so the message follows the constant if it changes.
    const std::string tooBig = "more than " + std::to_string(kMaxSaveFileBytes >> 20) + " MiB: not a save file";
    if (file == "-") {
        if (ReadBounded(in, text)) return true;
        error = "standard input holds " + tooBig;
        return false;
    }
    struct stat info {};
    // stat follows symbolic links, so a link is judged by the file it leads to.
    if (::stat(file.c_str(), &info) != 0) {
        error = "cannot read " + file + ": " + std::strerror(errno);
        return false;
    }
    // A folder or a device is never a save; a pipe (a shell's <(...)) is read like a file.
    if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode)) {
        error = file + (S_ISDIR(info.st_mode) ? " is a folder" : " is a device or socket") + ", not a save file";
        return false;
    }
    // Only a regular file tells its size beforehand, which spares reading one that is too large.
    // ReadBounded below still applies the bound to pipes and to a file that grows meanwhile.
    if (S_ISREG(info.st_mode) && uint64_t(info.st_size) > kMaxSaveFileBytes) {
        error = file + " holds " + tooBig;
        return false;
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        error = "cannot read " + file;
        return false;
    }
    if (!ReadBounded(stream, text)) {
        error = file + " holds " + tooBig;
        return false;
    }
    // The end of the file sets other flags than bad, so this catches only a read error midway,
    // which would otherwise pass as a shorter file.
    if (stream.bad()) {
        error = "cannot read " + file;
        return false;
    }
    return true;
}

int RunSaveCommand(int argc, char** argv, int first, std::istream& in, std::ostream& out,
                   std::ostream& err) {
    SaveArgs args;
    std::string error;
    if (!ParseArgs(argc, argv, first, args, error)) {
        err << "hybridlab save: " << error << "\n" << SaveUsage();
        return 2;
    }
    if (args.help) {
        SaveArgs unused;
        out << SaveUsage() << "\nThe saved game as one file: export writes it, import checks it, backs up the current\n"
                              "save and replaces it, check tells the store's health.\n\nFlags:\n"
            << SaveTable(unused).FlagsHelp();
        return 0;
    }
    if (args.verb == "export") return Export(args, out, err);
    if (args.verb == "import") return Import(args, in, out, err);
    // ParseArgs lets only three verbs through, so what is left here is check; a new verb needs its
    // own line above.
    return Check(args, out);
}

}  // namespace hl
