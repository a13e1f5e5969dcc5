// Scenes from content files, and the scene loader service (scenes by build index, background loads).
//
// A scene file:
//   { "name": "Laboratory",
//     "objects": [ OBJECT, ... ] }
// An OBJECT:
//   { "name": "Money", "active": true, "layer": "UI", "tag": "Untagged",
//     "position": [x, y, z], "rotation": z or [x, y, z], "scale": s or [x, y, z],
//     "size": [w, h], "pivot": [x, y],            (a size makes it an interface element)
//     "components": [ { "type": "Text", "enabled": true, FIELD: VALUE, ... }, ... ],
//     "children": [ OBJECT, ... ] }
// or an instance of a prefab (a file holding one OBJECT), with overrides:
//   { "prefab": "prefabs/slot_panel.json", "name": "Slot 3", "position": [...],
//     "set": { "Lock/Price#Text.text": "500", "#UnlockCharacterButton.slot": 3 },
//     "components": [...], "children": [...] }          (added to the instance)
// Field values: numbers, booleans, strings, arrays (vectors, colours, lists); colours also "#rrggbb[aa]".
// References are paths of object names, with "#Type" to pick a component:
//   "Canvas/Characters/Slot 3"   from the root of the file (the scene, or the prefab's root object)
//   "/Canvas/Money#Text"         from the scene root, also inside prefabs
//   "./Lock"  "."                from the prefab instance being built or overridden
// Bound calls (a button's onClick): [ { "target": "GameManager#GainIncoming", "action": "Claim",
//   "args": [ ... ] } ]  where an argument of a reference type is a path too.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/scene.h"

namespace hl {

class Content;
class Engine;

class SceneBuilder {
public:
    // With `collectAll` the builder goes on after an error and reports every one (the content check).
    SceneBuilder(Content& content, int buildIndex, bool collectAll = false);
    ~SceneBuilder();

    // Does the next piece of work: parse the file, build one root object, resolve references.
    // False once finished or failed.
    bool Step();
    void RunToEnd() { while (Step()) {} }
    float Progress() const;
    bool Finished() const { return finished_; }
    bool Failed() const { return !errors_.empty(); }
    const std::vector<std::string>& Errors() const { return errors_; }
    // The built scene, not yet live; null when the build failed.
    std::unique_ptr<Scene> Take();
    // Saved keys the scene's components form from object names, with the objects that form them.
    std::vector<std::pair<std::string, std::string>> SavedKeys() const;

private:
    struct Context;
    struct Pending;
    std::unique_ptr<SceneObject> BuildObject(const nlohmann::json& node, const Context& ctx, const std::string& where);
    void ApplyObjectKeys(SceneObject& o, const nlohmann::json& node, const std::string& where, bool isOverride);
    void AddComponents(SceneObject& o, const nlohmann::json& list, const Context& ctx, const std::string& where);
    void SetField(Component& c, const std::string& field, const nlohmann::json& value, const Context& ctx,
                  const std::string& where);
    void ApplyOverrides(SceneObject& instance, const nlohmann::json& set, const Context& ctx, const std::string& where);
    void ResolvePending();
    bool ResolvePath(const std::string& path, const Context& ctx, RefValue& out, std::string& error) const;
    // For an error: where a path of object names stops, and which names there are there.
    std::string MissingStepOfPath(std::string_view path, const Context& ctx) const;
    // Enters a prefab file on the way down; false, with the error given, for a cycle or a chain too deep.
    bool EnterPrefab(const std::string& file, const std::string& where);
    std::string PrefabFilesHint(const std::string& missing) const;
    void Error(const std::string& where, const std::string& message);

    static constexpr size_t kMaxPrefabNesting = 16;

    Content& content_;
    int buildIndex_;
    bool collectAll_;
    std::string file_;
    const nlohmann::json* doc_ = nullptr;
    std::unique_ptr<Scene> scene_;
    size_t nextRoot_ = 0;
    size_t rootCount_ = 0;
    bool parsed_ = false, finished_ = false;
    std::vector<std::string> prefabChain_;  // the prefab files being built, outermost first
    std::vector<Pending> pending_;
    std::vector<std::string> errors_;
};

// A background load whose hand-over waits to be allowed: its progress stops at 0.9 until then.
class AsyncLoad {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool allowSceneActivation = false;
    int BuildIndex() const { return buildIndex_; }

private:
    friend class SceneLoader;
    std::unique_ptr<SceneBuilder> builder_;
    std::unique_ptr<Scene> ready_;
    int buildIndex_ = -1;
    float progress_ = 0;
    bool done_ = false;
};

class SceneLoader {
public:
    SceneLoader(Engine& engine, Content& content) : engine_(engine), content_(content) {}

    // Opens a scene at the end of this frame, replacing the active one.
    bool Open(int buildIndex);
    // Opens a scene now (between frames: the host's `load`, the app's first scene).
    bool OpenNow(int buildIndex);
    // Starts building a scene a little every frame; it takes over once allowed and ready.
    std::shared_ptr<AsyncLoad> BeginLoad(int buildIndex);
    int ActiveIndex() const;
    // The game's own scenes; the showcases after them open by index too but are no level.
    int SceneCount() const;

    // The frame loop's step: advances background loads and hands over a released one.
    void Step();
    // A scene that failed to load; the app reports it and stops.
    const std::string& LastError() const { return lastError_; }
    void ClearError() { lastError_.clear(); }

private:
    std::unique_ptr<Scene> Build(int buildIndex);

    Engine& engine_;
    Content& content_;
    std::vector<std::shared_ptr<AsyncLoad>> loads_;
    std::string lastError_;
};

}  // namespace hl
