// A small engine for the economy's behaviour tests: an in-memory store, a manual clock, recorded
// analytics, and helpers that build the objects the economy's components expect.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/feature_hooks.h"
#include "platform/analytics/analytics_services.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/ui.h"
#include "platform/store/clock.h"
#include "platform/store/pref_store.h"
#include "platform/store/store_backend.h"
#include "services/bonus_claim_counter.h"

namespace hl::testing {

// Stand-ins for the features built on the economy, which it reaches through the interfaces they
// implement: the character switch, the daily rewards, the tap button and the claim counters.
class CharacterSwitchProbe : public Component, public SwitchedOnByGameManager {
    HL_COMPONENT(CharacterSwitchProbe)
};

class DailyRewardsProbe : public Component, public SwitchedOnAfterOfflineClaim {
    HL_COMPONENT(DailyRewardsProbe)
};

class TapButtonProbe : public Component, public TapIncome {
    HL_COMPONENT(TapButtonProbe)
    float purchase = 0;
    float DnaOfOneTap() const override { return purchase; }
};

class ClaimCounterProbe : public Component, public BonusClaimCounter {
    HL_COMPONENT(ClaimCounterProbe)
    explicit ClaimCounterProbe(int32_t countingGoal = 5) : goal(countingGoal) {}
    void IncreaseWatchingNumber() override {
        ++increments;
        if (order) order->push_back(goal);
    }
    int32_t CountingGoal() const override { return goal; }
    int32_t goal;
    int increments = 0;
    std::vector<int32_t>* order = nullptr;  // the goals of the counters, in the order they counted
};

struct EconomyFixture : ::testing::Test {
    std::shared_ptr<MemoryBackend> backend;
    std::shared_ptr<PrefStore> store;
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<GameThreadQueue> gameThread = std::make_shared<GameThreadQueue>();
    std::shared_ptr<AnalyticsServices> analytics;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Scene> scene;

    // Also a fresh install again, for tests that loop over cases.
    void SetUp() override {
        engine.reset();
        backend = std::make_shared<MemoryBackend>();
        store = std::make_shared<PrefStore>(backend);
        clock = std::make_shared<ManualClock>(*ParseIso8601Utc("2026-01-01T12:00:00Z"), 0);
        analytics = MakeRecordingAnalytics(*gameThread);
        scene = std::make_unique<Scene>("test", 1);
        EngineOptions o;
        o.store = store;
        o.clock = clock;
        o.analytics = analytics;
        o.gameThread = gameThread;
        o.seed = 1234;
        engine = std::make_unique<Engine>(std::move(o));
    }
    void TearDown() override { engine.reset(); }

    void GoLive() { engine->SwitchScene(std::move(scene)); }
    Scene& Active() { return *engine->ActiveScene(); }
    // Frames of game time; the device clock moves with them, as on a phone.
    void Run(float seconds, float dt = 1.0f / 60.0f) {
        for (float t = 0; t < seconds - 1e-6f; t += dt) Step(dt);
    }
    void Step(float dt) {
        engine->Frame(dt);
        clock->Advance(dt);
    }

    static Text& AddText(SceneObject& parent, const std::string& name) {
        SceneObject& o = parent.CreateChild(name);
        o.hasRect = true;
        return o.AddComponent<Text>();
    }
    static Image& AddImage(SceneObject& parent, const std::string& name) {
        SceneObject& o = parent.CreateChild(name);
        o.hasRect = true;
        return o.AddComponent<Image>();
    }
    std::vector<AnalyticsEvent> Events(std::string_view service) { return analytics->Recorder()->Take(service); }
};

}  // namespace hl::testing
