// 2D trigger overlaps and rays from the camera.
#include <gtest/gtest.h>

#include <functional>

#include "platform/scene/input.h"
#include "platform/scene/world.h"
#include "scene_test_support.h"

namespace hl {
namespace {

using testing::MakeEngine;

// Checks 2D trigger reports and camera rays through a running engine. The trigger tests put a
// round pointer at the origin and a square sector near it, move or alter one of them, run ticks
// and compare the text lines this component gathers on the pointer. Changes go straight into
// public fields, so the engine has to notice them on its next tick. The ray test builds its own
// scene and asks Input for the objects under a screen point.
class TouchLog : public Component {
    HL_COMPONENT(TouchLog)
    std::vector<std::string> seen;
    void OnTriggerEnter2D(SceneObject& other) override { seen.push_back("enter " + other.name); }
    void OnTriggerExit2D(SceneObject& other) override { seen.push_back("exit " + other.name); }
};
HL_REGISTER_COMPONENT(TouchLog);

// The reports are read from the pointer's side alone. The raw pointers stay valid for the length
// of a test, because the engine owns the scene that owns the objects.
struct Triggers : ::testing::Test {
    std::unique_ptr<Engine> engine = MakeEngine();
    SceneObject* pointer = nullptr;
    SceneObject* sector = nullptr;
    TouchLog* log = nullptr;
    void SetUp() override {
        auto scene = std::make_unique<Scene>("t", 0);
        pointer = &scene->CreateRoot("Pointer");
        // The collider with a radius reaches 0.5 around the origin, where the pointer stays in
        // these tests.
        pointer->AddComponent<Collider2D>().radius = 0.5f;
        log = &pointer->AddComponent<TouchLog>();
        sector = &scene->CreateRoot("Sector 3");
        sector->AddComponent<Collider2D>().size = {1, 1};
        // Starts 5 units away, far beyond the joint reach of 1, so a test begins without an
        // overlap.
        sector->transform.localPosition = {5, 0, 0};
        // Moving the unique_ptr hands over ownership without moving the Scene itself, so the
        // addresses taken above still hold.
        engine->SwitchScene(std::move(scene));
    }
    // Advances the engine by exactly one fixed step, so that a call stands for one physics tick.
    void Tick() { engine->Frame(engine->FixedDeltaTime()); }
};

TEST_F(Triggers, EnterOnceWhileTouchingThenExit) {
    Tick();
    EXPECT_TRUE(log->seen.empty());
    sector->transform.localPosition = {0.8f, 0, 0};  // 0.5 + 0.5 reach: touching
    Tick();
    Tick();
    EXPECT_EQ(log->seen, (std::vector<std::string>{"enter Sector 3"}));
    // A distance of 3 exceeds the reach of 1, so the overlap ends.
    sector->transform.localPosition = {3, 0, 0};
    Tick();
    EXPECT_EQ(log->seen, (std::vector<std::string>{"enter Sector 3", "exit Sector 3"}));
}

// Ticks in which nothing moves skip the pair test: whatever changes after them must still be
// seen, however it reaches the shape (its parent, its size, its trigger flag).
TEST_F(Triggers, ChangesAfterStillTicksAreSeenWhateverTheyTouch) {
    SceneObject& wheel = engine->ActiveScene()->CreateRoot("Wheel");
    // The wheel sits at the origin, so the sector's local position is also its world position
    // until the wheel moves. Moving the wheel to x = 4 takes the sector to 4.8 without touching
    // the sector's own transform.
    sector->SetParent(&wheel, true);
    sector->transform.localPosition = {0.8f, 0, 0};
    auto& shape = *sector->GetComponent<Collider2D>();
    auto& pointerShape = *pointer->GetComponent<Collider2D>();
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> reports;  // over the five ticks after the change
    };
    // The steps build on each other: each starts from the state the one before left, so their
    // order matters. Shrinking the sector to 0.1 leaves a reach of 0.5 + 0.05 = 0.55, short of the
    // distance 0.8. With both flags off the shapes still overlap, yet the exit is reported; one
    // flag is enough to bring the enter back.
    const Step steps[] = {
        {"they touch", [] {}, {"enter Sector 3"}},
        {"nothing moves", [] {}, {}},
        {"the parent carries the sector away", [&] { wheel.transform.localPosition = {4, 0, 0}; }, {"exit Sector 3"}},
        {"and back", [&] { wheel.transform.localPosition = {0, 0, 0}; }, {"enter Sector 3"}},
        {"the sector shrinks out of reach", [&] { shape.size = {0.1f, 0.1f}; }, {"exit Sector 3"}},
        {"and grows back", [&] { shape.size = {1, 1}; }, {"enter Sector 3"}},
        {"neither triggers", [&] { shape.isTrigger = pointerShape.isTrigger = false; }, {"exit Sector 3"}},
        {"one triggers again", [&] { pointerShape.isTrigger = true; }, {"enter Sector 3"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        log->seen.clear();
        step.change();
        // The change must show within these ticks and be reported once; the remaining ones are
        // still and must add nothing.
        for (int i = 0; i < 5; ++i) Tick();
        EXPECT_EQ(log->seen, step.reports);
    }
}

TEST_F(Triggers, HiddenShapesDoNotTouch) {
    // The centres coincide, so hiding is the one thing that keeps the two apart.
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
    // Half the view height is 5 units, so the 1920 pixels of screen height show 10 units, or 192
    // pixels each.
    scene->CreateRoot("Camera").AddComponent<Camera>().orthographicSize = 5;
    SceneObject& egg = scene->CreateRoot("Egg");
    egg.tag = "Egg";
    egg.AddComponent<Collider>().size = {2, 2, 2};
    // The egg lies nearer along z than the wall at 5, which is why it has to come first in the
    // result.
    egg.transform.localPosition = {0, 0, 1};
    SceneObject& wall = scene->CreateRoot("Wall");
    wall.AddComponent<Collider>().size = {10, 10, 1};
    wall.transform.localPosition = {0, 0, 5};
    engine->SwitchScene(std::move(scene));
    Scene& s = *engine->ActiveScene();
    Input& input = engine->GetInput();

    // The screen centre looks along the z axis, through the middle of both boxes.
    const auto centre = input.Raycast(s, {540, 960});
    ASSERT_EQ(centre.size(), 2u);
    EXPECT_EQ(centre[0]->name, "Egg");
    // The tag narrows the result: the wall has none set and drops out, although the ray still
    // passes through it.
    EXPECT_EQ(input.Raycast(s, {540, 960}, "Egg").size(), 1u);
    // 2.5 world units right of the centre: outside the egg (half width 1), inside the wall.
    const float pixelsPerUnit = 1920.0f / 10;
    // 2.5 units are 480 pixels, so the point is x = 1020; the wall's half width of 5 still covers
    // it.
    EXPECT_EQ(input.Raycast(s, {540 + 2.5f * pixelsPerUnit, 960}, "Egg").size(), 0u);
    EXPECT_EQ(input.Raycast(s, {540 + 2.5f * pixelsPerUnit, 960}).size(), 1u);
}

}  // namespace
}  // namespace hl
