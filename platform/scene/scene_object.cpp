/*
 * Keeps a tree of scene objects in which each parent owns its children: looks them up by path,
 * works out their transforms, moves them between parents, and wakes, hides and destroys them.
 * World matrices are cached and checked on reading by comparing stamps, so writing to a transform
 * needs no notification. Each change of place ends in AttachTo, which sets the scene before it
 * refreshes the active state, because that refresh can run component callbacks. Destruction only
 * marks the subtree and queues it with the scene.
 */
#include "platform/scene/scene_object.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/scene/dev_log.h"
#include "platform/scene/scene.h"

namespace hl {

SceneObject::SceneObject(std::string objectName) : name(std::move(objectName)) {}

SceneObject::~SceneObject() {
    // Children and components die with their parent; mark them dead before the memory goes.
    MarkDead();
}

// A root gives 0 whatever its place among the scene's roots.
int SceneObject::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

// Walks one name per step; the first child of that name that isn't being destroyed wins, hidden or
// not. An empty path gives this object, "A/" gives the same as "A", and a leading slash looks for
// a child with an empty name.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name == step && !child->destroyPending_) {
                next = child.get();
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

SceneObject* SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

std::string SceneObject::Path() const {
    std::string path = "/" + name;
    for (const SceneObject* p = parent_; p; p = p->parent_) path = "/" + p->name + path;
    return path;
}

// Distance from the parent's pivot to the anchor point, in the parent's units: anchor 1 with pivot
// 0.5 on a width of 800 gives (1 - 0.5) * 800 = 400.
Vec3 SceneObject::AnchorOffset() const {
    if (!rect.anchored || !parent_ || !parent_->hasRect) return {0, 0, 0};
    const RectData& p = parent_->rect;
    return {(rect.anchor.x - p.pivot.x) * p.size.x, (rect.anchor.y - p.pivot.y) * p.size.y, 0};
}

namespace {

// Starts at 1, so a stamp of 0 means never computed. Relaxed order is enough: the stamps only have
// to be unique and rising.
uint64_t NextMatrixStamp() {
    static std::atomic<uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Bit for bit, so that a signed zero or a NaN written again counts as a change like any other.
bool SameTransform(const Transform& a, const Transform& b) {
    static_assert(sizeof(Transform) == 9 * sizeof(float), "Transform holds nine floats and no padding");
    return std::memcmp(&a, &b, sizeof(Transform)) == 0;
}

}  // namespace

const Affine& SceneObject::CachedLocal() const {
    MatrixCache& c = matrices_;
    // An anchored element moves with its parent's rect (a canvas laid out for a taller screen).
    const Vec3 offset = AnchorOffset();
    // The transform is compared with a copy because it can be written directly. The parent is
    // compared too: under a new parent whose world has an older stamp, nothing else would show
    // that this object's world matrix is out of date.
    if (c.localStamp == 0 || c.parent != parent_ || !SameTransform(c.local, transform) || c.anchorOffset.x != offset.x ||
        c.anchorOffset.y != offset.y) {
        c.local = transform;
        c.parent = parent_;
        c.anchorOffset = offset;
        c.localMatrix = Affine::Compose(transform.localPosition + offset, transform.localEulerAngles, transform.localScale);
        c.localStamp = NextMatrixStamp();
    }
    return c.localMatrix;
}

Affine SceneObject::LocalMatrix() const { return CachedLocal(); }

namespace {
// While a hold is in force, a world matrix once read stays as it is, even if transforms change.
// Each outermost hold takes a new number, so matrices kept under an earlier hold on the thread
// don't match.
thread_local uint64_t heldNow = 0;  // the hold in force on this thread; 0: none
thread_local uint64_t lastHold = 0;
}  // namespace

// A nested hold joins the outer one and leaves it in force when it ends.
SceneObject::TransformsHeld::TransformsHeld() : outer_(heldNow != 0) {
    if (!outer_) heldNow = ++lastHold;
}

SceneObject::TransformsHeld::~TransformsHeld() {
    if (!outer_) heldNow = 0;
}

const Affine& SceneObject::CurrentWorld() const {
    MatrixCache& c = matrices_;
    if (heldNow != 0 && c.heldIn == heldNow) return c.world;
    CachedLocal();
    // The world is current if stamped after both its own local and the parent's world. With local
    // 5 and world 6 it stands; once the parent moves and is stamped 7 and 8, 8 > 6 forces a new
    // product here, stamped 9.
    bool current = c.worldStamp != 0 && c.localStamp < c.worldStamp;
    // The parent's world is made current first, and with it every local on the way to the root.
    if (parent_) {
        parent_->CurrentWorld();
        if (parent_->matrices_.worldStamp > c.worldStamp) current = false;
    }
    if (!current) {
        Affine m = c.localMatrix;
        for (const SceneObject* p = parent_; p; p = p->parent_) m = p->matrices_.localMatrix * m;
        c.world = m;
        c.worldStamp = NextMatrixStamp();
    }
    c.heldIn = heldNow;
    return c.world;
}

Affine SceneObject::WorldMatrix() const { return CurrentWorld(); }

// Reads its own position directly, so inside a hold a move of this object shows at once while the
// parent's matrix stays held.
Vec3 SceneObject::WorldPosition() const {
    return parent_ ? parent_->CurrentWorld().Apply(transform.localPosition + AnchorOffset()) : transform.localPosition;
}

// The inverse of WorldPosition: the anchor offset is added there before the parent's matrix, so it
// comes off here after the inverse.
void SceneObject::SetWorldPosition(Vec3 p) {
    transform.localPosition = parent_ ? parent_->WorldMatrix().Inverse().Apply(p) - AnchorOffset() : p;
}

// Multiplies the scales axis by axis and ignores rotation: 2 under a parent of 3 gives 6.
Vec3 SceneObject::LossyScale() const {
    Vec3 s = transform.localScale;
    for (const SceneObject* p = parent_; p; p = p->parent_) {
        s.x *= p->transform.localScale.x;
        s.y *= p->transform.localScale.y;
        s.z *= p->transform.localScale.z;
    }
    return s;
}

Component* SceneObject::GetComponentByType(std::string_view typeName) const {
    for (const auto& c : components_)
        if (typeName == c->TypeName()) return c.get();
    return nullptr;
}

// In a hidden object, or one without a scene, the component is only stored; NotifyActivation wakes
// it when the object is first shown.
Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    lookups_.clear();
    if (scene_) {
        scene_->ComponentAdded(c);
        if (activeInHierarchy_) {
            c.awoken_ = true;
            c.Awake();
            // Awake may have disabled the component, hidden the object or already led to OnEnable,
            // so all three are checked again.
            if (c.enabled_ && activeInHierarchy_ && !c.enableNotified_) {
                c.enableNotified_ = true;
                c.OnEnable();
                scene_->QueueStart(c);
            }
        }
    }
    return c;
}

SceneObject& SceneObject::CreateChild(std::string childName) {
    auto child = std::make_unique<SceneObject>(std::move(childName));
    SceneObject& ref = *child;
    child->parent_ = this;
    children_.push_back(std::move(child));
    // Runs only once the child is in the list, through the reference, since the pointer has been
    // moved away.
    ref.AttachTo(this, scene_);
    return ref;
}

// The object lands last among its new siblings; a null parent makes it a root of its present
// scene. Asking for the parent it already has succeeds and changes nothing.
bool SceneObject::SetParent(SceneObject* newParent, bool keepWorld) {
    if (newParent == parent_) return true;
    // Climbs from the new parent to its root; meeting this object on the way would close a loop
    // and cut the subtree off from the tree.
    for (SceneObject* p = newParent; p; p = p->parent_) {
        if (p != this) continue;
        SceneDevLog("SetParent refused: " + Path() + " cannot go under " + newParent->Path() + ", " +
                    (newParent == this ? "which is the object itself" : "which is one of its own descendants"));
        return false;
    }
    // Taken before the move, while the old parent chain still gives them.
    const Vec3 worldPos = WorldPosition();
    const Vec3 lossy = LossyScale();

    // Within one scene the update lists re-place the subtree when it lands; leaving the scene takes
    // it out of them now.
    Scene* const newScene = newParent ? newParent->scene_ : scene_;
    if (scene_ && newScene != scene_) scene_->SubtreeLeaving(*this);
    // Holds the ownership between the two lists; without it, erasing the entry would delete this
    // object in the middle of the call.
    std::unique_ptr<SceneObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
        self = std::move(*it);
        siblings.erase(it);
    } else if (scene_) {
        self = scene_->TakeRoot(*this);
    }
    if (!self) return false;  // not owned by anything we know: leave it where it is

    parent_ = newParent;
    if (newParent) newParent->children_.push_back(std::move(self));
    else if (scene_) scene_->AddRoot(std::move(self));

    if (keepWorld) {
        // Needs parent_ to be the new parent already, as the position is converted through it.
        SetWorldPosition(worldPos);
        const Vec3 parentScale = newParent ? newParent->LossyScale() : Vec3::One();
        // A world scale of 6 under a parent of 2 becomes 3; under a parent scaled to 0 the world
        // value is kept instead of dividing by zero.
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        transform.localScale = {safeDiv(lossy.x, parentScale.x), safeDiv(lossy.y, parentScale.y),
                                safeDiv(lossy.z, parentScale.z)};
    }
    AttachTo(newParent, newParent ? newParent->scene_ : scene_);
    return true;
}

// The order matters: the refresh reads the parent's state and whether the scene is live, and the
// callbacks it runs may use the scene.
void SceneObject::AttachTo(SceneObject* newParent, Scene* scene) {
    parent_ = newParent;
    SetSceneRecursive(scene);
    if (scene) scene->SubtreeAttached(*this);
    RefreshActiveInHierarchy();
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

void SceneObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    RefreshActiveInHierarchy();
}

// An object is active only if it is switched on itself, its parent is active and the scene is
// live; a root has just the scene above it. Nothing wakes before the scene goes live.
void SceneObject::RefreshActiveInHierarchy() {
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->IsLive());
    const bool now = activeSelf_ && parentActive && scene_ && scene_->IsLive();
    if (now == activeInHierarchy_) {
        if (now) return;
        // Still hidden, but a newly attached subtree must learn its state too.
        for (auto& child : children_) child->RefreshActiveInHierarchy();
        return;
    }
    NotifyActivation(now);
}

void SceneObject::NotifyActivation(bool nowActive) {
    activeInHierarchy_ = nowActive;
    if (nowActive) {
        // Components first, then children: an object wakes before the objects under it.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (!activeInHierarchy_) break;  // hidden again by its own Awake
            if (!c.awoken_) {
                c.awoken_ = true;
                c.Awake();
            }
            if (c.enabled_ && activeInHierarchy_ && !c.enableNotified_) {
                c.enableNotified_ = true;
                c.OnEnable();
                // Showing an object again repeats OnEnable but doesn't queue a start for a
                // component that has already started.
                if (!c.started_) scene_->QueueStart(c);
            }
        }
    } else {
        for (auto& c : components_) {
            c->StopAllRoutines();
            // OnDisable answers only an OnEnable that was really sent, so a component that was
            // disabled all along hears nothing.
            if (c->enableNotified_) {
                c->enableNotified_ = false;
                c->OnDisable();
            }
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy();
}

// The whole subtree is marked at once, so Find skips it from now on, and a later Destroy on a
// marked descendant does nothing.
void SceneObject::Destroy() {
    if (destroyPending_) return;
    MarkDestroyPending();
    if (scene_) scene_->QueueDestroy(*this);
}

void SceneObject::MarkDestroyPending() {
    destroyPending_ = true;
    for (auto& child : children_) child->MarkDestroyPending();
}

}  // namespace hl
