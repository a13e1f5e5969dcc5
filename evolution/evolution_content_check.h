// Content checks of the animal slots, run by the content check on every built scene: cost tables
// that are missing, short or hold a coefficient of exactly 1, and animal or container names that
// are not one of the eight.
#pragma once

#include <string>
#include <vector>

namespace hl {

class Content;
class Scene;

// One message per problem, each starting with `file` and the path of the component concerned.
std::vector<std::string> CheckEvolutionContent(const Scene& scene, Content& content, const std::string& file);

}  // namespace hl
