// Lists of names for error messages that say what would have been valid.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hl {

// "a, b, c"; "none" for an empty list.
std::string JoinNames(const std::vector<std::string>& names);

// The names a mistyped `wrong` most likely meant: those within a few edits of it (case ignored),
// nearest first, at most `limit`.
std::vector<std::string> CloseNames(std::string_view wrong, const std::vector<std::string>& names, size_t limit = 3);

// "did you mean X, Y?" when some names are close to `wrong`, else "expected one of: ..." with all.
std::string ValidNamesHint(std::string_view wrong, const std::vector<std::string>& names);

}  // namespace hl
