// Every boost, professor, clock and motion component on a bare object, with none of its scene
// references set: each action and many frames do nothing harmful.
#include <gtest/gtest.h>

#include <span>

#include "../core/economy_fixture.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {
namespace {

struct MissingReferences : testing::EconomyFixture {};

TEST_F(MissingReferences, EveryActionAndFrameOfABareComponentIsHarmless) {
    const char* types[] = {"Multipilier", "MultipilierCounter", "Tapx3",        "AutoTap",       "AutoUpgrade",
                           "BoostCountScript", "ProffesorBoosts", "ProfessorTube", "ProffesorGift", "ClockBoost",
                           "ClockBoostMove", "FreeBoostCounter", "FreeMultipiler", "UIStrolling",  "UIShine",
                           "DelayAnimation", "InstantDelayAnim"};
    std::vector<Component*> made;
    for (const char* type : types) {
        const ComponentType* entry = ComponentRegistry::Instance().Find(type);
        ASSERT_NE(entry, nullptr) << type;
        made.push_back(&scene->CreateRoot(type).AddComponent(entry->create()));
    }
    GoLive();
    Run(0.5f);
    for (Component* c : made) {
        Fields f(c);
        c->Describe(f);
        for (const ActionEntry& action : f.ActionList()) {
            // Numbers get a time of a few seconds, references none.
            std::vector<Value> args;
            for (const std::string& type : action.argTypes) args.push_back(type == "float" ? Value(3.0f) : Value());
            Value result;
            std::string error;
            EXPECT_TRUE(action.invoke(std::span<const Value>(args), result, error)) << c->TypeName() << "." << action.name << ": " << error;
        }
    }
    // The grants and claims just made go on counting with nothing to show them on.
    Run(20.0f);
}

}  // namespace
}  // namespace hl
