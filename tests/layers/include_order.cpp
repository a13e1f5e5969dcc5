/*
 * Reads a ranked list of folders and reports the includes that reach from a lower folder into a
 * higher one. Each line of the list that names a folder becomes one rank; the check then walks the
 * top folders, finds the folder of every source file and of every include by path prefix, and
 * compares the two ranks. Paths are matched as text, relative to the root and with forward
 * slashes, so they are brought to that form first. An include that falls in no listed folder, such
 * as <string>, is passed over.
 */
#include "include_order.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace hl::testing {

namespace {

// The slash after the prefix keeps "platformer/x.h" out of "platform". The size test comes first
// so that the index stays in range.
bool LiesIn(std::string_view path, std::string_view folder) {
    return path.size() > folder.size() && path.substr(0, folder.size()) == folder && path[folder.size()] == '/';
}

bool IsSource(const fs::path& file) {
    static const std::set<std::string> kExtensions = {".h", ".hpp", ".cpp", ".cc"};
    return kExtensions.count(file.extension().string()) > 0;
}

// What an include names, relative to the root: a path beside the including file when one exists
// there ("../core/money.h"), else the path from the root as the build's include directory reads it.
std::string IncludedPath(const fs::path& root, const fs::path& includer, const std::string& written) {
    const fs::path beside = (includer.parent_path() / written).lexically_normal();
    if (fs::exists(beside)) return beside.lexically_relative(root).generic_string();
    return fs::path(written).lexically_normal().generic_string();
}

}  // namespace

// The result points into `folders` and is good only until that vector changes; null means no
// folder holds the path.
const LayerOrder::Folder* LayerOrder::FolderOf(std::string_view path) const {
    const Folder* best = nullptr;
    // Only a longer match replaces the best one, so a folder listed twice keeps its first, lower
    // rank.
    for (const Folder& f : folders)
        if (LiesIn(path, f.path) && (!best || f.path.size() > best->path.size())) best = &f;
    return best;
}

std::vector<std::string> LayerOrder::Tops() const {
    std::vector<std::string> tops;
    for (const Folder& f : folders) {
        // Without a slash, find gives npos and the whole path is the top: "platform/store" gives
        // "platform", "core" stays "core".
        std::string top = f.path.substr(0, f.path.find('/'));
        if (std::find(tops.begin(), tops.end(), top) == tops.end()) tops.push_back(top);
    }
    return tops;
}

LayerOrder ReadLayerOrder(const fs::path& file) {
    LayerOrder order;
    std::ifstream in(file);
    std::string line;
    int rank = 0;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string folder;
        bool any = false;
        while (words >> folder) {
            while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
            order.folders.push_back({folder, rank});
            any = true;
        }
        // Blank and comment lines name no folder and so use up no rank.
        if (any) ++rank;
    }
    return order;
}

std::vector<std::string> CheckIncludeOrder(const fs::path& root, const LayerOrder& order) {
    // Anchored at the start of the line, so an include behind // does not count.
    static const std::regex kInclude(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<std::string> problems;
    std::vector<fs::path> files;
    for (const std::string& top : order.Tops()) {
        // A listed folder may be absent from the tree, as in the small trees of the tests.
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top))
            if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting gives the problems the same order on every
    // run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string name = file.lexically_relative(root).generic_string();
        const LayerOrder::Folder* own = order.FolderOf(name);
        if (!own) {
            problems.push_back(name + ":1: lies in no layer; add its folder to the layer order");
            continue;
        }
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, kInclude)) continue;
            const std::string included = IncludedPath(root, file, match[1].str());
            const LayerOrder::Folder* target = order.FolderOf(included);
            // Equal ranks pass, so folders that share a line may include each other.
            if (!target || target->rank <= own->rank) continue;
            problems.push_back(name + ":" + std::to_string(number) + ": includes " + included + " of " + target->path +
                               ", a layer above " + own->path +
                               "; move the code down, or reach it through a hook that " + own->path + " owns");
        }
    }
    return problems;
}

}  // namespace hl::testing
