// The part visuals and the rooms: a laboratory frame with all eight lab animals shown, each with the
// visual followers of its parts (53 followers over 52 parts), steady and with a purchase every frame;
// the followers' own frame work; and a frame of the tube room with every tube repaired and producing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/laboratory_fixture.h"
#include "core/product_class.h"
#include "evolution/animal_switch.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/pref_store.h"

namespace hl {
namespace {

constexpr float kFrame = 1.0f / 60;

// Every slot placed and half built; the lab's character switch off and all eight animals shown.
std::unique_ptr<GameApp> LaboratoryWithEveryAnimalShown() {
    auto app = LaboratoryWithEverySlotPlaced([](PrefStore& store) {
        for (int slot = 1; slot <= 8; ++slot) {
            const std::string animal = kAnimalBySlot[slot - 1];
            store.SetInt("SlotPanel" + std::to_string(slot) + "unlocked", 1);
            store.SetInt(animal + "Head", 12);
            store.SetInt(animal + "Body", 20);
        }
    });
    if (!app) return nullptr;
    Scene& scene = *app->Eng().ActiveScene();
    for (AnimalSwitch* s : scene.ComponentsOfType<AnimalSwitch>(true)) s->SetEnabled(false);
    if (SceneObject* animals = scene.FindPath("Lab/Lab 1 1 1/Animals"))
        for (const auto& animal : animals->Children()) animal->SetActive(true);
    for (int i = 0; i < 3; ++i) app->Frame(kFrame);
    return app;
}

bool IsVisualFollower(const Component& c) {
    static const std::vector<std::string> names = {"PlayAnimation", "PlayAnimationSpecial", "PlayEyesAnim",
                                                   "PingPongShader", "DogPingPongMaterial", "EyesAnim",
                                                   "SetActiveWaspBack", "ActiveObject"};
    for (const auto& n : names)
        if (n == c.TypeName()) return true;
    return false;
}

std::vector<Component*> Followers(Scene& scene) {
    std::vector<Component*> out;
    for (Component* c : scene.ComponentsOfType<Component>(false))
        if (c->IsActiveAndEnabled() && IsVisualFollower(*c)) out.push_back(c);
    return out;
}

void BM_LaboratoryFrameWithVisualFollowers(benchmark::State& state, bool purchaseEveryFrame) {
    auto app = LaboratoryWithEveryAnimalShown();
    if (!app) return state.SkipWithError("the laboratory did not load");
    Scene& scene = *app->Eng().ActiveScene();
    ProductClass* part = nullptr;
    if (SceneObject* whiskers = scene.FindAnywhere("Whiskers", true)) part = whiskers->GetComponent<ProductClass>();
    int owned = 0;
    for (auto _ : state) {
        // A changing part moves its piece and restarts its glow, as a purchase does.
        if (purchaseEveryFrame && part) part->owned = (++owned) % 35;
        app->Frame(kFrame);
    }
    state.SetLabel(std::to_string(Followers(scene).size()) + " visual followers shown");
}
BENCHMARK_CAPTURE(BM_LaboratoryFrameWithVisualFollowers, steady, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LaboratoryFrameWithVisualFollowers, purchase_every_frame, true)->Unit(benchmark::kMicrosecond);

void BM_VisualFollowerUpdates(benchmark::State& state) {
    auto app = LaboratoryWithEveryAnimalShown();
    if (!app) return state.SkipWithError("the laboratory did not load");
    const auto followers = Followers(*app->Eng().ActiveScene());
    for (auto _ : state)
        for (Component* c : followers) c->Update(kFrame);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(followers.size()));
    state.SetLabel(std::to_string(followers.size()) + " followers");
}
BENCHMARK(BM_VisualFollowerUpdates)->Unit(benchmark::kMicrosecond);

// The tube room with all six tubes repaired, each showing a finished animal and counting down.
void BM_TubeRoomFrame(benchmark::State& state) {
    AppOptions o;
    o.memoryStore = true;
    o.manualClock = true;
    std::string error;
    auto app = GameApp::Create(o, error);
    if (!app) return state.SkipWithError(error.c_str());
    PrefStore& store = app->Store();
    for (int slot = 1; slot <= 8; ++slot) {
        store.SetInt(kAnimalBySlot[slot - 1], slot);
        store.SetInt(std::to_string(slot) + "Orderfinish", 1);
    }
    for (int tube = 1; tube <= 6; ++tube) store.SetInt("Tube" + std::to_string(tube), 1);
    if (!app->Eng().Loader().OpenNow(2)) return state.SkipWithError("the tube room did not load");
    for (int i = 0; i < 3; ++i) app->Frame(kFrame);
    for (auto _ : state) app->Frame(kFrame);
}
BENCHMARK(BM_TubeRoomFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hl
