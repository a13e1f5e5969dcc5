// Every boost, professor, clock and motion component on a bare object, with none of its scene
// references set: each action and many frames do nothing harmful.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "../core/economy_fixture.h"
#include "boosts/boosts_content_check.h"
#include "boosts/proffesor_boosts.h"
#include "boosts/tapx3.h"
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
            for (const std::string& type : action.argTypes) {
                if (type == "float") args.emplace_back(3.0f);
                else args.emplace_back();
            }
            Value result;
            std::string error;
            EXPECT_TRUE(action.invoke(std::span<const Value>(args), result, error)) << c->TypeName() << "." << action.name << ": " << error;
        }
    }
    // The grants and claims just made go on counting with nothing to show them on.
    Run(20.0f);
}

// The content check names the file, the object, the component and what is missing.
TEST_F(MissingReferences, TheContentCheckReportsEachMissingReferenceAndPlace) {
    SceneObject& button = scene->CreateRoot("Boosts").CreateChild("Tapx3");
    button.AddComponent<Tapx3>();
    scene->CreateRoot("Professors").AddComponent<ProffesorBoosts>();
    const auto problems = CheckBoostContent(*scene, "scenes/lab.json");
    auto has = [&](const std::string& text) { return std::find(problems.begin(), problems.end(), text) != problems.end(); };
    EXPECT_TRUE(has("scenes/lab.json: /Boosts/Tapx3#Tapx3.panel: not set; the component needs it to work"));
    EXPECT_TRUE(has("scenes/lab.json: /Boosts/Tapx3#Tapx3.instantDnaClock: not set; the component needs it to work"));
    EXPECT_TRUE(has("scenes/lab.json: /Boosts/Tapx3#Tapx3: its button needs a second child, the flash image"));
    EXPECT_TRUE(has("scenes/lab.json: /Professors#ProffesorBoosts: child 0 must carry the ProfessorTube"));
    EXPECT_TRUE(has("scenes/lab.json: /Professors#ProffesorBoosts.SelectCnvas: not set; the component needs it to work"));
    // References that are set are not reported.
    button.GetComponent<Tapx3>()->panel = &button;
    const auto after = CheckBoostContent(*scene, "scenes/lab.json");
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const std::string& p) { return p.find(".panel:") != std::string::npos; }), 0);
}

}  // namespace
}  // namespace hl
