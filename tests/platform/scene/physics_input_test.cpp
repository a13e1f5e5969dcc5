// 2D trigger overlaps and rays from the camera.
#include <gtest/gtest.h>

#include "platform/scene/input.h"
#include "platform/scene/world.h"
#include "scene_test_support.h"

namespace hl {
namespace {

using testing::MakeEngine;

// Moves shapes between frames and checks what the overlap callbacks report, then casts rays from
// screen points at boxes. The component keeps every report in order, with the name of the other
// object, so a repeated enter or a lost exit shows up. In the fixture it sits on the pointer
// alone, so the tests see the pointer's side of each overlap. Positions are set first and take
// effect at the next Tick.
class TouchLog : public Component {
    HL_COMPONENT(TouchLog)
    std::vector<std::string> seen;
    void OnTriggerEnter2D(SceneObject& other) override { seen.push_back("enter " + other.name); }
    void OnTriggerExit2D(SceneObject& other) override { seen.push_back("exit " + other.name); }
};
HL_REGISTER_COMPONENT(TouchLog);

struct Triggers : ::testing::Test {
    std::unique_ptr<Engine> engine = MakeEngine();
    SceneObject* pointer = nullptr;
    SceneObject* sector = nullptr;
    TouchLog* log = nullptr;
    void SetUp() override {
        auto scene = std::make_unique<Scene>("t", 0);
        pointer = &scene->CreateRoot("Pointer");
        pointer->AddComponent<Collider2D>().radius = 0.5f;
        log = &pointer->AddComponent<TouchLog>();
        sector = &scene->CreateRoot("Sector 3");
        sector->AddComponent<Collider2D>().size = {1, 1};
        // Far outside the reach of 1, so each test starts without an overlap.
        sector->transform.localPosition = {5, 0, 0};
        engine->SwitchScene(std::move(scene));
    }
    // One frame as long as one fixed step, so each call brings one overlap check.
    void Tick() { engine->Frame(engine->FixedDeltaTime()); }
};

TEST_F(Triggers, EnterOnceWhileTouchingThenExit) {
    Tick();
    EXPECT_TRUE(log->seen.empty());
    sector->transform.localPosition = {0.8f, 0, 0};  // 0.5 + 0.5 reach: touching
    Tick();
    // The second tick finds the same overlap and must add nothing.
    Tick();
    EXPECT_EQ(log->seen, (std::vector<std::string>{"enter Sector 3"}));
    sector->transform.localPosition = {3, 0, 0};
    Tick();
    EXPECT_EQ(log->seen, (std::vector<std::string>{"enter Sector 3", "exit Sector 3"}));
}

TEST_F(Triggers, HiddenShapesDoNotTouch) {
    // Both centres coincide, so only the hidden flag can keep the two from touching.
    sector->transform.localPosition = {0, 0, 0};
    sector->SetActive(false);
    Tick();
    EXPECT_TRUE(log->seen.empty());
    sector->SetActive(true);
    Tick();
    EXPECT_EQ(log->seen, (std::vector<std::string>{"enter Sector 3"}));
}

TEST(Raycast, HitsTaggedCollidersUnderThePointNearestFirst) {
    auto engine = MakeEngine();
    auto scene = std::make_unique<Scene>("t", 0);
    // Half the view height: 10 units span the 1920 pixels, which makes 192 pixels per unit.
    scene->CreateRoot("Camera").AddComponent<Camera>().orthographicSize = 5;
    SceneObject& egg = scene->CreateRoot("Egg");
    egg.tag = "Egg";
    egg.AddComponent<Collider>().size = {2, 2, 2};
    // The egg lies nearer along z than the wall (1 against 5), so it has to come first in the
    // result.
    egg.transform.localPosition = {0, 0, 1};
    SceneObject& wall = scene->CreateRoot("Wall");
    wall.AddComponent<Collider>().size = {10, 10, 1};
    wall.transform.localPosition = {0, 0, 5};
    engine->SwitchScene(std::move(scene));
    Scene& s = *engine->ActiveScene();
    Input& input = engine->GetInput();

    const auto centre = input.Raycast(s, {540, 960});
    ASSERT_EQ(centre.size(), 2u);
    EXPECT_EQ(centre[0]->name, "Egg");
    // The wall has no such tag and drops out, though the ray passes through it as well.
    EXPECT_EQ(input.Raycast(s, {540, 960}, "Egg").size(), 1u);
    // 2.5 world units right of the centre: outside the egg (half width 1), inside the wall.
    const float pixelsPerUnit = 1920.0f / 10;
    // 2.5 units are 480 pixels, so the ray starts at x = 1020.
    EXPECT_EQ(input.Raycast(s, {540 + 2.5f * pixelsPerUnit, 960}, "Egg").size(), 0u);
    EXPECT_EQ(input.Raycast(s, {540 + 2.5f * pixelsPerUnit, 960}).size(), 1u);
}

}  // namespace
}  // namespace hl
