/*
 * Loads a content folder into memory: the scene list and the merged sprite and sound recipes. Load
 * starts from build.json and reads every document through Json, which caches what ParseText
 * accepts. The first problem ends the load with a message naming the file, by which time the
 * folder and cache have already been switched.
 */
#include "platform/scene/content.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace hl {

bool Content::ParseText(const std::string& text, const std::string& fileName, nlohmann::json& out,
                        std::string& error) {
    try {
        // No callback, exceptions on, comments ignored; the catch below depends on the exceptions.
        out = nlohmann::json::parse(text, nullptr, true, true);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // The byte offset points just past the fault: turn it into a line and a column.
        size_t line = 1, column = 1;
        const size_t end = std::min(e.byte > 0 ? e.byte - 1 : 0, text.size());
        for (size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') { ++line; column = 1; }
            else ++column;
        }
        std::string what = e.what();
        if (auto pos = what.find("syntax error"); pos != std::string::npos) what = what.substr(pos);
        error = fileName + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what;
        return false;
    }
}

// The cache owns the returned document, so the pointer must not be used after Load clears it. A
// failed read or parse is not cached, and the next call tries the file again.
const nlohmann::json* Content::Json(const std::string& relativePath, std::string& error) {
    if (auto it = cache_.find(relativePath); it != cache_.end()) return it->second.get();
    const std::filesystem::path full = dir_ / relativePath;
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        error = full.string() + ": cannot read the file";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto doc = std::make_unique<nlohmann::json>();
    if (!ParseText(text.str(), full.string(), *doc, error)) return nullptr;
    return (cache_[relativePath] = std::move(doc)).get();
}

// Paths come back relative to the content folder, ready for Json. A missing folder gives an empty
// list, and sorting removes the file system's arbitrary order.
std::vector<std::string> Content::JsonFilesIn(const std::string& relativeFolder) const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / relativeFolder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
            out.push_back((std::filesystem::path(relativeFolder) / entry.path().filename()).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

bool Content::Load(const std::filesystem::path& dir, std::string& error) {
    dir_ = dir;
    cache_.clear();
    const nlohmann::json* build = Json("build.json", error);
    if (!build) return false;
    const std::string buildFile = (dir_ / "build.json").string();
    if (!build->is_object() || !build->contains("scenes") || !(*build)["scenes"].is_array()) {
        error = buildFile + ": expected {\"scenes\": [scene file, ...]}";
        return false;
    }
    scenes_.clear();
    // Both lists share one index range, scenes first. With three scenes and two showcases
    // playableCount_ is 3, and the showcases take indices 3 and 4.
    for (const char* list : {"scenes", "showcases"}) {
        if (!build->contains(list)) continue;
        if (!(*build)[list].is_array()) {
            error = buildFile + ": " + list + ": expected a list of scene files";
            return false;
        }
        for (const auto& s : (*build)[list]) {
            if (!s.is_string()) {
                error = buildFile + ": " + list + ": expected file names";
                return false;
            }
            scenes_.push_back(s.get<std::string>());
        }
        if (std::string(list) == "scenes") playableCount_ = static_cast<int>(scenes_.size());
    }
    // Recipes come from sprites.json / sounds.json and from every file of the sprites/ and sounds/
    // folders, so that each part of the game keeps its pictures beside its own content.
    for (auto [name, target] : {std::pair{"sprites", &sprites_}, std::pair{"sounds", &sounds_}}) {
        *target = nlohmann::json::object();
        // The single file goes first, then the folder's files by name, so a duplicate is reported
        // against the same file on every machine.
        std::vector<std::string> files;
        if (std::filesystem::exists(dir_ / (std::string(name) + ".json"))) files.push_back(std::string(name) + ".json");
        std::error_code ec;
        if (std::filesystem::is_directory(dir_ / name, ec)) {
            std::vector<std::string> more;
            for (const auto& e : std::filesystem::directory_iterator(dir_ / name, ec))
                if (e.path().extension() == ".json") more.push_back(std::string(name) + "/" + e.path().filename().string());
            std::sort(more.begin(), more.end());
            files.insert(files.end(), more.begin(), more.end());
        }
        for (const auto& file : files) {
            const nlohmann::json* doc = Json(file, error);
            if (!doc) return false;
            if (!doc->is_object()) {
                error = (dir_ / file).string() + ": expected an object of recipe names";
                return false;
            }
            for (auto& [key, recipe] : doc->items()) {
                // Names must be unique across all files of one kind, though a sprite and a sound
                // may share one, since each kind has its own target.
                if (target->contains(key)) {
                    error = (dir_ / file).string() + ": recipe \"" + key + "\" is defined twice";
                    return false;
                }
                (*target)[key] = recipe;
            }
        }
    }
    return true;
}

// An index out of range gives an empty string.
std::string Content::ScenePath(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= SceneCount()) return {};
    return scenes_[static_cast<size_t>(buildIndex)];
}

}  // namespace hl
