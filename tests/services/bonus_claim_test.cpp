// Bonus-claim buttons: a press records the button on the game manager and pays at once, in order:
// analytics, the claim-counting progress rewards, the button made pressable, the fly-out, the reward.
#include "../core/economy_fixture.h"
#include "core/ad_manager.h"
#include "core/game_manager.h"
#include "platform/scene/registry.h"
#include "services/ad_button.h"
#include "services/design_events.h"
#include "services/param_events.h"

namespace hl {
namespace {

using testing::ClaimCounterProbe;

// The owning feature's bonus handler, as a scene would bind it.
class RewardCounter : public Component {
    HL_COMPONENT(RewardCounter)
    int paid = 0;
    // Starts at -1 so that a payment that never looked at a counter differs from one that saw a
    // counter still at 0.
    int progressSeenAtPay = -1;
    // Not owned, and null when the scene is built without progress rewards; Pay then leaves the
    // snapshot alone.
    ClaimCounterProbe* progress = nullptr;
    void Pay() {
        ++paid;
        if (progress) progressSeenAtPay = progress->increments;
    }
    void Describe(Fields& f) override {
        Component::Describe(f);
        // The name given here is what the button's rewardAction call uses to reach Pay, so this
        // string and the one in Build must stay the same.
        f.Action("Pay", &RewardCounter::Pay);
    }
};

struct BonusClaims : testing::EconomyFixture {
    GameManager* manager = nullptr;
    AdManager* ads = nullptr;
    AdButton* adButton = nullptr;
    Button* button = nullptr;
    RewardCounter* reward = nullptr;
    SceneObject *canvas = nullptr, *target = nullptr, *icon = nullptr;

    // Wires a whole claim scene by hand and then takes it live. Tests that need a different wiring
    // change it after this call, because Build always binds the reward itself.
    void Build(bool withProgressRewards, bool withTarget) {
        manager = &scene->CreateRoot("GameManager").AddComponent<GameManager>();
        ads = &scene->CreateRoot("AdManager").AddComponent<AdManager>();
        SceneObject& analyticsObject = scene->CreateRoot("Analytics");
        analyticsObject.AddComponent<DesignEvents>();
        analyticsObject.AddComponent<ParamEvents>();
        canvas = &scene->CreateRoot("Canvas");
        canvas->CreateChild("FromImage").transform.localPosition = {0, -100, 0};
        target = &canvas->CreateChild("Target");
        target->transform.localPosition = {300, 800, 0};
        SceneObject& templates = canvas->CreateChild("Templates");
        // The icon template sits under a switched-off child, so it is not a direct child of the
        // canvas and IconsUnderCanvas does not count it.
        templates.SetActive(false);
        icon = &templates.CreateChild("Icon");
        SceneObject& panel = canvas->CreateChild("Panel");
        SceneObject& b = panel.CreateChild("X5Button");
        button = &b.AddComponent<Button>();
        adButton = &b.AddComponent<AdButton>();
        adButton->eventName = "x";
        adButton->rewardObj = icon;
        if (withTarget) adButton->rewardTarget = target;
        reward = &scene->CreateRoot("Feature").AddComponent<RewardCounter>();
        adButton->rewardAction.calls.push_back({reward, "Pay", {}});
        // A press goes through the same ShowRewardAd call that other tests make directly, so both
        // ways of claiming exercise one path.
        button->onClick.AddListener([this] { ads->ShowRewardAd(adButton); });
        if (withProgressRewards) {
            SceneObject& rewards = scene->CreateRoot("ProgressRewards");
            // The ten-claim counter comes first in the scene; the five-claim one still counts first.
            ten = &rewards.CreateChild("Ten").AddComponent<ClaimCounterProbe>(10);
            five = &rewards.CreateChild("Five").AddComponent<ClaimCounterProbe>(5);
            // Both counters append their goal to one shared list, which makes the order between
            // them visible: {5, 10} means the five-claim counter went first.
            ten->order = five->order = &countedGoals;
            // The reward watches the counter that counts last. If Pay finds it at 1, the
            // five-claim counter has counted too.
            reward->progress = ten;
        }
        GoLive();
        Step(1.0f / 60);
        analytics->Param().Start("ABCDEFGHIJ0123456789");
    }
    // Looks at direct children and leaves out icons already marked for destruction, which may
    // still be in the list until they are removed.
    size_t IconsUnderCanvas() const {
        size_t n = 0;
        for (const auto& c : canvas->Children()) n += c->name == "Icon" && !c->DestroyPending();
        return n;
    }
    ClaimCounterProbe* five = nullptr;
    ClaimCounterProbe* ten = nullptr;
    std::vector<int32_t> countedGoals;
};

TEST_F(BonusClaims, APressPaysAtOnceAndReportsTheClaim) {
    Build(true, true);
    button->interactable = false;  // a feature may have switched it off while it waited
    // Called directly because the button has just been made non-interactable; the claim itself has
    // to switch it back on.
    ads->ShowRewardAd(adButton);
    EXPECT_EQ(manager->button.get(), adButton);
    EXPECT_EQ(reward->paid, 1);
    EXPECT_EQ(countedGoals, (std::vector<int32_t>{5, 10}));
    EXPECT_EQ(reward->progressSeenAtPay, 1);  // the progress rewards count before the reward runs
    EXPECT_TRUE(button->interactable);
    const auto design = Events("design");
    ASSERT_EQ(design.size(), 1u);
    EXPECT_EQ(design[0].body["eventId"], "Fully RV : x");
    const auto param = Events("param");
    ASSERT_EQ(param.size(), 1u);
    EXPECT_EQ(param[0].body["name"], "FULLY AD");
    EXPECT_EQ(param[0].body["params"], (nlohmann::json{{"FULLY RV", "x"}}));
    // The fly-out's icons go under the topmost ancestor of the button: the canvas.
    EXPECT_GE(IconsUnderCanvas(), 5u);
    // The number of icons is checked as a range, 5 to 7, not as one value. After 1.3 more seconds
    // none may be left.
    EXPECT_LE(IconsUnderCanvas(), 7u);
    Run(1.3f);
    EXPECT_EQ(IconsUnderCanvas(), 0u);
}

TEST_F(BonusClaims, TwoPressesPayTwiceAndCountTwice) {
    Build(true, false);
    ASSERT_TRUE(button->Submit());
    // The second press also shows that the first claim left the button pressable.
    ASSERT_TRUE(button->Submit());
    EXPECT_EQ(reward->paid, 2);
    EXPECT_EQ(five->increments, 2);
    EXPECT_EQ(ten->increments, 2);
}

TEST_F(BonusClaims, NoTargetMeansNoFlyOut) {
    Build(false, false);
    ads->ShowRewardAd(adButton);
    EXPECT_EQ(reward->paid, 1);
    EXPECT_EQ(IconsUnderCanvas(), 0u);
}

TEST_F(BonusClaims, WithoutARewardActionTheClaimIsStillReportedAndCounted) {
    Build(true, false);
    adButton->rewardAction.calls.clear();
    ads->ShowRewardAd(adButton);
    EXPECT_EQ(reward->paid, 0);
    EXPECT_EQ(five->increments, 1);
    EXPECT_EQ(Events("design").size(), 1u);
}

TEST_F(BonusClaims, HiddenProgressRewardsAreSkipped) {
    Build(true, false);
    // The parent holds both counters, so hiding it takes the ten-claim one out as well, while the
    // reward is still paid.
    five->Object().Parent()->SetActive(false);
    ads->ShowRewardAd(adButton);
    EXPECT_EQ(five->increments, 0);
    EXPECT_EQ(reward->paid, 1);
}

TEST_F(BonusClaims, OnlyTheFirstShownCounterOfEachGoalCounts) {
    Build(true, false);
    // Added to a scene that is already live, so it gets one step before the claim.
    auto& second = Active().CreateRoot("MoreProgress").AddComponent<ClaimCounterProbe>(5);
    Step(1.0f / 60);
    ads->ShowRewardAd(adButton);
    EXPECT_EQ(five->increments, 1);
    EXPECT_EQ(second.increments, 0);
    five->Object().SetActive(false);  // hidden: the next shown counter of its goal takes its place
    ads->ShowRewardAd(adButton);
    EXPECT_EQ(five->increments, 1);
    EXPECT_EQ(second.increments, 1);
    // The ten-claim counter was shown for both claims and reaches 2, while the two claims of the
    // five goal are split 1 and 1 between its counters.
    EXPECT_EQ(ten->increments, 2);
}

TEST_F(BonusClaims, ASceneWithoutAGameManagerStillPays) {
    Build(false, false);
    manager->Object().Destroy();
    // The step lets the destruction take effect before the claim. The manager pointer must not be
    // used from here on.
    Step(1.0f / 60);
    ads->ShowRewardAd(adButton);
    EXPECT_EQ(reward->paid, 1);
    ads->GiveReward();  // nothing pending anywhere
    EXPECT_EQ(reward->paid, 1);
}

}  // namespace
}  // namespace hl
