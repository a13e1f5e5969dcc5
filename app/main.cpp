// hybridlab: the desktop game, with `host` the headless host for tests, bots and tools, with
// `simulate` the balance simulator, `collect` the analytics collector.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/collect/collector.h"
#include "app/collect/report.h"
#include "app/desktop/desktop.h"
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

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "host") == 0) return RunHost(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "save") == 0) return hl::RunSaveCommand(argc, argv, 2, std::cin, std::cout, std::cerr);
    if (argc > 1 && std::strcmp(argv[1], "simulate") == 0) return hl::RunSimulate(argc, argv, 2);
    if (argc > 1 && std::strcmp(argv[1], "collect") == 0) return hl::RunCollect(argc, argv, 2);
    if (argc > 1 && std::strcmp(argv[1], "report") == 0) return hl::RunReport(argc, argv, 2);
    return hl::RunDesktop(argc, argv, 1);
}
