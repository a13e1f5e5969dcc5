// The update lists follow the tree as it changes (objects made, moved, destroyed, components
// added, during a frame and between frames), and pooled copies come back reset without changing them.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "platform/scene/routine.h"
#include "platform/scene/scene.h"
#include "platform/scene/tween.h"
#include "platform/scene/ui.h"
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
        // The exchange empties the field before the call, so the change runs once, in the next
        // Update, and later frames find nothing to do. The function taken out lives until the call
        // returns, even if the change sets a new one.
        if (change) std::exchange(change, nullptr)();
    }
};
HL_REGISTER_COMPONENT(Changer);

// The log is declared before the engine because members are destroyed in reverse order: the
// recorders were given this log, and must go first. The object pointers lead into the scene the
// engine owns and are filled anew by SetUp.
struct UpdateLists : ::testing::Test {
    Log log;
    std::unique_ptr<Engine> engine = MakeEngine();
    Scene* scene = nullptr;
    SceneObject *a = nullptr, *b = nullptr, *c = nullptr;
    Changer* changer = nullptr;

    // A: a, A/A1: a1, A/A2: a2, B: b, B/B1: b1, C: c, and a changer first of all.
    void SetUp() override {
        auto owned = std::make_unique<Scene>("test", 0);
        // The changer is the first root, so its Update comes before the others and a change it
        // makes meets a list of which the rest is still to be walked.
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
        // The scene must be complete before it is handed over, and its address is read back from
        // the engine for later use.
        engine->SwitchScene(std::move(owned));
        scene = engine->ActiveScene();
        // One frame runs here so that the first starts are over and a test looks at plain updates.
        engine->Frame(0.01f);
    }
    // The updates of one frame.
    Log Updates() {
        // Clearing first drops the lines from setup and from the change itself, such as starts and
        // wakings.
        log.clear();
        engine->Frame(0.01f);
        Log updates;
        for (const auto& line : log)
            if (line.ends_with(".Update")) updates.push_back(line.substr(0, line.size() - 7));
        // The suffix ".Update" has 7 characters, so "a1.Update" becomes "a1"; lines of other
        // events are left out.
        return updates;
    }
};

TEST_F(UpdateLists, FollowSceneOrderAfterEveryKindOfChange) {
    struct Case {
        const char* what;
        std::function<void(UpdateLists&)> change;
        Log expected;  // the updates of the frame after the one in which the change was made
    };
    // The expected order is the tree walked depth first, an object's own components before its
    // children and siblings in order. Moving B1 under A puts b1 after a2 and ahead of b; A1 sent
    // to the roots goes last, after c. A copy keeps the recorder names, which is why b and b1
    // appear twice in that case.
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
        // Both timings must lead to the same final order: a change between frames meets a resting
        // list, one made by the changer meets a list in the middle of its walk.
        for (bool duringUpdate : {false, true}) {
            SCOPED_TRACE(std::string(test.what) + (duringUpdate ? ", during an update" : ", between frames"));
            TearDown();
            log.clear();
            // A fresh engine undoes the previous change. From here until SetUp has run, the object
            // pointers still name the old, destroyed scene and must not be used.
            engine = MakeEngine();
            SetUp();
            // The lambda holds references to the case and the fixture. It runs inside the first
            // Updates call below, while both are still alive.
            if (duringUpdate) changer->change = [&] { test.change(*this); };
            else test.change(*this);
            Updates();  // the frame of the change: new components start now and update from the next
            EXPECT_EQ(Updates(), test.expected);
        }
    }
}

// C is moved from behind the walk's position to a place under A. In the frame of the move it keeps
// its old turn at the end, neither skipped nor updated twice; the next frame shows the new tree
// order, with c between a2 and b.
TEST_F(UpdateLists, AMoveDuringAnUpdateStillUpdatesTheMovedObjectThatFrame) {
    changer->change = [&] { c->SetParent(a); };
    EXPECT_EQ(Updates(), (Log{"a", "a1", "a2", "b", "b1", "c"}));
    EXPECT_EQ(Updates(), (Log{"a", "a1", "a2", "c", "b", "b1"}));
}

TEST_F(UpdateLists, APooledCopyComesBackResetAndStartsAgain) {
    SceneObject& prefab = scene->CreateRoot("Prefab");
    // The prefab is hidden so that its own recorder stays out of the update lines; what shows as
    // "icon" comes from copies.
    prefab.SetActive(false);
    Recorder& original = AddRecorder(prefab, log, "icon");
    original.value = 7;
    SceneObject& label = prefab.CreateChild("Label");
    original.other = &label;  // a reference into the prefab points into the copy

    SceneObject& first = scene->Spawn(prefab, a);
    // A copy comes out hidden like its prefab, so the caller has to show it.
    first.SetActive(true);
    auto* copy = first.GetComponent<Recorder>();
    EXPECT_EQ(copy->other.get(), first.Child(0));
    EXPECT_EQ(Updates(), (Log{"a", "a1", "a2", "icon", "b", "b1", "c"}));
    // Three kinds of change follow, to a component value, a child's shown flag and the copy's
    // position. Taking the copy again must undo them all.
    copy->value = 99;
    first.Child(0)->SetActive(false);
    first.transform.localPosition = {5, 5, 0};
    scene->Despawn(first);
    // Despawning hides the copy and takes it out of the updates, but the object lives on in the
    // pool, which is why the old references may still be used.
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_EQ(Updates(), (Log{"a", "a1", "a2", "b", "b1", "c"}));

    // Clearing here leaves just the events caused by taking the copy again.
    log.clear();
    SceneObject& again = scene->Spawn(prefab, a);
    EXPECT_EQ(&again, &first);  // the same copy, shown again
    // The children are A1, A2 and the copy: reuse must not leave a second entry under A.
    EXPECT_EQ(a->ChildCount(), 3u);
    again.SetActive(true);
    EXPECT_EQ(copy->value, 7);
    EXPECT_TRUE(again.Child(0)->ActiveSelf());
    EXPECT_EQ(again.transform.localPosition.x, 0.0f);
    EXPECT_EQ(copy->other.get(), again.Child(0));
    EXPECT_EQ(log, (Log{"icon.OnEnable"}));  // woken once, when it was made
    log.clear();
    engine->Frame(0.01f);
    // The returned copy starts a second time, as a new one would. Starts come ahead of the
    // updates, so the copy starts and updates within one frame, in its place after a2.
    EXPECT_EQ(log, (Log{"icon.Start", "a.Update", "a1.Update", "a2.Update", "icon.Update", "b.Update",
                        "b1.Update", "c.Update"}));

    // Two at once: a second copy is made; both go back to the pool.
    SceneObject& second = scene->Spawn(prefab, b);
    // The first copy is in use, so the pool has none to give.
    EXPECT_NE(&second, &again);
    scene->Despawn(again);
    scene->Despawn(second);
    // The copy returned last is taken first: second went back after again, so it comes out before
    // it.
    EXPECT_EQ(&scene->Spawn(prefab, b), &second);
    EXPECT_EQ(&scene->Spawn(prefab, b), &again);  // moved to where it is wanted now
    // This copy was under A before, so reuse has to apply the parent asked for now.
    EXPECT_EQ(again.Parent(), b);
}

// A fly-out's own script: a list of references and a routine that writes its value later.
class FlyingScript : public Component {
    HL_COMPONENT(FlyingScript)
    std::vector<Ref<SceneObject>> marks;
    float speed = 2;
    int landed = 0;
    // The routine belongs to this component, so despawning the copy has to end it along with the
    // rest of the copy's activity.
    void Land() { StartRoutine(LandLater()); }
    TimedRoutine LandLater() {
        // 0.05 s is five of the tests' frames of 0.01 s. A routine that outlived its copy would
        // therefore raise the count well within the 20 frames run later.
        co_await Wait(0.05f);
        ++landed;
    }
    void Describe(Fields& f) override {
        Component::Describe(f);
        f.Ref("marks", marks);
        f.Field("speed", speed);
        f.Field("landed", landed);
    }
};
HL_REGISTER_COMPONENT(FlyingScript);

// Everything a copy is made of, object by object, as text: its places, shown flags and every field of
// every component, with each reference written as its place inside the copy ("1.0" the first child's
// first child) or, outside it, as its path.
std::string Contents(const SceneObject& root) {
    // The places are gathered in a walk of their own before anything is written, because a
    // reference may point to an object that comes later in the text.
    std::unordered_map<const SceneObject*, std::string> places;
    // A lambda cannot name itself, so it is handed itself as the first argument to recurse; the
    // writers below do the same.
    auto number = [&](auto& self, const SceneObject& o, const std::string& place) -> void {
        places[&o] = place;
        for (size_t i = 0; i < o.ChildCount(); ++i) self(self, *o.Child(i), place + "." + std::to_string(i));
    };
    // The root is "0", its second child "0.1" and that child's first child "0.1.0". Two copies of
    // one prefab thus give equal places although their objects differ.
    number(number, root, "0");
    auto placeOf = [&](const SceneObject* o) {
        if (!o) return std::string("none");
        auto it = places.find(o);
        // An object outside the copy has no place in it and is named by its path. A reference left
        // pointing at another copy would so show up as a difference.
        return it != places.end() ? it->second : "outside " + o->Path();
    };
    auto text = [&](auto& self, const Value& v) -> std::string {
        // A reference to a component is written as its object's place with the type name added,
        // such as "0#Recorder"; a reference to an object is the place alone, and a null one is
        // "none".
        if (const RefValue* r = v.As<RefValue>())
            return r->component ? placeOf(&r->component->Object()) + "#" + r->component->TypeName() : placeOf(r->object);
        // Lists are written item by item, since references may be nested inside them and need the
        // same treatment.
        if (const ValueList* list = v.As<ValueList>()) {
            std::string out = "[";
            for (const Value& item : *list) out += self(self, item) + " ";
            return out + "]";
        }
        return FormatValue(v);
    };
    std::ostringstream out;
    auto write = [&](auto& self, const SceneObject& o) -> void {
        const Transform& t = o.transform;
        // The root's parent and its position among its siblings are not written, so two copies
        // side by side under one parent can compare equal.
        out << placeOf(&o) << " " << o.name << " layer " << o.layer.Str() << " tag " << o.tag << " shown "
            << o.ActiveSelf() << " at " << FormatValue(t.localPosition) << " " << FormatValue(t.localEulerAngles)
            << " " << FormatValue(t.localScale) << " rect " << o.hasRect << " " << FormatValue(o.rect.size) << " "
            << FormatValue(o.rect.pivot) << " " << o.rect.anchored << " " << FormatValue(o.rect.anchor) << " "
            << o.rect.fill << "\n";
        for (const auto& c : o.Components()) {
            // The started flag is part of the text: a reused copy that still counted as started
            // would differ from a fresh one.
            out << "  " << c->TypeName() << " started " << c->HasStarted() << "\n";
            for (const FieldInfo& field : FieldTable::Of(*c).FieldList()) {
                out << "    " << field.name << " = ";
                // Fields holding bound calls are written from the calls themselves, as target,
                // action and arguments, so that the target too appears as a place inside the copy.
                if (field.calls)
                    for (const BoundCall& call : field.calls(*c).calls)
                        out << text(text, Value(RefValue{nullptr, call.target.get()})) << " " << call.action << " "
                            << FormatValue(Value(call.args)) << "; ";
                else
                    out << text(text, field.get(*c));
                out << "\n";
            }
        }
        // Children follow their parent in order, so an added, lost or reordered child changes the
        // text.
        for (size_t i = 0; i < o.ChildCount(); ++i) self(self, *o.Child(i));
    };
    write(write, root);
    return out.str();
}

// A copy taken again from its pool is the copy a fresh one would be, whatever was changed in it while
// it flew: at once, and after frames in which both are shown (nothing it started lives on).
TEST_F(UpdateLists, AReusedCopyEqualsAFreshOne) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& copy, UpdateLists& t)> change;
    };
    auto script = [](SceneObject& copy) { return copy.GetComponent<FlyingScript>(); };
    const std::vector<Case> cases = {
        {"nothing", [](SceneObject&, UpdateLists&) {}},
        {"values of its components",
         [&](SceneObject& copy, UpdateLists&) {
             script(copy)->speed = 9;
             script(copy)->landed = 3;
             copy.GetComponent<Recorder>()->value = 99;
             copy.Child(0)->GetComponent<Text>()->text = "+12";
             copy.Child(0)->GetComponent<Text>()->color = Color{1, 0, 0, 1};
             copy.GetComponent<Image>()->SetFill(0.25f);
             copy.GetComponent<Image>()->sprite = "star";
             copy.GetComponent<Button>()->SetEnabled(false);
         }},
        {"its references, pointed elsewhere",
         [&](SceneObject& copy, UpdateLists& t) {
             // One reference now points outside the copy and the other is null, where the prefab
             // had its label and B. Both must come back.
             copy.GetComponent<Recorder>()->other = t.c;
             script(copy)->marks = {Ref<SceneObject>(t.a), nullptr};
             copy.GetComponent<Button>()->onClick.calls.clear();
         }},
        {"a call added and one aimed outside",
         [&](SceneObject& copy, UpdateLists& t) {
             // The prefab's button has one call, so there is a first one to aim elsewhere. It is
             // changed before the second call is added.
             auto& calls = copy.GetComponent<Button>()->onClick.calls;
             calls.front().target = t.c->GetComponent<Recorder>();
             calls.push_back({copy.GetComponent<Recorder>(), "Add", {1, 2}});
         }},
        {"its places, names and shown flags",
         [](SceneObject& copy, UpdateLists&) {
             copy.transform.localPosition = {40, -3, 1};
             copy.transform.localEulerAngles = {0, 0, 30};
             copy.transform.localScale = {2, 2, 1};
             copy.rect.size = {10, 300};
             copy.Child(0)->rect.anchored = false;
             copy.Child(0)->name = "Renamed";
             copy.Child(0)->layer = "Top";
             copy.Child(0)->tag = "Hot";
             copy.Child(0)->SetActive(false);
         }},
        {"a routine and a tween still running",
         [&](SceneObject& copy, UpdateLists& t) {
             // The copy is shown when the change runs, which the routine needs in order to start.
             // The wait is still pending when the copy goes back to the pool.
             script(copy)->Land();
             // The tweens last 1 s, longer than the 0.2 s of frames that follow, so a surviving
             // one would still be moving the reused copy when it is compared.
             t.engine->Tweens().Move(copy, {500, 500, 0}, 1.0f);
             t.engine->Tweens().Move(*copy.Child(0), {-500, 0, 0}, 1.0f);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // As a change may reach other objects of the scene, each case gets a new engine and tree.
        TearDown();
        engine = MakeEngine();
        SetUp();
        SceneObject& prefab = scene->CreateRoot("FlyOut");
        prefab.SetActive(false);
        prefab.hasRect = true;
        prefab.rect.size = {70, 70};
        prefab.AddComponent<Image>().sprite = "dna";
        Recorder& recorder = AddRecorder(prefab, log, "icon");
        recorder.value = 7;
        auto& press = prefab.AddComponent<Button>();
        // The call aims at the prefab's own recorder, a target inside what is copied, just as the
        // label references below are.
        press.onClick.calls.push_back({&recorder, "Bump", {}});
        SceneObject& label = prefab.CreateChild("Amount");
        label.hasRect = true;
        label.rect.anchored = true;
        label.transform.localPosition = {0, 62, 0};
        label.AddComponent<Text>().text = "";
        auto& flying = prefab.AddComponent<FlyingScript>();
        // One reference leads inside the prefab and one outside, so both ways of writing a
        // reference are exercised.
        flying.marks = {Ref<SceneObject>(&label), Ref<SceneObject>(b)};
        recorder.other = &label;

        SceneObject& first = scene->Spawn(prefab, a);
        first.SetActive(true);
        // The copy runs a frame before it is changed, so its components have started and reuse has
        // that state to reset as well.
        engine->Frame(0.01f);
        test.change(first, *this);
        scene->Despawn(first);
        SceneObject& again = scene->Spawn(prefab, a);
        // Stops the test if the pool made a new copy, since the comparison below would then prove
        // nothing about reuse.
        ASSERT_EQ(&again, &first);  // taken again, not made anew
        // Instantiate builds the measure for the comparison directly from the prefab, under the
        // same parent.
        SceneObject& fresh = scene->Instantiate(prefab, a);
        // Compared while both are still hidden, before any frame could even out or add a
        // difference.
        EXPECT_EQ(Contents(again), Contents(fresh));
        again.SetActive(true);
        fresh.SetActive(true);
        // 20 frames of 0.01 s are 0.2 s, four times the routine's wait, so leftovers from the
        // first flight have time to show.
        for (int frame = 0; frame < 20; ++frame) engine->Frame(0.01f);
        EXPECT_EQ(Contents(again), Contents(fresh));
        // Asked of the reused copy by itself: no landing was started in its second life, so a
        // count above zero comes from the first.
        EXPECT_EQ(script(again)->landed, 0);
    }
}

TEST_F(UpdateLists, DespawnOfAnObjectNotFromAPoolDestroysIt) {
    // The reference can be asked whether its object still lives, which the plain pointer cannot
    // once the object is gone.
    Ref<SceneObject> ref(c);
    scene->Despawn(*c);
    // The reference is asked after a full frame, so the test does not require the object to be
    // gone at once.
    engine->Frame(0.01f);
    EXPECT_FALSE(ref);
}

TEST_F(UpdateLists, ACopyChangedSinceItWasMadeIsReplaced) {
    SceneObject& prefab = scene->CreateRoot("Prefab");
    prefab.SetActive(false);
    AddRecorder(prefab, log, "icon");
    SceneObject& first = scene->Spawn(prefab, nullptr);
    // The extra child makes the copy's tree differ from the prefab's. Unlike changed values, this
    // is not undone: the pool gives a different copy.
    first.CreateChild("Extra");
    scene->Despawn(first);
    // Taken while the despawned copy still exists, so that its end can be seen below.
    Ref<SceneObject> old(&first);
    SceneObject& next = scene->Spawn(prefab, nullptr);
    EXPECT_NE(&next, &first);
    EXPECT_EQ(next.ChildCount(), 0u);
    engine->Frame(0.01f);
    // The unfit copy is destroyed rather than kept in the pool.
    EXPECT_FALSE(old);
}

TEST_F(UpdateLists, LookupsFollowAddedComponents) {
    // The type is asked for before it is there, so a remembered miss would make the next lookup
    // fail.
    EXPECT_EQ(c->GetComponent<Changer>(), nullptr);
    auto& added = c->AddComponent<Changer>();
    EXPECT_EQ(c->GetComponent<Changer>(), &added);
    // Each component is a Component, so the lookup returns the first in order: the recorder from
    // SetUp, not the changer just added.
    EXPECT_EQ(c->GetComponent<Component>(), c->Components()[0].get());
}

}  // namespace
}  // namespace hl

namespace hl {
namespace {

TEST(InternedNames, TheSameTextIsTheSameNumberAndReadsBackAsItWas) {
    // One name is made from a literal and one from a std::string; the number must depend on the
    // text alone, not on where it is stored.
    const InternedName a = "CatHeadLayer", b = std::string("CatHeadLayer"), c = "DogHeadLayer";
    EXPECT_EQ(a.Id(), b.Id());
    EXPECT_NE(a.Id(), c.Id());
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_TRUE(a == "CatHeadLayer");
    EXPECT_EQ(a.Str(), "CatHeadLayer");
    // Joining with text works from either side and gives the joined words, not the number.
    EXPECT_EQ(a + "Level", "CatHeadLayerLevel");
    EXPECT_EQ("the " + c, "the DogHeadLayer");
    EXPECT_TRUE(InternedName().empty());
    SceneObject o;
    EXPECT_EQ(o.layer, "Default");
    // Assigning plain text to the layer goes through the same table, so it gets the number of a
    // name made separately from that text.
    o.layer = "Layer7";
    EXPECT_EQ(o.layer.Id(), InternedName("Layer7").Id());
}

}  // namespace
}  // namespace hl
