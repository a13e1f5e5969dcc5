#pragma once

namespace hl {

// The game's name, as `--version` prints it.
const char* GameName();
// The version string of this build of the game.
const char* GameVersion();

}  // namespace hl
