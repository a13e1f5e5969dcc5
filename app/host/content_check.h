// The content check: loads every scene of a content folder and lists every problem found.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace hl {

// Every dangling reference, unknown type, field or action, malformed file, missing sprite or sound
// recipe, saved key formed twice by different objects, text a player reads without a phrase key, and
// phrase one language holds and another lacks. Empty when the content is sound.
std::vector<std::string> CheckContent(const std::filesystem::path& contentDir);

// The texts the game shows as they stand in every language: the labels its rules spell out in English
// ("Completed", "Today", the daily prizes, " / Tap", "You gain 2", ...) and the game's own name.
// Longest first, so that a longer one is taken whole before a shorter one inside it.
const std::vector<std::string>& LiteralTexts();

}  // namespace hl
