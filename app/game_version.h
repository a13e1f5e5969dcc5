#pragma once

namespace hl {

// The version string of this build of the game.
const char* GameVersion();

}  // namespace hl
