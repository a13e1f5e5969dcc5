// The game's content folder: the build list of scenes, prefabs, sprite and sound recipes, data tables.
//
//   build.json         {"scenes": ["scenes/start.json", "scenes/laboratory.json", ...],  (index = build index)
//                       "showcases": [...]}  (self-running scenes, indices after the game's)
//   scenes/, prefabs/  scene and prefab files (JSON with comments; see scene_loader.h)
//   sprites.json, sprites/*.json   {"name": {recipe...}, ...}  pictures the front end draws
//   sounds.json, sounds/*.json     {"name": {recipe...}, ...}  sounds the front end synthesises
//   phrases/<lang>.json, clips/<name>.json, and data tables the game reads by path
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hl {

class Content {
public:
    // Reads build.json, sprites.json and sounds.json. False with a message naming the file.
    bool Load(const std::filesystem::path& dir, std::string& error);

    const std::filesystem::path& Dir() const { return dir_; }
    // Every scene file: the game's scenes, then the self-running ones of "showcases", which follow them
    // in build index.
    int SceneCount() const { return static_cast<int>(scenes_.size()); }
    // The game's own scenes (build.json "scenes"): those its flow moves between. A saved level index
    // beyond them is outside the build.
    int PlayableSceneCount() const { return playableCount_; }
    // The scene file of a build index, relative to the content folder; empty when out of range.
    std::string ScenePath(int buildIndex) const;

    // A JSON file of the content folder, parsed once (comments allowed). Null with an error that
    // names the file, the line and the column.
    const nlohmann::json* Json(const std::string& relativePath, std::string& error);
    // The JSON files of a folder of the content, as paths relative to the content folder, sorted.
    std::vector<std::string> JsonFilesIn(const std::string& relativeFolder) const;

    bool HasSprite(const std::string& name) const { return sprites_.contains(name); }
    bool HasSound(const std::string& name) const { return sounds_.contains(name); }
    const nlohmann::json& Sprites() const { return sprites_; }
    const nlohmann::json& Sounds() const { return sounds_; }

    // Parses JSON text with comments; on failure the error has the line and column.
    static bool ParseText(const std::string& text, const std::string& fileName, nlohmann::json& out,
                          std::string& error);

private:
    std::filesystem::path dir_;
    int playableCount_ = 0;
    std::vector<std::string> scenes_;
    nlohmann::json sprites_ = nlohmann::json::object();
    nlohmann::json sounds_ = nlohmann::json::object();
    std::map<std::string, std::unique_ptr<nlohmann::json>> cache_;
};

}  // namespace hl
