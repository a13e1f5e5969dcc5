// The laboratory frame with every boost running at once: all eight slots placed and shown, the
// triple income, triple tap, auto tap and auto upgrade, the discount and the gift (with its
// purchases), a professor walking his rounds and the clock flying and turning its hands; and the same
// laboratory with no boost running.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/laboratory_fixture.h"
#include "boosts/auto_tap.h"
#include "boosts/auto_upgrade.h"
#include "boosts/clock_boost.h"
#include "boosts/multipilier.h"
#include "boosts/professor_tube.h"
#include "boosts/proffesor_gift.h"
#include "boosts/tapx3.h"
#include "core/money.h"
#include "platform/scene/scene.h"
#include "platform/store/pref_store.h"

namespace hl {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kLong = 1e6f;  // seconds: longer than any run of the benchmark

// The laboratory of the evolution benchmark: every slot placed and shown, parts half built, the cat's
// head finished.
std::unique_ptr<GameApp> FullLaboratory() {
    auto app = LaboratoryWithEverySlotPlaced([](PrefStore& store) {
        for (int slot = 1; slot <= 8; ++slot) {
            const std::string animal = kAnimalBySlot[slot - 1];
            store.SetInt("SlotPanel" + std::to_string(slot) + "unlocked", 1);
            store.SetInt(animal + "Head", 1000);
            store.SetInt(animal + "Body", 12);
        }
        store.SetInt("CatContainerHead", 30);
    });
    if (!app) return nullptr;
    if (SceneObject* characters = app->Eng().ActiveScene()->FindPath("Canvas/Characters"))
        for (const auto& panel : characters->Children()) panel->SetActive(true);
    for (int i = 0; i < 3; ++i) app->Frame(kFrame);
    return app;
}

std::unique_ptr<GameApp> LaboratoryWithEveryBoost() {
    auto app = FullLaboratory();
    if (!app) return nullptr;
    Scene& scene = *app->Eng().ActiveScene();
    auto* triple = scene.FirstOfType<Multipilier>(true);
    auto* tap = scene.FirstOfType<Tapx3>(true);
    auto* autoTap = scene.FirstOfType<AutoTap>(true);
    auto* upgrade = scene.FirstOfType<AutoUpgrade>(true);
    auto* tube = scene.FirstOfType<ProfessorTube>(true);
    auto* gift = scene.FirstOfType<ProffesorGift>(true);
    auto* clock = scene.FirstOfType<ClockBoost>(true);
    if (!triple || !tap || !autoTap || !upgrade || !tube || !gift || !clock) return nullptr;
    triple->SetMultipilerToX3WithWheels(kLong);
    tap->SetMultipiliertox3WithFloat(kLong);
    autoTap->SetTaptoPerSecondWithFloat(kLong);
    upgrade->SetTaptoPerSecond();
    upgrade->Multipletime = kLong;
    tube->SetEvolvePurchaseToHalfWithLuckyWheel(kLong);
    gift->EnableBonusesForSeconds(kLong);
    clock->setActiveBool = true;
    if (Money::Instance) Money::Instance->money = 1e30f;  // the purchases never run dry
    // The clock arrives after 15 s; its visit is then stretched over the whole run.
    for (int i = 0; i < 16 * 60; ++i) app->Frame(kFrame);
    clock->onScreenclickCountDown = kLong;
    return app;
}

void BM_LaboratoryFrameEveryBoost(benchmark::State& state) {
    auto app = LaboratoryWithEveryBoost();
    if (!app) {
        state.SkipWithError("the laboratory did not load with its boosts");
        return;
    }
    for (auto _ : state) app->Frame(kFrame);
}
BENCHMARK(BM_LaboratoryFrameEveryBoost)->Unit(benchmark::kMicrosecond);

// The same laboratory with no boost running: the professors, the cycle and the clock wait, the
// auto-upgrade button wanders.
void BM_LaboratoryFrameNoBoostRunning(benchmark::State& state) {
    auto app = FullLaboratory();
    if (!app) {
        state.SkipWithError("the laboratory did not load");
        return;
    }
    for (auto _ : state) app->Frame(kFrame);
}
BENCHMARK(BM_LaboratoryFrameNoBoostRunning)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hl
