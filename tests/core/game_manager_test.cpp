// The game manager: boosts carried across a scene switch in the order that matters, the pause handler,
// the start-up tidying, the in-app rating mark, the reward fly-outs and the like and tap icons.
#include <map>

#include "core/game_manager.h"
#include "core/timed_boost.h"
#include "economy_fixture.h"
#include "platform/scene/tween.h"
#include "platform/store/date_stamp.h"

namespace hl {
namespace {

using testing::CharacterSwitchProbe;
using testing::TapButtonProbe;

// The save and restore of the real boosts is tested with them, in tests/boosts.
struct Manager : testing::EconomyFixture {
    GameManager* manager = nullptr;

    // Leaves GoLive to the test, so that more objects, panel references and saved keys can still
    // be put in place before the manager starts.
    void Build() {
        SceneObject& root = scene->CreateRoot("GameManager");
        manager = &root.AddComponent<GameManager>();
    }

    // Writes each key with the type its reader expects: the turn is an int and the times are
    // floats. A key of another type would read as its default.
    void SaveTimes(float professor, int turn, float triple3, float tap3, float autoT, float disc, float giftT) {
        store->SetFloat("ProffesorBoostTime", professor);
        store->SetInt("ProffesorTurn", turn);
        store->SetFloat("ProffesorMultipilierx3Time", triple3);
        store->SetFloat("Tapx3MultTime", tap3);
        store->SetFloat("AutoTapTime", autoT);
        store->SetFloat("ProffesorTubeTime", disc);
        store->SetFloat("ProffesorGiftTime", giftT);
    }
};

TEST_F(Manager, WithoutTheBoostsSavingAndRestoringLeaveTheKeysAlone) {
    // Scene 1 together with running boost times is the state in which boosts would be carried
    // over. No boost component exists in this scene, so the values must come through both the
    // start and the switch unchanged.
    store->SetInt("Scene", 1);
    SaveTimes(7, 1, 30, 0, 0, 0, 0);
    Build();
    GoLive();
    Step(1.0f / 60);
    engine->SwitchScene(std::make_unique<Scene>("next", 2));
    // The fallback of 0 differs from the saved 7 and 30, so a deleted key fails here as well as an
    // overwritten one.
    EXPECT_EQ(store->GetFloat("ProffesorBoostTime", 0), 7.0f);
    EXPECT_EQ(store->GetFloat("ProffesorMultipilierx3Time", 0), 30.0f);
}

TEST_F(Manager, PauseAndResumeMarkAFreshStartAndFlush) {
    Build();
    store->SetInt("Scene", 1);
    store->SetInt("WholeSalePurchase", 100);
    store->SetString("DailyIncomingTime", "0");
    GoLive();
    Step(1.0f / 60);
    // Pausing and resuming must each do the whole job. Scene is set back to 1 at the end of a
    // pass, after the unsaved count is checked, so the resume has to clear it again by itself.
    for (bool paused : {true, false}) {
        engine->SetPaused(paused);
        EXPECT_EQ(store->GetInt("Scene", -1), 0);
        EXPECT_EQ(store->GetInt("WholeSalePurchase", -1), 1);
        EXPECT_EQ(store->GetString("DailyIncomingTime", ""), "0");  // never opened: stays "0"
        EXPECT_EQ(store->UnsavedCount(), 0u);
        store->SetInt("Scene", 1);
    }
}

TEST_F(Manager, PauseRefreshesADailyStampThatWasSet) {
    // A stamp other than "0" counts as set, so this one is replaced, while the "0" in the test
    // above is kept.
    store->SetString("DailyIncomingTime", "5249976000000000000");
    Build();
    GoLive();
    Step(1.0f / 60);
    // Moving the clock before each event makes the stamp of the earlier moment wrong, so a handler
    // that skipped its write would fail. The manual clock stands still between the event and the
    // check, so the two stamps can be compared as equal.
    clock->Advance(3600);
    engine->SetPaused(true);
    EXPECT_EQ(store->GetString("DailyIncomingTime", ""), LocalStampNow(*clock));
    clock->Advance(60);
    engine->SetPaused(false);
    EXPECT_EQ(store->GetString("DailyIncomingTime", ""), LocalStampNow(*clock));
}

TEST_F(Manager, StartTidiesTheCharacterPanelsAndSwitchesTheCharactersOn) {
    Build();
    SceneObject& panels = scene->CreateRoot("Characters");
    for (const char* n : {"Slot1", "Slot2", "Slot3"}) panels.CreateChild(n);
    // Starts from the opposite of the expected result: the first panel is off and the other two
    // are on. The tidying has to switch the first on and the rest off.
    panels.Child(0)->SetActive(false);
    SceneObject& wholeSale = scene->CreateRoot("WholeSale");
    wholeSale.SetActive(false);
    manager->characterPanel = &panels;
    manager->wholeSaleButton = &wholeSale;
    auto& animalSwitch = manager->Object().AddComponent<CharacterSwitchProbe>();
    animalSwitch.SetEnabled(false);
    GoLive();
    Step(1.0f / 60);  // both tidying routines wait until the next frame
    EXPECT_FALSE(animalSwitch.IsEnabled());
    EXPECT_FALSE(wholeSale.ActiveSelf());
    Step(1.0f / 60);
    EXPECT_TRUE(panels.Child(0)->ActiveSelf());
    EXPECT_FALSE(panels.Child(1)->ActiveSelf());
    EXPECT_FALSE(panels.Child(2)->ActiveSelf());
    EXPECT_TRUE(wholeSale.ActiveSelf());
    EXPECT_TRUE(animalSwitch.IsEnabled());
}

TEST_F(Manager, InAppRatingIsMarkedOnceAfterTwentySeconds) {
    Build();
    GoLive();
    // Steps of 0.1 s stop just short of the twenty seconds; the next 0.3 s bring play to about
    // 20.2 s and past the mark.
    Run(19.9f, 0.1f);
    EXPECT_FALSE(store->HasKey("InAppRating"));
    Run(0.3f, 0.1f);
    EXPECT_EQ(store->GetInt("InAppRating", 0), 1);
    // A later start of the laboratory leaves the mark as it is.
    store->SetInt("InAppRating", 5);
    // The new scene has a manager of its own that waits its own twenty seconds. Running 21 s takes
    // it past that point, so the 5 shows that an existing key is left alone.
    auto again = std::make_unique<Scene>("again", 1);
    again->CreateRoot("GameManager").AddComponent<GameManager>();
    engine->SwitchScene(std::move(again));
    Run(21.0f, 0.1f);
    EXPECT_EQ(store->GetInt("InAppRating", 0), 5);
}

// ---------------------------------------------------------------------------------------------

struct FlyOuts : testing::EconomyFixture {
    GameManager* manager = nullptr;
    SceneObject *canvas = nullptr, *from = nullptr, *icon = nullptr, *target = nullptr;

    // Goes live and runs one frame itself, so a test can call the manager at once. The template
    // sits under a switched-off parent and not directly under the canvas, so it stays hidden and
    // the counters below do not include it.
    void Build() {
        manager = &scene->CreateRoot("GameManager").AddComponent<GameManager>();
        canvas = &scene->CreateRoot("Canvas");
        from = &canvas->CreateChild("FromImage");
        from->transform.localPosition = {100, 200, 0};
        target = &canvas->CreateChild("DnaTarget");
        target->transform.localPosition = {-400, 900, 0};
        SceneObject& templates = canvas->CreateChild("Templates");
        templates.SetActive(false);
        icon = &templates.CreateChild("RewardDna");
        canvas->CreateChild("IconPanel");
        manager->fromImage = from;
        manager->rewardObjDna = icon;
        manager->rewardTargetDna = target;
        // DNA, diamonds and the like icon share one template here, so their copies all carry the
        // name "RewardDna" that Flying looks for.
        manager->rewardObjDiamond = icon;
        manager->rewardTargetDiamond = target;
        manager->canvas = canvas;
        manager->likeIcon = icon;
        GoLive();
        Step(1.0f / 60);
    }
    // Finds the copies by name among the direct children of the canvas. Hidden copies waiting for
    // reuse and copies about to be destroyed are left out.
    std::vector<SceneObject*> Flying() const {
        std::vector<SceneObject*> out;
        for (const auto& c : canvas->Children())
            if (c->name == "RewardDna" && c->ActiveSelf() && !c->DestroyPending()) out.push_back(c.get());
        return out;
    }
    // Every copy of the icon under the canvas, the hidden ones kept for the next burst included.
    size_t CopiesMade() const {
        size_t n = 0;
        for (const auto& c : canvas->Children()) n += c->name == "RewardDna" && !c->DestroyPending();
        return n;
    }
};

TEST_F(FlyOuts, ABurstOfFiveToSevenIconsFliesToTheBalance) {
    Build();
    std::map<size_t, int> sizes;
    // Sixty bursts give each of the three sizes ample chance to turn up. The fixture's fixed seed
    // makes the run repeatable.
    for (int burst = 0; burst < 60; ++burst) {
        manager->ShowUIBonusDNA();
        const auto icons = Flying();
        ASSERT_GE(icons.size(), 5u);
        ASSERT_LE(icons.size(), 7u);
        ++sizes[icons.size()];
        for (SceneObject* i : icons) {
            EXPECT_TRUE(i->ActiveSelf());
            const Vec3 p = i->WorldPosition();
            // Checked before a frame has moved the icons, so this is the scatter around the start
            // point: up to 400 units to each side on x and y.
            EXPECT_LE(std::abs(p.x - from->WorldPosition().x), 400.0f);
            EXPECT_LE(std::abs(p.y - from->WorldPosition().y), 400.0f);
            EXPECT_EQ(p.z, 0.0f);
        }
        // The last icon leaves after (n - 1) x 0.1 s and arrives 0.51 s later, then goes.
        Run(0.51f + 0.1f * static_cast<float>(icons.size() - 1) + 0.05f);
        EXPECT_TRUE(Flying().empty());
    }
    EXPECT_EQ(sizes.size(), 3u);  // each burst size turns up
    EXPECT_EQ(CopiesMade(), 7u);  // made once for the largest burst, then shown again
}

TEST_F(FlyOuts, IconsArriveAtTheTarget) {
    Build();
    manager->ShowUIBonusDiamond();
    SceneObject* first = Flying().front();
    Ref<SceneObject> ref(first);
    // The first icon leaves without delay and is gone at 0.51 s, so 0.5 s catches it almost at the
    // target. The Ref confirms that the object still exists before the pointer is used.
    Run(0.5f);
    ASSERT_TRUE(ref);
    EXPECT_NEAR(first->WorldPosition().x, target->WorldPosition().x, 1.0f);
    EXPECT_NEAR(first->WorldPosition().y, target->WorldPosition().y, 1.0f);
}

TEST_F(FlyOuts, WithoutAStartPointNothingShows) {
    Build();
    from->Destroy();
    // Destroy takes effect during a frame, so this Step is needed before the manager can find its
    // start point gone.
    Step(1.0f / 60);
    manager->ShowUIBonusDNA();
    EXPECT_TRUE(Flying().empty());
    // Not even a tween may be left behind, since it would have no icon to move.
    EXPECT_EQ(engine->Tweens().Count(), 0u);
}

TEST_F(FlyOuts, LikeIconStandsOverThePartForSixTenthsOfASecond) {
    Build();
    SceneObject& part = Active().CreateRoot("Part");
    part.transform.localPosition = {-30, 40, 0};
    manager->CreateLikeIcon(&part);
    auto icons = Flying();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0]->Parent(), canvas);  // under the object named "Canvas"
    EXPECT_EQ(icons[0]->WorldPosition().x, -30.0f);
    EXPECT_EQ(icons[0]->WorldPosition().y, 40.0f);
    // 0.55 s is just before the end of the icon's 0.6 s, and the further 0.1 s is just after it.
    Run(0.55f);
    EXPECT_EQ(Flying().size(), 1u);
    Run(0.1f);
    EXPECT_TRUE(Flying().empty());
}

TEST_F(FlyOuts, TapIconShowsTheDnaOfOneTap) {
    Build();
    SceneObject& templates = canvas->CreateChild("TapTemplates");
    templates.SetActive(false);
    SceneObject& tapIcon = templates.CreateChild("TapIcon");
    Text& amount = AddText(tapIcon, "Amount");
    (void)amount;
    tapIcon.transform.localScale = {3, 3, 3};
    // The manager is given the parent of the icon and copies the child: the text is found on the
    // first child of the copy, as it is on TapIcon.
    manager->tapLikeIcon = &templates;
    SceneObject& tapButton = Active().CreateRoot("TapButton");
    auto& tap = tapButton.AddComponent<TapButtonProbe>();
    tap.purchase = 1500;
    manager->TapLike(&tapButton);
    SceneObject* iconPanel = canvas->Find("IconPanel");
    ASSERT_EQ(iconPanel->ChildCount(), 1u);
    // This pointer stays usable through the second tap because the copy is hidden and shown again,
    // not destroyed.
    SceneObject* copy = iconPanel->Child(0);
    EXPECT_EQ(copy->transform.localScale.x, 1.0f);
    EXPECT_EQ(copy->Child(0)->GetComponent<Text>()->text, "1.50K");
    EXPECT_TRUE(copy->ActiveSelf());
    Run(1.05f);
    // Gone from the screen, kept hidden for the next tap, which shows the same copy afresh.
    ASSERT_EQ(iconPanel->ChildCount(), 1u);
    EXPECT_FALSE(copy->ActiveSelf());
    // Spoils the text and the scale of the hidden copy, so the second tap passes only if it sets
    // both again. The scale must return to 1, although the template's is 3.
    copy->Child(0)->GetComponent<Text>()->text = "stale";
    copy->transform.localScale = {2, 2, 2};
    tap.purchase = 2500;
    manager->TapLike(&tapButton);
    ASSERT_EQ(iconPanel->ChildCount(), 1u);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(copy->transform.localScale.x, 1.0f);
    EXPECT_EQ(copy->Child(0)->GetComponent<Text>()->text, "2.50K");
}

}  // namespace
}  // namespace hl
