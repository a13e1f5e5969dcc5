// The update lists follow the tree as it changes (objects made, moved, destroyed, components
// added, during a frame and between frames), and pooled copies come back reset without changing them.
#include <gtest/gtest.h>

#include <functional>

#include "platform/scene/scene.h"
#include "scene_test_support.h"

namespace hl {
namespace {

using testing::AddRecorder;
using testing::MakeEngine;
using testing::Recorder;
using Log = std::vector<std::string>;

// Makes one change to the tree from inside an Update, so the change lands while the list is walked.
class Changer : public Component {
    HL_COMPONENT(Changer)
    std::function<void()> change;
    void Update(float) override {
        if (change) std::exchange(change, nullptr)();
    }
};
HL_REGISTER_COMPONENT(Changer);

struct UpdateLists : ::testing::Test {
    Log log;
    std::unique_ptr<Engine> engine = MakeEngine();
    Scene* scene = nullptr;
    SceneObject *a = nullptr, *b = nullptr, *c = nullptr;
    Changer* changer = nullptr;

    // A: a, A/A1: a1, A/A2: a2, B: b, B/B1: b1, C: c, and a changer first of all.
    void SetUp() override {
        auto owned = std::make_unique<Scene>("test", 0);
        changer = &owned->CreateRoot("Changer").AddComponent<Changer>();
        a = &owned->CreateRoot("A");
        AddRecorder(*a, log, "a");
        AddRecorder(a->CreateChild("A1"), log, "a1");
        AddRecorder(a->CreateChild("A2"), log, "a2");
        b = &owned->CreateRoot("B");
        AddRecorder(*b, log, "b");
        AddRecorder(b->CreateChild("B1"), log, "b1");
        c = &owned->CreateRoot("C");
        AddRecorder(*c, log, "c");
        engine->SwitchScene(std::move(owned));
        scene = engine->ActiveScene();
        engine->Frame(0.01f);
    }
    // The updates of one frame.
    Log Updates() {
        log.clear();
        engine->Frame(0.01f);
        Log updates;
        for (const auto& line : log)
            if (line.ends_with(".Update")) updates.push_back(line.substr(0, line.size() - 7));
        return updates;
    }
};

TEST_F(UpdateLists, FollowSceneOrderAfterEveryKindOfChange) {
    struct Case {
        const char* what;
        std::function<void(UpdateLists&)> change;
        Log expected;  // the updates of the frame after the one in which the change was made
    };
    const std::vector<Case> cases = {
        {"a child made in the middle", [](UpdateLists& t) { AddRecorder(t.a->CreateChild("A3"), t.log, "a3"); },
         {"a", "a1", "a2", "a3", "b", "b1", "c"}},
        {"a component added to an object with children",
         [](UpdateLists& t) { AddRecorder(*t.a, t.log, "a+"); }, {"a", "a+", "a1", "a2", "b", "b1", "c"}},
        {"a subtree moved before its old place", [](UpdateLists& t) { t.b->Child(0)->SetParent(t.a); },
         {"a", "a1", "a2", "b1", "b", "c"}},
        {"a child moved up to the roots", [](UpdateLists& t) { t.a->Child(0)->SetParent(nullptr); },
         {"a", "a2", "b", "b1", "c", "a1"}},
        {"a root moved under a later one", [](UpdateLists& t) { t.a->SetParent(t.c); },
         {"b", "b1", "c", "a", "a1", "a2"}},
        {"a subtree destroyed", [](UpdateLists& t) { t.b->Destroy(); }, {"a", "a1", "a2", "c"}},
        {"a copy of a subtree", [](UpdateLists& t) { t.scene->Instantiate(*t.b, t.a); },
         {"a", "a1", "a2", "b", "b1", "b", "b1", "c"}},
        {"a root freed outright", [](UpdateLists& t) { t.scene->DetachRoot(*t.c).reset(); },
         {"a", "a1", "a2", "b", "b1"}},
    };
    for (const Case& test : cases) {
        for (bool duringUpdate : {false, true}) {
            SCOPED_TRACE(std::string(test.what) + (duringUpdate ? ", during an update" : ", between frames"));
            TearDown();
            log.clear();
            engine = MakeEngine();
            SetUp();
            if (duringUpdate) changer->change = [&] { test.change(*this); };
            else test.change(*this);
            Updates();  // the frame of the change: new components start now and update from the next
            EXPECT_EQ(Updates(), test.expected);
        }
    }
}

TEST_F(UpdateLists, AMoveDuringAnUpdateStillUpdatesTheMovedObjectThatFrame) {
    changer->change = [&] { c->SetParent(a); };
    EXPECT_EQ(Updates(), (Log{"a", "a1", "a2", "b", "b1", "c"}));
    EXPECT_EQ(Updates(), (Log{"a", "a1", "a2", "c", "b", "b1"}));
}

TEST_F(UpdateLists, APooledCopyComesBackResetAndStartsAgain) {
    SceneObject& prefab = scene->CreateRoot("Prefab");
    prefab.SetActive(false);
    Recorder& original = AddRecorder(prefab, log, "icon");
    original.value = 7;
    SceneObject& label = prefab.CreateChild("Label");
    original.other = &label;  // a reference into the prefab points into the copy

    SceneObject& first = scene->Spawn(prefab, a);
    first.SetActive(true);
    auto* copy = first.GetComponent<Recorder>();
    EXPECT_EQ(copy->other.get(), first.Child(0));
    EXPECT_EQ(Updates(), (Log{"a", "a1", "a2", "icon", "b", "b1", "c"}));
    copy->value = 99;
    first.Child(0)->SetActive(false);
    first.transform.localPosition = {5, 5, 0};
    scene->Despawn(first);
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_EQ(Updates(), (Log{"a", "a1", "a2", "b", "b1", "c"}));

    log.clear();
    SceneObject& again = scene->Spawn(prefab, a);
    EXPECT_EQ(&again, &first);  // the same copy, shown again
    EXPECT_EQ(a->ChildCount(), 3u);
    again.SetActive(true);
    EXPECT_EQ(copy->value, 7);
    EXPECT_TRUE(again.Child(0)->ActiveSelf());
    EXPECT_EQ(again.transform.localPosition.x, 0.0f);
    EXPECT_EQ(copy->other.get(), again.Child(0));
    EXPECT_EQ(log, (Log{"icon.OnEnable"}));  // woken once, when it was made
    log.clear();
    engine->Frame(0.01f);
    EXPECT_EQ(log, (Log{"icon.Start", "a.Update", "a1.Update", "a2.Update", "icon.Update", "b.Update",
                        "b1.Update", "c.Update"}));

    // Two at once: a second copy is made; both go back to the pool.
    SceneObject& second = scene->Spawn(prefab, b);
    EXPECT_NE(&second, &again);
    scene->Despawn(again);
    scene->Despawn(second);
    EXPECT_EQ(&scene->Spawn(prefab, b), &second);
    EXPECT_EQ(&scene->Spawn(prefab, b), &again);  // moved to where it is wanted now
    EXPECT_EQ(again.Parent(), b);
}

TEST_F(UpdateLists, DespawnOfAnObjectNotFromAPoolDestroysIt) {
    Ref<SceneObject> ref(c);
    scene->Despawn(*c);
    engine->Frame(0.01f);
    EXPECT_FALSE(ref);
}

TEST_F(UpdateLists, ACopyChangedSinceItWasMadeIsReplaced) {
    SceneObject& prefab = scene->CreateRoot("Prefab");
    prefab.SetActive(false);
    AddRecorder(prefab, log, "icon");
    SceneObject& first = scene->Spawn(prefab, nullptr);
    first.CreateChild("Extra");
    scene->Despawn(first);
    Ref<SceneObject> old(&first);
    SceneObject& next = scene->Spawn(prefab, nullptr);
    EXPECT_NE(&next, &first);
    EXPECT_EQ(next.ChildCount(), 0u);
    engine->Frame(0.01f);
    EXPECT_FALSE(old);
}

TEST_F(UpdateLists, LookupsFollowAddedComponents) {
    EXPECT_EQ(c->GetComponent<Changer>(), nullptr);
    auto& added = c->AddComponent<Changer>();
    EXPECT_EQ(c->GetComponent<Changer>(), &added);
    EXPECT_EQ(c->GetComponent<Component>(), c->Components()[0].get());
}

}  // namespace
}  // namespace hl

namespace hl {
namespace {

TEST(InternedNames, TheSameTextIsTheSameNumberAndReadsBackAsItWas) {
    const InternedName a = "CatHeadLayer", b = std::string("CatHeadLayer"), c = "DogHeadLayer";
    EXPECT_EQ(a.Id(), b.Id());
    EXPECT_NE(a.Id(), c.Id());
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_TRUE(a == "CatHeadLayer");
    EXPECT_EQ(a.Str(), "CatHeadLayer");
    EXPECT_EQ(a + "Level", "CatHeadLayerLevel");
    EXPECT_EQ("the " + c, "the DogHeadLayer");
    EXPECT_TRUE(InternedName().empty());
    SceneObject o;
    EXPECT_EQ(o.layer, "Default");
    o.layer = "Layer7";
    EXPECT_EQ(o.layer.Id(), InternedName("Layer7").Id());
}

}  // namespace
}  // namespace hl
