// The saved game as the browser's store keeps it: each key's value as [type, value] (type 0 an int,
// 1 a float, 2 a string), read and written as JSON between the game and the page.
#pragma once

#include <map>
#include <span>
#include <string>

#include "platform/store/store_backend.h"

namespace hl {

// The changes of one flush: {"key": [type, value], ...}; a key without a value is written as null.
std::string ChangesToJson(std::span<const PrefChange> changes);
// Every saved key from the page; an entry that is not a well-formed [type, value] is left out and
// counted in `skipped`. False (and nothing read) when the text is not a JSON object.
bool ValuesFromJson(const std::string& json, std::map<std::string, PrefValue>& out, int& skipped);

}  // namespace hl
