#include "platform/scene/scene_loader.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/scene/content.h"
#include "platform/scene/engine.h"
#include "platform/scene/names.h"
#include "platform/scene/registry.h"

namespace hl {

using nlohmann::json;

// Where paths of a file are resolved from.
struct SceneBuilder::Context {
    // Plain paths such as "Lock/Icon" start here when it is set. In a scene file, plain paths
    // start at the scene's roots instead.
    SceneObject* fileRoot = nullptr;      // the prefab's root object; null in a scene file
    // Paths that begin with "./" start here. It differs from fileRoot where a prefab's file holds
    // an instance of another prefab.
    SceneObject* instanceRoot = nullptr;  // the prefab instance being built or overridden
    std::string file;
    bool atPrefabRoot = false;            // the next object built is a prefab file's root
};

// A reference or bound call, resolved once every object exists.
struct SceneBuilder::Pending {
    // The entry keeps its own copy of the JSON value and of the context, so the path is later
    // resolved as seen from the place where it was written. The raw pointers in the context stay
    // good because objects are held by unique_ptr: moving the owner into a parent or the scene
    // does not move the object.
    Ref<Component> component;
    std::string field;
    json value;
    Context ctx;
    std::string where;
};

// With collectAll the build goes on past errors, so that one run reports as many as it can reach.
// Without it, the Step that recorded an error ends the build, though that Step may have recorded
// several.
SceneBuilder::SceneBuilder(Content& content, int buildIndex, bool collectAll)
    : content_(content), buildIndex_(buildIndex), collectAll_(collectAll) {}

SceneBuilder::~SceneBuilder() = default;

// There are no warnings: any entry in errors_ makes Take return null, even one for an unknown key.
void SceneBuilder::Error(const std::string& where, const std::string& message) {
    errors_.push_back(where + ": " + message);
}

// Suggests file names close to the missing one, or lists the folder's prefab files when none is
// close.
std::string SceneBuilder::PrefabFilesHint(const std::string& missing) const {
    // Names are compared without their folder, which they share.
    const std::filesystem::path wanted(missing);
    const std::vector<std::string> files = content_.JsonFilesIn(wanted.parent_path().generic_string());
    std::vector<std::string> names;
    for (const auto& f : files) names.push_back(std::filesystem::path(f).filename().string());
    std::vector<std::string> close = CloseNames(wanted.filename().string(), names);
    if (close.empty()) return "the prefab files there: " + JoinNames(files);
    // The folder is put back so that the suggestion can be copied as it is into the "prefab" key.
    for (auto& c : close) c = (wanted.parent_path() / c).generic_string();
    return "did you mean " + JoinNames(close) + "?";
}

// When this returns true the file is on the chain and the caller must pop it on each way out. When
// it returns false nothing was pushed.
bool SceneBuilder::EnterPrefab(const std::string& file, const std::string& where) {
    // Prefabs within prefabs, each file at most once on the way down: a cycle is named once, as the
    // chain of files that closes it.
    const auto again = std::find(prefabChain_.begin(), prefabChain_.end(), file);
    if (again != prefabChain_.end() || prefabChain_.size() >= kMaxPrefabNesting) {
        std::string chain;
        // For a cycle the text starts at the file's earlier place in the chain: with A, B, C open
        // and B asked for again it reads "B -> C -> B". For too deep a nesting the whole chain is
        // shown.
        for (auto it = again != prefabChain_.end() ? again : prefabChain_.begin(); it != prefabChain_.end(); ++it)
            chain += *it + " -> ";
        chain += file;
        Error(where, again != prefabChain_.end()
                         ? "prefab \"" + file + "\" includes itself: " + chain
                         : "prefabs nest deeper than " + std::to_string(kMaxPrefabNesting) + ": " + chain);
        return false;
    }
    prefabChain_.push_back(file);
    return true;
}

// Reading the document counts for 0.1 and the roots share 0.8, so with one of four roots built
// this gives 0.3. A scene without roots goes straight to 0.9, which is held until the references
// are resolved.
float SceneBuilder::Progress() const {
    if (finished_) return 1;
    if (!parsed_) return 0;
    return 0.1f + 0.8f * (rootCount_ ? static_cast<float>(nextRoot_) / static_cast<float>(rootCount_) : 1.0f);
}

// Returns true while work is left. A scene of three roots takes five calls: one to read, three to
// build, and a fifth that resolves references and returns false, as a failure does too. Check the
// errors to tell the two apart.
bool SceneBuilder::Step() {
    if (finished_) return false;
    auto fail = [this] {
        finished_ = true;
        scene_.reset();
        return false;
    };
    if (!parsed_) {
        file_ = content_.ScenePath(buildIndex_);
        if (file_.empty()) {
            Error("scene " + std::to_string(buildIndex_), "no scene with that build index (build.json lists " +
                                                              std::to_string(content_.SceneCount()) + ")");
            return fail();
        }
        std::string error;
        // The pointer is kept between steps, so the document must stay alive and unchanged until
        // the last root is built.
        doc_ = content_.Json(file_, error);
        if (!doc_) {
            errors_.push_back(error);
            return fail();
        }
        if (!doc_->is_object() || !doc_->contains("objects") || !(*doc_)["objects"].is_array()) {
            Error(file_, "expected {\"name\": ..., \"objects\": [...]}");
            return fail();
        }
        for (auto& [key, v] : doc_->items())
            if (key != "name" && key != "objects") Error(file_, "unknown key \"" + key + "\" (expected name, objects)");
        // Without a "name" key the scene is called after its file: "Main.json" gives "Main".
        const std::string name = doc_->value("name", std::filesystem::path(file_).stem().string());
        scene_ = std::make_unique<Scene>(name, buildIndex_);
        rootCount_ = (*doc_)["objects"].size();
        parsed_ = true;
        return collectAll_ || errors_.empty() ? true : fail();
    }
    if (nextRoot_ < rootCount_) {
        // The index moves on before the build, so a root that gives null is passed over instead of
        // being tried again.
        const json& node = (*doc_)["objects"][nextRoot_++];
        Context ctx{nullptr, nullptr, file_, false};
        if (auto root = BuildObject(node, ctx, file_ + ": ")) scene_->AddRoot(std::move(root));
        return collectAll_ || errors_.empty() ? true : fail();
    }
    // This must wait until the last root is in the scene: paths from the scene root are looked up
    // among the roots already added, and a reference may point forward to a later one.
    ResolvePending();
    finished_ = true;
    if (!errors_.empty()) scene_.reset();
    return false;
}

// Moves the scene out, so a second call gives null. Call it after the last Step, since before that
// the tree is partial and its references are not connected.
std::unique_ptr<Scene> SceneBuilder::Take() { return errors_.empty() ? std::move(scene_) : nullptr; }

namespace {

// `fill` is the z of a two-number list, and a fill of 1 also makes a single number uniform. For a
// scale, 2 gives {2, 2, 2} and [2, 3] gives {2, 3, 1}; for a position, [3, 4] gives {3, 4, 0}.
// When this returns false, `out` is unchanged.
bool ReadVec3(const json& j, Vec3& out, float fill) {
    if (j.is_number()) { const float f = j.get<float>(); out = {f, f, fill == 1 ? f : fill}; return true; }
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
    for (const auto& x : j) if (!x.is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : fill};
    return true;
}

bool ReadVec2(const json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

std::string ComponentNames(const SceneObject& o) {
    std::vector<std::string> names;
    for (const auto& c : o.Components()) names.push_back(c->TypeName());
    return JoinNames(names);
}

std::vector<std::string> ChildNames(const SceneObject& o) {
    std::vector<std::string> names;
    // The quotes are part of the name because MissingStep also passes the wanted step in quotes,
    // and the two are compared.
    for (const auto& child : o.Children()) names.push_back("\"" + child->name + "\"");
    return names;
}

// Where a path of names below `from` stops, and the names there are:
//   no "Lok" under "/Slot"; did you mean "Lock"?
std::string MissingStep(const SceneObject& from, std::string_view path) {
    // Goes down one name at a time. For "Slot/Lok/Icon" it finds "Slot", fails at "Lok", and
    // reports that step with the children of "Slot" as the valid names.
    const SceneObject* at = &from;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string step(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        const SceneObject* next = at->Find(step);
        if (!next)
            return "no \"" + step + "\" under \"" + at->Path() + "\"; " + ValidNamesHint("\"" + step + "\"", ChildNames(*at));
        if (slash == std::string_view::npos) return "the path is there";
        at = next;
        start = slash + 1;
    }
}

const std::set<std::string>& ObjectKeys() {
    static const std::set<std::string> keys = {"name", "active", "layer", "tag", "position", "rotation", "scale",
                                               "size", "pivot", "anchor", "fill", "components", "children", "prefab", "set"};
    return keys;
}
}  // namespace

void SceneBuilder::ApplyObjectKeys(SceneObject& o, const json& node, const std::string& where, bool isOverride) {
    for (auto& [key, v] : node.items()) {
        if (!ObjectKeys().count(key)) {
            Error(where, "unknown key \"" + key + "\" (expected one of name, active, layer, tag, position, rotation, "
                                                  "scale, size, pivot, anchor, fill, components, children, prefab, set)");
            continue;
        }
        if (key == "name") {
            if (!v.is_string()) Error(where, "name: expected a string");
            else o.name = v.get<std::string>();
        } else if (key == "active") {
            if (!v.is_boolean()) Error(where, "active: expected true or false");
            else o.SetActive(v.get<bool>());
        } else if (key == "layer" || key == "tag") {
            if (!v.is_string()) Error(where, key + ": expected a string");
            else if (key == "layer") o.layer = v.get<std::string>();
            else o.tag = v.get<std::string>();
        } else if (key == "position") {
            if (!ReadVec3(v, o.transform.localPosition, 0)) Error(where, "position: expected [x, y] or [x, y, z]");
        } else if (key == "rotation") {
            if (v.is_number()) o.transform.localEulerAngles = {0, 0, v.get<float>()};
            else if (!ReadVec3(v, o.transform.localEulerAngles, 0)) Error(where, "rotation: expected degrees or [x, y, z]");
        } else if (key == "scale") {
            if (!ReadVec3(v, o.transform.localScale, 1)) Error(where, "scale: expected a number or [x, y, z]");
        } else if (key == "size") {
            o.hasRect = true;
            if (!ReadVec2(v, o.rect.size)) Error(where, "size: expected [width, height]");
        } else if (key == "pivot") {
            o.hasRect = true;
            if (!ReadVec2(v, o.rect.pivot)) Error(where, "pivot: expected [x, y]");
        } else if (key == "anchor") {
            o.hasRect = true;
            o.rect.anchored = true;
            if (!ReadVec2(v, o.rect.anchor)) Error(where, "anchor: expected [x, y] (fractions of the parent's rect)");
        } else if (key == "fill") {
            o.hasRect = true;
            if (!v.is_boolean()) Error(where, "fill: expected true or false");
            else o.rect.fill = v.get<bool>();
        } else if (key == "set" && !isOverride) {
            Error(where, "set: only a prefab instance takes overrides");
        }
    }
}

// Builds a plain object or a prefab instance, then adds the node's own components and children on
// top. Null means that nothing could be built, and the reason is already recorded. Lesser errors
// leave the object in place, so that the rest of its subtree is checked in the same pass.
std::unique_ptr<SceneObject> SceneBuilder::BuildObject(const json& node, const Context& outer, const std::string& at) {
    if (!node.is_object()) {
        Error(at, "expected an object");
        return nullptr;
    }
    // An empty name is an error for a plain object but not for a prefab instance, which then keeps
    // the name from its prefab.
    const std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "";
    const std::string where = at + "/" + name;
    std::unique_ptr<SceneObject> o;
    // This is a copy, so the roots set below reach the node's descendants but not its siblings.
    Context ctx = outer;

    if (node.contains("prefab")) {
        if (!node["prefab"].is_string()) {
            Error(where, "prefab: expected a file name");
            return nullptr;
        }
        const std::string prefabFile = node["prefab"].get<std::string>();
        if (!EnterPrefab(prefabFile, where)) return nullptr;
        std::string error;
        const json* prefab = content_.Json(prefabFile, error);
        if (!prefab) {
            // The hint about other files is added when the file does not exist. One that exists
            // but cannot be read gets just its own error.
            std::error_code ec;
            const bool there = std::filesystem::exists(content_.Dir() / prefabFile, ec);
            Error(where, error + (there ? "" : " (" + PrefabFilesHint(prefabFile) + ")"));
            prefabChain_.pop_back();
            return nullptr;
        }
        // Paths in the prefab's file start at its root object, which BuildObject sets below.
        Context inner{nullptr, nullptr, prefabFile, true};
        // The place names both files, as in "Slot.json (in Main.json: /Canvas/Slot 1): /Slot", so
        // an error inside a prefab also shows which instance brought it in.
        o = BuildObject(*prefab, inner, prefabFile + " (in " + where + "): ");
        prefabChain_.pop_back();
        if (!o) return nullptr;
        // From here on "./" means the new instance, for the overrides, components and children
        // written in this node. Plain paths still start at the root of the file that holds the
        // node.
        ctx.instanceRoot = o.get();
        if (ctx.atPrefabRoot) {  // a prefab whose root is itself an instance of another prefab
            ctx.fileRoot = o.get();
            ctx.atPrefabRoot = false;
        }
        ApplyObjectKeys(*o, node, where, true);
        // Overrides run before the node's own components and children are added, so they address
        // what the prefab brought, not what is added here.
        if (node.contains("set")) ApplyOverrides(*o, node["set"], ctx, where);
    } else {
        if (name.empty()) Error(where, "name: expected a string");
        o = std::make_unique<SceneObject>(name);
        if (ctx.atPrefabRoot) {
            // The root of a prefab's file is both the file's root and the instance. The flag is
            // cleared so that its children do not take over that role.
            ctx.fileRoot = ctx.instanceRoot = o.get();
            ctx.atPrefabRoot = false;
        }
        ApplyObjectKeys(*o, node, where, false);
    }

    if (node.contains("components")) AddComponents(*o, node["components"], ctx, where);
    if (node.contains("children")) {
        const json& children = node["children"];
        if (!children.is_array()) {
            Error(where, "children: expected a list of objects");
        } else {
            for (const auto& child : children) {
                auto c = BuildObject(child, ctx, where);
                if (!c) continue;
                // `c` is empty after the move, so the reference is taken first. The link has two
                // halves, the owning entry in children_ and the back pointer parent_, and both
                // must be set.
                SceneObject& ref = *c;
                o->children_.push_back(std::move(c));
                ref.parent_ = o.get();
            }
        }
    }
    return o;
}

// Adds to whatever components the object already has, so on a prefab instance the list extends the
// prefab's. An entry that is malformed or of unknown type is skipped and the others are still
// added.
void SceneBuilder::AddComponents(SceneObject& o, const json& list, const Context& ctx, const std::string& where) {
    if (!list.is_array()) {
        Error(where, "components: expected a list");
        return;
    }
    for (const auto& entry : list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            Error(where, "components: expected {\"type\": name, field: value, ...}");
            continue;
        }
        const std::string type = entry["type"].get<std::string>();
        const ComponentType* info = ComponentRegistry::Instance().Find(type);
        if (!info) {
            Error(where, "unknown component type \"" + type + "\" (" +
                             ValidNamesHint(type, ComponentRegistry::Instance().Names()) + ")");
            continue;
        }
        // The component joins its object before its fields are read, because SetField may queue a
        // Ref to it that has to last until ResolvePending.
        Component& c = o.AddComponent(info->create());
        for (auto& [field, value] : entry.items())
            if (field != "type") SetField(c, field, value, ctx, where + "#" + type);
    }
}

void SceneBuilder::SetField(Component& c, const std::string& field, const json& value, const Context& ctx,
                            const std::string& where) {
    const FieldTable& table = FieldTable::Of(c);
    const FieldInfo* entry = table.FindField(field);
    if (!entry) {
        Error(where, "unknown field \"" + field + "\" (" + c.TypeName() + " has: " + table.FieldNames() + ")");
        return;
    }
    // References and bound calls are queued in the order they are met. An override comes after the
    // prefab's own value, so for a reference the override is set last and stands, though the
    // prefab's own path must still resolve.
    if (entry->kind != FieldKind::Value) {
        pending_.push_back({Ref<Component>(&c), field, value, ctx, where + "." + field});
        return;
    }
    Value v;
    std::string error;
    if (!JsonToValue(value, v)) {
        Error(where + "." + field, "expected " + entry->typeName);
        return;
    }
    if (!entry->set(c, v, error)) Error(where + "." + field, error + ", got " + value.dump());
}

// Splits each address into object, component and field: "Lock/Icon#Image.color" sets `color` of
// the `Image` on "Lock/Icon" below the instance, and "#Image.color" addresses the instance itself.
void SceneBuilder::ApplyOverrides(SceneObject& instance, const json& set, const Context& ctx, const std::string& where) {
    if (!set.is_object()) {
        Error(where, "set: expected {\"Child/Path#Type.field\": value, ...}");
        return;
    }
    for (auto& [address, value] : set.items()) {
        const size_t hash = address.find('#');
        // The dot is searched for after the '#', so object names may contain dots: in
        // "Slot.1#Image.color" the path is "Slot.1".
        const size_t dot = hash == std::string::npos ? std::string::npos : address.find('.', hash);
        if (hash == std::string::npos || dot == std::string::npos) {
            Error(where, "set: \"" + address + "\": expected Child/Path#Type.field");
            continue;
        }
        const std::string path = address.substr(0, hash);
        const std::string type = address.substr(hash + 1, dot - hash - 1);
        const std::string field = address.substr(dot + 1);
        SceneObject* target = path.empty() ? &instance : instance.Find(path);
        if (!target) {
            Error(where, "set: \"" + address + "\": no object \"" + path + "\" in the prefab (" +
                             MissingStep(instance, path) + ")");
            continue;
        }
        Component* c = target->GetComponentByType(type);
        if (!c) {
            Error(where, "set: \"" + address + "\": no component " + type + " on \"" + path + "\" (it has: " +
                             ComponentNames(*target) + ")");
            continue;
        }
        SetField(*c, field, value, ctx, where + " set " + address);
    }
}

// Cuts off "#Type", then picks the start of the path: "./Icon" from the instance, "Icon" from the
// prefab's root when written in a prefab file, and "/Canvas/Icon", or a plain path in a scene
// file, from the scene. `out` has no component when the text names no type.
bool SceneBuilder::ResolvePath(const std::string& text, const Context& ctx, RefValue& out, std::string& error) const {
    std::string path = text, type;
    if (auto hash = path.find('#'); hash != std::string::npos) {
        type = path.substr(hash + 1);
        path = path.substr(0, hash);
    }
    SceneObject* o = nullptr;
    if (path == "." || path.rfind("./", 0) == 0) {
        if (!ctx.instanceRoot) {
            error = "\"" + text + "\": \"./\" paths are for prefabs";
            return false;
        }
        o = path == "." ? ctx.instanceRoot : ctx.instanceRoot->Find(path.substr(2));
    } else if (!path.empty() && path[0] != '/' && ctx.fileRoot) {
        o = ctx.fileRoot->Find(path);
    } else {
        o = scene_->FindPath(path);
    }
    if (!o) {
        error = "dangling reference \"" + text + "\" (" + MissingStepOfPath(path, ctx) + ")";
        return false;
    }
    out = RefValue{o, nullptr};
    if (!type.empty()) {
        out.component = o->GetComponentByType(type);
        if (!out.component) {
            error = "\"" + text + "\": no component " + type + " on that object (it has: " + ComponentNames(*o) + ")";
            return false;
        }
    }
    return true;
}

// Picks the start of the path by the same cases as ResolvePath; change both together, or the
// message describes a search that was not made.
std::string SceneBuilder::MissingStepOfPath(std::string_view path, const Context& ctx) const {
    // The path "." has one character, and cutting two from it would throw, hence the min.
    if (path == "." || path.rfind("./", 0) == 0)
        return ctx.instanceRoot ? MissingStep(*ctx.instanceRoot, path.substr(std::min<size_t>(2, path.size()))) : "";
    if (!path.empty() && path[0] != '/' && ctx.fileRoot) return MissingStep(*ctx.fileRoot, path);
    if (!path.empty() && path[0] == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string rootName(path.substr(0, slash));
    std::vector<std::string> roots;
    for (const auto& r : scene_->Roots()) {
        if (r->name == rootName) return slash == std::string_view::npos ? "" : MissingStep(*r, path.substr(slash + 1));
        roots.push_back("\"" + r->name + "\"");
    }
    return "no root object \"" + rootName + "\" in the scene; " + ValidNamesHint("\"" + rootName + "\"", roots);
}

// Entries are handled in the order they were queued, and one that fails does not stop the next, so
// all bad paths are reported together.
void SceneBuilder::ResolvePending() {
    for (Pending& p : pending_) {
        Component* c = p.component.get();
        if (!c) continue;
        // The entry is not null here: SetField queued the field after finding it in this
        // component's own table.
        const FieldInfo* entry = FieldTable::Of(*c).FindField(p.field);
        std::string error;
        if (entry->kind == FieldKind::Reference) {
            auto one = [&](const json& j, Value& out) {
                // A null in the file is a valid value that clears the reference, also as an item
                // of a list.
                if (j.is_null()) { out = Value(); return true; }
                if (!j.is_string()) { error = "expected a path"; return false; }
                RefValue ref;
                if (!ResolvePath(j.get<std::string>(), p.ctx, ref, error)) return false;
                out = Value(ref);
                return true;
            };
            Value v;
            bool ok = true;
            if (p.value.is_array()) {
                ValueList list;
                for (const auto& item : p.value) {
                    Value x;
                    // A list is set whole or not at all: the first bad item ends the loop and the
                    // field keeps what it had.
                    if (!(ok = one(item, x))) break;
                    list.push_back(x);
                }
                v = Value(std::move(list));
            } else {
                ok = one(p.value, v);
            }
            // Success leaves through `continue`. A path that did not resolve and a value that the
            // field refused both fall through to the report.
            if (ok && !entry->set(*c, v, error)) error += ", got " + p.value.dump();
            else if (ok) continue;
            Error(p.where, error);
            continue;
        }
        // Bound calls.
        if (!p.value.is_array()) {
            Error(p.where, "expected a list of {\"target\": path, \"action\": name, \"args\": [...]}");
            continue;
        }
        for (const auto& call : p.value) {
            if (!call.is_object() || !call.contains("target") || !call["target"].is_string() ||
                !call.contains("action") || !call["action"].is_string()) {
                Error(p.where, "expected {\"target\": path, \"action\": name, \"args\": [...]}");
                continue;
            }
            const std::string action = call["action"].get<std::string>();
            RefValue ref;
            if (!ResolvePath(call["target"].get<std::string>(), p.ctx, ref, error)) {
                Error(p.where, error);
                continue;
            }
            // Without "#Type" the target is the first component that has the action.
            Component* target = ref.component;
            const ActionInfo* entry2 = nullptr;
            std::string known;  // the actions there are, for the error
            for (const auto& candidate : ref.object->Components()) {
                // When the path named a type, the other components are passed over even if they
                // have the action, and the error then lists just the named component's actions.
                if (target && candidate.get() != target) continue;
                const FieldTable& table = FieldTable::Of(*candidate);
                if (const ActionInfo* a = table.FindAction(action)) {
                    target = candidate.get();
                    entry2 = a;
                    break;
                }
                if (!table.ActionList().empty())
                    known += std::string(known.empty() ? "" : "; ") + candidate->TypeName() + ": " + table.ActionNames();
            }
            if (!entry2) {
                Error(p.where, "unknown action \"" + action + "\" on \"" + call["target"].get<std::string>() + "\" (" +
                                   (known.empty() ? "it has no actions" : "its actions: " + known) + ")");
                continue;
            }
            BoundCall bound{Ref<Component>(target), action, {}};
            // Leaving out "args" is the same as an empty list, which is right for an action
            // without arguments. The count must match exactly, as there are no default values.
            const json args = call.value("args", json::array());
            if (!args.is_array() || args.size() != entry2->argTypes.size()) {
                Error(p.where, "action \"" + action + "\" takes " + std::to_string(entry2->argTypes.size()) +
                                   " argument(s)");
                continue;
            }
            bool ok = true;
            for (size_t i = 0; ok && i < args.size(); ++i) {
                Value v;
                // A string for an argument whose type starts with "ref " is a path, resolved from
                // the same context as the target. Anything else there, such as null, is converted
                // as a plain value.
                if (entry2->argTypes[i].rfind("ref ", 0) == 0 && args[i].is_string()) {
                    RefValue r;
                    ok = ResolvePath(args[i].get<std::string>(), p.ctx, r, error);
                    v = Value(r);
                } else {
                    ok = JsonToValue(args[i], v);
                    if (!ok) error = "argument " + std::to_string(i + 1) + ": expected " + entry2->argTypes[i];
                }
                bound.args.push_back(std::move(v));
            }
            if (!ok) {
                Error(p.where, error);
                continue;
            }
            // Calls are added after those the field already holds, so they keep the order of the
            // file. A call with a bad argument was dropped whole before this point.
            entry->calls(*c).calls.push_back(std::move(bound));
        }
    }
    pending_.clear();
}

// Pairs each key that a component saves with the path of its object, in scene order. Duplicates
// are kept, so two objects that save under one key both show up. Call it between the last Step and
// Take: after Take, or after a failed build, the list is empty.
std::vector<std::pair<std::string, std::string>> SceneBuilder::SavedKeys() const {
    std::vector<std::pair<std::string, std::string>> out;
    if (!scene_) return out;
    auto visit = [&](auto& self, SceneObject& o) -> void {
        for (const auto& c : o.Components()) {
            const ComponentType* type = ComponentRegistry::Instance().Find(c->TypeName());
            // A component type without a savedKeys function adds nothing.
            if (type && type->savedKeys)
                for (auto& key : type->savedKeys(*c)) out.push_back({key, o.Path()});
        }
        for (const auto& child : o.Children()) self(self, *child);
    };
    for (const auto& r : scene_->Roots()) visit(visit, *r);
    return out;
}

// ---------------------------------------------------------------------------------------------

std::unique_ptr<Scene> SceneLoader::Build(int buildIndex) {
    SceneBuilder builder(content_, buildIndex);
    builder.RunToEnd();
    if (builder.Failed()) {
        // Just the first error is kept for the caller; the others go with the builder.
        lastError_ = builder.Errors().front();
        return nullptr;
    }
    return builder.Take();
}

// The whole scene is built within this call, before the engine is asked for anything, so a scene
// that fails to load leaves the running one untouched and the reason in lastError_.
bool SceneLoader::Open(int buildIndex) {
    auto scene = Build(buildIndex);
    if (!scene) return false;
    engine_.RequestSwitch(std::move(scene));
    return true;
}

bool SceneLoader::OpenNow(int buildIndex) {
    auto scene = Build(buildIndex);
    if (!scene) return false;
    engine_.SwitchScene(std::move(scene));
    return true;
}

// Nothing is read yet: an unknown index shows up as a failure at the first Step. loads_ shares
// ownership, so the load goes on even if the caller drops the pointer.
std::shared_ptr<AsyncLoad> SceneLoader::BeginLoad(int buildIndex) {
    auto load = std::make_shared<AsyncLoad>();
    load->buildIndex_ = buildIndex;
    load->builder_ = std::make_unique<SceneBuilder>(content_, buildIndex);
    loads_.push_back(load);
    return load;
}

// Gives -1 while no scene is active.
int SceneLoader::ActiveIndex() const {
    Scene* s = engine_.ActiveScene();
    return s ? s->BuildIndex() : -1;
}

int SceneLoader::SceneCount() const { return content_.PlayableSceneCount(); }

// Advances each load by one piece and hands over those that are ready and allowed to start.
void SceneLoader::Step() {
    for (auto& load : loads_) {
        if (load->builder_) {
            load->builder_->Step();  // one piece of work per frame
            // The builder reports 1 when finished, but the load is held at 0.9 until its scene is
            // handed to the engine, so 1 means that the switch was requested.
            load->progress_ = std::min(load->builder_->Progress(), 0.9f);
            if (load->builder_->Finished()) {
                if (load->builder_->Failed()) {
                    lastError_ = load->builder_->Errors().front();
                    // A failed load is done without a scene: Take gives null below, the activation
                    // is skipped, and the progress stays at 0.9.
                    load->done_ = true;
                }
                load->ready_ = load->builder_->Take();
                load->builder_.reset();
                load->progress_ = 0.9f;
            }
        }
        // This is tested apart from the building, so a scene can be handed over in the Step that
        // finishes it, or wait here for many frames until allowSceneActivation is set.
        if (load->ready_ && load->allowSceneActivation) {
            load->progress_ = 1;
            load->done_ = true;
            engine_.RequestSwitch(std::move(load->ready_));
        }
    }
    // Finished loads are removed after the loop, since erasing inside it would invalidate its
    // iterator. A caller that kept the pointer can still read the result.
    std::erase_if(loads_, [](auto& l) { return l->done_; });
}

}  // namespace hl
