// The tutorial's instant DNA step and its watchers, on a small scene with the offer's buttons.
#include <gtest/gtest.h>

#include "../core/economy_fixture.h"
#include "core/money.h"
#include "platform/scene/scene_object.h"
#include "ui/set_active_left_panel.h"
#include "ui/tutorial_script.h"

namespace hl {
namespace {

// Drives the tutorial by its stored step, "EvolutionTutorial", and checks how button presses move
// it on. Build stores the step, lays out the buttons and hands, wires them to the script and only
// then goes live, since the script acts on the step when it starts. Buy presses take step 0 to 1,
// opening the offer takes 2 to 3, and the claim takes 3 to 4. The last test covers a separate
// component that follows its own "Tutorial" key.
struct Tutorial : testing::EconomyFixture {
    TutorialScript* tutorial = nullptr;
    SceneObject *instantHand = nullptr, *offerButton = nullptr, *claim = nullptr, *bonus = nullptr, *free = nullptr;
    SceneObject *buy = nullptr, *evoHand = nullptr;
    int purchases = 0;  // the buy button's own handler

    SceneObject& AddButton(SceneObject& parent, const std::string& name) {
        SceneObject& o = parent.CreateChild(name);
        o.hasRect = true;
        o.AddComponent<Image>();
        o.AddComponent<Button>();
        return o;
    }
    SceneObject& AddHidden(SceneObject& parent, const std::string& name) {
        SceneObject& o = parent.CreateChild(name);
        o.SetActive(false);
        return o;
    }

    void Build(int step) {
        store->SetInt("EvolutionTutorial", step);
        SceneObject& canvas = scene->CreateRoot("Canvas");
        canvas.CreateChild("Balance").AddComponent<Money>();
        SceneObject& holder = canvas.CreateChild("Holder");
        // The script is given only the holder and finds the buy button below it, so this nesting
        // of CatContainer, Head and BuyButton matters.
        buy = &AddButton(holder.CreateChild("CatContainer").CreateChild("Head"), "BuyButton");
        // Added before the script attaches its watcher, so a watcher that replaced the button's
        // handlers would show up as missing purchases.
        buy->GetComponent<Button>()->onClick.AddListener([this] { ++purchases; });
        SceneObject& guide = canvas.CreateChild("Tutorial");
        tutorial = &guide.AddComponent<TutorialScript>();
        tutorial->firstContainer = &holder;
        evoHand = &AddHidden(guide, "EvoHand");
        tutorial->evoHandImage = evoHand;
        instantHand = &AddHidden(guide, "InstantDnaHand");
        tutorial->ınstantDnaHandImage = instantHand;
        SceneObject& offer = canvas.CreateChild("InstantDna");
        offerButton = &AddButton(offer, "OpenButton");
        claim = &AddButton(offer, "ClaimButton");
        bonus = &AddButton(offer, "AdButton");
        free = &AddButton(offer, "FreeClaimButton");
        free->SetActive(false);
        tutorial->InstantDnaButton = offerButton;
        tutorial->claimButton = claim;
        tutorial->adButton = bonus;
        tutorial->instantClaimButton = free;
        GoLive();
        Step(1.0f / 60);
    }
    // A button that doesn't accept the press fails the test here, so a later unchanged step isn't
    // mistaken for a fault in the script.
    void Press(SceneObject* o) { ASSERT_TRUE(o->GetComponent<Button>()->Submit()); }
    int StepNow() { return store->GetInt("EvolutionTutorial", 0); }
};

TEST_F(Tutorial, TheInstantDnaHandComesThreeSecondsInAndItsPressTurnsTheOfferFree) {
    Build(2);
    // With the frame stepped in Build, about 2.97 s have passed here and about 3.07 s after the
    // next run, one on each side of the three seconds.
    Run(2.95f);
    EXPECT_FALSE(instantHand->ActiveSelf());
    Run(0.1f);
    EXPECT_TRUE(instantHand->ActiveSelf());
    Press(offerButton);
    Step(1.0f / 60);
    EXPECT_EQ(StepNow(), 3);
    EXPECT_FALSE(instantHand->ActiveSelf());
    EXPECT_FALSE(bonus->ActiveSelf());
    EXPECT_TRUE(free->ActiveSelf());
    Press(free);  // the free claim is not the watched claim button
    EXPECT_EQ(StepNow(), 3);
    Press(claim);
    EXPECT_EQ(StepNow(), 4);
}

// Stored step 3 stands for an offer opened in an earlier session. The claim must be watched from
// the start, without the offer button being pressed again.
TEST_F(Tutorial, ARestartAfterOpeningTheOfferStillEndsAtTheNextClaim) {
    Build(3);
    Step(1.0f / 60);
    Press(claim);
    EXPECT_EQ(StepNow(), 4);
}

TEST_F(Tutorial, PressesWithinOneFrameStillEndTheStepAndTheButtonKeepsItsHandler) {
    Build(0);
    EXPECT_TRUE(evoHand->ActiveSelf());
    EXPECT_EQ(store->GetInt("Spin", 0), 2);
    // All four presses arrive before the script's next update. The step still moves by one only,
    // from 0 to 1, while the button's own handler runs for every press.
    for (int i = 0; i < 4; ++i) Press(buy);
    EXPECT_EQ(purchases, 4);
    Step(1.0f / 60);
    EXPECT_EQ(StepNow(), 1);
    EXPECT_FALSE(evoHand->ActiveSelf());
}

TEST_F(Tutorial, TheBuyWatcherIsAttachedOnceTheFirstAnimalIsThere) {
    // No animal in the first slot yet: nothing to watch, nothing breaks, and the watcher waits.
    store->SetInt("EvolutionTutorial", 0);
    SceneObject& canvas = scene->CreateRoot("Canvas");
    SceneObject& holder = canvas.CreateChild("Holder");
    tutorial = &canvas.CreateChild("Tutorial").AddComponent<TutorialScript>();
    tutorial->firstContainer = &holder;
    GoLive();
    Run(0.5f);
    // The flag stays true while the button is still to be found and turns false once the watcher
    // is attached, so the search goes on from frame to frame.
    EXPECT_TRUE(tutorial->evoclickbool);
    EXPECT_EQ(tutorial->evoButton.get(), nullptr);
    buy = &AddButton(holder.CreateChild("CatContainer").CreateChild("Head"), "BuyButton");
    Step(1.0f / 60);
    EXPECT_EQ(tutorial->evoButton.get(), buy);
    EXPECT_FALSE(tutorial->evoclickbool);
    // Three presses after attaching are enough to end the step at the next frame.
    Press(buy);
    Press(buy);
    Press(buy);
    Step(1.0f / 60);
    EXPECT_EQ(StepNow(), 1);
}

TEST_F(Tutorial, TheLeftPanelFollowsTheTutorialKeyAtStart) {
    // Each stored value needs its own fixture state, so the loop sets up and tears down by hand.
    for (int stored : {0, 1}) {
        SetUp();
        store->SetInt("Tutorial", stored);
        SceneObject& canvas = scene->CreateRoot("Canvas");
        SceneObject& panel = canvas.CreateChild("LeftPanel");
        auto& left = canvas.AddComponent<SetActiveLeftPanel>();
        left.leftPanel = &panel;
        GoLive();
        Step(1.0f / 60);
        EXPECT_EQ(panel.ActiveSelf(), stored != 0) << stored;
        // Asked later: shown 30 s after the request.
        panel.SetActive(false);
        // The flag is a request that the next update consumes; the wait then runs by itself. With
        // that frame included, about 29.92 s have passed at the first check and about 30.12 s at
        // the second.
        left.leftPanelBool = true;
        Step(1.0f / 60);
        EXPECT_FALSE(left.leftPanelBool);
        Run(29.9f);
        EXPECT_FALSE(panel.ActiveSelf());
        Run(0.2f);
        EXPECT_TRUE(panel.ActiveSelf());
        TearDown();
    }
}

}  // namespace
}  // namespace hl
