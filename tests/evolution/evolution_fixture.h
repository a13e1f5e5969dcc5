// A small laboratory built in code for the animal-evolution behaviour tests: an in-memory store, a
// manual clock, recorded analytics, the economy's single instances, the lab object with its
// lightning, the multi-buy selector, and animal containers whose part panels have the children the
// panels expect.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/diamond.h"
#include "core/gain_incoming.h"
#include "core/game_manager.h"
#include "core/level_script.h"
#include "core/money.h"
#include "core/product_class.h"
#include "evolution/animal_product.h"
#include "evolution/whole_sale_purchase_button.h"
#include "platform/analytics/analytics_services.h"
#include "platform/scene/animation.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/ui.h"
#include "platform/scene/world.h"
#include "platform/store/clock.h"
#include "platform/store/pref_store.h"
#include "platform/store/store_backend.h"
#include "services/design_events.h"
#include "services/param_events.h"

namespace hl::testing {

struct EvolutionFixture : ::testing::Test {
    std::shared_ptr<MemoryBackend> backend = std::make_shared<MemoryBackend>();
    std::shared_ptr<PrefStore> store;
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<GameThreadQueue> gameThread = std::make_shared<GameThreadQueue>();
    std::shared_ptr<AnalyticsServices> analytics;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Scene> scene;

    Money* money = nullptr;
    Diamond* diamond = nullptr;
    LevelScript* level = nullptr;
    GainIncoming* income = nullptr;
    SceneObject* lab = nullptr;
    WholeSalePurchaseButton* selector = nullptr;

    void SetUp() override { MakeEngine(); }
    void TearDown() override { engine.reset(); }

    // A fresh engine on the same durable backend: a restart of the app.
    void MakeEngine() {
        engine.reset();
        store = std::make_shared<PrefStore>(backend);
        clock = std::make_shared<ManualClock>(*ParseIso8601Utc("2026-01-01T12:00:00Z"), 0);
        analytics = MakeRecordingAnalytics(*gameThread);
        analytics->Param().Start("ABCDEFGHIJ0123456789");
        EngineOptions o;
        o.store = store;
        o.clock = clock;
        o.analytics = analytics;
        o.gameThread = gameThread;
        o.seed = 1234;
        o.contentDir = std::string(HL_TEST_FIXTURES) + "/evolution/fixtures/content";
        engine = std::make_unique<Engine>(std::move(o));
        std::string error;
        ASSERT_TRUE(engine->LoadContent(error)) << error;
        scene = std::make_unique<Scene>("test", 1);
    }

    void GoLive() { engine->SwitchScene(std::move(scene)); }
    Scene& Active() { return *engine->ActiveScene(); }
    void Step(float dt = 1.0f / 60.0f) {
        engine->Frame(dt);
        clock->Advance(dt);
    }
    void Run(float seconds, float dt = 1.0f / 60.0f) {
        for (float t = 0; t < seconds - 1e-6f; t += dt) Step(dt);
    }
    std::vector<std::string> Sounds() { return engine->Audio().TakePlayed(); }
    int Pulses() { return engine->GetHaptics().TakePulses(); }
    std::vector<AnalyticsEvent> Events(std::string_view service) { return analytics->Recorder()->Take(service); }

    static SceneObject& Ui(SceneObject& parent, const std::string& name) {
        SceneObject& o = parent.CreateChild(name);
        o.hasRect = true;
        return o;
    }

    // The economy's single instances: the game manager with the income engine, the balances, the
    // level and the analytics wrappers.
    void AddEconomy() {
        SceneObject& manager = scene->CreateRoot("GameManager");
        manager.AddComponent<GameManager>();
        income = &manager.AddComponent<GainIncoming>();
        SceneObject& bar = scene->CreateRoot("Economy");
        money = &bar.AddComponent<Money>();
        diamond = &bar.AddComponent<Diamond>();
        level = &bar.AddComponent<LevelScript>();
        SceneObject& events = scene->CreateRoot("Analytics");
        events.AddComponent<DesignEvents>();
        events.AddComponent<ParamEvents>();
    }

    // "Lab 1 1 1" with sixteen children: 6 and 7 the lightning pair, 8 and 9 the boost pair (hidden),
    // 12 to 15 the particle effects (hidden), the rest scenery.
    void AddLab() {
        lab = &scene->CreateRoot("Lab 1 1 1");
        for (int i = 0; i < 16; ++i) {
            SceneObject& child = lab->CreateChild("Child" + std::to_string(i));
            if (i >= 6 && i <= 9) {
                auto& player = child.AddComponent<AnimationPlayer>();
                player.SetController({{"Idle"}, {"Lightining"}, {"Lightiningx10"}, {"Lightiningx100"}});
            }
            if (i >= 12) child.AddComponent<ParticleEffect>();
            if (i == 8 || i == 9 || i >= 12) child.SetActive(false);
        }
    }
    AnimationPlayer& Lightning(int child) { return *lab->Child(static_cast<size_t>(child))->GetComponent<AnimationPlayer>(); }

    void AddSelector() {
        SceneObject& o = Ui(scene->CreateRoot("Canvas UI"), "WholeSaleButton");
        selector = &o.AddComponent<WholeSalePurchaseButton>();
        selector->wholeSalePurchaseText = &Ui(o, "Label").AddComponent<Text>();
    }

    // A part panel with the children a panel expects: 0 the buy button, 1 the picture, 2 the bar,
    // 3 the revenue line, 4 the name, 5 the finished mark, 6 the discount badge.
    static SceneObject& AddPart(SceneObject& container, const std::string& name) {
        SceneObject& part = Ui(container, name);
        part.AddComponent<Image>().sprite = "panel";
        part.AddComponent<LayoutElement>();
        part.AddComponent<ProductClass>();
        auto& panel = part.AddComponent<AnimalProduct>();
        SceneObject& button = Ui(part, "BuyButton");
        button.AddComponent<Image>();
        panel.button = &button.AddComponent<Button>();
        panel.dnaImage = &Ui(button, "Dna").AddComponent<Image>();
        panel.buttonText = &Ui(button, "Price").AddComponent<Text>();
        Ui(part, "Picture").AddComponent<Image>();
        SceneObject& bar = Ui(part, "Bar");
        panel.barImage = &Ui(bar, "Fill").AddComponent<Image>();
        panel.barText = &Ui(bar, "BarText").AddComponent<Text>();
        panel.revenueText = &Ui(part, "Revenue").AddComponent<Text>();
        Ui(part, "Label").AddComponent<Text>();
        Ui(part, "Done").SetActive(false);
        Ui(part, "Discount").SetActive(false);
        panel.oldbuttonImage = "button";
        panel.oldDnaImage = "dna";
        panel.oldpanelImage = "panel";
        panel.greydnaImage = "dna_grey";
        panel.greypanelImage = "panel_grey";
        panel.doneJobImage = "panel_done";
        panel.color = Color{0.9f, 1, 0.9f, 1};
        return part;
    }
    static SceneObject& AddContainer(SceneObject& parent, const std::string& name, int parts) {
        SceneObject& container = Ui(parent, name);
        for (int i = 0; i < parts; ++i) AddPart(container, "Part" + std::to_string(i));
        return container;
    }
    // Sets a part's constants and target as a cost record would.
    static void Configure(SceneObject& part, float cost, float coefficient, float revenue, int need) {
        auto* product = part.GetComponent<ProductClass>();
        product->initialCost = cost;
        product->coefficient = coefficient;
        product->initialRevenue = revenue;
        part.GetComponent<AnimalProduct>()->needToFinish = need;
    }
    static AnimalProduct& Panel(SceneObject& part) { return *part.GetComponent<AnimalProduct>(); }
    static ProductClass& Product(SceneObject& part) { return *part.GetComponent<ProductClass>(); }
};

}  // namespace hl::testing
