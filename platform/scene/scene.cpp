#include "platform/scene/scene.h"

#include <algorithm>
#include <unordered_map>

#include "platform/scene/engine.h"

namespace hl {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    if (live_ && !ending_) End();
}

SceneObject& Scene::CreateRoot(std::string name) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    SceneObject& ref = *object;
    AddRoot(std::move(object));
    return ref;
}

void Scene::AddRoot(std::unique_ptr<SceneObject> object) {
    SceneObject& ref = *object;
    roots_.push_back(std::move(object));
    ref.AttachTo(nullptr, this);
}

std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject& object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &object; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    structureDirty_ = true;
    return owned;
}

SceneObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& r : roots_)
        if (r->name == name && !r->DestroyPending()) return r.get();
    return nullptr;
}

namespace {
SceneObject* FindDepthFirst(SceneObject& o, std::string_view name, bool includeHidden) {
    if (o.DestroyPending() || (!includeHidden && !o.ActiveInHierarchy())) return nullptr;
    if (o.name == name) return &o;
    for (const auto& child : o.Children())
        if (SceneObject* found = FindDepthFirst(*child, name, includeHidden)) return found;
    return nullptr;
}
}  // namespace

namespace {
Component* FindTypeDepthFirst(const SceneObject& o, std::string_view typeName, bool includeHidden) {
    if (o.DestroyPending() || (!includeHidden && !o.ActiveInHierarchy())) return nullptr;
    if (Component* c = o.GetComponentByType(typeName)) return c;
    for (const auto& child : o.Children())
        if (Component* c = FindTypeDepthFirst(*child, typeName, includeHidden)) return c;
    return nullptr;
}
}  // namespace

Component* Scene::FindComponentByTypeName(std::string_view typeName, bool includeHidden) const {
    for (const auto& r : roots_)
        if (Component* c = FindTypeDepthFirst(*r, typeName, includeHidden)) return c;
    return nullptr;
}

SceneObject* Scene::FindAnywhere(std::string_view name, bool includeHidden) const {
    for (const auto& r : roots_)
        if (SceneObject* found = FindDepthFirst(*r, name, includeHidden)) return found;
    return nullptr;
}

SceneObject* Scene::FindPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    SceneObject* root = FindRoot(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    return root->Find(path.substr(slash + 1));
}

// ---------------------------------------------------------------------------------------------
// Copies of templates

namespace {
class CopyMap : public RefMapper {
public:
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    SceneObject* MapObject(SceneObject* original) const override {
        auto it = objects.find(original);
        return it == objects.end() ? nullptr : it->second;
    }
    Component* MapComponent(Component* original) const override {
        SceneObject* copy = MapObject(&original->Object());
        if (!copy) return nullptr;
        const auto& from = original->Object().Components();
        for (size_t i = 0; i < from.size(); ++i)
            if (from[i].get() == original) return copy->Components()[i].get();
        return nullptr;
    }
};

}  // namespace

std::unique_ptr<SceneObject> Scene::CopyTree(const SceneObject& original,
                                             std::unordered_map<const SceneObject*, SceneObject*>& map) {
    auto copy = std::make_unique<SceneObject>(original.name);
    copy->layer = original.layer;
    copy->tag = original.tag;
    copy->transform = original.transform;
    copy->hasRect = original.hasRect;
    copy->rect = original.rect;
    copy->SetActive(original.ActiveSelf());
    map[&original] = copy.get();
    for (const auto& c : original.Components()) {
        auto cc = c->CloneComponent();
        copy->AddComponent(std::move(cc));  // not in a scene yet: nothing wakes
    }
    for (const auto& child : original.Children()) {
        if (child->DestroyPending()) continue;
        auto childCopy = CopyTree(*child, map);
        SceneObject& ref = *childCopy;
        copy->children_.push_back(std::move(childCopy));
        ref.parent_ = copy.get();
    }
    return copy;
}

namespace {
void RemapTree(SceneObject& copy, const RefMapper& map) {
    for (const auto& c : copy.Components()) {
        for (const FieldInfo& field : FieldTable::Of(*c).FieldList()) {
            if (field.remap) field.remap(*c, map);
            if (field.calls) {
                for (auto& call : field.calls(*c).calls)
                    if (call.target)
                        if (Component* mapped = map.MapComponent(call.target.get())) call.target = mapped;
            }
        }
    }
    for (const auto& child : copy.Children()) RemapTree(*child, map);
}
}  // namespace

SceneObject& Scene::Instantiate(const SceneObject& original, SceneObject* parent, bool keepWorld) {
    CopyMap map;
    auto copy = CopyTree(original, map.objects);
    RemapTree(*copy, map);
    SceneObject& ref = *copy;
    const Vec3 worldPos = original.WorldPosition();
    ref.parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(copy));
    } else {
        roots_.push_back(std::move(copy));
    }
    if (keepWorld) ref.SetWorldPosition(worldPos);
    ref.AttachTo(parent, this);  // wakes the copy when it is shown
    return ref;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Scene::GoLive(Engine& engine) {
    engine_ = &engine;
    live_ = true;
    structureDirty_ = true;
    // Iterate by index: Awake may add roots.
    for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->RefreshActiveInHierarchy();
}

void Scene::QueueStart(Component& c) {
    if (c.startQueued_ || c.started_) return;
    c.startQueued_ = true;
    pendingStarts_.push_back(Ref<Component>(&c));
}

void Scene::RunPendingStarts() {
    // Starts may queue more starts (objects created in Start): run until none are left.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i].get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->IsActiveAndEnabled()) continue;  // queued again when enabled
        c->started_ = true;
        c->Start();
    }
    pendingStarts_.clear();
}

void Scene::RebuildLists() {
    updaters_.clear();
    fixedUpdaters_.clear();
    triggerReceivers_.clear();
    auto visit = [this](auto& self, const SceneObject& o) -> void {
        for (const auto& c : o.Components()) {
            const unsigned calls = c->Callbacks();
            if (calls & kCallsUpdate) updaters_.push_back(c.get());
            if (calls & kCallsFixedUpdate) fixedUpdaters_.push_back(c.get());
            if (calls & kCallsTriggers) triggerReceivers_.push_back(c.get());
        }
        for (const auto& child : o.Children()) self(self, *child);
    };
    for (const auto& r : roots_) visit(visit, *r);
    structureDirty_ = false;
}

void Scene::RunUpdates(float dt) {
    if (structureDirty_) RebuildLists();
    // Objects created during this loop wait for their Start, next frame; destroyed ones stay in
    // memory until the end of the frame, so the list stays valid while it is walked.
    for (Component* c : updaters_) {
        if (c->started_ && c->enabled_ && c->object_->activeInHierarchy_ && !c->object_->destroyPending_)
            c->Update(dt);
    }
}

void Scene::RunFixedUpdates() {
    if (structureDirty_) RebuildLists();
    for (Component* c : fixedUpdaters_) {
        if (c->started_ && c->enabled_ && c->object_->activeInHierarchy_ && !c->object_->destroyPending_)
            c->FixedUpdate();
    }
}

const std::vector<Component*>& Scene::FixedUpdaters() {
    if (structureDirty_) RebuildLists();
    return fixedUpdaters_;
}

const std::vector<Component*>& Scene::TriggerReceivers() {
    if (structureDirty_) RebuildLists();
    return triggerReceivers_;
}

void Scene::BroadcastPause(bool paused) {
    std::vector<Ref<Component>> all;
    auto visit = [&all](auto& self, const SceneObject& o) -> void {
        for (const auto& c : o.Components()) all.emplace_back(c.get());
        for (const auto& child : o.Children()) self(self, *child);
    };
    for (const auto& r : roots_) visit(visit, *r);
    for (auto& ref : all)
        if (Component* c = ref.get(); c && c->IsActiveAndEnabled() && c->awoken_) c->OnApplicationPause(paused);
}

void Scene::QueueDestroy(SceneObject& o) { pendingDestroys_.emplace_back(&o); }

void Scene::EndObject(SceneObject& o) {
    for (const auto& c : o.Components()) {
        c->StopAllRoutines();
        if (c->enableNotified_) {
            c->enableNotified_ = false;
            c->OnDisable();
        }
    }
    for (const auto& c : o.Components())
        if (c->awoken_) c->OnDestroy();
    for (const auto& child : o.Children()) EndObject(*child);
}

void Scene::FlushDestroyed() {
    // OnDestroy may destroy more objects: keep going until the queue is empty.
    while (!pendingDestroys_.empty()) {
        auto batch = std::move(pendingDestroys_);
        pendingDestroys_.clear();
        for (auto& ref : batch) {
            SceneObject* o = ref.get();
            if (!o) continue;
            EndObject(*o);
            std::unique_ptr<SceneObject> owned;
            if (SceneObject* parent = o->Parent()) {
                auto& siblings = parent->children_;
                auto it = std::find_if(siblings.begin(), siblings.end(), [o](auto& c) { return c.get() == o; });
                if (it != siblings.end()) {
                    owned = std::move(*it);
                    siblings.erase(it);
                }
            } else {
                owned = DetachRoot(*o);
            }
            structureDirty_ = true;
        }
    }
}

void Scene::Abandon() {
    ending_ = true;
    live_ = false;
    pendingStarts_.clear();
    pendingDestroys_.clear();
    updaters_.clear();
    fixedUpdaters_.clear();
    triggerReceivers_.clear();
    roots_.clear();
}

void Scene::End() {
    if (ending_) return;
    ending_ = true;
    for (size_t i = 0; i < roots_.size(); ++i) EndObject(*roots_[i]);
    pendingStarts_.clear();
    pendingDestroys_.clear();
    updaters_.clear();
    fixedUpdaters_.clear();
    triggerReceivers_.clear();
    live_ = false;
    roots_.clear();
}

}  // namespace hl
