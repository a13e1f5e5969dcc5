/*
 * Turns a mistyped name into a hint for an error message. ValidNamesHint asks CloseNames for
 * candidates, which ranks the names by EditDistance, and JoinNames writes out the result. When
 * nothing is near enough, the full list is printed instead.
 */
#include "platform/scene/names.h"

#include <algorithm>
#include <cctype>

namespace hl {
namespace {

// tolower is undefined for negative values, which a plain char above 127 can be.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Levenshtein distance, case ignored.
size_t EditDistance(std::string_view a, std::string_view b) {
    // One row of the distance table is enough, as each cell needs just its left, upper and
    // upper-left neighbours.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // Holds the upper-left cell, which row[j] is about to overwrite.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            const size_t change = diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1);
            row[j] = std::min({change, above + 1, row[j - 1] + 1});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

std::vector<std::string> CloseNames(std::string_view wrong, const std::vector<std::string>& names, size_t limit) {
    // A third of the name may be wrong, at least two letters: "Buton" finds "Button", "Txt" finds "Text".
    const size_t allowed = std::max<size_t>(2, wrong.size() / 3);
    std::vector<std::pair<size_t, std::string>> near;
    for (const auto& n : names)
        if (const size_t d = EditDistance(wrong, n); d <= allowed) near.emplace_back(d, n);
    // Stable, so equally distant names keep their order in the list.
    std::stable_sort(near.begin(), near.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::string> out;
    for (size_t i = 0; i < near.size() && i < limit; ++i) out.push_back(near[i].second);
    return out;
}

std::string ValidNamesHint(std::string_view wrong, const std::vector<std::string>& names) {
    const auto close = CloseNames(wrong, names);
    if (!close.empty()) return "did you mean " + JoinNames(close) + "?";
    return "expected one of: " + JoinNames(names);
}

}  // namespace hl
