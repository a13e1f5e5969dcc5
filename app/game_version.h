#pragma once

namespace hl {

// The game's name, as `--version` prints it.
const char* GameName();
// The version string of this build of the game.
const char* GameVersion();

// The game's name on the machine: its data folder ($XDG_DATA_HOME/hybridlab) and the prefix of the
// settings it reads from the environment (HYBRIDLAB_PARAM_EVENTS_API_KEY).
inline constexpr const char* kGameName = "hybridlab";
inline constexpr const char* kGameEnvironmentPrefix = "HYBRIDLAB_";

}  // namespace hl
