/*
 * Checks animation from clip text to what a scene shows: a clip is parsed and added, a player gets
 * a controller of states and transitions, and engine frames step it while the tests read
 * transforms, hooked properties and a log of fired events. Most tests rely on one rule: the first
 * frame after a state is entered is its entry step, which shows the starting pose and spends none
 * of the frame's time. Expected times therefore count from the second frame. The folder tests need
 * no engine; they load clip files from a temporary folder into an animation system of their own.
 */
#include "platform/scene/animation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/store/clock.h"
#include "platform/store/pref_store.h"
#include "platform/store/store_backend.h"

namespace hl {
namespace {

// Receives animation events and writes what happened into a log the test owns, so the log
// survives the probe's own destruction.
class AnimEventProbe : public Component {
    HL_COMPONENT(AnimEventProbe)

    std::vector<std::string>* log = nullptr;

    // The content check lists an object's actions in the order they are registered here, and
    // ContentCheckListsWhatWouldNotWork compares that text. Adding, renaming or moving an action
    // means changing the expected message there too.
    void Describe(Fields& f) override {
        Component::Describe(f);
        f.Action("Mark", &AnimEventProbe::Mark);
        f.Action("Note", &AnimEventProbe::Note);
        f.Action("Hide", &AnimEventProbe::Hide);
        f.Action("DestroySelf", &AnimEventProbe::DestroySelf);
        f.Action("FreeNow", &AnimEventProbe::FreeNow);
        f.Action("SpawnCopy", &AnimEventProbe::SpawnCopy);
    }
    // The actions write through log without a null check, so it has to be set before the first
    // event fires; MakePlayer does that when it adds the probe.
    void Mark() { log->push_back("Mark"); }
    void Note(const std::string& text) { log->push_back(text); }
    void Hide() {
        // Hiding the object from inside its own event is the case under test: the player is
        // switched off while it is still in the middle of a step.
        log->push_back("hide");
        Object().SetActive(false);
    }
    void DestroySelf() {
        log->push_back("destroy");
        Object().Destroy();
    }
    // Frees the object (and this component with it) at once, as ending a scene from a callback would.
    void FreeNow() {
        // Logged first, because once the object is freed this component is gone and log can no
        // longer be read through it.
        log->push_back("free");
        // DetachRoot hands the object's ownership to the caller, so the object must be a root of
        // the scene. Resetting the pointer then runs the destructors while the player that fired
        // the event is still on the call stack. Nothing after the reset may touch a member.
        std::unique_ptr<SceneObject> owned = GetScene().DetachRoot(Object());
        owned.reset();
    }
    void SpawnCopy() {
        log->push_back("spawn");
        // The copy is made in the middle of the original's step. Only its address is kept, so that
        // the test can find the copy's own player afterwards.
        spawned = &GetScene().Instantiate(Object(), nullptr);
    }
    // Does not own the copy. It stays null until SpawnCopy has run.
    SceneObject* spawned = nullptr;
};

// A controller state: the clip "" plays the clip named like the state; loop unset keeps the clip's.
AnimatorState State(std::string name, std::string clip = "", int layer = 0, float speed = 1,
                    std::optional<bool> loop = std::nullopt) {
    // The struct's order is name, layer, clip, speed, loop, while this helper takes the clip
    // before the layer. Calls with positional arguments must follow the helper's order.
    return AnimatorState{std::move(name), layer, std::move(clip), speed, loop};
}

// Gives a test an engine with an empty scene, and the log that the probes write to. A test adds
// its clips, builds objects with MakePlayer and then moves time with Frames.
class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() : engine_(MakeOptions()) {
        // The scene has to be in place before a test body runs, because GetScene dereferences the
        // active scene and the bodies create objects before their first frame.
        engine_.SwitchScene(std::make_unique<Scene>("AnimationTest", 0));
    }

    // Static because it is called to initialise engine_, before the fixture's own members exist.
    static EngineOptions MakeOptions() {
        EngineOptions options;
        // The store is kept in memory, so no test reads or leaves behind saved preferences.
        options.store = std::make_shared<PrefStore>(std::make_shared<MemoryBackend>());
        options.clock = std::make_shared<ManualClock>();
        return options;
    }

    Scene& GetScene() { return *engine_.ActiveScene(); }
    AnimationSystem& Animations() { return engine_.Animations(); }

    void AddClip(const std::string& name, const std::string& text) {
        AnimationClip clip;
        clip.name = name;
        std::string error;
        // An ASSERT in a helper returns from the helper only. After a clip that fails to parse,
        // the test body goes on and its later checks fail as well.
        ASSERT_TRUE(AnimationSystem::ParseClip(text, name + ".json", clip, error)) << error;
        ASSERT_TRUE(Animations().AddClip(std::move(clip), error)) << error;
    }

    // An object with an event probe and a player; the player's controller is `states`.
    AnimationPlayer& MakePlayer(SceneObject& object, std::vector<AnimatorState> states,
                                std::vector<AnimatorTransition> transitions = {}) {
        // The probe goes on before the player, and its log is set at once, so an entry event
        // already finds it ready. The order also shows in the content check's message, which lists
        // the probe's actions ahead of the player's.
        object.AddComponent<AnimEventProbe>().log = &log_;
        auto& player = object.AddComponent<AnimationPlayer>();
        player.SetController(std::move(states), std::move(transitions));
        return player;
    }

    void Frames(int count, float dt) {
        // A count of 0 runs nothing, which the pose test uses to check the entry frame itself.
        for (int i = 0; i < count; ++i) engine_.Frame(dt);
    }

    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(log_.begin(), log_.end(), entry));
    }

    Engine engine_;
    // Declared after engine_ and so destroyed before it. The probes still in the scene then hold a
    // dangling pointer, so a probe must not write to the log from its destructor.
    std::vector<std::string> log_;
};

// A clip of one second that moves "Icon" from x = 0 to x = 10.
constexpr const char* kSlide = R"({ "length": 1, "tracks": [
    { "path": "Icon", "property": "position", "keys": [[0, [0, 0, 0]], [1, [10, 20, 30]]] } ] })";

// ---------------------------------------------------------------------------------------------
// Sampling

TEST(ClipTrackTest, SamplesLinearlyBetweenKeysAndHoldsOutside) {
    // Only the kind and the keys are filled in, and only the first component of each sample is
    // read.
    ClipTrack track;
    track.kind = ClipProperty::Hooked;
    track.keys = {{0, {0}}, {1, {10}}, {2, {10}}, {3, {-5}}, {3, {7}}};  // two keys at 3: a jump
    struct Case {
        float time;
        float expected;
    };
    // Between 2 and 3 the value runs from 10 to -5, so 2.5 gives 2.5 and 2.999 gives 10 - 15 *
    // 0.999 = -4.985. At exactly 3 the later of the two keys wins, and 7 holds from there on.
    // Before the first key its value holds.
    const Case cases[] = {{-1, 0}, {0, 0}, {0.5f, 5}, {1, 10}, {1.5f, 10}, {2.5f, 2.5f},
                          {2.999f, -4.985f}, {3, 7}, {9, 7}};
    for (const Case& c : cases) EXPECT_NEAR(track.Sample(c.time)[0], c.expected, 1e-4f) << "at " << c.time;
}

TEST(ClipTrackTest, ActiveSwitchesAtEachKey) {
    ClipTrack track;
    track.kind = ClipProperty::Active;
    track.keys = {{0.5f, {0}}, {1, {1}}, {2, {0}}};
    struct Case {
        float time;
        float expected;
    };
    // An active track is not blended: at 0.99 it is still 0, where a linear one would give 0.98.
    // The new value counts from the key's own time on, and the first key's value also holds before
    // 0.5.
    const Case cases[] = {{0, 0}, {0.99f, 0}, {1, 1}, {1.5f, 1}, {1.99f, 1}, {2, 0}, {5, 0}};
    for (const Case& c : cases) EXPECT_EQ(track.Sample(c.time)[0], c.expected) << "at " << c.time;
}

// ---------------------------------------------------------------------------------------------
// Poses

TEST_F(AnimationTest, PoseFollowsTheClipOnEveryProperty) {
    // Mixes the key forms a clip may use: two or three numbers for a position, one number or three
    // for a scale, and a hex string or three numbers for a tint. An empty path means the player's
    // own object; the others lead down from it through child names.
    AddClip("pose", R"({ "length": 1, "tracks": [
        { "path": "Icon", "property": "position", "keys": [[0, [0, 0]], [1, [10, 20]]] },
        { "path": "", "property": "scale", "keys": [[0, 1], [1, [3, 5, 1]]] },
        { "path": "Icon", "property": "rotation", "keys": [[0, 0], [1, 90]] },
        { "path": "Icon/Glow", "property": "active", "keys": [[0, false], [0.5, true]] },
        { "path": "Icon", "property": "alpha", "keys": [[0, 1], [1, 0]] },
        { "path": "Icon", "property": "tint", "keys": [[0, "#000000"], [1, [1, 0.5, 0.25]]] } ] })");
    // Starts outside the clip's range of 0 to 1, so a setter that was never called can't pass for
    // a right value.
    float alpha = -1;
    Color tint;
    // Alpha and tint are no part of a transform, so they reach the test through registered
    // setters. The setters refer to locals of this test, so no frame may run once the body has
    // ended.
    Animations().RegisterProperty("alpha", [&](SceneObject&, float a) { alpha = a; });
    Animations().RegisterProperty("tint", [&](SceneObject&, Color c) { tint = c; });

    SceneObject& root = GetScene().CreateRoot("Root");
    SceneObject& icon = root.CreateChild("Icon");
    icon.transform.localPosition.z = 7;  // [x, y] keys leave z alone
    // Rotation keys hold a single number, which goes to z. The 4 in x has to come through
    // untouched.
    icon.transform.localEulerAngles = {4, 5, 0};
    SceneObject& glow = icon.CreateChild("Glow");
    MakePlayer(root, {State("pose")});  // no clip named: the clip of the state's name

    struct Case {
        int frames;  // frames of 0.25 s after the one that shows the entry pose
        float x, y, sx, sy, rz, alpha, tintG;
        bool glowShown;
    };
    // One frame in, at 0.25 s, the scale is 1 + 2 * 0.25 = 1.5 by 1 + 4 * 0.25 = 2, and the tint's
    // green is 0.5 * 0.25 = 0.125. Glow turns on in the row for 0.5 s, exactly at its key.
    const Case cases[] = {
        {0, 0, 0, 1, 1, 0, 1, 0, false},
        {1, 2.5f, 5, 1.5f, 2, 22.5f, 0.75f, 0.125f, false},
        {2, 5, 10, 2, 3, 45, 0.5f, 0.25f, true},
        {4, 10, 20, 3, 5, 90, 0, 0.5f, true},
        {6, 10, 20, 3, 5, 90, 0, 0.5f, true},  // past the end of a clip that does not loop
    };
    // This is the entry frame: its 0.25 s are not played, so the row with 0 frames sees the pose
    // at time 0.
    Frames(1, 0.25f);
    int done = 0;
    for (const Case& c : cases) {
        // The rows count frames from the start, so only the difference to the row before is run.
        // New rows must keep the counts rising.
        Frames(c.frames - done, 0.25f);
        done = c.frames;
        SCOPED_TRACE("after " + std::to_string(c.frames) + " frames");
        EXPECT_FLOAT_EQ(icon.transform.localPosition.x, c.x);
        EXPECT_FLOAT_EQ(icon.transform.localPosition.y, c.y);
        EXPECT_FLOAT_EQ(icon.transform.localPosition.z, 7);
        EXPECT_FLOAT_EQ(root.transform.localScale.x, c.sx);
        EXPECT_FLOAT_EQ(root.transform.localScale.y, c.sy);
        EXPECT_FLOAT_EQ(root.transform.localScale.z, 1);
        EXPECT_FLOAT_EQ(icon.transform.localEulerAngles.z, c.rz);
        EXPECT_FLOAT_EQ(icon.transform.localEulerAngles.x, 4);
        EXPECT_FLOAT_EQ(alpha, c.alpha);
        EXPECT_FLOAT_EQ(tint.g, c.tintG);
        // The tint keys name three components, and alpha comes out as full.
        EXPECT_FLOAT_EQ(tint.a, 1);
        EXPECT_EQ(glow.ActiveSelf(), c.glowShown);
    }
}

TEST_F(AnimationTest, PlayAtNormalizedTimeShowsThatPoseThenPlaysOn) {
    AddClip("slide", kSlide);
    struct Case {
        bool loop;
        float normalized;
        float expectedX;  // on the step after the Play
        float afterX;     // one more step of 0.1 s
    };
    // Without looping, a start outside 0 to 1 is held to the nearer end: 1.5 shows 10 and -2 shows
    // 0. With looping only the fraction counts, so 1.25 starts at 0.25. From 0.95 a step of 0.1 s
    // reaches 1.05, which wraps to 0.05, or x = 0.5.
    const Case cases[] = {
        {false, 0, 0, 1},     {false, 0.5f, 5, 6},   {false, 1, 10, 10},
        {false, 1.5f, 10, 10}, {false, -2, 0, 1},     {true, 0.25f, 2.5f, 3.5f},
        {true, 1.25f, 2.5f, 3.5f}, {true, 0.95f, 9.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("loop " + std::to_string(c.loop) + " at " + std::to_string(c.normalized));
        SceneObject& root = GetScene().CreateRoot("Root");
        SceneObject& icon = root.CreateChild("Icon");
        // The first state listed is the one the player starts in. Idle shows the same clip at
        // speed 0, so a Play that did nothing would leave x at 0.
        AnimationPlayer& player = MakePlayer(root, {State("Idle", "slide", 0, 0),
                                                    State("Slide", "slide", 0, 1, c.loop)});
        player.Play("Slide", 0, c.normalized);
        Frames(1, 0.1f);
        EXPECT_EQ(player.CurrentState(0), "Slide");
        EXPECT_NEAR(icon.transform.localPosition.x, c.expectedX, 1e-4f);
        // The clip lasts 1 s and moves x by 10, so x / 10 is also the normalized time.
        EXPECT_NEAR(player.NormalizedTime(0), c.expectedX / 10, 1e-5f);
        Frames(1, 0.1f);
        EXPECT_NEAR(icon.transform.localPosition.x, c.afterX, 1e-4f);
        root.Destroy();
        // A frame without time after Destroy lets the old object go before the next case makes
        // another "Root", and advances nothing.
        Frames(1, 0);
    }
}

TEST_F(AnimationTest, PlayingTheSameTimeEveryFrameHoldsThePoseAndFiresItsEventOnce) {
    AddClip("grow", R"({ "length": 2, "tracks": [
        { "path": "Icon", "property": "position", "keys": [[0, [0, 0, 0]], [2, [20, 0, 0]]] } ],
        "events": [ { "time": 1, "action": "Mark" }, { "time": 1.5, "action": "Note", "args": ["late"] } ] })");
    SceneObject& root = GetScene().CreateRoot("Root");
    SceneObject& icon = root.CreateChild("Icon");
    AnimationPlayer& player = MakePlayer(root, {State("Grow", "grow")});
    // The way a part's progress drives its model: the same fraction every frame, then a bigger one.
    for (int i = 0; i < 5; ++i) {
        // Half of a 2 s clip is 1 s, where x is 10 and "Mark" lies. Landing on the event fires it
        // once. Asking for the same time again neither fires it again nor lets the frame's 0.1 s
        // move the pose.
        player.Play("Grow", 0, 0.5f);
        Frames(1, 0.1f);
        EXPECT_FLOAT_EQ(icon.transform.localPosition.x, 10);
    }
    EXPECT_EQ(Count("Mark"), 1);
    EXPECT_EQ(Count("late"), 0);
    // 0.8 of 2 s is 1.6 s, hence x = 16. Moving forward within the state that already plays fires
    // the events in between, as an ordinary step would.
    player.Play("Grow", 0, 0.8f);  // passes 1.5 s on the way
    Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(icon.transform.localPosition.x, 16);
    EXPECT_EQ(Count("late"), 1);
    // Goes back to 0.4 s, with both events lying between the new time and the old one. Neither may
    // fire, since time did not run forward over them.
    player.Play("Grow", 0, 0.2f);  // a jump back passes nothing
    Frames(1, 0.1f);
    EXPECT_EQ(Count("Mark"), 1);
    EXPECT_EQ(Count("late"), 1);
}

TEST_F(AnimationTest, LoopingClipWrapsAndOneShotStopsAtItsEnd) {
    AddClip("slide", kSlide);
    struct Case {
        bool loop;
        float speed;
        std::vector<float> expectedX;  // after each step of 0.3 s following the entry step
    };
    // At speed 1 the fourth step reaches 1.2 s, which wraps to 0.2 s and x = 2 when looping, and
    // stays at 10 when not. Speed 2 covers 0.6 s a step, so the second one also lands on 1.2 s.
    // Speed 0 stays on the entry pose.
    const Case cases[] = {
        {true, 1, {3, 6, 9, 2, 5, 8, 1}},
        {false, 1, {3, 6, 9, 10, 10}},
        {true, 2, {6, 2, 8}},
        {false, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("loop " + std::to_string(c.loop) + " speed " + std::to_string(c.speed));
        SceneObject& root = GetScene().CreateRoot("Root");
        SceneObject& icon = root.CreateChild("Icon");
        AnimationPlayer& player = MakePlayer(root, {State("Slide", "slide", 0, c.speed, c.loop)});
        Frames(1, 0.3f);
        EXPECT_FLOAT_EQ(icon.transform.localPosition.x, 0);
        for (float x : c.expectedX) {
            Frames(1, 0.3f);
            EXPECT_NEAR(icon.transform.localPosition.x, x, 1e-3f);
            // For a looping clip this is the place within the current pass, not a count of passes:
            // after 1.2 s it reads 0.2.
            EXPECT_NEAR(player.NormalizedTime(0), x / 10, 1e-4f);
        }
        root.Destroy();
        Frames(1, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Events

TEST_F(AnimationTest, EventsFireOncePerCrossing) {
    struct Case {
        const char* name;
        bool loop;
        std::vector<float> steps;  // frame times after the entry frame
        std::vector<std::string> expected;
    };
    // Events: "start" at 0, "a" at 0.25, "b" at 0.75, "end" at 1 (the clip's length).
    const Case cases[] = {
        {"small steps", false, {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.5f},
         {"start", "a", "b", "end"}},
        {"one step longer than the clip", false, {5, 5}, {"start", "a", "b", "end"}},
        {"landing exactly on an event", false, {0.25f, 0.5f}, {"start", "a", "b"}},
        {"looping in small steps", true, {0.5f, 0.5f, 0.5f, 0.5f},
         {"start", "a", "b", "end", "start", "a", "b", "end", "start"}},
        {"looping, one step of several passes", true, {2.5f},
         {"start", "a", "b", "end", "start", "a", "b", "end", "start", "a"}},
    };
    // The events are written out of time order on purpose: they must fire by time, not by their
    // place in the clip.
    AddClip("ticks", R"({ "length": 1, "events": [
        { "time": 0.75, "action": "Note", "args": ["b"] },
        { "time": 0, "action": "Note", "args": ["start"] },
        { "time": 1, "action": "Note", "args": ["end"] },
        { "time": 0.25, "action": "Note", "args": ["a"] } ] })");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture and so one log, which has to be emptied before the next
        // object writes to it.
        log_.clear();
        SceneObject& root = GetScene().CreateRoot("Root");
        MakePlayer(root, {State("Ticks", "ticks", 0, 1, c.loop)});
        Frames(1, 0.016f);  // the entry frame: only "start"
        EXPECT_EQ(log_, std::vector<std::string>{"start"});
        for (float dt : c.steps) Frames(1, dt);
        EXPECT_EQ(log_, c.expected);
        root.Destroy();
        Frames(1, 0);
    }
}

TEST_F(AnimationTest, EventCallsActionsWithItsArgumentsOnTheObjectsComponents) {
    // An action is looked up among the components on the player's object: "Note" is found on the
    // probe and "Play" on the player itself.
    AddClip("intro", R"({ "length": 1, "events": [
        { "time": 0.5, "action": "Note", "args": ["AnimStart"] },
        { "time": 0.75, "action": "Play", "args": ["Outro"] },
        { "time": 0.9, "action": "Note", "args": ["after the switch"] } ] })");
    AddClip("outro", R"({ "length": 1, "events": [ { "time": 0, "action": "Mark" } ] })");
    SceneObject& root = GetScene().CreateRoot("Intro");
    AnimationPlayer& player = MakePlayer(root, {State("Intro", "intro"), State("Outro", "outro")});
    Frames(1, 0.25f);
    // Two steps end exactly on 0.5 s, enough for the first event and short of the second.
    Frames(2, 0.25f);
    EXPECT_EQ(log_, std::vector<std::string>{"AnimStart"});
    Frames(1, 0.5f);  // the event at 0.75 calls the player's own "Play" action
    EXPECT_EQ(player.CurrentState(0), "Outro");
    EXPECT_EQ(log_, std::vector<std::string>{"AnimStart"});  // the old state's later event is gone
    Frames(1, 0.25f);  // entered from an event: its entry event fires on the next step
    EXPECT_EQ(log_, (std::vector<std::string>{"AnimStart", "Mark"}));
}

TEST_F(AnimationTest, PlayerDestroyedByItsOwnEventStopsAndTheStepGoesOn) {
    // In both clips "Mark" lies 0.1 s behind the event that ends the player, within the same step.
    // It would fire if the player went on through its events without checking that it still
    // exists. DestroySelf uses the object's own Destroy, FreeNow deletes it on the spot.
    AddClip("doom", R"({ "length": 1, "events": [
        { "time": 0.2, "action": "DestroySelf" }, { "time": 0.3, "action": "Mark" } ] })");
    AddClip("vanish", R"({ "length": 1, "events": [
        { "time": 0.2, "action": "FreeNow" }, { "time": 0.3, "action": "Mark" } ] })");
    AddClip("slide", kSlide);
    SceneObject& doomed = GetScene().CreateRoot("Doomed");
    MakePlayer(doomed, {State("Doom", "doom")});
    SceneObject& vanishing = GetScene().CreateRoot("Vanishing");
    MakePlayer(vanishing, {State("Vanish", "vanish")});
    // Made last, so it is stepped after the two that vanish. Their removal during the step must
    // not make the system skip it.
    SceneObject& survivor = GetScene().CreateRoot("Survivor");
    SceneObject& icon = survivor.CreateChild("Icon");
    MakePlayer(survivor, {State("Slide", "slide")});
    // The entry step for all three. Its 0.1 s do not count, so the next step covers 0 to 0.5 s.
    Frames(1, 0.1f);
    ASSERT_EQ(Animations().PlayerCount(), 3u);

    Frames(1, 0.5f);
    EXPECT_EQ(Count("destroy"), 1);
    EXPECT_EQ(Count("free"), 1);
    EXPECT_EQ(Count("Mark"), 0);  // neither played past the event that ended it
    EXPECT_FLOAT_EQ(icon.transform.localPosition.x, 5);  // stepped after the two in the same step
    EXPECT_EQ(GetScene().FindRoot("Doomed"), nullptr);
    EXPECT_EQ(GetScene().FindRoot("Vanishing"), nullptr);
    EXPECT_EQ(Animations().PlayerCount(), 1u);
    // Runs well past 0.3 s, so a player that was still being stepped would show up through its
    // "Mark".
    Frames(3, 0.5f);
    EXPECT_EQ(Count("Mark"), 0);
}

TEST_F(AnimationTest, PlayerMadeByAnEventStartsOnTheNextStep) {
    AddClip("spawner", R"({ "length": 1, "events": [ { "time": 0.5, "action": "SpawnCopy" } ] })");
    SceneObject& root = GetScene().CreateRoot("Spawner");
    // The copy carries the same clip and would spawn a copy of its own at 0.5 s, so the test stops
    // while it is still at 0.2 s.
    MakePlayer(root, {State("Spawn", "spawner")});
    Frames(1, 0.1f);
    Frames(1, 0.5f);
    EXPECT_EQ(Count("spawn"), 1);
    SceneObject* copy = root.GetComponent<AnimEventProbe>()->spawned;
    ASSERT_NE(copy, nullptr);
    auto* copyPlayer = copy->GetComponent<AnimationPlayer>();
    // The original stands at 0.5 s when it is copied. The copy begins at 0 rather than taking over
    // that time.
    EXPECT_FLOAT_EQ(copyPlayer->NormalizedTime(0), 0);  // not advanced in the step that made it
    Frames(1, 0.2f);                                   // entry step
    Frames(1, 0.2f);
    EXPECT_NEAR(copyPlayer->NormalizedTime(0), 0.2f, 1e-5f);
    EXPECT_EQ(Count("spawn"), 1);  // the original has not reached 0.5 again
}

// ---------------------------------------------------------------------------------------------
// Controller

TEST_F(AnimationTest, BoolTransitionsSwitchStatesOnTheNextStep) {
    AddClip("idle", R"({ "length": 1, "loop": true })");
    // The event at time 0 fires on entry, so counting "pressed" counts how often the state was
    // entered.
    AddClip("press", R"({ "length": 0.2, "events": [ { "time": 0, "action": "Note", "args": ["pressed"] } ] })");
    SceneObject& hand = GetScene().CreateRoot("Hand");
    // A transition reads: from state, parameter, wanted value, to state. "*" as the first stands
    // for any state.
    AnimationPlayer& player = MakePlayer(hand,
                                         {State("Idle", "idle"),
                                          State("HandClickAnim", "press"),
                                          State("HandUnclick", "idle")},
                                         {{"Idle", "click", true, "HandClickAnim"},
                                          {"HandClickAnim", "unclick", true, "HandUnclick"},
                                          {"*", "reset", true, "Idle"}});
    Frames(2, 0.1f);
    EXPECT_EQ(player.CurrentState(0), "Idle");
    EXPECT_FALSE(player.GetBool("click"));

    player.SetBool("click", true);
    EXPECT_TRUE(player.GetBool("click"));
    EXPECT_EQ(player.CurrentState(0), "Idle");  // taken on the animation step
    // The step that takes the transition is also the entry step of the new state, so its event at
    // time 0 is logged in this same frame.
    Frames(1, 0.1f);
    EXPECT_EQ(player.CurrentState(0), "HandClickAnim");
    EXPECT_EQ(Count("pressed"), 1);
    // Runs past the end of the 0.2 s clip. A finished clip does not leave its state; only a
    // transition or a Play does.
    Frames(3, 0.1f);
    EXPECT_EQ(player.CurrentState(0), "HandClickAnim");  // no transition for "click" from here

    player.SetBool("unclick", true);
    Frames(1, 0.1f);
    EXPECT_EQ(player.CurrentState(0), "HandUnclick");
    player.SetBool("reset", true);
    // "click" is still true here, so ending in Idle also shows that a step takes one transition at
    // most. Taking a second would lead straight on to HandClickAnim.
    Frames(1, 0.1f);
    EXPECT_EQ(player.CurrentState(0), "Idle");
    // A parameter keeps its value until it is set again. Left true, "click" would move the player
    // out of Idle on the next step and log a second "pressed". "reset" stays true for the check
    // below.
    player.SetBool("click", false);
    Frames(2, 0.1f);
    EXPECT_EQ(player.CurrentState(0), "Idle");  // "*" does not re-enter the state it leads to
    EXPECT_EQ(Count("pressed"), 1);
}

TEST_F(AnimationTest, LayersPlayTheirOwnStatesAtOnce) {
    AddClip("slide", kSlide);
    AddClip("spin", R"({ "length": 2, "tracks": [ { "property": "rotation", "keys": [[0, 0], [2, 180]] } ] })");
    SceneObject& gift = GetScene().CreateRoot("Gift");
    SceneObject& icon = gift.CreateChild("Icon");
    // Rest and Open share layer 0 and Spin has layer 1 to itself. Each layer stands in its first
    // listed state as soon as the controller is set, before any frame.
    AnimationPlayer& player = MakePlayer(gift, {State("Rest", "slide", 0, 0),
                                                State("Open", "slide"),
                                                State("Spin", "spin", 1)});
    EXPECT_EQ(player.LayerCount(), 2);
    EXPECT_EQ(player.CurrentState(0), "Rest");
    EXPECT_EQ(player.CurrentState(1), "Spin");
    // Only layer 0 changes state; Spin goes on in its own layer.
    player.Play("Open");
    Frames(1, 0.5f);
    // The first frame was the entry step, so both layers are now at 0.5 s: x is 5, and a quarter
    // of the 2 s spin is 45 degrees.
    Frames(1, 0.5f);
    EXPECT_FLOAT_EQ(icon.transform.localPosition.x, 5);
    EXPECT_FLOAT_EQ(gift.transform.localEulerAngles.z, 45);
    // Asking for a layer that does not exist gives an empty name, not an error.
    EXPECT_EQ(player.CurrentState(2), "");
    player.Play("Unknown");  // ignored: the content check reports unknown states
    EXPECT_EQ(player.CurrentState(0), "Open");
}

TEST_F(AnimationTest, SwitchedOffPlayerDoesNotAdvance) {
    AddClip("ticker", R"({ "length": 1, "loop": true, "tracks": [
        { "path": "Icon", "property": "position", "keys": [[0, [0, 0, 0]], [1, [10, 0, 0]]] } ],
        "events": [ { "time": 0.5, "action": "Mark" } ] })");
    struct Case {
        const char* name;
        // Plain function pointers, so the lambdas in the table can't capture anything and get the
        // objects passed in.
        void (*off)(SceneObject& parent, SceneObject& object, AnimationPlayer& player);
        void (*on)(SceneObject& parent, SceneObject& object, AnimationPlayer& player);
    };
    const Case cases[] = {
        {"player disabled", [](SceneObject&, SceneObject&, AnimationPlayer& p) { p.SetEnabled(false); },
         [](SceneObject&, SceneObject&, AnimationPlayer& p) { p.SetEnabled(true); }},
        {"object hidden", [](SceneObject&, SceneObject& o, AnimationPlayer&) { o.SetActive(false); },
         [](SceneObject&, SceneObject& o, AnimationPlayer&) { o.SetActive(true); }},
        {"parent hidden", [](SceneObject& parent, SceneObject&, AnimationPlayer&) { parent.SetActive(false); },
         [](SceneObject& parent, SceneObject&, AnimationPlayer&) { parent.SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        SceneObject& parent = GetScene().CreateRoot("Parent");
        SceneObject& object = parent.CreateChild("Ticker");
        SceneObject& icon = object.CreateChild("Icon");
        AnimationPlayer& player = MakePlayer(object, {State("Tick", "ticker")});
        Frames(1, 0.1f);
        Frames(3, 0.1f);
        const float before = player.NormalizedTime(0);
        ASSERT_NEAR(before, 0.3f, 1e-5f);
        c.off(parent, object, player);
        // Ten steps make 1 s, a whole pass of this looping clip. A player that kept running would
        // come back to the same time and the same x, so it is the empty "Mark" count that shows it
        // stood still.
        Frames(10, 0.1f);
        EXPECT_FLOAT_EQ(player.NormalizedTime(0), before);
        EXPECT_NEAR(icon.transform.localPosition.x, 3, 1e-4f);
        EXPECT_EQ(Count("Mark"), 0);
        c.on(parent, object, player);
        // Being switched on again is not a new entry: all three steps count, from 0.3 s to 0.6 s,
        // and pass the event at 0.5 s once.
        Frames(3, 0.1f);  // goes on from where it stopped
        EXPECT_NEAR(player.NormalizedTime(0), 0.6f, 1e-5f);
        EXPECT_EQ(Count("Mark"), 1);
        parent.Destroy();
        Frames(1, 0);
    }
}

TEST_F(AnimationTest, SwitchedOffAndOnBetweenTwoStepsAdvancesOncePerStep) {
    AddClip("slide", kSlide);
    SceneObject& root = GetScene().CreateRoot("Root");
    root.CreateChild("Icon");
    AnimationPlayer& player = MakePlayer(root, {State("Slide", "slide")});
    Frames(1, 0.1f);
    // The player goes off and on twice between frames, once by itself and once with its object.
    // Entered in the system a second time, it would be stepped twice a frame and move 0.2 s
    // instead of 0.1 s.
    for (int i = 0; i < 3; ++i) {
        player.SetEnabled(false);
        player.SetEnabled(true);
        root.SetActive(false);
        root.SetActive(true);
        Frames(1, 0.1f);
    }
    EXPECT_NEAR(player.NormalizedTime(0), 0.3f, 1e-5f);
    EXPECT_EQ(Animations().PlayerCount(), 1u);
}

TEST_F(AnimationTest, HidingItselfFromAnEventStopsThePlayer) {
    AddClip("hide", R"({ "length": 1, "events": [
        { "time": 0.2, "action": "Hide" }, { "time": 0.4, "action": "Mark" } ] })");
    SceneObject& root = GetScene().CreateRoot("Root");
    AnimationPlayer& player = MakePlayer(root, {State("Hide", "hide")});
    Frames(1, 0.1f);
    // The step would reach 0.6 s and pass both events. Hiding at 0.2 s ends it there, and the 0.4
    // s left over are dropped rather than kept for later.
    Frames(1, 0.6f);
    EXPECT_EQ(Count("Mark"), 0);
    EXPECT_FALSE(root.ActiveSelf());
    EXPECT_EQ(Animations().PlayerCount(), 0u);
    EXPECT_NEAR(player.NormalizedTime(0), 0.2f, 1e-5f);  // stopped at the event that hid it
    root.SetActive(true);
    // Goes on from 0.2 s to 0.5 s. The event at 0.2 s has already fired and lies on the step's
    // open end, so only "Mark" follows.
    Frames(1, 0.3f);
    EXPECT_EQ(Count("hide"), 1);
    EXPECT_EQ(Count("Mark"), 1);
    EXPECT_NEAR(player.NormalizedTime(0), 0.5f, 1e-5f);
}

TEST_F(AnimationTest, SceneFieldsSetTheControllerAndCopiesPlayOnTheirOwn) {
    AddClip("slide", kSlide);
    SceneObject& original = GetScene().CreateRoot("Panel");
    SceneObject& icon = original.CreateChild("Icon");
    // Added without MakePlayer, since the controller is to come in through the fields, in the form
    // scene data gives it.
    auto& player = original.AddComponent<AnimationPlayer>();

    const FieldTable& fields = FieldTable::Of(player);
    std::string error;
    const FieldInfo* controller = fields.FindField("controller");
    ASSERT_NE(controller, nullptr);
    struct Bad {
        const char* why;
        Value value;
    };
    const Bad bad[] = {
        {"not a list", Value("Idle")},
        {"negative layer", Value(ValueList{Value(ValueList{Value("Idle"), Value(int32_t{-1})})})},
        {"negative speed",
         Value(ValueList{Value(ValueList{Value("Idle"), Value(int32_t{0}), Value("slide"), Value(-1.0)})})},
        {"empty name", Value(ValueList{Value("")})},
    };
    // A refused value is reported by the false result and a message, not by an exception.
    for (const Bad& b : bad) EXPECT_FALSE(controller->set(player, b.value, error)) << b.why;
    // A state may be given as a bare name or as a list of name, layer, clip, speed and loop, in
    // that order.
    ASSERT_TRUE(controller->set(player, Value(ValueList{Value("Rest"),
                                                Value(ValueList{Value("Slide"), Value(int32_t{0}), Value("slide"),
                                                                Value(2.0), Value(true)})}),
                                error))
        << error;
    ASSERT_TRUE(fields.FindField("transitions")->set(
        player, Value(ValueList{Value(ValueList{Value("Rest"), Value("go"), Value(true), Value("Slide")})}), error))
        << error;
    ASSERT_TRUE(
        fields.FindField("parameters")->set(player, Value(ValueList{Value(ValueList{Value("go"), Value(true)})}), error));
    ASSERT_EQ(player.States().size(), 2u);
    EXPECT_EQ(player.States()[1], (AnimatorState{"Slide", 0, "slide", 2, true}));
    EXPECT_TRUE(player.GetBool("go"));

    // Copied only after the fields are set, so the copy has to bring along the states, the
    // transition and the value of "go".
    SceneObject& copy = GetScene().Instantiate(original, nullptr);
    SceneObject* copyIcon = copy.Find("Icon");
    auto* copyPlayer = copy.GetComponent<AnimationPlayer>();
    ASSERT_NE(copyPlayer, nullptr);
    // "go" is true for the original as well, so it would take the same transition. Switched off,
    // it stays in Rest and shows that the two players share no state.
    player.SetEnabled(false);
    Frames(1, 0.1f);  // the copy takes the transition: Rest has no clip, so Slide enters
    // Two steps of 0.1 s at speed 2 make 0.4 s of the clip, so x is 4. The frame before was the
    // entry step into Slide.
    Frames(2, 0.1f);
    EXPECT_EQ(copyPlayer->CurrentState(0), "Slide");
    EXPECT_NEAR(copyIcon->transform.localPosition.x, 4, 1e-4f);  // speed 2
    EXPECT_FLOAT_EQ(icon.transform.localPosition.x, 0);           // the original's child untouched
    EXPECT_EQ(player.CurrentState(0), "Rest");

    // The host and the scene's calls reach the player through its actions.
    Value result;
    // The arguments are the state's name, the layer and the normalized time. They are passed as
    // values of matching types, since an action called by name gets its arguments at run time.
    const Value args[] = {Value("Rest"), Value(int32_t{0}), Value(0.0)};
    ASSERT_TRUE(InvokeAction(*copyPlayer, "PlayAt", args, error)) << error;
    const Value layer[] = {Value(int32_t{0})};
    // No frame runs between the two calls: a Play changes the current state at once, and only the
    // pose waits for the next step. What the action returns comes back through the last pointer.
    ASSERT_TRUE(InvokeAction(*copyPlayer, "CurrentState", layer, error, &result)) << error;
    EXPECT_EQ(result, Value("Rest"));
}

// ---------------------------------------------------------------------------------------------
// Content: clip files and the content check

class ClipFolderTest : public ::testing::Test {
protected:
    ClipFolderTest() {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders. Whatever an earlier run left under the same name is cleared before use.
        folder_ = std::filesystem::temp_directory_path() /
                  ("hl_clips_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~ClipFolderTest() override { std::filesystem::remove_all(folder_); }

    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before a test loads the folder.
        std::ofstream(folder_ / name) << text;
    }

    std::filesystem::path folder_;
};

TEST_F(ClipFolderTest, LoadsClipsNamedByTheirFiles) {
    // The clip takes its name from the file name without ".json". The text opens with a comment
    // line, which the loader has to accept, and lists its events out of time order.
    Write("hand_click.json", R"(// the hand pressing down
        { "length": 0.5, "loop": true,
          "tracks": [ { "path": "Hand", "property": "scale", "keys": [[0, 1], [0.5, [0.5, 0.5, 1]]] } ],
          "events": [ { "time": 0.5, "action": "Release" },
                      { "time": 0.1, "action": "Press", "args": [1, "x", 0.5] } ] })");
    Write("notes.txt", "not a clip");
    AnimationSystem system;
    std::string error;
    ASSERT_TRUE(system.LoadClips(folder_, error)) << error;
    EXPECT_EQ(system.ClipNames(), std::vector<std::string>{"hand_click"});
    const AnimationClip* clip = system.FindClip("hand_click");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
    EXPECT_TRUE(clip->loop);
    ASSERT_EQ(clip->tracks.size(), 1u);
    EXPECT_EQ(clip->tracks[0].kind, ClipProperty::Scale);
    EXPECT_EQ(clip->tracks[0].width, 3);  // a single number scales every axis
    EXPECT_EQ(clip->tracks[0].keys[1].value[0], 0.5f);
    ASSERT_EQ(clip->events.size(), 2u);
    EXPECT_EQ(clip->events[0].action, "Press");  // in time order
    // Arguments keep the type they were written with: 1 stays an integer, 0.5 a floating-point
    // number and "x" a text.
    EXPECT_EQ(clip->events[0].args, (ValueList{Value(int32_t{1}), Value("x"), Value(0.5)}));

    // A folder that is not there counts as having no clips, so loading still succeeds.
    EXPECT_TRUE(system.LoadClips(folder_ / "missing", error));  // a game without clips
}

TEST_F(ClipFolderTest, BadFilesAreNamedWithWhatWasExpected) {
    struct Case {
        const char* file;
        const char* text;
        std::vector<std::string> expected;  // parts of the message
    };
    const Case cases[] = {
        {"broken.json", "{ \"length\": 1,\n  \"loop\": tru }", {"broken.json:2:", "syntax error"}},
        {"no_length.json", R"({ "loop": true })", {"no_length.json", "missing \"length\""}},
        {"zero_length.json", R"({ "length": 0 })", {"zero_length.json", "length", "above 0"}},
        {"typo.json", R"({ "length": 1, "evnets": [] })", {"typo.json", "unknown key \"evnets\""}},
        {"late_key.json", R"({ "length": 1, "tracks": [ { "property": "alpha", "keys": [[0, 1], [2, 0]] } ] })",
         {"late_key.json", "tracks[0].keys[1]", "outside the clip"}},
        {"shape.json", R"({ "length": 1, "tracks": [ { "property": "position", "keys": [[0, 5]] } ] })",
         {"shape.json", "tracks[0].keys[0]", "[x, y] or [x, y, z]"}},
        {"order.json", R"({ "length": 1, "tracks": [ { "property": "alpha", "keys": [[0.5, 1], [0.2, 0]] } ] })",
         {"order.json", "time order"}},
        {"mixed.json", R"({ "length": 1, "tracks": [ { "property": "tint", "keys": [[0, 1], [1, "#ff0000"]] } ] })",
         {"mixed.json", "same kind of value"}},
        {"no_action.json", R"({ "length": 1, "events": [ { "time": 0.5 } ] })",
         {"no_action.json", "events[0].action", "name of an action"}},
        {"not_object.json", "[1, 2]", {"not_object.json", "expected an object"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The folder is emptied for every case, so the bad file and good.json are the only ones
        // loaded.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        Write(c.file, c.text);
        Write("good.json", R"({ "length": 1 })");
        AnimationSystem system;
        std::string error;
        EXPECT_FALSE(system.LoadClips(folder_, error));
        for (const std::string& part : c.expected) EXPECT_NE(error.find(part), std::string::npos) << error;
        EXPECT_EQ(error.find("good.json"), std::string::npos) << error;
        EXPECT_NE(system.FindClip("good"), nullptr);  // the other files still load
        // A file that fails must not leave a half-read clip behind under its name.
        EXPECT_EQ(system.FindClip(std::filesystem::path(c.file).stem().string()), nullptr);
    }
}

TEST_F(ClipFolderTest, EveryBadFileIsReported) {
    // One file parses but lacks its length, the other is not even complete JSON. Loading goes on
    // after the first failure, and the message gathers both.
    Write("a.json", R"({ "loop": true })");
    Write("b.json", "{");
    AnimationSystem system;
    std::string error;
    EXPECT_FALSE(system.LoadClips(folder_, error));
    EXPECT_NE(error.find("a.json"), std::string::npos) << error;
    EXPECT_NE(error.find("b.json"), std::string::npos) << error;
}

TEST_F(AnimationTest, ContentCheckListsWhatWouldNotWork) {
    // Holds one fault of each kind next to parts that work: a path with no object, a property
    // without a setter, keys of the wrong kind, an unknown action and a missing argument. The
    // position track and "Mark" are right and must not be reported.
    AddClip("intro", R"({ "length": 1,
        "tracks": [ { "path": "Icon", "property": "position", "keys": [[0, [0, 0]]] },
                    { "path": "Missing/Child", "property": "scale", "keys": [[0, 1]] },
                    { "path": "Icon", "property": "glow", "keys": [[0, 1]] },
                    { "path": "Icon", "property": "alpha", "keys": [[0, [1, 1, 1]]] } ],
        "events": [ { "time": 0.5, "action": "Mark" }, { "time": 0.6, "action": "AnimStart" },
                    { "time": 0.7, "action": "Note" } ] })");
    // Registered for a plain number, so the three-number keys above, which are read as a colour,
    // don't fit it. "glow" gets no setter at all.
    Animations().RegisterProperty("alpha", AnimationSystem::FloatSetter([](SceneObject&, float) {}));
    SceneObject& root = GetScene().CreateRoot("Start");
    root.CreateChild("Icon");
    // Two more faults sit in the controller: no clip "outro" was added, and the transition leads
    // to a state that is not listed.
    AnimationPlayer& player = MakePlayer(root, {State("Intro", "intro"), State("Outro", "outro")},
                                         {{"Intro", "done", true, "Ending"}});

    const std::vector<std::string> problems = Animations().CheckPlayer(player);
    const std::vector<std::string> expected = {
        "\"Missing/Child\" scale): no object at that path",
        "\"Icon\" glow): no setter is registered",
        "\"Icon\" alpha): the property takes a number, the keys are colours",
        "event \"AnimStart\" at 0.6 s: no component on the object has that action (its actions: AnimEventProbe: "
        "Mark, Note, Hide, DestroySelf, FreeNow, SpawnCopy; AnimationPlayer: Play,",
        "event \"Note\" at 0.7 s: the action takes 1 argument(s), the event gives 0",
        "state \"Outro\": no clip \"outro\"",
        "transition Intro -> Ending: no state \"Ending\"",
    };
    // The texts below are only looked for as parts of messages, so the equal count is what rules
    // out extra problems. It does not stop the test, so a missing one is still named below.
    EXPECT_EQ(problems.size(), expected.size());
    for (const std::string& part : expected) {
        const bool found = std::any_of(problems.begin(), problems.end(),
                                       [&](const std::string& p) { return p.find(part) != std::string::npos; });
        EXPECT_TRUE(found) << "missing: " << part;
    }
    // Each message also has to say which object it is about, by its path in the scene.
    for (const std::string& p : problems) EXPECT_NE(p.find("/Start"), std::string::npos) << p;

    // The counterpart without faults: the path exists, the number key fits the setter, and both
    // events give their action the one argument it takes. An event at the clip's very end is
    // allowed too.
    AddClip("clean", R"({ "length": 1, "tracks": [ { "path": "Icon", "property": "alpha", "keys": [[0, 1]] } ],
        "events": [ { "time": 0.5, "action": "Note", "args": ["x"] },
                    { "time": 1, "action": "Play", "args": ["Intro"] } ] })");
    EXPECT_EQ(Animations().CheckClip(*Animations().FindClip("clean"), root), std::vector<std::string>{});
}

}  // namespace
}  // namespace hl
