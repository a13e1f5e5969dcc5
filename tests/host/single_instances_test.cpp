// The game's single-instance components: the first one becomes the class's instance; a second live
// Money, Diamond, LevelScript or TapButton destroys its own object, the others leave it be.
#include <gtest/gtest.h>

#include "boosts/tap_button.h"
#include "core/diamond.h"
#include "core/gain_incoming.h"
#include "core/game_manager.h"
#include "core/level_script.h"
#include "core/money.h"
#include "evolution/random_select_manager.h"
#include "evolution/whole_sale_purchase_button.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/store/clock.h"
#include "platform/store/pref_store.h"
#include "platform/store/store_backend.h"
#include "rewards/tap_reward_big.h"
#include "rewards/tap_reward_small.h"
#include "rewards/watching_ad_reward.h"
#include "rewards/watching_ad_reward_x10.h"
#include "core/ad_manager.h"
#include "services/design_events.h"
#include "services/level_events.h"
#include "services/param_events.h"

namespace hl {
namespace {

// One class and the rule it is held to. `instance` is a function because the static fields have
// different types and must be read again after each step; a pointer stored here would keep the
// value from before the scene woke.
struct Case {
    const char* type;
    std::function<Component*()> instance;  // the class's static field
    // What DestroyPending() must say of the second object once both components are awake.
    bool secondDestroysItsObject;
    // True when the class sets its field in the start step, so the field is still null right after
    // waking.
    bool claimsAtStart;
};

// A new single-instance class needs a row here. Each class has one row, so no row finds its field
// already set by an earlier run of the same class.
const Case kCases[] = {
    {"Money", [] { return Money::Instance.get(); }, true, false},
    {"Diamond", [] { return Diamond::Instance.get(); }, true, false},
    {"LevelScript", [] { return LevelScript::Instance.get(); }, true, false},
    {"TapButton", [] { return TapButton::Instance.get(); }, true, false},
    {"GainIncoming", [] { return GainIncoming::instance.get(); }, false, false},
    {"GameManager", [] { return GameManager::instance.get(); }, false, false},
    {"RandomSelectManager", [] { return RandomSelectManager::instance.get(); }, false, false},
    {"WholeSalePurchaseButton", [] { return WholeSalePurchaseButton::instance.get(); }, false, false},
    {"TapRewardSmall", [] { return TapRewardSmall::instance.get(); }, false, false},
    {"TapRewardBig", [] { return TapRewardBig::instance.get(); }, false, false},
    {"WatchingAdReward", [] { return WatchingAdReward::instance.get(); }, false, false},
    {"WatchingAdRewardX10", [] { return WatchingAdRewardX10::instance.get(); }, false, false},
    {"AdManager", [] { return AdManager::instance.get(); }, false, false},
    {"LevelEvents", [] { return LevelEvents::instance.get(); }, false, false},
    {"ParamEvents", [] { return ParamEvents::instance.get(); }, false, false},
    {"DesignEvents", [] { return DesignEvents::instance.get(); }, false, true},
};

TEST(SingleInstances, TheFirstIsTheInstanceAndASecondFollowsItsClassRule) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.type);
        // Classes are looked up by their registered name; a name that is not found ends the whole
        // test, and the later rows are not run.
        const ComponentType* type = ComponentRegistry::Instance().Find(c.type);
        ASSERT_NE(type, nullptr);
        EngineOptions o;
        // A new memory store and a hand-driven clock for each row keep saved values and time from
        // passing between classes.
        o.store = std::make_shared<PrefStore>(std::make_shared<MemoryBackend>());
        o.clock = std::make_shared<ManualClock>();
        Engine engine(std::move(o));
        auto scene = std::make_unique<Scene>("test", 0);
        // Order matters: "First" is created before "Second", and both get their component before
        // the scene is switched in, so they wake in the same switch.
        Component& first = scene->CreateRoot("First").AddComponent(type->create());
        SceneObject& secondObject = scene->CreateRoot("Second");
        Component& second = secondObject.AddComponent(type->create());
        // The engine takes over the scene and `scene` is null from here on; the references taken
        // above still point at the objects inside it.
        engine.SwitchScene(std::move(scene));  // both wake
        if (c.claimsAtStart) {
            EXPECT_EQ(c.instance(), nullptr);
            engine.ActiveScene()->RunPendingStarts();
        }
        EXPECT_EQ(c.instance(), &first);
        EXPECT_NE(c.instance(), &second);
        // Destruction is only pending at this point, so the second object can still be asked.
        EXPECT_EQ(secondObject.DestroyPending(), c.secondDestroysItsObject);
    }
}

}  // namespace
}  // namespace hl
