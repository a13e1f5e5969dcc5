// The desktop's command-line flags (what they do is in desktop.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/host/game_app.h"

namespace hl {

struct DesktopFlags {
    AppOptions app;
    std::string script;
    std::string screenshot;
    std::string recordSession;  // the session written as a host script
    std::string scene;   // --scene NAME: a showcase scene played by itself, on a store of its own
    std::string record;  // --record DIR: the showcase recorded to DIR as numbered PNGs (and a video)
    std::optional<int64_t> frames;
    int windowWidth = 0, windowHeight = 0;  // 0: fitted to the screen
    bool help = false;     // --help: the usage, the flags and the script commands on stdout
    bool version = false;  // --version: the game's name and version on stdout
};

// False with a one-line message naming the bad flag.
bool ParseDesktopFlags(int argc, char** argv, int firstArg, DesktopFlags& flags, std::string& error);

// "usage: hybridlab [--data DIR] ...": the forms of the program, one a line.
std::string DesktopUsage();
// The usage, what the window does, and every flag with its meaning (the showcase scenes of the content
// folder with --scene); the script commands follow it.
std::string DesktopFlagsHelp(const std::vector<std::string>& showcases = {});

}  // namespace hl
