/*
 * Hands out the fixed name and the version from HYBRIDLAB_VERSION.
 */
#include "app/game_version.h"

namespace hl {

const char* GameName() { return "hybridlab"; }
const char* GameVersion() { return HYBRIDLAB_VERSION; }

}  // namespace hl
