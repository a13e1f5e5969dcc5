// Start-up: the saved level and version, the background load of the laboratory, and the hand-over
// that waits for the intro's call and for the load.
#include "core/level_text.h"
#include "core/next_level.h"
#include "core/try_again.h"
#include "services/level_events.h"
#include "core/start_from_last_level.h"
#include "economy_fixture.h"
#include "platform/scene/animation.h"
#include "platform/scene/scene_loader.h"

namespace hl {
namespace {

// Runs the start scene from the real content and follows it to the laboratory, scene 0 to scene 1.
// A test seeds the store first, then Open builds an engine on the fixture's store, clock and
// analytics and runs one frame, in which the saved level is read and the background load begins.
// The load stops at 0.9 until AnimStart has been called, by the intro or by a test that has held
// the intro, and the switch comes 0.2 s after the later of the two.
// LevelTextShowsTheSavedLevelScene uses the fixture's own scene instead of Open.
struct StartUp : testing::EconomyFixture {
    StartFromLastLevel* start = nullptr;

    // The game's own content, opened at the start scene.
    void Open(const std::string& appVersion = "1.0.0") {
        EngineOptions o;
        o.store = store;
        o.clock = clock;
        o.analytics = analytics;
        o.gameThread = gameThread;
        o.contentDir = HL_CONTENT_DIR;
        o.appVersion = appVersion;
        engine = std::make_unique<Engine>(std::move(o));
        std::string error;
        ASSERT_TRUE(engine->LoadContent(error)) << error;
        ASSERT_TRUE(engine->Loader().OpenNow(0)) << engine->Loader().LastError();
        start = Active().FirstOfType<StartFromLastLevel>();
        ASSERT_NE(start, nullptr);
        Step(1.0f / 60);
    }
    int ActiveIndex() { return engine->Loader().ActiveIndex(); }
    // Holds the intro, whose event would otherwise make the call at its own moment.
    void HoldIntro() { Active().FirstOfType<AnimationPlayer>()->SetEnabled(false); }
};

TEST_F(StartUp, FirstStartWritesTheLevelSceneAndTheVersion) {
    Open("1.2.3");
    EXPECT_EQ(store->GetInt("CurrentLevel", 0), 1);
    EXPECT_EQ(start->lastLevel, 1);
    EXPECT_EQ(store->GetString("Version", ""), "1.2.3");
    EXPECT_TRUE(analytics->Design().IsInitialized());
}

// The stored version is the one first installed: running 2.0.0 must not overwrite 0.9.0.
TEST_F(StartUp, ALaterVersionKeepsTheFirstOne) {
    store->SetString("Version", "0.9.0");
    store->SetInt("CurrentLevel", 1);
    Open("2.0.0");
    EXPECT_EQ(store->GetString("Version", ""), "0.9.0");
}

TEST_F(StartUp, AnUnusableSavedLevelFallsBackToTheLaboratory) {
    const std::function<void(PrefStore&)> saved[] = {
        [](PrefStore& s) { s.SetString("CurrentLevel", "1"); },  // another type
        [](PrefStore& s) { s.SetInt("CurrentLevel", 0); },       // the start scene itself
        [](PrefStore& s) { s.SetInt("CurrentLevel", 99); },      // beyond the build
        [](PrefStore& s) { s.SetInt("CurrentLevel", -4); },
    };
    for (const auto& save : saved) {
        // The fixture is set up afresh for each case before the bad value goes in, so a level
        // repaired by one case cannot help the next.
        SetUp();
        save(*store);
        Open();
        EXPECT_EQ(start->lastLevel, 1);
        // The fallback is also written back. The default given here is 0, so the 1 must come from
        // the store.
        EXPECT_EQ(store->GetInt("CurrentLevel", 0), 1);
    }
}

TEST_F(StartUp, WithoutTheIntrosCallTheStartSceneStays) {
    Open();
    HoldIntro();
    for (int i = 0; i < 600; ++i) Step(1.0f / 60);  // ten seconds
    EXPECT_EQ(start->LoadProgress(), 0.9f);          // loaded and held
    EXPECT_EQ(ActiveIndex(), 0);
}

TEST_F(StartUp, ACallBeforeTheLoadIsReadyWaitsForItThenAFifthOfASecond) {
    Open();
    HoldIntro();
    start->AnimStart();
    int framesUntilReady = 0;
    // The limit of 1000 frames ends the loop if the load never becomes ready. The scene must not
    // change during the wait, although the call has already been made.
    while (start->LoadProgress() < 0.9f && framesUntilReady < 1000) {
        Step(1.0f / 60);
        ++framesUntilReady;
        ASSERT_EQ(ActiveIndex(), 0);
    }
    // Proves that the call really came before the load was ready; otherwise this would test the
    // same order as ACallAfterTheLoadHandsOverAFifthOfASecondLater.
    ASSERT_GT(framesUntilReady, 1);  // the laboratory takes several frames to build
    const double readyAt = engine->Time();
    while (ActiveIndex() == 0 && engine->Time() < readyAt + 1) Step(1.0f / 60);
    EXPECT_EQ(ActiveIndex(), 1);
    // The delay runs from the moment the load is ready, not from the earlier call. The 1e-6
    // absorbs rounding in the summed frame times, and three frames of slack put the upper limit at
    // 0.25 s.
    EXPECT_GE(engine->Time() - readyAt, 0.2 - 1e-6);
    EXPECT_LE(engine->Time() - readyAt, 0.2 + 3.0 / 60);
}

TEST_F(StartUp, ACallAfterTheLoadHandsOverAFifthOfASecondLater) {
    Open();
    HoldIntro();
    // Two seconds of frames, enough for the load to reach its holding point, which the next line
    // confirms. From here only the call is awaited, so the delay is measured from it.
    for (int i = 0; i < 120; ++i) Step(1.0f / 60);
    ASSERT_EQ(start->LoadProgress(), 0.9f);
    const double calledAt = engine->Time();
    start->AnimStart();
    while (ActiveIndex() == 0 && engine->Time() < calledAt + 1) Step(1.0f / 60);
    EXPECT_EQ(ActiveIndex(), 1);
    EXPECT_GE(engine->Time() - calledAt, 0.2 - 1e-6);
    EXPECT_LE(engine->Time() - calledAt, 0.2 + 3.0 / 60);
}

TEST_F(StartUp, LevelTextShowsTheSavedLevelScene) {
    store->SetInt("CurrentLevel", 1);
    SceneObject& label = scene->CreateRoot("LevelLabel");
    Text& text = label.AddComponent<Text>();
    label.AddComponent<LevelText>();
    GoLive();
    Step(1.0f / 60);
    EXPECT_EQ(text.text, "Level 1");
}

}  // namespace
}  // namespace hl

namespace hl {
namespace {

TEST_F(StartUp, TheIntroItselfCallsForTheHandOver) {
    Open();
    double at = 0;
    while (ActiveIndex() == 0 && engine->Time() < 5) Step(1.0f / 60);
    at = engine->Time();
    EXPECT_EQ(ActiveIndex(), 1);
    // The upper limit of 2.0 s also needs the load to be ready in time, since the hand-over waits
    // for both.
    EXPECT_GT(at, 1.6 + 0.2 - 1e-6);  // the intro's event comes at 1.6 s, the hand-over 0.2 s later
    EXPECT_LT(at, 2.0);
}

}  // namespace
}  // namespace hl

namespace hl {
namespace {

TEST_F(StartUp, NextLevelReportsAndOpensTheNextScene) {
    Open();
    HoldIntro();
    SceneObject& buttons = Active().CreateRoot("LevelButtons");
    buttons.AddComponent<LevelEvents>();
    auto& next = buttons.AddComponent<NextLevel>();
    Step(1.0f / 60);
    // Takes away what start-up has already reported, so the next read holds only what the press
    // sends.
    Events("design");
    next.NextLevelFunction();
    const auto design = Events("design");
    ASSERT_EQ(design.size(), 1u);
    EXPECT_EQ(design[0].body, (nlohmann::json{{"kind", "progression"}, {"status", "complete"}, {"progression", "Level 1"}}));
    const auto app = Events("app");
    ASSERT_FALSE(app.empty());
    // The app events were not emptied before the press, so earlier ones may come first and only
    // the last is checked.
    EXPECT_EQ(app.back().body["name"], "Level Complete");
    EXPECT_EQ(app.back().body["params"], (nlohmann::json{{"levelNumber", 1}}));
    Step(1.0f / 60);
    EXPECT_EQ(ActiveIndex(), 1);
}

TEST_F(StartUp, TryAgainReportsAndReloadsTheCurrentScene) {
    Open();
    HoldIntro();
    SceneObject& buttons = Active().CreateRoot("LevelButtons");
    buttons.AddComponent<LevelEvents>();
    auto& retry = buttons.AddComponent<TryAgain>();
    Step(1.0f / 60);
    Events("design");
    // Both streams are emptied here, which lets the test demand exactly one event in each after
    // the press.
    Events("app");
    retry.TryAgainFunction();
    const auto design = Events("design");
    ASSERT_EQ(design.size(), 1u);
    EXPECT_EQ(design[0].body["status"], "fail");
    EXPECT_EQ(design[0].body["progression"], "Level 1");
    const auto app = Events("app");
    ASSERT_EQ(app.size(), 1u);
    EXPECT_EQ(app[0].body["name"], "Level Fail");
    // The scene index is 0 before and after a reload, so it cannot show that one took place. The
    // weak reference can: it turns empty when the old scene's objects are destroyed. After the
    // next step the plain references to the buttons and the retry component must not be used.
    Ref<SceneObject> marker(&buttons);
    Step(1.0f / 60);
    EXPECT_EQ(ActiveIndex(), 0);
    EXPECT_FALSE(marker);  // a new copy of the start scene
}

}  // namespace
}  // namespace hl
