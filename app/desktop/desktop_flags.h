// The desktop's command-line flags (listed in desktop.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/host/game_app.h"

namespace hl {

struct DesktopFlags {
    AppOptions app;
    std::string script;
    std::string screenshot;
    std::string recordSession;  // the session written as a host script
    std::optional<int64_t> frames;
    int windowWidth = 0, windowHeight = 0;  // 0: fitted to the screen
};

// False with a message naming the bad flag.
bool ParseDesktopFlags(int argc, char** argv, int firstArg, DesktopFlags& flags, std::string& error);

}  // namespace hl
