// Small pieces the timed boosts, the professors and the clock share: remaining-time texts, the offer
// panels' slides, the extra-time badge and the automatic purchase of one affordable part.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/math.h"
#include "platform/scene/ref.h"

namespace hl {

class AnimalProduct;
class Engine;
class SceneObject;
class Text;

// Remaining seconds as "hh:mm:ss" of whole seconds (days dropped), and as "mm:ss".
std::string HoursMinutesSeconds(float seconds);
std::string MinutesSeconds(float seconds);

// A countdown label, written again only when the whole seconds it shows change.
class TimeLabel {
public:
    void Show(Text* label, float seconds, bool withHours);

private:
    const Text* label_ = nullptr;
    int64_t shown_ = -1;
    bool withHours_ = false;
};

// Shows or hides an object that may be missing.
void Show(SceneObject* object, bool shown);
void Show(const Ref<SceneObject>& object, bool shown);

// The label of a countdown: `red` while 0 < seconds <= 10, white otherwise.
void TintLastSeconds(Text* label, float seconds, Color red);

// Offer panels: shown, then after 0.25 s moved in 0.25 s to the world x of `target` (its own y and
// z kept); and moved in 0.25 s back to `startPos`, hidden when the move completes. A new slide
// replaces one still under way.
void SlidePanelIn(Engine& engine, SceneObject* panel, const SceneObject* target);
void SlidePanelOut(Engine& engine, SceneObject* panel, Vec3 startPos);

// The extra-time badge: hidden and allowed to show again in the run; shown once it plays `state`.
void ResetBadge(SceneObject* badge, bool& mayShow);
void ShowBadge(SceneObject* badge, bool& mayShow, const std::string& state);

// The automatic purchase in one animal container: the first part panel whose price is strictly
// below the DNA balance and which is not finished gets a simulated press on its buy button (its
// first child). True when a part was pressed. The container's panels are found once and again only
// when its children change.
class PartPresser {
public:
    bool PressFirstAffordablePart(SceneObject& container);

private:
    const SceneObject* container_ = nullptr;
    size_t childCount_ = 0;
    std::vector<Ref<AnimalProduct>> panels_;  // one per child, empty where a child is no part panel
};

}  // namespace hl
