// How deep a JSON text nests, found by one pass over its characters and before any parser builds
// (and later copies, prints or frees) a tree of it: the tree's code recurses once per level, so a
// list nested a hundred thousand deep would run the stack out. Nothing the game reads nests deeper
// than a handful of levels.
#pragma once

#include <cstddef>
#include <string_view>

namespace hl {

// The deepest nesting any text read as JSON may have; deeper is refused before it is parsed.
inline constexpr std::size_t kMaxJsonDepth = 64;

// True when no list or object of `text` lies more than `bound` levels deep. Brackets inside
// strings do not count; the text need not be valid JSON (the parser judges that afterwards).
inline bool JsonDepthWithin(std::string_view text, std::size_t bound = kMaxJsonDepth) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > bound) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

}  // namespace hl
