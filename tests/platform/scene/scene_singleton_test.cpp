// Single-instance components: who becomes the instance, and what a second live one does.
#include <gtest/gtest.h>

#include "platform/scene/scene_singleton.h"
#include "scene_test_support.h"

namespace hl {
namespace {

// Uses the template's default rules: a second live instance is left alone, and the claim is made
// on waking.
class KeepsFirst : public SceneSingleton<KeepsFirst> {
    HL_COMPONENT(KeepsFirst)
    static inline const Ref<KeepsFirst>& instance = LiveInstance;
};

// Here the second instance takes its whole object down, not just the component.
class OnlyOne : public SceneSingleton<OnlyOne, SecondInstance::DestroysItsObject> {
    HL_COMPONENT(OnlyOne)
    static inline const Ref<OnlyOne>& Instance = LiveInstance;
};

// Spells out Component as the base because the claim rule comes after it in the template's
// parameters.
class SetWhenStarted
    : public SceneSingleton<SetWhenStarted, SecondInstance::LeavesTheFirst, Component, ClaimsInstance::OnStart> {
    HL_COMPONENT(SetWhenStarted)
    static inline const Ref<SetWhenStarted>& instance = LiveInstance;
};

// A base with a start of its own, as the progress rewards have: the guard keeps it running.
class Counting : public Component {
public:
    int starts = 0;
    void Start() override { ++starts; }
};
// Counting has its own Start, which must still run although the singleton sits between it and this
// class.
class OnCounting : public SceneSingleton<OnCounting, SecondInstance::LeavesTheFirst, Counting> {
    HL_COMPONENT(OnCounting)
    static inline const Ref<OnCounting>& instance = LiveInstance;
};

struct Outcome {
    Component* instance;
    bool secondDestroyed;
};

// Puts two instances into one scene, runs a frame and reports who holds the field. The engine dies
// on return, so the returned instance pointer may be compared with null but not dereferenced.
template <class T>
Outcome TwoLive(const Ref<T>& field) {
    auto engine = testing::MakeEngine();
    auto scene = std::make_unique<Scene>("test", 0);
    // Created before the other one, because the check at the end expects the first in the scene to
    // wake first.
    T& first = scene->CreateRoot("First").template AddComponent<T>();
    SceneObject& secondObject = scene->CreateRoot("Second");
    secondObject.AddComponent<T>();
    // A Ref can be asked whether its object still exists. A raw pointer would dangle if the frame
    // below destroyed the object.
    const Ref<SceneObject> second(&secondObject);
    engine->SwitchScene(std::move(scene));
    engine->Frame(0.02f);  // end-of-frame destroys happen here
    EXPECT_EQ(field.get(), &first);
    return {field.get(), !second};
}

TEST(SceneSingleton, TheFirstToWakeIsTheInstanceAndTheSecondFollowsItsClassRule) {
    struct Case {
        const char* name;
        std::function<Outcome()> run;
        bool secondDestroyed;
    };
    // The engine is built inside each lambda, so it starts within the trace of its own case and is
    // gone before the next.
    const Case cases[] = {
        {"leaves the first", [] { return TwoLive(KeepsFirst::instance); }, false},
        {"destroys its object", [] { return TwoLive(OnlyOne::Instance); }, true},
        {"claims when started", [] { return TwoLive(SetWhenStarted::instance); }, false},
        {"on a base of its own", [] { return TwoLive(OnCounting::instance); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = c.run();
        EXPECT_NE(o.instance, nullptr);
        EXPECT_EQ(o.secondDestroyed, c.secondDestroyed);
    }
}

TEST(SceneSingleton, TheFieldEmptiesWithItsObjectAndTheNextOneToWakeTakesIt) {
    auto engine = testing::MakeEngine();
    auto scene = std::make_unique<Scene>("test", 0);
    SceneObject& firstObject = scene->CreateRoot("First");
    OnlyOne& first = firstObject.AddComponent<OnlyOne>();
    engine->SwitchScene(std::move(scene));
    // No frame has run yet, so SwitchScene alone is enough to wake the component and make the
    // claim.
    ASSERT_EQ(OnlyOne::Instance.get(), &first);
    firstObject.Destroy();
    engine->Frame(0.02f);
    EXPECT_EQ(OnlyOne::Instance.get(), nullptr);

    SceneObject& laterObject = engine->ActiveScene()->CreateRoot("Later");
    OnlyOne& later = laterObject.AddComponent<OnlyOne>();
    // Adding to a scene that is already active wakes the component at once. Its class destroys a
    // second instance, but the field was empty, so this one counts as the first and stays.
    EXPECT_EQ(OnlyOne::Instance.get(), &later);
    EXPECT_FALSE(laterObject.DestroyPending());
}

// Waking happens in SwitchScene and Start in the next frame. Code that runs between the two must
// expect an empty field for a class with this rule.
TEST(SceneSingleton, AClassClaimingAtStartHasNoInstanceBetweenWakeAndStart) {
    auto engine = testing::MakeEngine();
    auto scene = std::make_unique<Scene>("test", 0);
    SetWhenStarted& only = scene->CreateRoot("Only").AddComponent<SetWhenStarted>();
    engine->SwitchScene(std::move(scene));
    EXPECT_TRUE(only.HasAwoken());
    EXPECT_EQ(SetWhenStarted::instance.get(), nullptr);
    engine->Frame(0.02f);
    EXPECT_EQ(SetWhenStarted::instance.get(), &only);
}

TEST(SceneSingleton, TheBaseClassStartStillRuns) {
    auto engine = testing::MakeEngine();
    auto scene = std::make_unique<Scene>("test", 0);
    OnCounting& c = scene->CreateRoot("Only").AddComponent<OnCounting>();
    engine->SwitchScene(std::move(scene));
    engine->Frame(0.02f);
    // Exactly one: the base's Start is neither hidden by the singleton nor run twice.
    EXPECT_EQ(c.starts, 1);
}

}  // namespace
}  // namespace hl
