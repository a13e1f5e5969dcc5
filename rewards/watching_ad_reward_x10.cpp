#include "rewards/watching_ad_reward_x10.h"

#include <span>
#include <string>

#include "platform/scene/fields.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT_WITH_KEYS(WatchingAdRewardX10, ProgressPeriodKeys);

namespace {

// The professor's gift and cycle are reached through their field tables, by the names they are
// registered under, so that this panel needs none of their headers.
void SetBoolField(Component& c, std::string_view field, bool value) {
    Fields f(&c);
    c.Describe(f);
    std::string error;
    if (const FieldEntry* entry = f.FindField(field)) entry->set(Value(value), error);
}

void Invoke(Component& c, std::string_view action, const Value& argument) {
    Fields f(&c);
    c.Describe(f);
    Value result;
    std::string error;
    if (const ActionEntry* entry = f.FindAction(action)) entry->invoke(std::span<const Value>(&argument, 1), result, error);
}

}  // namespace

bool WatchingAdRewardX10::SlidesAt(int32_t before) const { return before >= 5 && before <= 9; }

void WatchingAdRewardX10::PayReward() {
    if (!proffesorGiftButton) return;
    if (SceneObject* cycle = proffesorGiftButton->Parent())
        if (Component* boosts = cycle->GetComponentByType("ProffesorBoosts")) SetBoolField(*boosts, "counterBool", false);
    if (Component* gift = proffesorGiftButton->GetComponentByType("ProffesorGift"))
        Invoke(*gift, "EnableBonusesForSeconds", Value(kGiftSeconds));
}

void WatchingAdRewardX10::Describe(Fields& f) {
    ClaimProgressReward::Describe(f);
    f.Ref("proffesorGiftButton", proffesorGiftButton);
}

}  // namespace hl
