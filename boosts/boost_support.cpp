#include "boosts/boost_support.h"

#include <cmath>
#include <cstdio>

#include "core/money.h"
#include "evolution/animal_product.h"
#include "evolution/product_class.h"
#include "platform/scene/animation.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/tween.h"
#include "platform/scene/ui.h"

namespace hl {

namespace {
int64_t WholeSeconds(float seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<int64_t>(std::floor(static_cast<double>(seconds)));
}
}  // namespace

std::string HoursMinutesSeconds(float seconds) {
    const int64_t s = WholeSeconds(seconds) % 86400;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                  static_cast<int>(s % 60));
    return buf;
}

std::string MinutesSeconds(float seconds) {
    const int64_t s = WholeSeconds(seconds);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
    return buf;
}

void Show(SceneObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

void Show(const Ref<SceneObject>& object, bool shown) { Show(object.get(), shown); }

void TintLastSeconds(Text* label, float seconds, Color red) {
    if (label) label->color = seconds > 0 && seconds <= 10 ? red : Color{};
}

void SlidePanelIn(Engine& engine, SceneObject* panel, const SceneObject* target) {
    if (!panel) return;
    panel->SetActive(true);
    if (!target) return;
    engine.Tweens().KillAll(*panel);
    const Vec3 at = panel->WorldPosition();
    engine.Tweens().Move(*panel, {target->WorldPosition().x, at.y, at.z}, 0.25f).SetDelay(0.25f);
}

void SlidePanelOut(Engine& engine, SceneObject* panel, Vec3 startPos) {
    if (!panel) return;
    engine.Tweens().KillAll(*panel);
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
    mayShow = false;
    if (!badge) return;
    badge->SetActive(true);
    if (auto* animation = badge->GetComponent<AnimationPlayer>()) animation->Play(state);
}

bool PressFirstAffordablePart(SceneObject& container) {
    const float balance = Money::Instance ? Money::Instance->money : 0.0f;
    for (const auto& child : container.Children()) {
        const auto* panel = child->GetComponent<AnimalProduct>();
        const ProductClass* part = panel ? panel->Product() : nullptr;
        if (!part || !(panel->nextCost < balance) || part->owned >= panel->needToFinish) continue;
        if (SceneObject* buy = child->Child(0))
            if (auto* button = buy->GetComponent<Button>()) button->Submit();
        return true;
    }
    return false;
}

}  // namespace hl
