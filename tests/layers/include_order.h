// The include rule of the code's layers: every #include of every file in a layered folder, checked
// against the order in docs/layers.txt.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hl::testing {

// Folders and their place in the order, lowest first; folders of one line share a place.
struct LayerOrder {
    struct Folder {
        std::string path;  // "core", "platform/scene"
        int rank;
    };
    std::vector<Folder> folders;

    // The folder a file or include path belongs to: the longest listed folder it lies in.
    const Folder* FolderOf(std::string_view path) const;
    // The top folders of the tree that hold layered code ("platform", "core", ...).
    std::vector<std::string> Tops() const;
};

// Reads the order; an empty order when the file cannot be read.
LayerOrder ReadLayerOrder(const std::filesystem::path& file);

// Every include that runs against the order, and every source file outside all layers, as
// "path:line: what is wrong" with paths relative to `root`.
std::vector<std::string> CheckIncludeOrder(const std::filesystem::path& root, const LayerOrder& order);

}  // namespace hl::testing
