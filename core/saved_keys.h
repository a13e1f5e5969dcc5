// The fixed saved keys of the game: every key whose name does not come from a scene object. Names
// that the scenes contribute to keys (tubes, layers, parts) must not collide with these.
#pragma once

#include <string>
#include <vector>

namespace hl {

const std::vector<std::string>& FixedSavedKeys();

}  // namespace hl
