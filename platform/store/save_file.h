// A saved game as one self-describing text file, to carry a save to another machine or keep it
// safe: the format's name and version, the game's version, every key with its type and value,
// and a checksum over all of it. Reading checks the whole file and refuses it with a message
// naming what is wrong: another format, cut short, edited, a value of the wrong type or a float
// that is not finite.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/store_backend.h"

namespace hl {

inline constexpr std::string_view kSaveFormatName = "hybridlab-save";
inline constexpr int kSaveFormatVersion = 1;

// The file's text: indented for a file, one line when `oneLine` (for a clipboard).
std::string WriteSaveFile(const std::map<std::string, PrefValue>& values, std::string_view gameVersion,
                          bool oneLine);

struct SaveFileContent {
    std::string gameVersion;
    std::map<std::string, PrefValue> values;
};
// The content of a save file, or nothing with `error` saying what is wrong.
std::optional<SaveFileContent> ReadSaveFile(std::string_view text, std::string& error);

}  // namespace hl
