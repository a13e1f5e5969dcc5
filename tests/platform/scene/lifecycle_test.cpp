// The lifecycle order of components, as the game relies on it.
#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "scene_test_support.h"

namespace hl {
namespace {

using testing::AddRecorder;
using testing::MakeEngine;
using testing::Recorder;
using Log = std::vector<std::string>;

// Puts recording components on small scenes and compares the whole log after each step, so a
// missing, extra or misplaced callback fails. Entries read as label, dot, callback, and all
// recorders of a test write into the same log. In the fixture a scene is built first and stays
// silent until GoLive hands it to the engine; from then on the engine's calls and frames produce
// the entries. Tests clear the log between steps to see one step alone. The last two tests stand
// apart: one copies an object tree, the other checks transform arithmetic without an engine.
HL_REGISTER_COMPONENT(Recorder);

struct Lifecycle : ::testing::Test {
    Log log;  // outlives the engine, whose end still writes to it
    std::unique_ptr<Engine> engine = MakeEngine();
    std::unique_ptr<Scene> scene = std::make_unique<Scene>("test", 0);
    // Leaves `scene` empty, so anything added later goes through Active(). References to objects
    // taken before the call stay usable.
    void GoLive() { engine->SwitchScene(std::move(scene)); }
    Scene& Active() { return *engine->ActiveScene(); }
};

TEST_F(Lifecycle, WakeThenStartBeforeFirstUpdateInSceneOrder) {
    SceneObject& a = scene->CreateRoot("A");
    AddRecorder(a, log, "a");
    AddRecorder(a.CreateChild("B"), log, "b");
    AddRecorder(scene->CreateRoot("C"), log, "c");
    GoLive();
    // Waking happens inside the switch, before any frame, and finishes one component (Awake,
    // OnEnable) before going to the next. A parent comes before its child, and roots follow in
    // order of creation.
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"}));
    log.clear();
    engine->Frame(0.01f);
    // Start works differently from waking: all starts are done before the first update, so an
    // Update may rely on what another component set in its Start.
    EXPECT_EQ(log, (Log{"a.Start", "b.Start", "c.Start", "a.Update", "b.Update", "c.Update"}));
    log.clear();
    engine->Frame(0.01f);
    EXPECT_EQ(log, (Log{"a.Update", "b.Update", "c.Update"}));
}

TEST_F(Lifecycle, HiddenObjectWakesOnlyWhenShownAndGetsNoUpdate) {
    SceneObject& panel = scene->CreateRoot("Panel");
    panel.SetActive(false);
    // The child's own flag stays on; its hidden parent alone keeps it from waking.
    AddRecorder(panel.CreateChild("Child"), log, "child");
    GoLive();
    engine->Frame(0.01f);
    EXPECT_TRUE(log.empty());

    // Waking happens within this call, while Start waits for the next frame.
    panel.SetActive(true);
    EXPECT_EQ(log, (Log{"child.Awake", "child.OnEnable"}));
    log.clear();
    engine->Frame(0.01f);
    EXPECT_EQ(log, (Log{"child.Start", "child.Update"}));

    log.clear();
    panel.SetActive(false);
    engine->Frame(0.01f);
    EXPECT_EQ(log, (Log{"child.OnDisable"}));
    log.clear();
    panel.SetActive(true);  // woken and started before: neither runs again
    engine->Frame(0.01f);
    EXPECT_EQ(log, (Log{"child.OnEnable", "child.Update"}));
}

TEST_F(Lifecycle, SwitchedOffComponentWakesButStartsOnlyWhenEnabled) {
    Recorder& r = AddRecorder(scene->CreateRoot("A"), log, "a");
    // Switching off the component, unlike hiding its object, does not hold back Awake; OnEnable
    // and Start do wait.
    r.SetEnabled(false);
    GoLive();
    engine->Frame(0.01f);
    EXPECT_EQ(log, (Log{"a.Awake"}));
    log.clear();
    r.SetEnabled(true);
    EXPECT_EQ(log, (Log{"a.OnEnable"}));
    engine->Frame(0.01f);
    EXPECT_EQ(log, (Log{"a.OnEnable", "a.Start", "a.Update"}));
    log.clear();
    // Both callbacks run at once, inside the calls, even though no frame passes between them.
    r.SetEnabled(false);
    r.SetEnabled(true);
    engine->Frame(0.01f);
    EXPECT_EQ(log, (Log{"a.OnDisable", "a.OnEnable", "a.Update"}));  // Start only once
}

TEST_F(Lifecycle, DestroyHappensAtTheEndOfTheFrame) {
    SceneObject& a = scene->CreateRoot("A");
    AddRecorder(a, log, "a");
    AddRecorder(scene->CreateRoot("B"), log, "b");
    GoLive();
    engine->Frame(0.01f);
    log.clear();
    Ref<SceneObject> ref(&a);
    a.Destroy();
    EXPECT_TRUE(ref);  // still there until the frame ends
    // The doomed object gets no Update in this last frame; its two closing callbacks come after
    // the updates of the others. From here on `a` must not be used, and the Ref reads as empty.
    engine->Frame(0.01f);
    EXPECT_EQ(log, (Log{"b.Update", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(Active().FindRoot("A"), nullptr);
}

TEST_F(Lifecycle, SceneSwitchEndsTheOldSceneBeforeTheNewOneWakes) {
    AddRecorder(scene->CreateRoot("Old"), log, "old");
    GoLive();
    engine->Frame(0.01f);
    log.clear();
    auto next = std::make_unique<Scene>("next", 1);
    AddRecorder(next->CreateRoot("New"), log, "new");
    // The switch is only requested here. The old scene still gets its full update, then ends, and
    // the new one wakes in the same frame but has no Start yet.
    engine->RequestSwitch(std::move(next));
    engine->Frame(0.01f);
    EXPECT_EQ(log, (Log{"old.Update", "old.OnDisable", "old.OnDestroy", "new.Awake", "new.OnEnable"}));
    EXPECT_EQ(Active().BuildIndex(), 1);
}

TEST_F(Lifecycle, PauseAndResumeReachEveryLiveComponent) {
    AddRecorder(scene->CreateRoot("A"), log, "a");
    SceneObject& hidden = scene->CreateRoot("H");
    hidden.SetActive(false);
    // This one never woke, so it hears neither Pause nor Resume.
    AddRecorder(hidden, log, "h");
    GoLive();
    engine->Frame(0.01f);
    log.clear();
    engine->SetPaused(true);
    engine->Frame(0.01f);  // a suspended app runs no frames
    engine->SetPaused(false);
    EXPECT_EQ(log, (Log{"a.Pause", "a.Resume"}));
}

TEST_F(Lifecycle, ObjectsCreatedBetweenFramesStartBeforeTheNextUpdates) {
    SceneObject& a = scene->CreateRoot("A");
    AddRecorder(a, log, "a");
    GoLive();
    engine->Frame(0.01f);
    log.clear();
    // The waking happens while the component is being added and leaves no entry in the log, which
    // is why the expected entries begin with the Start.
    Recorder& late = AddRecorder(Active().CreateRoot("Late"), log, "late");
    EXPECT_TRUE(late.HasAwoken());  // added to a shown object: woken at once
    EXPECT_FALSE(late.HasStarted());
    engine->Frame(0.01f);
    EXPECT_EQ(log, (Log{"late.Start", "a.Update", "late.Update"}));
}

TEST(Instantiate, CopyReferencesPointIntoTheCopyAndOutsideReferencesStay) {
    Log log;
    auto engine = MakeEngine();
    auto scene = std::make_unique<Scene>("t", 0);
    SceneObject& outside = scene->CreateRoot("Outside");
    SceneObject& templ = scene->CreateRoot("Template");
    // Hidden, so the template itself never wakes and every entry logged below comes from the copy.
    templ.SetActive(false);
    SceneObject& inner = templ.CreateChild("Inner");
    Recorder& toInner = AddRecorder(templ, log, "t");
    // This reference stays inside the copied tree and must be redirected to the copy's own child;
    // the one to `outside` must be kept as it is.
    toInner.other = &inner;
    toInner.value = 7;
    Recorder& toOutside = AddRecorder(inner, log, "i");
    toOutside.other = &outside;
    engine->SwitchScene(std::move(scene));
    Scene& s = *engine->ActiveScene();

    SceneObject& holder = s.CreateRoot("Holder");
    SceneObject& copy = s.Instantiate(templ, &holder);
    EXPECT_EQ(copy.Parent(), &holder);
    EXPECT_FALSE(copy.ActiveSelf());  // copies keep the template's shown flag
    auto* copied = copy.GetComponent<Recorder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->value, 7);
    EXPECT_EQ(copied->other.get(), copy.Find("Inner"));
    EXPECT_NE(copied->other.get(), &inner);
    EXPECT_EQ(copy.Find("Inner")->GetComponent<Recorder>()->other.get(), &outside);

    log.clear();
    copy.SetActive(true);  // a copy wakes when shown
    // The entries carry the labels of the template, so the label and the log pointer were copied
    // along with the fields.
    EXPECT_EQ(log, (Log{"t.Awake", "t.OnEnable", "i.Awake", "i.OnEnable"}));
}

TEST(Transform, WorldPositionThroughScaledRotatedParents) {
    SceneObject parent("P");
    parent.transform.localPosition = {10, 0, 0};
    parent.transform.localEulerAngles = {0, 0, 90};
    parent.transform.localScale = {2, 2, 2};
    SceneObject& child = parent.CreateChild("C");
    child.transform.localPosition = {1, 0, 0};
    // Scale, then rotation, then offset: (1, 0) becomes (2, 0), turned by 90 degrees (0, 2), and
    // moved by 10 gives (10, 2).
    const Vec3 w = child.WorldPosition();
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    // The way back undoes these in reverse: (12, 2) minus (10, 0) is (2, 2), turned back (2, -2),
    // and halved (1, -1).
    child.SetWorldPosition({12, 2, 0});
    EXPECT_NEAR(child.transform.localPosition.x, 1, 1e-5);
    EXPECT_NEAR(child.transform.localPosition.y, -1, 1e-5);
}

}  // namespace
}  // namespace hl
