/*
 * Owns a tree of objects and drives its life: it wakes the roots in GoLive, runs queued starts,
 * updates and destroys, and ends the tree in End. Attaching, detaching and adding components raise
 * treeVersion_, which outdates cached searches, and patch the three callback lists, which are kept
 * in depth-first scene order. While a list is walked, removals only null entries and additions
 * wait in deferredListings_, so the vectors do not move under the loop. Instantiate copies a
 * template and points its inner references at the copy; Spawn and Despawn reuse such copies by
 * resetting them to their prefab.
 */
#include "platform/scene/scene.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "platform/scene/engine.h"
#include "platform/scene/tween.h"
#include "platform/scene/ui.h"

namespace hl {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

// A scene that never went live is freed without OnDisable or OnDestroy calls from here.
Scene::~Scene() {
    if (live_ && !ending_) End();
}

SceneObject& Scene::CreateRoot(std::string name) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    SceneObject& ref = *object;
    AddRoot(std::move(object));
    return ref;
}

// The object is already in roots_ when AttachTo runs, so code woken by it can find the new root.
// `ref` stays good because moving the unique_ptr does not move the object.
void Scene::AddRoot(std::unique_ptr<SceneObject> object) {
    SceneObject& ref = *object;
    roots_.push_back(std::move(object));
    ref.AttachTo(nullptr, this);
}

// Takes a root out and hands its ownership to the caller, or returns null when the object is not a
// root here. The callback lists let go of the subtree first; TakeRoot alone leaves them untouched.
std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject& object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &object; });
    if (it == roots_.end()) return nullptr;
    SubtreeLeaving(object);
    return TakeRoot(object);
}

std::unique_ptr<SceneObject> Scene::TakeRoot(SceneObject& object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &object; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

SceneObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& r : roots_)
        if (r->name == name && !r->DestroyPending()) return r.get();
    return nullptr;
}

namespace {
// A hidden or dying object ends the search of its whole subtree, so with includeHidden false a
// match below a hidden parent is not found.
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

const std::vector<Component*>& Scene::ComponentsOfTypeName(std::string_view typeName) const {
    auto it = nameSearches_.find(typeName);
    if (it == nameSearches_.end()) it = nameSearches_.emplace(std::string(typeName), NameSearch{}).first;
    NameSearch& search = it->second;
    // The walk is repeated only after treeVersion_ has changed. The returned vector is the cache
    // itself, so a later call for the same name may refill it under a caller still iterating.
    if (search.version == treeVersion_) return search.found;
    search.found.clear();
    // Hidden objects are included; objects waiting to be destroyed are skipped with all their
    // children.
    auto visit = [&](auto& self, const SceneObject& o) -> void {
        if (o.DestroyPending()) return;
        for (const auto& c : o.Components())
            if (c->TypeName() == typeName) search.found.push_back(c.get());
        for (const auto& child : o.Children()) self(self, *child);
    };
    for (const auto& r : roots_) visit(visit, *r);
    search.version = treeVersion_;
    return search.found;
}

SceneObject* Scene::FindAnywhere(std::string_view name, bool includeHidden) const {
    for (const auto& r : roots_)
        if (SceneObject* found = FindDepthFirst(*r, name, includeHidden)) return found;
    return nullptr;
}

SceneObject* Scene::FindPath(std::string_view path) const {
    // "/A/B/C" and "A/B/C" mean the same: A is looked up among the roots, and "B/C" is left for
    // Find below it. Without a slash the root itself is the answer.
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    SceneObject* root = FindRoot(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    return root->Find(path.substr(slash + 1));
}

// ---------------------------------------------------------------------------------------------
// Copies of templates

namespace {
// Maps a template's objects to their copies through a map of the caller's.
class MapOfCopies : public RefMapper {
public:
    // Keeps a reference, so the map must outlive the mapper and may still be filled after it is
    // made.
    explicit MapOfCopies(const std::unordered_map<const SceneObject*, SceneObject*>& objects) : objects_(objects) {}
    SceneObject* MapObject(SceneObject* original) const override {
        auto it = objects_.find(original);
        return it == objects_.end() ? nullptr : it->second;
    }
    // Components are matched by position: the third on the original maps to the third on the copy.
    // This relies on both having the same components in the same order. Anything outside the
    // copied tree gives null.
    Component* MapComponent(Component* original) const override {
        SceneObject* copy = MapObject(&original->Object());
        if (!copy) return nullptr;
        const auto& from = original->Object().Components();
        for (size_t i = 0; i < from.size(); ++i)
            if (from[i].get() == original) return copy->Components()[i].get();
        return nullptr;
    }

private:
    const std::unordered_map<const SceneObject*, SceneObject*>& objects_;
};

class CopyMap : public MapOfCopies {
public:
    // The base is constructed before `objects`; that works because it only binds the reference and
    // reads nothing yet.
    CopyMap() : MapOfCopies(objects) {}
    std::unordered_map<const SceneObject*, SceneObject*> objects;
};

}  // namespace

// Copies the subtree depth-first and notes each original with its copy in `map`. The result
// belongs to no scene, and its references are not yet pointed into the copy; RemapTree does that
// once the whole map is filled.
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
        // Dying children are left out, so child positions in the copy count only the original's
        // live children. RecordPoolShape pairs them up by the same rule.
        if (child->DestroyPending()) continue;
        auto childCopy = CopyTree(*child, map);
        SceneObject& ref = *childCopy;
        // Linked by hand, so that no scene hears of a half-built tree.
        copy->children_.push_back(std::move(childCopy));
        ref.parent_ = copy.get();
    }
    return copy;
}

namespace {
// Needs the complete map, since a component may refer to an object that was copied after it. Call
// targets outside the template have no counterpart and keep pointing where they did.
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
    // The parent link is set before the position and the rects, which depend on it. AttachTo comes
    // last, so woken components see the final place, size and references.
    ref.parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(copy));
    } else {
        roots_.push_back(std::move(copy));
    }
    if (keepWorld) ref.SetWorldPosition(worldPos);
    // FillRects sizes only the children of the object it is given, so the copy's own fill is
    // handled here.
    if (ref.rect.fill && parent && parent->hasRect) ref.rect.size = parent->rect.size;
    FillRects(ref);
    ref.AttachTo(parent, this);  // wakes the copy when it is shown
    return ref;
}

// ---------------------------------------------------------------------------------------------
// Pools of short-lived copies

SceneObject& Scene::Spawn(const SceneObject& prefab, SceneObject* parent, bool keepWorld) {
    // Indices into pool_ of this prefab's waiting copies, the one freed last being taken first.
    auto& free = freeCopies_[&prefab];
    while (!free.empty()) {
        PoolEntry& entry = pool_[free.back()];
        free.pop_back();
        entry.free = false;
        SceneObject* copy = entry.copy.get();
        // The entry's prefab is compared too: a new object may lie at the address of a destroyed
        // prefab, and then the old entry's Ref is null and does not match.
        if (!copy || copy->DestroyPending() || entry.prefab.get() != &prefab || !ResetToPrefab(entry)) {
            if (copy) {
                // The copy gives up its slot before it is destroyed, since the emptied entry can
                // be taken by another copy.
                copy->poolIndex_ = -1;
                copy->Destroy();
            }
            entry = PoolEntry{};
            continue;
        }
        if (copy->Parent() != parent) copy->SetParent(parent, false);
        if (keepWorld) copy->SetWorldPosition(prefab.WorldPosition());
        // Shown last, when the values, parent and position are already in place.
        copy->SetActive(prefab.ActiveSelf());
        return *copy;
    }
    SceneObject& copy = Instantiate(prefab, parent, keepWorld);
    PoolEntry entry;
    entry.copy = &copy;
    entry.prefab = const_cast<SceneObject*>(&prefab);
    RecordPoolShape(entry);
    // A slot left by a copy destroyed from outside is used again.
    auto slot = std::find_if(pool_.begin(), pool_.end(), [](const PoolEntry& e) { return !e.copy && !e.free; });
    // Entries are emptied and refilled but not erased here, so the index kept in a copy's
    // poolIndex_ stays right as the pool grows.
    if (slot == pool_.end()) slot = pool_.insert(pool_.end(), PoolEntry{});
    *slot = std::move(entry);
    copy.poolIndex_ = static_cast<int>(slot - pool_.begin());
    return copy;
}

void Scene::Despawn(SceneObject& copy) {
    const int index = copy.poolIndex_;
    // Objects that did not come from the pool, or whose slot is no longer theirs, are simply
    // destroyed. So is a copy already free; Spawn later meets its stale entry and drops it.
    if (index < 0 || static_cast<size_t>(index) >= pool_.size() || pool_[index].copy.get() != &copy ||
        pool_[index].free || copy.DestroyPending()) {
        copy.Destroy();
        return;
    }
    copy.SetActive(false);
    // Looked up only after the hiding, which may run game code that spawns and so grows pool_.
    PoolEntry& entry = pool_[index];
    entry.free = true;
    // With the prefab gone there is nothing to reset the copy to, so it is not kept.
    if (const SceneObject* prefab = entry.prefab.get()) freeCopies_[prefab].push_back(static_cast<size_t>(index));
    else copy.Destroy();
}

bool Scene::WaitsInPool(const SceneObject& o) const {
    const int index = o.poolIndex_;
    return index >= 0 && static_cast<size_t>(index) < pool_.size() && pool_[index].free &&
           pool_[index].copy.get() == &o;
}

// Remembers how the copy matches its prefab, so that a later reset needs no search: object pairs
// level by level, component types in that order, and the fields that hold references.
void Scene::RecordPoolShape(PoolEntry& entry) {
    entry.pairs.emplace_back(entry.prefab, entry.copy);
    // Walked by index because the loop appends to the list it walks, until the last level has no
    // children.
    for (size_t i = 0; i < entry.pairs.size(); ++i) {
        size_t j = 0;
        for (const auto& child : entry.pairs[i].first->Children()) {
            if (child->DestroyPending()) continue;
            // j advances only for live children. Prefab children A, B (dying) and C pair A with
            // the copy's child 0 and C with child 1.
            SceneObject* to = entry.pairs[i].second->Child(j++);
            entry.pairs.emplace_back(Ref<SceneObject>(child.get()), Ref<SceneObject>(to));
        }
    }
    for (const auto& [from, to] : entry.pairs) {
        entry.copyOf[from.get()] = to.get();
        for (const auto& c : to->Components()) {
            const Component& made = *c;  // typeid of a plain reference: clang warns of one through a pointer
            entry.types.push_back(&typeid(made));
            for (const FieldInfo& field : FieldTable::Of(*c).FieldList())
                if (field.remap || field.calls) entry.references.emplace_back(Ref<Component>(c.get()), &field);
        }
    }
}

// ResetToPrefab pairs components by index without checks, so this must confirm that prefab and
// copy still have matching counts and types. It changes nothing.
bool Scene::SameShapeAsMade(const PoolEntry& entry) const {
    size_t type = 0;
    for (const auto& [fromRef, toRef] : entry.pairs) {
        const SceneObject* from = fromRef.get();
        const SceneObject* to = toRef.get();
        if (!from || !to || to->DestroyPending()) return false;
        const auto& fromComponents = from->Components();
        const auto& toComponents = to->Components();
        // The second test keeps types[type] in range when both sides have gained components since
        // the recording.
        if (fromComponents.size() != toComponents.size() || type + toComponents.size() > entry.types.size())
            return false;
        for (size_t i = 0; i < toComponents.size(); ++i, ++type) {
            const Component& original = *fromComponents[i];
            const Component& copy = *toComponents[i];
            if (typeid(original) != *entry.types[type] || typeid(copy) != *entry.types[type]) return false;
        }
        size_t liveChildren = 0;
        for (const auto& child : from->Children()) liveChildren += child->DestroyPending() ? 0 : 1;
        if (liveChildren != to->ChildCount()) return false;
    }
    // Catches the opposite case: prefab and copy both lost the same component, so they agree with
    // each other but not with the record.
    if (type != entry.types.size()) return false;
    // A reference-holding component replaced by another of its type passes the checks above, but
    // its recorded Ref is dead.
    for (const auto& [component, field] : entry.references)
        if (!component) return false;
    return true;
}

// Puts the prefab's values back into a waiting copy. On false the copy may be half reset, and
// Spawn then destroys it.
bool Scene::ResetToPrefab(PoolEntry& entry) {
    // Same shape as when it was made, or it is not the prefab's copy any more.
    if (!SameShapeAsMade(entry)) return false;
    for (const auto& [fromRef, toRef] : entry.pairs) {
        const SceneObject* from = fromRef.get();
        SceneObject* to = toRef.get();
        // A tween left from the copy's last use would go on changing the values set below.
        if (engine_) engine_->Tweens().KillAll(*to);
        to->name = from->name;
        to->layer = from->layer;
        to->tag = from->tag;
        to->transform = from->transform;
        to->hasRect = from->hasRect;
        to->rect = from->rect;
        for (size_t i = 0; i < from->Components().size(); ++i) {
            Component& c = *to->Components()[i];
            if (c.routinesRunning_ > 0) c.StopAllRoutines();
            if (!c.AssignFrom(*from->Components()[i])) return false;
            c.started_ = false;  // starts again when shown
        }
        // The root is hidden while it waits: the children's shown flags follow the prefab without
        // notifying anything; the root's own flag is set by Spawn.
        if (to != entry.copy.get()) to->activeSelf_ = from->ActiveSelf();
    }
    // The values just taken from the prefab point into the prefab: only the reference fields are
    // pointed back into the copy.
    const MapOfCopies map(entry.copyOf);
    // Calls aimed outside the prefab find no counterpart and keep the target taken from the
    // prefab.
    for (const auto& [component, field] : entry.references) {
        Component& c = *component.get();
        if (field->remap) field->remap(c, map);
        if (field->calls)
            for (auto& call : field->calls(c).calls)
                if (call.target)
                    if (Component* mapped = map.MapComponent(call.target.get())) call.target = mapped;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Scene::SetCanvasSize(Vec2 size) {
    canvasSize_ = size;
    LayOutCanvases();
}

// Works from the top down, so a size passes through nested fills: under an 800 by 600 root, a
// filling child becomes 800 by 600 and then its own filling child does too. The given root keeps
// its size.
void Scene::FillRects(SceneObject& root) {
    for (const auto& child : root.Children()) {
        if (child->hasRect && child->rect.fill && root.hasRect) child->rect.size = root.rect.size;
        FillRects(*child);
    }
}

void Scene::LayOutCanvases() {
    // Canvases take their size first, because the fills below them copy it.
    for (Canvas* c : ComponentsOfType<Canvas>(true)) c->SpanCanvas();
    for (const auto& root : roots_) FillRects(*root);
}

void Scene::GoLive(Engine& engine) {
    engine_ = &engine;
    // Laid out before anything wakes, so that the first callbacks already see final sizes.
    LayOutCanvases();
    live_ = true;
    structureDirty_ = true;
    // Iterate by index: Awake may add roots.
    for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->RefreshActiveInHierarchy();
}

void Scene::QueueStart(Component& c) {
    // The two flags keep a component from being queued twice or started twice.
    if (c.startQueued_ || c.started_) return;
    c.startQueued_ = true;
    pendingStarts_.push_back(Ref<Component>(&c));
}

void Scene::RunPendingStarts() {
    // Starts may queue more starts (objects created in Start): run until none are left.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i].get();
        if (!c) continue;
        // Cleared even when the component is inactive now; otherwise QueueStart would refuse it
        // when it is enabled later.
        c->startQueued_ = false;
        if (c->started_ || !c->IsActiveAndEnabled()) continue;  // queued again when enabled
        // Set before the call, so that a Start which disables and enables its own component does
        // not queue it again.
        c->started_ = true;
        c->Start();
    }
    pendingStarts_.clear();
}

// Fills the three lists afresh in depth-first order, parents before children. ListNow's binary
// search depends on that order.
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
    // Objects created during this loop wait for their Start, next frame, and join the list after
    // it; destroyed ones stay in memory until the end of the frame. Entries of objects freed
    // outright during the loop turn null. Walked by index: the vector itself never moves meanwhile.
    ++walking_;
    for (size_t i = 0; i < updaters_.size(); ++i) {
        Component* c = updaters_[i];
        if (c && c->started_ && c->enabled_ && c->object_->activeInHierarchy_ && !c->object_->destroyPending_)
            c->Update(dt);
    }
    // Must come before the next call, which does nothing while any walk is still counted.
    --walking_;
    ApplyDeferredListings();
}

void Scene::RunFixedUpdates() {
    if (structureDirty_) RebuildLists();
    ++walking_;
    for (size_t i = 0; i < fixedUpdaters_.size(); ++i) {
        Component* c = fixedUpdaters_[i];
        if (c && c->started_ && c->enabled_ && c->object_->activeInHierarchy_ && !c->object_->destroyPending_)
            c->FixedUpdate();
    }
    --walking_;
    ApplyDeferredListings();
}

const std::vector<Component*>& Scene::FixedUpdaters() {
    if (structureDirty_) RebuildLists();
    // During a walk this changes nothing, so the returned list may then hold null entries that the
    // caller must skip.
    ApplyDeferredListings();
    return fixedUpdaters_;
}

const std::vector<Component*>& Scene::TriggerReceivers() {
    if (structureDirty_) RebuildLists();
    ApplyDeferredListings();
    return triggerReceivers_;
}

// ---------------------------------------------------------------------------------------------
// Update lists patched per subtree

namespace {

// The chain from the scene root down to `o`, root first.
void ChainOf(const SceneObject& o, std::vector<const SceneObject*>& chain) {
    chain.clear();
    for (const SceneObject* p = &o; p; p = p->Parent()) chain.push_back(p);
    std::reverse(chain.begin(), chain.end());
}

// Whether `a` comes before `b` in the scene's depth-first order (an object before its children).
bool Precedes(const Scene& scene, const SceneObject& a, const std::vector<const SceneObject*>& chainB,
              std::vector<const SceneObject*>& chainA) {
    // Compares the two paths from the root and finds where they part.
    ChainOf(a, chainA);
    size_t i = 0;
    while (i < chainA.size() && i < chainB.size() && chainA[i] == chainB[i]) ++i;
    // One path contains the other: Root/A against Root/A/B gives 2 < 3, so the parent comes first.
    // An object does not precede itself.
    if (i == chainA.size() || i == chainB.size()) return chainA.size() < chainB.size();  // an ancestor first
    // Siblings under the same parent (or two roots): whichever the parent holds first.
    const auto& siblings = i == 0 ? scene.Roots() : chainA[i - 1]->Children();
    for (const auto& s : siblings) {
        if (s.get() == chainA[i]) return true;
        if (s.get() == chainB[i]) return false;
    }
    return false;
}

}  // namespace

bool Scene::Attached(const SceneObject& o) const {
    const SceneObject* root = &o;
    while (root->Parent()) root = root->Parent();
    // Both tests are needed for an object held outside the tree: its top object must name this
    // scene and also be among its roots.
    return root->GetScene() == this &&
           std::any_of(roots_.begin(), roots_.end(), [root](const auto& r) { return r.get() == root; });
}

void Scene::SubtreeAttached(SceneObject& root) {
    // Raised even when the lists are not patched, since the cached searches depend on it too.
    ++treeVersion_;
    if (!ListsFollowTree()) return;
    if (walking_ > 0) {
        // Inserting now could move the vector under the running loop, so the subtree is listed
        // once the walk ends.
        deferredListings_.emplace_back(&root);
        return;
    }
    Unlist(root);  // a move within the scene: out of its old place first
    ListNow(root, nullptr);
}

void Scene::SubtreeLeaving(SceneObject& root) {
    ++treeVersion_;
    // Unlike an addition this is not put off during a walk: the objects may be freed before it
    // ends, and the lists hold plain pointers.
    if (ListsFollowTree()) Unlist(root);
}

void Scene::ComponentAdded(Component& c) {
    ++treeVersion_;
    if (!ListsFollowTree() || !c.Callbacks() || !Attached(c.Object())) return;
    if (walking_ > 0) {
        deferredListings_.emplace_back(&c.Object());
        return;
    }
    ListNow(c.Object(), &c);
}

// Inserts a subtree's components, or just `only`, into the lists at their place in scene order. No
// list may be walked meanwhile, and the components must not be listed already.
void Scene::ListNow(SceneObject& root, Component* only) {
    // Holes must close first, because the search below reads c->object_ of the entries it probes.
    CompactLists();
    std::vector<Component*> updaters, fixed, triggers;
    auto collect = [&](Component* c) {
        const unsigned calls = c->Callbacks();
        if (calls & kCallsUpdate) updaters.push_back(c);
        if (calls & kCallsFixedUpdate) fixed.push_back(c);
        if (calls & kCallsTriggers) triggers.push_back(c);
    };
    if (only) {
        collect(only);
    } else {
        auto visit = [&](auto& self, const SceneObject& o) -> void {
            for (const auto& c : o.Components()) collect(c.get());
            for (const auto& child : o.Children()) self(self, *child);
        };
        visit(visit, root);
    }
    std::vector<const SceneObject*> chainRoot, chain;
    ChainOf(root, chainRoot);
    // Everything on the root's own object and before it in scene order stays in front: a component
    // added to an object comes after that object's others and before its children's.
    auto insert = [&](std::vector<Component*>& list, const std::vector<Component*>& items) {
        if (items.empty()) return;
        // A subtree is one unbroken run in depth-first order, so a single position serves all its
        // items. With A and C listed and B a sibling between them, A precedes B and C does not, so
        // B's items go in before C.
        auto at = std::partition_point(list.begin(), list.end(), [&](Component* c) {
            return c->object_ == &root || Precedes(*this, *c->object_, chainRoot, chain);
        });
        list.insert(at, items.begin(), items.end());
    };
    insert(updaters_, updaters);
    insert(fixedUpdaters_, fixed);
    insert(triggerReceivers_, triggers);
}

void Scene::Unlist(const SceneObject& root) {
    // Components of the subtree are found by their object's chain; entries turn null so that a list
    // being walked stays valid, and the holes close when no list is walked.
    auto inSubtree = [&root](const Component* c) {
        // Climbs only the links up to `root`, so this also works after the subtree has been moved
        // under a new parent.
        for (const SceneObject* o = c->object_; o; o = o->Parent())
            if (o == &root) return true;
        return false;
    };
    for (auto* list : {&updaters_, &fixedUpdaters_, &triggerReceivers_})
        for (Component*& c : *list)
            if (c && inSubtree(c)) {
                c = nullptr;
                listsHaveHoles_ = true;
            }
    if (walking_ == 0) CompactLists();
}

void Scene::CompactLists() {
    if (!listsHaveHoles_ || walking_ > 0) return;
    for (auto* list : {&updaters_, &fixedUpdaters_, &triggerReceivers_}) std::erase(*list, nullptr);
    listsHaveHoles_ = false;
}

void Scene::ApplyDeferredListings() {
    if (walking_ > 0) return;
    CompactLists();
    if (deferredListings_.empty()) return;
    // The queue is taken over whole and left empty for subtrees attached during later walks.
    auto pending = std::move(deferredListings_);
    deferredListings_.clear();
    for (auto& ref : pending) {
        SceneObject* o = ref.get();
        if (!o || !ListsFollowTree()) continue;
        // The same object may be queued twice, or together with its ancestor; taking it out first
        // keeps its components from being listed double.
        Unlist(*o);
        // The object may have left the scene after it was queued.
        if (Attached(*o)) ListNow(*o, nullptr);
    }
}

void Scene::BroadcastPause(bool paused) {
    // Collected as Refs before anyone is told, since a handler may change the tree or destroy
    // components further down the list.
    std::vector<Ref<Component>> all;
    auto visit = [&all](auto& self, const SceneObject& o) -> void {
        for (const auto& c : o.Components()) all.emplace_back(c.get());
        for (const auto& child : o.Children()) self(self, *child);
    };
    for (const auto& r : roots_) visit(visit, *r);
    for (auto& ref : all)
        if (Component* c = ref.get(); c && c->IsActiveAndEnabled() && c->awoken_) c->OnApplicationPause(paused);
}

// Queued as a Ref, so an object queued twice or freed with its parent is null by its later turn
// and is skipped.
void Scene::QueueDestroy(SceneObject& o) { pendingDestroys_.emplace_back(&o); }

// Runs the closing callbacks without freeing anything. On each object, all components that were
// told of being enabled get OnDisable before the first OnDestroy, and the object's own callbacks
// come before its children's.
void Scene::EndObject(SceneObject& o) {
    for (const auto& c : o.Components()) {
        c->StopAllRoutines();
        if (c->enableNotified_) {
            // Cleared before the call, so that a nested request to end the object does not send
            // OnDisable again.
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
            // Runs while the object is still in the tree, so its callbacks can reach the parent
            // and siblings.
            EndObject(*o);
            std::unique_ptr<SceneObject> owned;
            if (SceneObject* parent = o->Parent()) {
                // Must come before the object is freed, or the lists would keep pointers to its
                // components.
                SubtreeLeaving(*o);
                auto& siblings = parent->children_;
                // Searched for only now, because the callbacks above may have reordered the
                // children. `owned` frees the subtree at the end of this round.
                auto it = std::find_if(siblings.begin(), siblings.end(), [o](auto& c) { return c.get() == o; });
                if (it != siblings.end()) {
                    owned = std::move(*it);
                    siblings.erase(it);
                }
            } else {
                owned = DetachRoot(*o);
            }
        }
    }
}

// Drops the whole tree without running EndObject. Setting ending_ and clearing live_ first keeps
// End from running later, from the destructor or from code called while the roots are freed.
void Scene::Abandon() {
    ending_ = true;
    live_ = false;
    pendingStarts_.clear();
    pendingDestroys_.clear();
    deferredListings_.clear();
    typeSearches_.clear();
    updaters_.clear();
    fixedUpdaters_.clear();
    triggerReceivers_.clear();
    roots_.clear();
}

void Scene::End() {
    if (ending_) return;
    ending_ = true;
    // By index, since a callback may add roots; those are then ended as well.
    for (size_t i = 0; i < roots_.size(); ++i) EndObject(*roots_[i]);
    pendingStarts_.clear();
    pendingDestroys_.clear();
    deferredListings_.clear();
    typeSearches_.clear();
    // The lists hold plain pointers, so they are emptied before the roots that own the components
    // are freed.
    updaters_.clear();
    fixedUpdaters_.clear();
    triggerReceivers_.clear();
    live_ = false;
    roots_.clear();
}

}  // namespace hl
