// Read before every source by GCC 12 only (the build's -include): its -Wrestrict warns inside
// libstdc++'s own string copies (char_traits.h) wherever it inlines a concatenation such as
// "." + text.substr(1), where nothing overlaps. <string> comes in here first with that one warning
// off, so the silence covers the library's lines alone and the game's code keeps the warning.
#pragma once

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#include <string>
#pragma GCC diagnostic pop
