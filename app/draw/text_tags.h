// The rich-text tags a label's text may hold, which every front end leaves out of the drawn text.
#pragma once

#include <string>

namespace hl {

// Drops the rich-text tags the label format allows (<b>, <color=...>, <size=...>) from the drawn text.
std::string StripTags(const std::string& text);

}  // namespace hl
