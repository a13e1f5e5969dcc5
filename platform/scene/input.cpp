/*
 * Turns queued pointer events into per-frame input state, interface clicks and scrolls, and
 * reports 2D shapes that start or stop overlapping. BeginFrame clears the one-frame flags and
 * hands over the queue; Apply then folds each event into the state game code reads. EventSystem
 * finds the topmost interface element for an event and remembers the pressed button and dragged
 * scroll view from Down until Up. Physics2D works apart from the pointer, comparing each tick's
 * touching pairs with those it kept from the tick before.
 */
#include "platform/scene/input.h"

#include <algorithm>

#include "platform/scene/scene.h"
#include "platform/scene/ui.h"
#include "platform/scene/world.h"

namespace hl {

std::vector<Input::Event> Input::BeginFrame() {
    // held_ is left alone, so a press lasting several frames stays held until its Up is applied.
    down_ = up_ = false;
    typed_ = std::move(typedQueue_);
    typedQueue_.clear();
    std::vector<Event> events(queued_.begin(), queued_.end());
    queued_.clear();
    return events;
}

// Flags accumulate within a frame: a Down and an Up applied in the same frame leave both down_ and
// up_ true and held_ false, so a quick tap is still seen.
void Input::Apply(const Event& e, bool overInterface) {
    position_ = e.point;
    overInterface_ = overInterface;
    switch (e.phase) {
        case Phase::Down: down_ = held_ = true; break;
        case Phase::Move: break;
        case Phase::Up: up_ = true; held_ = false; break;
    }
}

std::vector<SceneObject*> Input::Raycast(const Scene& scene, Vec2 canvasPoint, const std::string& tag) const {
    std::vector<SceneObject*> hits;
    Camera* camera = Camera::Main(scene);
    if (!camera) return hits;
    const Vec3 world = camera->CanvasToWorld(canvasPoint);
    std::vector<std::pair<float, SceneObject*>> found;
    for (Collider* c : scene.ComponentsOfType<Collider>(false)) {
        if (!c->IsActiveAndEnabled()) continue;
        if (!tag.empty() && c->Object().tag != tag) continue;
        const float d = c->HitDistance(world);
        // A negative distance means a miss; zero counts as a hit.
        if (d >= 0) found.push_back({d, &c->Object()});
    }
    // Stable, so objects at equal distance keep the order in which the scene lists them.
    std::stable_sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [d, o] : found) hits.push_back(o);
    return hits;
}

namespace {
// Drawing order: canvases by sorting order, then depth first, and a shown modal panel after the rest
// of its canvas; the last hit is on top. `inModal` says whether `o` lies in a modal panel.
struct Hits {
    SceneObject* plain = nullptr;  // the top hit outside every modal panel
    SceneObject* modal = nullptr;  // the top hit in a modal panel
};
// Visits an object before its children and overwrites the earlier hit, so the last one drawn
// remains. An inactive object cuts off its whole subtree, and inModal, once set, holds for all
// descendants.
void CollectHits(const SceneObject& o, Vec2 p, Hits& hits, bool inModal) {
    if (!o.ActiveInHierarchy() || o.DestroyPending()) return;
    if (const Modal* m = o.GetComponent<Modal>(); m && m->IsEnabled()) inModal = true;
    for (const auto& c : o.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->raycastTarget && g->IsActiveAndEnabled() && g->Contains(p))
            (inModal ? hits.modal : hits.plain) = const_cast<SceneObject*>(&o);
    }
    for (const auto& child : o.Children()) CollectHits(*child, p, hits, inModal);
}
}  // namespace

SceneObject* EventSystem::HitInterface(const Scene& scene, Vec2 p) const {
    std::vector<Canvas*> canvases = scene.ComponentsOfType<Canvas>(false);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    SceneObject* top = nullptr;
    for (Canvas* c : canvases) {
        if (!c->IsActiveAndEnabled()) continue;
        Hits hits;
        CollectHits(c->Object(), p, hits, false);
        // A modal hit wins only within its own canvas: a plain hit on a canvas with order 5 still
        // covers a modal hit on one with order 0.
        if (SceneObject* hit = hits.modal ? hits.modal : hits.plain) top = hit;
    }
    return top;
}

void EventSystem::Handle(Scene& scene, const Input::Event& e) {
    SceneObject* hit = HitInterface(scene, e.point);
    switch (e.phase) {
        case Input::Phase::Down: {
            // The hit is often a child graphic such as a label, so the button is looked for up
            // through its parents.
            Button* b = hit ? hit->GetComponentInParent<Button>() : nullptr;
            pressed_ = b && b->IsPressable() ? b : nullptr;
            if (pressed_) pressed_->pressed = true;
            dragging_ = hit ? hit->GetComponentInParent<ScrollView>() : nullptr;
            last_ = e.point;
            break;
        }
        case Input::Phase::Move:
            if (ScrollView* s = dragging_.get()) {
                // Each Move scrolls by the step since the previous event, so last_ must be updated
                // on every Down and Move.
                s->Scroll(e.point - last_);
                // A drag is not a click.
                if (Button* b = pressed_.get()) b->pressed = false;
                pressed_ = nullptr;
            }
            last_ = e.point;
            break;
        case Input::Phase::Up: {
            Button* b = pressed_.get();
            // Both refs are cleared before Submit, so whatever the click runs already sees no
            // press or drag in progress.
            pressed_ = nullptr;
            dragging_ = nullptr;
            if (!b) break;
            b->pressed = false;
            Button* under = hit ? hit->GetComponentInParent<Button>() : nullptr;
            if (under == b) b->Submit();
            break;
        }
    }
}

// Does no hit test, so a button covered by another element still accepts this click.
bool EventSystem::Click(Button& button) {
    if (!button.IsPressable()) return false;
    return button.Submit();
}

void Physics2D::Add(Collider2D& shape) {
    // A shape listed twice would be paired with itself in Step, so repeats are ignored.
    for (const auto& s : shapes_)
        if (s.get() == &shape) return;
    shapes_.emplace_back(&shape);
}

// Forgets the touching pairs without sending exit reports.
void Physics2D::Clear() {
    touching_.clear();
    pairs_.clear();
    shapes_.clear();
    tested_.clear();
}

void Physics2D::Step(Scene&) {
    if (shapes_.empty() && pairs_.empty()) return;
    // Destroyed shapes must go first, as the loop below dereferences every ref.
    std::erase_if(shapes_, [](const Ref<Collider2D>& s) { return !s; });
    // Each shape's place in the world once per tick, not once per pair it is tested in.
    testing_.clear();
    {
        // The wheel's sectors share their ancestors: each one's place is checked once.
        const SceneObject::TransformsHeld held;
        for (const auto& s : shapes_)
            if (s->IsActiveAndEnabled()) {
                const Collider2D::Bounds b = s->WorldBounds();
                testing_.push_back({s.get(), b.centre, b.half, b.circle, s->isTrigger});
            }
    }
    // The same shapes in the same places as last tick touch as they did: no pair starts or ends.
    if (testing_ == tested_) return;
    // Swapping keeps both buffers' storage for reuse; from here tested_ holds this tick's shapes.
    std::swap(testing_, tested_);
    auto bounds = [](const Tested& t) { return Collider2D::Bounds{t.centre, t.half, t.circle}; };

    // Pairs touching now; `touching_` holds last tick's pairs, by identity, sorted.
    std::vector<Key> now;
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> current, entered;
    for (size_t i = 0; i < tested_.size(); ++i)
        for (size_t j = i + 1; j < tested_.size(); ++j) {
            const Tested& a = tested_[i];
            const Tested& b = tested_[j];
            // At least one of the two must be a trigger. A key keeps the order of shapes_, which
            // erasing preserves, so a lasting pair has the same key every tick.
            if ((a.trigger || b.trigger) && Collider2D::Overlap(bounds(a), bounds(b))) {
                const Key key{a.shape, b.shape};
                now.push_back(key);
                current.push_back({a.shape, b.shape});
                if (!std::binary_search(touching_.begin(), touching_.end(), key)) entered.push_back({a.shape, b.shape});
            }
        }
    std::sort(now.begin(), now.end());

    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> exited;
    // A pair that lost a shape to destruction gets no exit report; one whose shape was merely
    // disabled does, since that shape is no longer tested.
    for (auto& [a, b] : pairs_)
        if (a && b && !std::binary_search(now.begin(), now.end(), Key{a.get(), b.get()})) exited.push_back({a, b});
    // Stored before any report runs, so a receiver that calls Add or Clear does not disturb the
    // local lists being walked, nor is its change overwritten afterwards.
    touching_ = std::move(now);
    pairs_ = std::move(current);

    auto tell = [](SceneObject& self, SceneObject& other, bool enter) {
        // Copy: a report may add or remove components.
        std::vector<Ref<Component>> receivers;
        for (const auto& c : self.Components()) receivers.emplace_back(c.get());
        for (auto& r : receivers) {
            Component* c = r.get();
            // Rechecked for each receiver, because an earlier one may have destroyed or disabled
            // it.
            if (!c || !c->IsActiveAndEnabled()) continue;
            if (enter) c->OnTriggerEnter2D(other);
            else c->OnTriggerExit2D(other);
        }
    };
    auto report = [&](auto& list, bool enter) {
        for (auto& [a, b] : list) {
            if (a && b) tell(a->Object(), b->Object(), enter);
            // Tested again, since the first tell may have destroyed either shape.
            if (a && b) tell(b->Object(), a->Object(), enter);
        }
    };
    // Exits go before enters: if A touched B last tick and touches C now, A hears of leaving B
    // first.
    report(exited, false);
    report(entered, true);
}

}  // namespace hl
