// The analytics wrappers: every event's text and parameters, letter for letter, and the start-up of
// the services (the param-event key comes from the settings and never reaches a log line).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../core/economy_fixture.h"
#include "app/game_version.h"
#include "platform/analytics/dev_log.h"
#include "services/app_events_session.h"
#include "services/design_events.h"
#include "services/level_events.h"
#include "services/param_events.h"
#include "services/param_events_init.h"
#include "services/services_init.h"

namespace hl {
namespace {

using json = nlohmann::json;

// The three wrappers share one scene object. The scene owns them, so these pointers are null until
// Build and must not be used before it.
struct Analytics : testing::EconomyFixture {
    DesignEvents* design = nullptr;
    ParamEvents* param = nullptr;
    LevelEvents* level = nullptr;

    // Kept out of SetUp so that a test can first replace the engine or install a log handler, as
    // WithoutServicesTheWrappersDoNothing does. The single frame after GoLive lets the components
    // finish starting.
    void Build() {
        SceneObject& o = scene->CreateRoot("Analytics");
        design = &o.AddComponent<DesignEvents>();
        param = &o.AddComponent<ParamEvents>();
        level = &o.AddComponent<LevelEvents>();
        GoLive();
        Step(1.0f / 60);
    }
    // Events hands over what was sent since the last call, so this also empties the list. The
    // loops below depend on that: otherwise the second case would find two events. With nothing
    // sent, the size check fails and a null json comes back, so front() is not reached on an empty
    // list.
    json Only(std::string_view service) {
        auto events = Events(service);
        EXPECT_EQ(events.size(), 1u);
        return events.empty() ? json() : events.front().body;
    }
};

TEST_F(Analytics, SingleInstancesAreSet) {
    Build();
    EXPECT_EQ(DesignEvents::instance.get(), design);
    EXPECT_EQ(ParamEvents::instance.get(), param);
    EXPECT_EQ(LevelEvents::instance.get(), level);
}

TEST_F(Analytics, DesignEvents) {
    Build();
    // The call is held back in a function so that each event is sent just before its own check.
    struct Case {
        std::function<void()> send;
        json body;
    };
    // The whole body is compared, so an extra field fails too: `value` may appear for SpentDiamond
    // alone. JSON numbers compare by value, so 10 and 10.0 are equal here.
    const Case cases[] = {
        {[&] { design->WatchAd("PROFESSOR TUBE"); }, {{"kind", "design"}, {"eventId", "WATCHED AD : PROFESSOR TUBE"}}},
        {[&] { design->TapClick(); }, {{"kind", "design"}, {"eventId", "TAP CLICKED"}}},
        {[&] { design->SpentDiamond(10); }, {{"kind", "design"}, {"eventId", "SPENT DIAMOND"}, {"value", 10.0}}},
        {[&] { design->AnimalCompleted("3Order"); }, {{"kind", "design"}, {"eventId", "ANIMAL COMPLETED : 3Order"}}},
        {[&] { design->OpenAnimal("Slot 2"); }, {{"kind", "design"}, {"eventId", "ANIMAL OPENED : Slot 2"}}},
        {[&] { design->FullyRV("x"); }, {{"kind", "design"}, {"eventId", "Fully RV : x"}}},
    };
    for (const Case& c : cases) {
        c.send();
        EXPECT_EQ(Only("design"), c.body);
    }
}

TEST_F(Analytics, ParamEvents) {
    Build();
    struct Case {
        std::function<void()> send;
        const char* name;
        json params;
    };
    // Numbers are expected as text, so level 4 becomes "4". Two events build the parameter's name
    // from the argument: the animal "3Order" is itself the name, and 10 diamonds give "INSTANT 10"
    // with the value "10".
    const Case cases[] = {
        {[&] { param->AdsButtonEvents("Professor Gift"); }, "WATCHED ADS", {{"ADS", "Professor Gift"}}},
        {[&] { param->EvolvedAnimalsEvents("3Order"); }, "ANIMAL EVOLVED", {{"3Order", "ANIMAL COMPLETED"}}},
        {[&] { param->TechUpgradeEvents("Offline", 4); }, "TECH UPGRADE", {{"Offline", "4"}}},
        {[&] { param->TapEvent(); }, "TAP EVENT", {{"TAP", "TAP"}}},
        {[&] { param->TubeEvent(2); }, "OPEN TUBE", {{"TUBE", "2"}}},
        {[&] { param->SpendDiamond(10); }, "INSTANT SPENT DIAMOND", {{"INSTANT 10", "10"}}},
        {[&] { param->FullyRV("x"); }, "FULLY AD", {{"FULLY RV", "x"}}},
    };
    // Events before the service starts are queued: start it as the start scene would.
    analytics->Param().Start("ABCDEFGHIJ0123456789");
    for (const Case& c : cases) {
        c.send();
        // Taken once and kept, because a second call to Only would find no event left.
        const json body = Only("param");
        EXPECT_EQ(body["name"], c.name);
        EXPECT_EQ(body["params"], c.params);
        EXPECT_EQ(body["timed"], false);
    }
}

TEST_F(Analytics, LevelEventsAreAppEventsWithTheLevelNumber) {
    Build();
    level->LogLevelStartEvent(1);
    level->LogLevelFailEvent(2);
    level->LogLevelCompleteEvent(3);
    const auto events = Events("app");
    // Stops the test here when an event is missing, since the loop indexes three entries.
    ASSERT_EQ(events.size(), 3u);
    const char* names[] = {"Level Start", "Level Fail", "Level Complete"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i].body["name"], names[i]);
        // Levels 1, 2 and 3 were sent in that order, so entry i must carry i + 1; entry 0 is
        // "Level Start" with level 1. The extra parentheses keep the comma inside the braces from
        // splitting the macro's arguments.
        EXPECT_EQ(events[i].body["params"], (json{{"levelNumber", i + 1}}));
        EXPECT_FALSE(events[i].body.contains("valueToSum"));
    }
}

TEST_F(Analytics, WithoutServicesTheWrappersDoNothing) {
    EngineOptions o;
    o.store = store;
    o.clock = clock;
    // Must come before Build, so that the wrappers start on an engine whose Analytics() is null.
    engine = std::make_unique<Engine>(std::move(o));  // no analytics at all
    ASSERT_EQ(engine->Analytics(), nullptr);
    // With one key already saved, the comparison at the end notices a removed key as well as an
    // added one.
    store->SetInt("Scene", 1);  // what the game had saved before
    const std::vector<std::string> keysBefore = store->Keys();
    std::vector<std::string> devLog;
    // Installed before Build so that lines logged while the wrappers start are caught too.
    SetAnalyticsDevLogHandler([&devLog](std::string_view line) { devLog.emplace_back(line); });
    Build();
    // Every event of every wrapper, as the game sends them.
    design->WatchAd("PROFESSOR TUBE");
    design->TapClick();
    design->SpentDiamond(10);
    design->AnimalCompleted("3Order");
    design->OpenAnimal("Slot 2");
    design->FullyRV("x5");
    param->AdsButtonEvents("LUCKY WHEEL");
    param->EvolvedAnimalsEvents("3Order");
    param->TechUpgradeEvents("OFFLINE TIME", 2);
    param->TapEvent();
    param->TubeEvent(1);
    param->SpendDiamond(10);
    param->FullyRV("x5");
    level->LogLevelStartEvent(1);
    level->LogLevelFailEvent(1);
    level->LogLevelCompleteEvent(1);
    Step(1.0f / 60);
    // The handler refers to the local devLog, so it has to be removed before the test returns.
    SetAnalyticsDevLogHandler({});
    // The wrappers are still the single instances the game calls, and touch nothing else: no saved
    // key, no developer log line.
    EXPECT_EQ(DesignEvents::instance.get(), design);
    EXPECT_EQ(ParamEvents::instance.get(), param);
    EXPECT_EQ(LevelEvents::instance.get(), level);
    EXPECT_EQ(store->Keys(), keysBefore);
    EXPECT_EQ(store->GetInt("Scene", 0), 1);
    // front() is evaluated only if the check fails, which is when the list has a line to show.
    EXPECT_TRUE(devLog.empty()) << devLog.front();
}

// ---------------------------------------------------------------------------------------------

struct ServiceStart : testing::EconomyFixture {
    std::vector<std::string> devLog;
    // The process id keeps test processes running at the same time out of each other's folder.
    std::filesystem::path dataDir = std::filesystem::temp_directory_path() / ("hl-services-" + std::to_string(::getpid()));
    static constexpr const char* kKey = "QWERTY1234ASDFGH5678";

    // The base set-up runs first because its store, clock, analytics and game thread go into the
    // new engine. Clearing the variable keeps a key set on the developer's machine from starting
    // the service in the tests that expect none.
    void SetUp() override {
        testing::EconomyFixture::SetUp();
        ::unsetenv("HYBRIDLAB_PARAM_EVENTS_API_KEY");
        std::filesystem::create_directories(dataDir);
        SetAnalyticsDevLogHandler([this](std::string_view line) { devLog.emplace_back(line); });
        EngineOptions o;
        o.store = store;
        o.clock = clock;
        o.analytics = analytics;
        o.gameThread = gameThread;
        // The key tests need these two options: the folder is where settings.json is looked up,
        // and the prefix belongs to the game's environment variables.
        o.dataDir = dataDir;
        o.environmentPrefix = kGameEnvironmentPrefix;
        engine = std::make_unique<Engine>(std::move(o));
    }
    // The engine goes first, while the handler, which holds `this`, can still write to devLog and
    // the data folder still exists.
    void TearDown() override {
        engine.reset();
        SetAnalyticsDevLogHandler({});
        ::unsetenv("HYBRIDLAB_PARAM_EVENTS_API_KEY");
        std::filesystem::remove_all(dataDir);
    }
    // Any key must be in place before this call, because the services look for it as they start.
    // The last step runs what they queued for the game thread.
    void StartServices() {
        SceneObject& o = scene->CreateRoot("Services");
        o.AddComponent<ServicesInit>();
        o.AddComponent<ParamEventsInit>();
        o.AddComponent<AppEventsSession>();
        GoLive();
        Step(1.0f / 60);
        gameThread->RunPending();
    }
    // The online services answer from another thread, through the game thread's queue.
    void AwaitOnlineOutcome() {
        // Waits at most 200 x 5 ms, about one second, and leaves early once the state is settled.
        // Running out of time is not reported here; the caller's check of the state then fails.
        for (int i = 0; i < 200 && (analytics->Online().GetState() == OnlineServices::State::Initializing ||
                                    analytics->Online().GetState() == OnlineServices::State::Uninitialized);
             ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // Without this the answer would stay in the queue and the state would not change,
            // however long the wait.
            gameThread->RunPending();
        }
    }
    bool LogMentionsKey() const {
        // A substring search, so the key is also found inside a longer line.
        for (const auto& line : devLog)
            if (line.find(kKey) != std::string::npos) return true;
        return false;
    }
};

TEST_F(ServiceStart, KeyFromTheEnvironment) {
    ::setenv("HYBRIDLAB_PARAM_EVENTS_API_KEY", kKey, 1);
    StartServices();
    EXPECT_TRUE(analytics->Param().IsStarted());
    EXPECT_TRUE(analytics->Param().Config().crashReporting);
    EXPECT_TRUE(analytics->Param().Config().messaging);
    EXPECT_EQ(analytics->Param().Config().logLevel, ParamLogLevel::Verbose);
    EXPECT_FALSE(LogMentionsKey());
}

TEST_F(ServiceStart, KeyFromTheSettingsFileOfTheDataFolder) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // services read it. SetUp cleared the variable, which leaves the file as the source of the
    // key.
    std::ofstream(dataDir / "settings.json") << "{\"param_events_api_key\": \"" << kKey << "\"}";
    StartServices();
    EXPECT_TRUE(analytics->Param().IsStarted());
    EXPECT_FALSE(LogMentionsKey());
    // The field table tells only whether a key was found.
    auto* init = Active().FirstOfType<ParamEventsInit>();
    // The getter answers with a fixed marker instead of the key, so code that lists fields cannot
    // show it.
    EXPECT_EQ(FieldTable::Of(*init).FindField("apiKey")->get(*init), Value(std::string("(set)")));
}

TEST_F(ServiceStart, NoKeyLeavesTheServiceQueuingAndTheGameRunning) {
    StartServices();
    EXPECT_FALSE(analytics->Param().IsStarted());
    // A further frame must run normally with the service not started.
    Step(1.0f / 60);
}

TEST_F(ServiceStart, AppIsReportedActiveAtStartAndAtEveryResumeOnly) {
    StartServices();
    auto events = Events("app");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].body["kind"], "activate_app");
    // The start event was already taken above, so the empty list shows that pausing sends nothing,
    // and the single event after resuming belongs to the resume.
    engine->SetPaused(true);
    EXPECT_TRUE(Events("app").empty());
    engine->SetPaused(false);
    events = Events("app");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].body["kind"], "activate_app");
}

TEST_F(ServiceStart, OnlineServicesStartWithTheEnvironment) {
    StartServices();
    AwaitOnlineOutcome();
    EXPECT_TRUE(analytics->Online().IsInitialized());
}

TEST_F(ServiceStart, ABadEnvironmentOnlyReachesTheDeveloperLog) {
    SceneObject& o = scene->CreateRoot("Services");
    // Set before GoLive so that the component starts with this name, which the online services
    // refuse.
    o.AddComponent<ServicesInit>().environment = "Not Valid!";
    GoLive();
    AwaitOnlineOutcome();
    EXPECT_EQ(analytics->Online().GetState(), OnlineServices::State::Failed);
    bool logged = false;
    // Other lines may be logged as well, so one line containing the phrase is enough, wherever it
    // stands.
    for (const auto& line : devLog) logged = logged || line.find("online services did not start") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace hl
