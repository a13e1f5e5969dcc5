// The boosts' part of the content check: every reference a boost, professor, clock or motion
// component needs to do its work is set, and the objects it finds by position are there.
#pragma once

#include <string>
#include <vector>

namespace hl {

class Scene;

// Problems as "FILE: /Path/Of/Object#Type.field: what is wrong".
std::vector<std::string> CheckBoostContent(const Scene& scene, const std::string& file);

}  // namespace hl
