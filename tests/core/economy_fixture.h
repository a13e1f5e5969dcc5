// A small engine for the economy's behaviour tests: an in-memory store, a manual clock, recorded
// analytics, and helpers that build the objects the economy's components expect.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/analytics/analytics_services.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/ui.h"
#include "platform/store/clock.h"
#include "platform/store/pref_store.h"
#include "platform/store/store_backend.h"

namespace hl::testing {

// A component that answers to another subsystem's registered name without being registered, so
// that tests can stand in for features the economy reaches by name (the daily rewards, the tap
// button, the character switch, the progress rewards).
class NamedProbe : public Component {
public:
    explicit NamedProbe(std::string name) : name_(std::move(name)) {}
    const char* TypeName() const override { return name_.c_str(); }
    std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<NamedProbe>(*this); }
    std::size_t ObjectSize() const override { return sizeof(NamedProbe); }
    void Start() override { ++starts; }
    void Describe(Fields& f) override {
        Component::Describe(f);
        f.Field("purchase", purchase);
        f.Action("IncreaseWatchingNumber", &NamedProbe::IncreaseWatchingNumber);
    }
    void IncreaseWatchingNumber() { ++increments; }

    int starts = 0;
    int increments = 0;
    float purchase = 0;

private:
    std::string name_;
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
