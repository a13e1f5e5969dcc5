// hybridlab: the desktop game, with `host` the headless host for tests, bots and tools, with
// `simulate` the balance simulator, `save` the saved game's tools, `collect` the analytics
// collector and `report` its report.
//
// This program runs the host, the simulator and the save tools itself. The window and the
// collector live in the programs beside it (hybridlab-window, hybridlab-collect), which it runs in
// its place with the same arguments: their graphics, network and database libraries then cost a
// host nothing at its start.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/game_version.h"
#include "app/host/exit_signals.h"
#include "app/host/host.h"
#include "app/host/host_flags.h"
#include "app/save/save_command.h"
#include "app/session/session_replay.h"
#include "app/sim/simulator.h"

namespace {

int RunHost(int argc, char** argv) {
    hl::HostFlags flags;
    std::string error;
    if (!hl::ParseHostFlags(argc, argv, 2, flags, error)) {
        std::cerr << "hybridlab host: " << error << "\n" << hl::HostUsage();
        return 2;
    }
    if (flags.help) {
        // The commands as this host answers them, straight from its table.
        hl::Host commands(flags.app);
        std::cout << hl::HostFlagsHelp() << "\nCommands:\n" << commands.Commands().Help();
        return 0;
    }
    if (flags.version) {
        std::cout << hl::GameName() << " " << hl::GameVersion() << "\n";
        return 0;
    }
    // Only a file is looked into first: a pipe's first line would be gone for the script.
    std::error_code ec;
    if (!flags.script.empty() && std::filesystem::is_regular_file(flags.script, ec) && hl::IsSessionFile(flags.script))
        return hl::ReplaySessionFile(flags, std::cout, std::cerr);
    hl::Host host(flags.app);
    host.SetFrameTime(1.0f / flags.fps);
    if (!host.Start(error)) {
        std::cerr << "hybridlab: " << error << "\n";
        return 1;
    }
    // Standard input, a script file or a pipe, read so that SIGTERM, SIGINT and SIGHUP end the run
    // the way a quit does.
    hl::CatchExitSignals();
    const int fd = flags.script.empty() ? STDIN_FILENO : ::open(flags.script.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::cerr << "hybridlab host: cannot read " << flags.script << "\n";
        return 2;
    }
    hl::LineReader reader(fd);
    const int code = host.Run([&reader](std::string& line) { return reader.Next(line); }, std::cout);
    if (fd != STDIN_FILENO) ::close(fd);
    return code;
}

// Replaces this process with the program `name` in this program's folder, keeping the arguments
// (and so the process id, which a window's signals and its lock rely on). Returns only on failure.
int RunBeside(const char* name, char** argv) {
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        std::cerr << "hybridlab: cannot find its own folder: " << std::strerror(errno) << "\n";
        return 127;
    }
    self[n] = '\0';
    const std::string program = (std::filesystem::path(self).parent_path() / name).string();
    argv[0] = const_cast<char*>(program.c_str());
    ::execv(program.c_str(), argv);
    std::cerr << "hybridlab: cannot start " << program << ": " << std::strerror(errno) << "\n";
    return 127;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "host") == 0) return RunHost(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "save") == 0) return hl::RunSaveCommand(argc, argv, 2, std::cin, std::cout, std::cerr);
    if (argc > 1 && std::strcmp(argv[1], "simulate") == 0) return hl::RunSimulate(argc, argv, 2);
    if (argc > 1 && (std::strcmp(argv[1], "collect") == 0 || std::strcmp(argv[1], "report") == 0))
        return RunBeside("hybridlab-collect", argv);
    return RunBeside("hybridlab-window", argv);
}
