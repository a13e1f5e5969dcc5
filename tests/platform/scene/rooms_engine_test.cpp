// The engine pieces of the rooms: 3D trigger overlaps with enter, stay and exit; screen points at a
// depth; material parameters and materials as scene values.
#include <gtest/gtest.h>

#include <functional>

#include "platform/scene/camera_projection.h"
#include "platform/scene/material_value.h"
#include "platform/scene/physics3d.h"
#include "platform/scene/world.h"
#include "scene_test_support.h"

namespace hl {
namespace {

using testing::MakeEngine;

// Checks the engine parts that rooms rely on, in three groups. The trigger tests place a solid
// animal box and a trigger zone box, change one of them, run fixed ticks and compare the lines
// gathered by this component, which sits on both objects so that either side's view can be read.
// The screen point test sends a world point to the screen and back. The material tests turn scene
// values into materials and parameters, with malformed values that must be refused.
class TriggerLog : public Component, public TriggerReceiver3D {
    HL_COMPONENT(TriggerLog)
    std::vector<std::string> seen;
    void OnTriggerEnter(SceneObject& other) override { seen.push_back("enter " + other.name); }
    void OnTriggerStay(SceneObject& other) override { seen.push_back("stay " + other.name); }
    void OnTriggerExit(SceneObject& other) override { seen.push_back("exit " + other.name); }
};
HL_REGISTER_COMPONENT(TriggerLog);

using Log = std::vector<std::string>;

// Both objects carry a log, since an overlap is reported to each side with the other's name. The
// pointers lead into the scene the engine owns.
struct Triggers3D : ::testing::Test {
    std::unique_ptr<Engine> engine = MakeEngine();
    SceneObject* animal = nullptr;
    SceneObject* zone = nullptr;
    Collider* zoneBox = nullptr;
    TriggerLog* animalLog = nullptr;
    TriggerLog* zoneLog = nullptr;
    void SetUp() override {
        auto scene = std::make_unique<Scene>("t", 0);
        animal = &scene->CreateRoot("Animal");
        // The animal stays at the origin and the tests leave its trigger flag alone; the zone's
        // flag decides whether the pair reports.
        animal->AddComponent<Collider>().size = {1, 1, 1};
        animalLog = &animal->AddComponent<TriggerLog>();
        zone = &scene->CreateRoot("Zone");
        zoneBox = &zone->AddComponent<Collider>();
        // The zone is 2 high but 1 wide and deep, so along x and z the two half sizes add up to 1,
        // and along y to 1.5.
        zoneBox->size = {1, 2, 1};
        zoneBox->isTrigger = true;
        zoneLog = &zone->AddComponent<TriggerLog>();
        // Out of reach at first, so a test begins with no overlap and an empty log.
        zone->transform.localPosition = {5, 0, 0};
        engine->SwitchScene(std::move(scene));
    }
    // Runs one frame of exactly one fixed step, which makes the number of stay lines equal to the
    // ticks counted by a test.
    void Tick() { engine->Frame(engine->FixedDeltaTime()); }
};

TEST_F(Triggers3D, EnterThenStayEveryTickThenExitOnBothSides) {
    Tick();
    EXPECT_TRUE(animalLog->seen.empty());
    zone->transform.localPosition = {0.9f, 0, 0};  // half widths 0.5 + 0.5 reach 1: overlapping
    Tick();
    Tick();
    Tick();
    // 1.2 is beyond the reach of 1. The three overlapping ticks gave one enter and two stays, and
    // the tick that finds them apart gives an exit without a further stay.
    zone->transform.localPosition = {1.2f, 0, 0};
    Tick();
    EXPECT_EQ(animalLog->seen, (Log{"enter Zone", "stay Zone", "stay Zone", "exit Zone"}));
    EXPECT_EQ(zoneLog->seen, (Log{"enter Animal", "stay Animal", "stay Animal", "exit Animal"}));
}

// A pair that stays still is reported on every tick, however long; a change after still ticks,
// through a parent or the box itself, is seen on the next one.
TEST_F(Triggers3D, StillPairsStayEveryTickAndChangesAfterThemAreSeen) {
    SceneObject& holder = engine->ActiveScene()->CreateRoot("Holder");
    // With the holder at the origin, local and world positions agree. Moving the holder by 3 takes
    // the zone to 3.9 while its own transform stays unchanged.
    zone->SetParent(&holder, true);
    zone->transform.localPosition = {0.9f, 0, 0};
    struct Step {
        const char* what;
        std::function<void()> change;
        Log reports;  // the animal's, over the three ticks after the change
    };
    // A step relies on the state left by the one before it. Shifting the box centre by 5 in y
    // passes the reach of 1.5 although the object itself has not moved. In the last step the boxes
    // still overlap, so the exit comes from the flag alone.
    const Step steps[] = {
        {"they meet", [] {}, {"enter Zone", "stay Zone", "stay Zone"}},
        {"nothing moves", [] {}, {"stay Zone", "stay Zone", "stay Zone"}},
        {"the holder carries the zone away", [&] { holder.transform.localPosition = {3, 0, 0}; }, {"exit Zone"}},
        {"and back", [&] { holder.transform.localPosition = {0, 0, 0}; }, {"enter Zone", "stay Zone", "stay Zone"}},
        {"the box moves off its object", [&] { zoneBox->center = {0, 5, 0}; }, {"exit Zone"}},
        {"and back on it", [&] { zoneBox->center = {0, 0, 0}; }, {"enter Zone", "stay Zone", "stay Zone"}},
        {"the zone stops triggering", [&] { zoneBox->isTrigger = false; }, {"exit Zone"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Clearing before the change keeps the earlier reports out, so a step lists just its own
        // three ticks.
        animalLog->seen.clear();
        step.change();
        for (int i = 0; i < 3; ++i) Tick();
        EXPECT_EQ(animalLog->seen, step.reports);
    }
}

TEST_F(Triggers3D, DepthAndScaleCountAndTwoSolidBoxesNeverReport) {
    // The depths 0.5 + 0.5 reach 1, less than 1.2, although x and y coincide. A test of x and y
    // alone would report here.
    zone->transform.localPosition = {0, 0, 1.2f};  // apart in depth
    Tick();
    EXPECT_TRUE(animalLog->seen.empty());
    // The scaled box has a half depth of 1, so the reach becomes 1.5 and covers the distance of
    // 1.2.
    zone->transform.localScale = {1, 1, 2};  // the box reaches 1 deep now
    Tick();
    EXPECT_EQ(animalLog->seen, (Log{"enter Zone"}));
    // The boxes still overlap; with neither a trigger any more the pair ends with an exit, and no
    // stay is added.
    zoneBox->isTrigger = false;
    Tick();
    EXPECT_EQ(animalLog->seen, (Log{"enter Zone", "exit Zone"}));
}

TEST_F(Triggers3D, HidingOneSideEndsTheOverlapForTheOther) {
    zone->transform.localPosition = {0, 0, 0};
    Tick();
    // The zone stays shown, so it must be told that its partner is gone even though neither box
    // moved.
    animal->SetActive(false);
    Tick();
    EXPECT_EQ(zoneLog->seen, (Log{"enter Animal", "exit Animal"}));
    EXPECT_EQ(animalLog->seen, (Log{"enter Zone"}));  // a hidden object hears nothing
    animal->SetActive(true);
    Tick();
    // The last line alone is read: showing the animal again begins a new overlap, an enter and not
    // a stay.
    EXPECT_EQ(zoneLog->seen.back(), "enter Animal");
}

TEST(ScreenPoints, AWorldPointAndItsScreenPointAtItsDepthRoundTrip) {
    auto engine = MakeEngine();
    auto scene = std::make_unique<Scene>("t", 0);
    SceneObject& cam = scene->CreateRoot("Main Camera");
    // The camera is off the origin on each axis, so a conversion that forgot its position would
    // fail on every coordinate.
    cam.transform.localPosition = {1, 2, -10};
    Camera& camera = cam.AddComponent<Camera>();
    camera.orthographicSize = 5;
    engine->SwitchScene(std::move(scene));
    const Vec3 world{2.5f, -1, 3};
    // Relative to the camera the point is (1.5, -3, 13). At 192 pixels per unit from the centre
    // (540, 960) that gives x = 828 and y = 384, while z keeps the depth in world units.
    const Vec3 screen = WorldToScreenPoint(camera, world);
    EXPECT_FLOAT_EQ(screen.z, 13);  // in front of the camera by 13 along z
    EXPECT_FLOAT_EQ(screen.x, 540 + 1.5f * 192);  // 1920 / 10 pixels per unit
    EXPECT_FLOAT_EQ(screen.y, 960 - 3 * 192);
    // The depth in screen.z is what makes the way back possible; x and y alone would name a line
    // of points.
    const Vec3 back = ScreenToWorldPoint(camera, screen);
    EXPECT_FLOAT_EQ(back.x, world.x);
    EXPECT_FLOAT_EQ(back.y, world.y);
    EXPECT_FLOAT_EQ(back.z, world.z);
    // The same screen point twice as deep lies on the same ray, farther in z.
    EXPECT_FLOAT_EQ(ScreenToWorldPoint(camera, {screen.x, screen.y, 2 * screen.z}).z, -10 + 26);
}

TEST(MaterialValues, ParametersAndMaterialsReadFromSceneValues) {
    std::map<std::string, float> floats;
    // The parameters are a list of name and number pairs. The integer 1 is accepted as well as the
    // fraction and read as 1.0f.
    ASSERT_TRUE(MaterialFloatsFromValue(Value(ValueList{ValueList{Value("_Blend"), Value(0.5f)},
                                                         ValueList{Value("_Highlighted"), Value(1)}}),
                                        floats));
    EXPECT_EQ(floats, (std::map<std::string, float>{{"_Blend", 0.5f}, {"_Highlighted", 1.0f}}));
    // Bad forms leave the parameters as they were.
    const Value bad[] = {Value("_Blend"), Value(ValueList{ValueList{Value("_Blend")}}),
                         Value(ValueList{ValueList{Value(""), Value(1)}}),
                         Value(ValueList{ValueList{Value("_Blend"), Value("x")}}),
                         Value(ValueList{ValueList{Value("_Blend"), Value(std::numeric_limits<double>::infinity())}})};
    for (const Value& v : bad) {
        // The refused forms are a bare text, a pair without its number, an empty name, a text in
        // place of the number, and infinity. The map keeps its two entries from the good value
        // through all of them.
        EXPECT_FALSE(MaterialFloatsFromValue(v, floats)) << FormatValue(v);
        EXPECT_EQ(floats.size(), 2u);
    }
    Material m;
    // The list form is main texture, second texture, then the parameter pairs.
    ASSERT_TRUE(MaterialFromValue(Value(ValueList{Value("cat"), Value("evolution_hybrid_cat"),
                                                  ValueList{ValueList{Value("_Blend"), Value(1)}}}),
                                  m));
    EXPECT_EQ(m.mainTexture, "cat");
    EXPECT_EQ(m.secondTexture, "evolution_hybrid_cat");
    EXPECT_EQ(m.GetFloat("_Blend"), 1.0f);
    // Writing the material back gives the same three parts in the same order, with the whole
    // number printed as 1 and not 1.0.
    EXPECT_EQ(FormatValue(MaterialToValue(m)), R"(["cat","evolution_hybrid_cat",[["_Blend",1]]])");
    // An empty value is a valid material with nothing set: it succeeds and clears the texture left
    // from before.
    ASSERT_TRUE(MaterialFromValue(Value(), m));
    EXPECT_TRUE(m.mainTexture.empty());
    // A list whose only texture name is empty is refused, unlike the empty value above; a fourth
    // element is refused too.
    EXPECT_FALSE(MaterialFromValue(Value(ValueList{Value("")}), m));
    EXPECT_FALSE(MaterialFromValue(Value(ValueList{Value("a"), Value("b"), Value(ValueList{}), Value(1)}), m));
}

TEST(MaterialValues, ASpriteRendererTakesItsParametersFromTheScene) {
    auto engine = MakeEngine();
    SceneObject o("Look");
    auto& r = o.AddComponent<SpriteRenderer>();
    // Describing the renderer fills the table with its fields; the setter found by name then works
    // on this very renderer, with no scene needed.
    Fields f(&r);
    r.Describe(f);
    const FieldEntry* field = f.FindField("materialFloats");
    ASSERT_NE(field, nullptr);
    std::string error;
    // The setter reports failure through its return value and puts the reason into the error text.
    ASSERT_TRUE(field->set(Value(ValueList{ValueList{Value("_Blend"), Value(0.25f)}}), error)) << error;
    EXPECT_EQ(r.GetMaterialFloat("_Blend"), 0.25f);
    // A plain number is not a list of pairs, so it is refused with the message checked below.
    EXPECT_FALSE(field->set(Value(3), error));
    EXPECT_EQ(error, "expected material parameters");
}

}  // namespace
}  // namespace hl
