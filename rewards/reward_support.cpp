/*
 * Helpers for the reward features, which keep no state of their own: what must be remembered sits
 * in the store or, like the `reported` flag, with the caller. Damaged saved values are read as
 * harmless defaults, and the helpers that take an object pointer do nothing when it is null.
 */
#include "rewards/reward_support.h"

#include "core/gain_incoming.h"
#include "core/timed_boost.h"
#include "platform/scene/dev_log.h"
#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/text_catalog.h"
#include "platform/scene/ui.h"
#include "platform/store/date_stamp.h"
#include "platform/store/pref_store.h"

namespace hl {

bool IsNoStamp(std::string_view stampText, const Clock& clock) {
    if (stampText == kNoStamp) return true;
    // Text that does not parse reads as the "never" stamp.
    const Stamp s = ParseStamp(stampText, clock);
    // Both parts must match: zero ticks with a stated kind still count as a stored moment.
    return s.ticks == 0 && s.kind == StampKind::Unspecified;
}

int32_t ReadSpins(const PrefStore& store, bool& reported) {
    const int32_t spins = store.GetInt("Spin", 0);
    if (spins >= 0) return spins;
    // Callers read the count in every frame, so without the flag a damaged save would log a line
    // per frame.
    if (!reported) {
        RewardDevLog("saved \"Spin\" is " + std::to_string(spins) + "; counted as 0");
        reported = true;
    }
    return 0;
}

void AddSpins(PrefStore& store, int32_t spins) {
    const int32_t stored = store.GetInt("Spin", 0);
    // A stored -3 plus 2 spins gives 2, not -1.
    store.SetInt("Spin", (stored < 0 ? 0 : stored) + spins);
}

float IncomePerSecond(const Scene& scene) { return GainIncoming::GainsIn(scene); }

void StartBoost(const SceneObject* button, float seconds) {
    if (!button) return;
    if (auto* boost = button->GetComponent<TimedBoost>()) boost->StartForSeconds(seconds);
}

void RewardDevLog(std::string_view line) { SceneDevLog(std::string("rewards: ").append(line)); }

// Changes only whether the button can be pressed; showing it is a separate matter.
void SetPressable(SceneObject* object, bool pressable) {
    if (!object) return;
    if (auto* button = object->GetComponent<Button>()) button->interactable = pressable;
}

const std::string& Phrase(const Component& c, const std::string& key) { return c.Eng().Texts().Get(key); }

std::string PhraseWithTime(const Component& c, const std::string& key, const std::string& time) {
    std::string text = Phrase(c, key);
    const std::string slot = "{time}";
    if (const size_t at = text.find(slot); at != std::string::npos) text.replace(at, slot.size(), time);
    return text;
}

}  // namespace hl
