/*
 * Turns remaining time into label text, shows, hides and slides panels, and presses buy buttons on
 * the player's behalf. The display helpers accept a null object and leave the screen alone, though
 * the badge functions still set their flag. Two classes keep state between calls: TimeLabel
 * remembers what it last wrote, and PartPresser remembers the part panels of one container, so
 * each user needs its own instance.
 */
#include "boosts/boost_support.h"

#include <cmath>
#include <cstdio>

#include "core/money.h"
#include "evolution/animal_product.h"
#include "core/product_class.h"
#include "platform/scene/animation.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/tween.h"
#include "platform/scene/ui.h"

namespace hl {

namespace {
int64_t WholeSeconds(float seconds) {
    // Written as a negated comparison so that NaN, like zero and negative times, gives 0 and never
    // reaches the cast.
    if (!(seconds > 0)) return 0;
    return static_cast<int64_t>(std::floor(static_cast<double>(seconds)));
}
}  // namespace

std::string HoursMinutesSeconds(float seconds) {
    // The remainder keeps the hours at two digits: 90061 s, a day and 01:01:01, reads 01:01:01.
    const int64_t s = WholeSeconds(seconds) % 86400;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                  static_cast<int>(s % 60));
    return buf;
}

std::string MinutesSeconds(float seconds) {
    const int64_t s = WholeSeconds(seconds);
    char buf[8];
    // Minutes wrap at the hour, so 3725 s reads 02:05; longer times need the form with hours.
    std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
    return buf;
}

namespace {
int64_t WholeSecondsOf(float seconds) { return seconds > 0 ? static_cast<int64_t>(std::floor(static_cast<double>(seconds))) : 0; }
}  // namespace

void TimeLabel::Show(Text* label, float seconds, bool withHours) {
    if (!label) return;
    const int64_t whole = WholeSecondsOf(seconds);
    // Going from 12.9 to 12.1 writes nothing, 11.9 writes again. An emptied label is refilled even
    // within the same second.
    if (label == label_ && whole == shown_ && withHours == withHours_ && !label->text.empty()) return;
    label->text = withHours ? HoursMinutesSeconds(seconds) : MinutesSeconds(seconds);
    label_ = label;
    shown_ = whole;
    withHours_ = withHours;
}

void Show(SceneObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

void Show(const Ref<SceneObject>& object, bool shown) { Show(object.get(), shown); }

void TintLastSeconds(Text* label, float seconds, Color red) {
    // Compares the fractional time: at 10.4 the label already reads 00:10 but is still white.
    if (label) label->color = seconds > 0 && seconds <= 10 ? red : Color{};
}

void SlidePanelIn(Engine& engine, SceneObject* panel, const SceneObject* target) {
    if (!panel) return;
    panel->SetActive(true);
    if (!target) return;
    // Stops an earlier slide before the position is read, otherwise it would go on pulling the
    // panel elsewhere.
    engine.Tweens().KillAll(*panel);
    const Vec3 at = panel->WorldPosition();
    engine.Tweens().Move(*panel, {target->WorldPosition().x, at.y, at.z}, 0.25f).SetDelay(0.25f);
}

void SlidePanelOut(Engine& engine, SceneObject* panel, Vec3 startPos) {
    if (!panel) return;
    engine.Tweens().KillAll(*panel);
    // The callback runs after this call has returned, so it holds a Ref and tests it before hiding
    // the panel.
    Ref<SceneObject> moving(panel);
    engine.Tweens().Move(*panel, startPos, 0.25f).OnComplete([moving] {
        if (moving) moving->SetActive(false);
    });
}

void ResetBadge(SceneObject* badge, bool& mayShow) {
    mayShow = true;
    Show(badge, false);
}

void ShowBadge(SceneObject* badge, bool& mayShow, const std::string& state) {
    // Cleared even without a badge, so a caller that checks the flag asks once per run.
    mayShow = false;
    if (!badge) return;
    badge->SetActive(true);
    if (auto* animation = badge->GetComponent<AnimationPlayer>()) animation->Play(state);
}

bool PartPresser::PressFirstAffordablePart(SceneObject& container) {
    // The list is rebuilt for another container or another number of children; the children
    // themselves are not compared.
    if (&container != container_ || container.ChildCount() != childCount_) {
        container_ = &container;
        childCount_ = container.ChildCount();
        panels_.clear();
        for (const auto& child : container.Children()) panels_.emplace_back(child->GetComponent<AnimalProduct>());
    }
    // Without a Money instance the balance is 0, so no part with a price of zero or more is
    // bought.
    const float balance = Money::Instance ? Money::Instance->money : 0.0f;
    for (const Ref<AnimalProduct>& ref : panels_) {
        AnimalProduct* panel = ref.get();
        const ProductClass* part = panel ? panel->Product() : nullptr;
        // The price must be strictly lower: at a balance of 100 a part costing 100 is passed over,
        // as is one whose owned count has reached needToFinish.
        if (!part || !(panel->nextCost < balance) || part->owned >= panel->needToFinish) continue;
        if (SceneObject* buy = panel->Object().Child(0))
            if (auto* button = buy->GetComponent<Button>()) button->Submit();
        return true;
    }
    return false;
}

}  // namespace hl
