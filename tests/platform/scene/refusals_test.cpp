// What the engine refuses at run time, and the developer log line that names the fix.
#include <gtest/gtest.h>

#include "platform/scene/dev_log.h"
#include "platform/scene/routine.h"
#include "platform/scene/ui.h"
#include "scene_test_support.h"

namespace hl {
namespace {

using testing::Recorder;

// Provokes calls the engine turns down and compares the exact lines it writes to the developer
// log. SetUp routes that log into `lines` and makes an empty scene live; each test then builds its
// objects there, or deliberately outside it. Tests clear `lines` before each case, so the
// comparison covers that case alone and also proves that nothing more was logged.
struct Refusals : ::testing::Test {
    std::vector<std::string> lines;
    std::unique_ptr<Engine> engine = testing::MakeEngine();
    void SetUp() override {
        SetSceneDevLogHandler([this](std::string_view line) { lines.emplace_back(line); });
        engine->SwitchScene(std::make_unique<Scene>("test", 0));
    }
    // The handler holds a pointer to this fixture, so it has to be removed before the fixture goes
    // away.
    void TearDown() override { SetSceneDevLogHandler({}); }
    Scene& Active() { return *engine->ActiveScene(); }
};

TEST_F(Refusals, AFailingBoundCallIsLoggedOnceWithItsAddressAndReason) {
    SceneObject& logic = Active().CreateRoot("Logic");
    Recorder& target = logic.AddComponent<Recorder>();
    struct Case {
        const char* action;
        ValueList args;
        const char* line;
    };
    const Case cases[] = {
        {"Add", {Value("one"), Value(2)}, "bound call /Logic#Recorder.Add failed: argument 1: expected int"},
        {"Add", {Value(1)}, "bound call /Logic#Recorder.Add failed: expects 2 argument(s), got 1"},
        {"Fly", {}, "bound call /Logic#Recorder.Fly failed: no such action (Recorder has: Bump, Add)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        lines.clear();
        // A new list for each case, so a failure logged for the case before cannot silence this
        // one.
        CallList list;
        list.calls.push_back({Ref<Component>(&target), c.action, c.args});
        list.calls.push_back({Ref<Component>(&target), "Bump", {}});  // the calls after it still run
        // The target is shared by the cases and keeps its value, so the check counts from here.
        const int before = target.value;
        list.Invoke();
        // The second run fails in the same way but logs nothing new, while Bump adds 1 in each
        // run: two in all, against one line.
        list.Invoke();
        EXPECT_EQ(target.value, before + 2);
        EXPECT_EQ(lines, std::vector<std::string>{c.line});
    }
}

TEST_F(Refusals, ABindingWhoseTargetIsGoneSaysNothing) {
    SceneObject& logic = Active().CreateRoot("Logic");
    CallList list;
    list.calls.push_back({Ref<Component>(&logic.AddComponent<Recorder>()), "Bump", {}});
    logic.Destroy();
    // Destroy takes effect only at the end of a frame; without this one the target would still be
    // there and the call would reach it.
    engine->Frame(0.02f);
    list.Invoke();
    EXPECT_TRUE(lines.empty());
}

TEST_F(Refusals, ReparentingUnderItselfOrADescendantIsRefusedNamingBoth) {
    SceneObject& panel = Active().CreateRoot("Panel");
    SceneObject& button = panel.CreateChild("Button");
    SceneObject& label = button.CreateChild("Label");
    struct Case {
        SceneObject* under;
        const char* line;
    };
    const Case cases[] = {
        {&label, "SetParent refused: /Panel cannot go under /Panel/Button/Label, which is one of its own descendants"},
        {&panel, "SetParent refused: /Panel cannot go under /Panel, which is the object itself"},
    };
    // A refusal must leave the tree untouched, so the panel is still a root when the second case
    // starts.
    for (const Case& c : cases) {
        lines.clear();
        EXPECT_FALSE(panel.SetParent(c.under));
        EXPECT_EQ(panel.Parent(), nullptr);
        EXPECT_EQ(lines, std::vector<std::string>{c.line});
    }
    lines.clear();
    EXPECT_TRUE(label.SetParent(&panel));  // up the tree is fine
    // The path has lost its "Button" part, which shows that the label really moved from grandchild
    // to child.
    EXPECT_EQ(label.Path(), "/Panel/Label");
    EXPECT_TRUE(lines.empty());
}

// Keeps a reference to `count` across the wait, so the variable must live as long as the routine.
TimedRoutine CountLater(int& count) {
    co_await NextFrame();
    ++count;
}

TEST_F(Refusals, ARoutineOnAnObjectOutsideTheSceneIsRefusedNamingItAndItsTree) {
    SceneObject detached("Template");
    SceneObject& child = detached.CreateChild("Icon");
    Recorder& r = child.AddComponent<Recorder>();
    int count = 0;
    r.StartRoutine(CountLater(count));
    // Refused like the first, but without a second line: the log names this component once.
    r.StartRoutine(CountLater(count));
    // Gives a routine that was wrongly accepted the frame it would need to count.
    engine->Frame(0.02f);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(engine->Routines().Count(), 0u);
    EXPECT_EQ(lines, std::vector<std::string>{
                         "routine not started on /Template/Icon#Recorder: its tree /Template is not in a scene"});
}

}  // namespace
}  // namespace hl
