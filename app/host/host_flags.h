// The headless host's command-line flags, after `hybridlab host`.
#pragma once

#include <string>

#include "app/host/game_app.h"

namespace hl {

struct HostFlags {
    AppOptions app;
    std::string script;
    float fps = 60;
    bool help = false;     // --help: the usage, the flags and the commands on stdout
    bool version = false;  // --version: the game's name and version on stdout
};

// False with a one-line message naming the bad flag.
bool ParseHostFlags(int argc, char** argv, int first, HostFlags& flags, std::string& error);

// "usage: hybridlab host [--data DIR] ...": the forms of the command, one a line.
std::string HostUsage();
// The usage, what the host does, and every flag with its meaning; the commands are listed after it.
std::string HostFlagsHelp();

}  // namespace hl
