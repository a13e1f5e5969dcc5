// The order of one frame: input and clicks, fixed ticks, starts, updates, routines, tweens,
// animation events, end-of-frame destroys and the scene switch.
#include <gtest/gtest.h>

#include "platform/scene/animation.h"
#include "platform/scene/input.h"
#include "platform/scene/routine.h"
#include "platform/scene/tween.h"
#include "platform/scene/ui.h"
#include "scene_test_support.h"

namespace hl {
namespace {

using testing::MakeEngine;

// Drives whole engine frames over a small scene and checks, from one shared log, which step ran
// before which. The component writes a word for each callback it gets. It writes "fixed" and
// "update" only while armed, and its update disarms it, so a test must arm it again for each frame
// it wants logged. The log belongs to the test and must be declared before the engine, because
// ending a scene still writes "destroy" into it.
class Phases : public Component {
    HL_COMPONENT(Phases)
    std::vector<std::string>* log = nullptr;
    bool armed = false;
    void Start() override { log->push_back("start"); }
    void FixedUpdate() override {
        if (armed) log->push_back("fixed");
    }
    void Update(float) override {
        if (!armed) return;
        log->push_back("update");
        armed = false;
    }
    void OnDestroy() override { log->push_back("destroy"); }
    void Clicked() { log->push_back("click"); }
    void Marked() { log->push_back("animation event"); }
    // Started between two frames, it waits once and so logs in the very next Frame, after that
    // frame's updates.
    TimedRoutine Later() {
        co_await NextFrame();
        log->push_back("routine");
    }
    void Describe(Fields& f) override {
        Component::Describe(f);
        // The button call and the clip event below find these methods by these texts, so the texts
        // must stay equal.
        f.Action("Clicked", &Phases::Clicked);
        f.Action("Marked", &Phases::Marked);
    }
};
HL_REGISTER_COMPONENT(Phases);

TEST(FrameOrder, OneFrameRunsItsStepsInTheWrittenOrder) {
    std::vector<std::string> log;
    auto engine = MakeEngine();
    auto scene = std::make_unique<Scene>("t", 0);
    SceneObject& canvas = scene->CreateRoot("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& buttonObject = canvas.CreateChild("Button");
    buttonObject.hasRect = true;
    // Left at its default place, the rect covers the screen centre (540, 960), where the press
    // lands later.
    buttonObject.rect.size = {200, 200};
    buttonObject.AddComponent<Image>();
    auto& button = buttonObject.AddComponent<Button>();
    SceneObject& actor = scene->CreateRoot("Actor");
    auto& phases = actor.AddComponent<Phases>();
    phases.log = &log;
    button.onClick.calls.push_back({Ref<Component>(&phases), "Clicked", {}});
    engine->SwitchScene(std::move(scene));

    engine->Frame(0.02f);  // starts
    ASSERT_EQ(log, (std::vector<std::string>{"start"}));
    log.clear();

    SceneObject& doomed = engine->ActiveScene()->CreateRoot("Doomed");
    auto& doomedPhases = doomed.AddComponent<Phases>();
    doomedPhases.log = &log;
    // Lets the second component have its start now, so the clear removes that entry and only its
    // "destroy" can show up later.
    engine->Frame(0.001f);
    log.clear();

    // One of everything for the next frame.
    phases.armed = true;
    phases.StartRoutine(phases.Later());
    // At 0.01 s the tween is shorter than the 0.02 s frame, so it completes within it.
    engine->Tweens().Value(0, 1, 0.01f, [](float) {}).OnComplete([&] { log.push_back("tween"); });
    std::string error;
    // The event sits at time 0, so it is due in the first frame the clip plays.
    ASSERT_TRUE(engine->Animations().AddClip({"mark", 1.0f, false, {}, {{0.0f, "Marked", {}}}}, error)) << error;
    auto& player = actor.AddComponent<AnimationPlayer>();
    player.SetController({AnimatorState{"mark"}});
    doomed.Destroy();
    // Press and release are queued together, so one frame sees the whole click.
    engine->GetInput().Queue(Input::Phase::Down, {540, 960});
    engine->GetInput().Queue(Input::Phase::Up, {540, 960});
    auto next = std::make_unique<Scene>("next", 1);
    engine->RequestSwitch(std::move(next));

    engine->Frame(0.02f);
    // The first "destroy" comes from the doomed object at the end of the frame, the second from
    // the actor as its scene is switched away. After that, `phases` refers to a dead component.
    EXPECT_EQ(log, (std::vector<std::string>{"click", "fixed", "update", "routine", "tween", "animation event",
                                             "destroy", "destroy"}));
    EXPECT_EQ(engine->ActiveScene()->BuildIndex(), 1);
}

TEST(FrameOrder, FixedTicksFollowGameTimeNotFrames) {
    std::vector<std::string> log;
    auto engine = MakeEngine();
    auto scene = std::make_unique<Scene>("t", 0);
    auto& phases = scene->CreateRoot("A").AddComponent<Phases>();
    phases.log = &log;
    engine->SwitchScene(std::move(scene));
    engine->Frame(0.001f);
    log.clear();
    struct Case {
        float dt;
        int frames;
        size_t ticks;
    };
    // The first two cases both cover 0.1 s and must give 5 ticks, as ten short frames or as two
    // long ones. At that rate 5 s would need 250 ticks; only 17 come, so the catching up of one
    // long frame is bounded.
    for (const Case c : {Case{0.01f, 10, 5}, Case{0.05f, 2, 5}, Case{5.0f, 1, 17}}) {
        log.clear();
        for (int i = 0; i < c.frames; ++i) {
            phases.armed = true;
            engine->Frame(c.dt);
            phases.armed = true;
        }
        phases.armed = false;
        EXPECT_EQ(std::count(log.begin(), log.end(), "fixed"), static_cast<long>(c.ticks)) << "dt " << c.dt;
    }
}

}  // namespace
}  // namespace hl
