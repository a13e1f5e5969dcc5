// A saved game as one self-describing text file, to carry a save to another machine or keep it
// safe: the format's name and version, the game's version, every key with its type and value,
// and a checksum over all of it. Reading checks the whole file and refuses it with a message
// naming what is wrong: another format, cut short, edited, a value of the wrong type or a float
// that is not finite.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/store_backend.h"

namespace hl {

inline constexpr std::string_view kSaveFormatName = "hybridlab-save";
inline constexpr int kSaveFormatVersion = 1;
// The most a save file may hold; a save of the game is a few kilobytes.
inline constexpr std::size_t kMaxSaveFileBytes = 16u << 20;

// The file's text: indented for a file, one line when `oneLine` (for a clipboard). `madeUtc`, when
// given, is the moment it was made ("2026-12-23T12:00:00Z"), which an import shows.
std::string WriteSaveFile(const std::map<std::string, PrefValue>& values, std::string_view gameVersion,
                          bool oneLine, std::string_view madeUtc = {});

struct SaveFileContent {
    std::string gameVersion;
    std::string madeUtc;  // empty in a file that does not say
    std::map<std::string, PrefValue> values;
};
// The content of a save file, or nothing with `error` saying what is wrong.
std::optional<SaveFileContent> ReadSaveFile(std::string_view text, std::string& error);

}  // namespace hl
