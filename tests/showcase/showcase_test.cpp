// The showcase scenes: each plays to its end without touching a saved key, and the followers of the
// evolution showcase and the horizontal strip move as their formulas say.
#include <gtest/gtest.h>

#include <cmath>

#include "../core/economy_fixture.h"
#include "app/host/game_app.h"
#include "platform/scene/content.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_object.h"
#include "showcase/ad_dog_scale.h"
#include "showcase/ad_eyes_anim.h"
#include "showcase/ad_game_manager.h"
#include "showcase/ad_ping_pong_shader.h"
#include "showcase/ad_set_active_wasp_back.h"
#include "showcase/ad_game_manager_slot.h"
#include "showcase/loop_list_horizontal.h"
#include "showcase/showcase_length.h"

namespace hl {
namespace {

// The store lives in memory and the clock is manual, so the test itself drives time through Frame.
// The keys are saved and listed before a scene opens, then compared after each scene.
TEST(ShowcaseScenes, EachPlaysToItsEndWithoutTouchingASavedKey) {
    AppOptions options;
    options.contentDir = HL_CONTENT_DIR;
    options.memoryStore = true;
    options.manualClock = true;
    std::string error;
    auto app = GameApp::Create(options, error);
    ASSERT_TRUE(app) << error;
    PrefStore& store = app->Store();
    store.SetInt("Scientist", 1);
    store.SetInt("Spin", 4);
    store.SetString("LastTime", "0");
    ASSERT_TRUE(store.Save());
    const auto keys = store.Keys();
    Content& content = app->Eng().GetContent();
    // Playable scenes come first in the index, so the showcase starts at PlayableSceneCount(). The
    // pinned count makes an added or dropped scene fail here.
    ASSERT_EQ(content.SceneCount() - content.PlayableSceneCount(), 6);
    int played = 0;
    for (int i = content.PlayableSceneCount(); i < content.SceneCount(); ++i) {
        SCOPED_TRACE(content.ScenePath(i));
        ASSERT_TRUE(app->Eng().Loader().OpenNow(i)) << app->Eng().Loader().LastError();
        const ShowcaseLength* length = app->Eng().ActiveScene()->FirstOfType<ShowcaseLength>(true);
        ASSERT_NE(length, nullptr);
        // Half a second past the stated length lets steps due right at the end take effect; a
        // length of 10 gives about 630 frames.
        for (float t = 0; t < length->seconds + 0.5f; t += 1.0f / 60) app->Frame(1.0f / 60);
        // Each has reached its final picture.
        if (auto* evolution = app->Eng().ActiveScene()->FirstOfType<AdGameManager>(true)) {
            EXPECT_EQ(evolution->clickTime, 301);
            EXPECT_TRUE(evolution->tigerAnimal->ActiveSelf());
        } else if (app->Eng().ActiveScene()->FirstOfType<AdGameManagerSlot>(true)) {
            EXPECT_TRUE(app->Eng().ActiveScene()->FindPath("Canvas/StripTwo")->ActiveSelf());
        } else {
            // Scenes with neither manager land here, so a new kind of showcase scene needs its own
            // branch above.
            EXPECT_TRUE(app->Eng().ActiveScene()->FindPath("Canvas/FailCat")->ActiveSelf());
            EXPECT_FALSE(app->Eng().ActiveScene()->FindPath("Canvas/Cat")->ActiveSelf());
        }
        // The key list shows a key added or removed, the unsaved count a write still pending, and
        // the value a change that was also saved.
        EXPECT_EQ(store.Keys(), keys);
        EXPECT_EQ(store.UnsavedCount(), 0u);
        EXPECT_EQ(store.GetInt("Spin", 0), 4);
        ++played;
    }
    EXPECT_EQ(played, 6);
}

struct Followers : testing::EconomyFixture {
    AdGameManager* manager = nullptr;
    void Build() {
        manager = &scene->CreateRoot("Showcase").AddComponent<AdGameManager>();
        // With 100 to finish, clickTime reads as a percentage: 50 clicks are a progress of 0.5.
        manager->needtoFinish = 100;
        manager->clickPerTime = 1000;  // no automatic step: the tests set the progress
    }
};

TEST_F(Followers, FollowTheProgressAsTheirFormulasSay) {
    Build();
    SceneObject& eyes = scene->CreateRoot("Eyes");
    eyes.transform.localPosition = {1, 2, 0};
    eyes.AddComponent<AdEyesAnim>();
    SceneObject& body = scene->CreateRoot("Body");
    SpriteRenderer& look = body.AddComponent<SpriteRenderer>();
    body.AddComponent<AdPingPongShader>().renderer = &look;
    SpriteRenderer& back = scene->CreateRoot("WaspBack").AddComponent<SpriteRenderer>();
    back.Object().AddComponent<AdSetActiveWaspBack>();
    GoLive();
    struct Case {
        int32_t clicks;
        float eyesZ, blend;
        bool backDrawn;
    };
    // At 50 clicks z is -0.07 - 5.3 = -5.37 and the blend 0.5 / 1.42, about 0.352. At 100 the
    // blend must be 0.7 and not 1 / 1.42, about 0.704, so the finished state is a case of its own;
    // 99 proves that it does not start early.
    for (const Case& c : {Case{0, -5.3f, 0.0f, false}, Case{50, 0.5f * -0.14f - 5.3f, 0.5f / 1.42f, false},
                          Case{99, 0.99f * -0.14f - 5.3f, 0.99f / 1.42f, false}, Case{100, -0.14f - 5.3f, 0.7f, true}}) {
        manager->clickTime = c.clicks;
        // The followers pick up the new progress during a step, so each case needs one before its
        // checks.
        Step(1.0f / 60);
        SCOPED_TRACE(c.clicks);
        EXPECT_FLOAT_EQ(eyes.transform.localPosition.z, c.eyesZ);
        EXPECT_EQ(eyes.transform.localPosition.x, 1);
        EXPECT_FLOAT_EQ(look.GetMaterialFloat("_Blend"), c.blend);
        EXPECT_EQ(back.IsEnabled(), c.backDrawn);
    }
}

TEST_F(Followers, TheDogGrowsFromNothingToItsSceneScale) {
    Build();
    SceneObject& dog = scene->CreateRoot("Dog");
    dog.transform.localScale = {2, 2, 2};
    AdDogScale& grow = dog.AddComponent<AdDogScale>();
    GoLive();
    // A step of no time lets the component store the scene's scale as its target and shrink the
    // dog to zero before any growth.
    Step(0);
    EXPECT_EQ(grow.lastScale, (Vec3{2, 2, 2}));
    EXPECT_EQ(dog.transform.localScale, (Vec3{0, 0, 0}));
    Run(1.0f);
    EXPECT_GT(dog.transform.localScale.x, 0);
    EXPECT_LT(dog.transform.localScale.x, 2);
    Run(20.0f);
    // An exact 1 after 21 seconds shows that the growth ends at its target and does not run past
    // it.
    EXPECT_EQ(grow.lerp, 1);
    EXPECT_FLOAT_EQ(dog.transform.localScale.x, 2);
}

TEST_F(Followers, TheStripSlowsDownAndStopsPastItsEnd) {
    SceneObject& strip = scene->CreateRoot("Strip");
    SceneObject& pictures = strip.CreateChild("Window").CreateChild("Pictures");
    LoopListHorizontal& list = pictures.AddComponent<LoopListHorizontal>();
    GoLive();
    Step(0.1f);
    EXPECT_EQ(list.Strip(), &strip);
    // The first step moves by the starting speed, 1000 * 0.1 = 100, and the speed drops
    // afterwards.
    EXPECT_FLOAT_EQ(pictures.AnchoredPosition().x, -100);
    EXPECT_FLOAT_EQ(list.speed, 1000 - 21.5f);
    Run(20.0f, 0.1f);
    EXPECT_LE(pictures.AnchoredPosition().x, -2250);
    // The stop is noticed after a move, so the strip may pass -2250 by less than one step at full
    // speed, 100 units.
    EXPECT_GT(pictures.AnchoredPosition().x, -2250 - 1000 * 0.1f);
    const float stopped = pictures.AnchoredPosition().x;
    Run(1.0f, 0.1f);
    EXPECT_EQ(pictures.AnchoredPosition().x, stopped);
    // The speed is still at least 5, so the strip stands still because of its position and not
    // because its speed ran out.
    EXPECT_GE(list.speed, 5);
}

}  // namespace
}  // namespace hl
