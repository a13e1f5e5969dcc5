// Scenes and prefabs from content files, and the errors a broken file gives.
#include <gtest/gtest.h>

#include "platform/scene/content.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/ui.h"
#include "scene_test_support.h"

namespace hl {
namespace {

using testing::Recorder;

// A component whose saved key is made from a field, as slot panels make theirs from names.
class KeyHolder : public Component {
    HL_COMPONENT(KeyHolder)
    std::string key;
    void Describe(Fields& f) override {
        Component::Describe(f);
        f.Field("key", key);
    }
};
// The cast is unchecked, so this function relies on being handed a KeyHolder. It reads the key
// from the object itself, which means the fields must have been filled in first.
HL_REGISTER_COMPONENT_WITH_KEYS(KeyHolder, [](Component& c) {
    return std::vector<std::string>{static_cast<KeyHolder&>(c).key};
});

const std::string kFixtures = std::string(HL_TEST_FIXTURES) + "/platform/scene/fixtures/content";

struct Loader : ::testing::Test {
    Content content;
    // A fatal failure in SetUp keeps the test body from running, so the tests use content without
    // checking it again.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(content.Load(kFixtures, error)) << error;
    }
    // Builds the scene at the given build index and goes on past errors, so one broken file yields
    // its whole list. The tests rely on fixed indexes: 0 is the good scene, 1 to 5 are the special
    // ones, and 9 does not exist.
    std::vector<std::string> ErrorsOf(int index) {
        SceneBuilder b(content, index, /*collectAll=*/true);
        b.RunToEnd();
        return b.Errors();
    }
};

TEST_F(Loader, BuildsObjectsPrefabsOverridesReferencesAndCalls) {
    SceneBuilder b(content, 0);
    b.RunToEnd();
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_FALSE(b.Failed()) << b.Errors().front();
    auto scene = b.Take();
    SceneObject* slot3 = scene->FindPath("Canvas/Slot 3");
    ASSERT_NE(slot3, nullptr);
    EXPECT_EQ(slot3->transform.localPosition, (Vec3{10, 20, 0}));
    EXPECT_EQ(slot3->Find("Label")->GetComponent<Text>()->text, "three");
    auto* rec3 = slot3->GetComponent<Recorder>();
    EXPECT_EQ(rec3->value, 3);
    EXPECT_EQ(rec3->other.get(), slot3->Find("Label"));  // a prefab's path starts at its own root

    SceneObject* slot4 = scene->FindPath("Canvas/Slot 4");
    EXPECT_EQ(slot4->Find("Label")->GetComponent<Text>()->text, "default");
    EXPECT_EQ(slot4->GetComponent<Recorder>()->other.get(), scene->FindPath("Logic"));  // the override wins

    SceneObject* logic = scene->FindPath("Logic");
    EXPECT_FALSE(logic->ActiveSelf());
    EXPECT_EQ(logic->transform.localEulerAngles.z, 90);
    EXPECT_EQ(logic->transform.localScale, (Vec3{2, 2, 2}));
    auto* logicRec = logic->GetComponent<Recorder>();
    EXPECT_FALSE(logicRec->IsEnabled());
    // This reference crosses from one root to a child below another, so it cannot be resolved
    // while only its own root has been built.
    EXPECT_EQ(logicRec->other.get(), slot3->Find("Label"));

    auto* button = scene->FindPath("Canvas/Press")->GetComponent<Button>();
    ASSERT_EQ(button->onClick.calls.size(), 2u);
    // The target object is inactive and its Recorder disabled, and the call must reach it all the
    // same. Of the Recorder's actions only Bump changes value, so 1 means it ran once. Add leaves
    // no trace, which is why the two arguments are checked on the stored call.
    button->onClick.Invoke();
    EXPECT_EQ(logicRec->value, 1);
    EXPECT_EQ(button->onClick.calls[1].args, (ValueList{Value(1), Value(2)}));
}

// The step that returns false is not recorded by the loop, so the final progress of 1 is checked
// separately afterwards. The sort check allows equal neighbours but no step backwards.
TEST_F(Loader, BuildsOneRootPerStepWithProgress) {
    SceneBuilder b(content, 0);
    std::vector<float> progress;
    while (b.Step()) progress.push_back(b.Progress());
    ASSERT_GE(progress.size(), 3u);  // parse, two roots, then references
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(b.Progress(), 1.0f);
}

// The text after the second colon is the column, which is left open here; file and line are
// pinned.
TEST_F(Loader, SyntaxErrorNamesFileLineAndColumn) {
    const auto errors = ErrorsOf(1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad_syntax.json:4:"), std::string::npos) << errors[0];
}

// Errors are compared by position, so their order is part of the check. That is why /E, whose
// value is wrong, stands before /C and /D, whose faults appear when references are resolved.
TEST_F(Loader, EveryUnknownNameAndDanglingReferenceIsReported) {
    const auto errors = ErrorsOf(2);
    // Values are checked as they are read, references once every object exists.
    // Each names what would have been valid.
    const std::vector<std::string> expected = {
        "/A: unknown component type \"NoSuchType\" (expected one of: ",
        "/B#Recorder: unknown field \"colour\" (Recorder has: enabled, label, other, value)",
        "/E#Recorder.value: expected int, got \"seven\"",
        "/C#Recorder.other: dangling reference \"Nowhere/Thing\" (no root object \"Nowhere\" in the scene; "
        "expected one of: \"A\", \"B\", \"C\", \"D\", \"E\")",
        "/D#Button.onClick: unknown action \"Fly\" on \"B\" (its actions: Recorder: Bump, Add)",
    };
    // Must be fatal, because the loop below indexes errors by the length of expected.
    ASSERT_EQ(errors.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NE(errors[i].find(expected[i]), std::string::npos) << errors[i];
        EXPECT_NE(errors[i].find("bad_names.json"), std::string::npos) << errors[i];
    }
}

// The first error is the one about NoSuchType. KeyHolder is registered by this test alone, so
// finding it shows that the list comes from the registry.
TEST_F(Loader, UnknownComponentTypeListsEveryRegisteredOne) {
    const auto errors = ErrorsOf(2);
    ASSERT_FALSE(errors.empty());
    for (const char* registered : {"Recorder", "Button", "Text", "KeyHolder"})
        EXPECT_NE(errors[0].find(registered), std::string::npos) << errors[0];
}

TEST_F(Loader, PrefabErrorsNameWhatExists) {
    const auto errors = ErrorsOf(5);
    const std::vector<std::string> expected = {
        "prefabs/panle.json: cannot read the file (did you mean prefabs/panel.json?)",
        "/WrongChild: set: \"Lable#Text.text\": no object \"Lable\" in the prefab (no \"Lable\" under \"/WrongChild\"; "
        "did you mean \"Label\"?)",
        "/WrongType: set: \"#Text.text\": no component Text on \"\" (it has: Recorder)",
        "/Typo: unknown component type \"Recordr\" (did you mean Recorder?)",
        "/Deep#Recorder.other: dangling reference \"/WrongType/Labl\" (no \"Labl\" under \"/WrongType\"; did you mean "
        "\"Label\"?)",
        "/NoSuchComponent#Recorder.other: \"/WrongType/Label#Image\": no component Image on that object (it has: Text)",
    };
    // The messages are joined and searched as one text, so their order is left open here. The
    // count at the end makes sure there is nothing beyond the six expected ones.
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    for (const std::string& part : expected)
        EXPECT_NE(all.find(part), std::string::npos) << part << "\nin:\n" << all;
    EXPECT_EQ(errors.size(), 6u) << all;
}

TEST_F(Loader, APrefabCycleIsNamedOnceAsTheChainThatClosesIt) {
    const auto errors = ErrorsOf(4);
    ASSERT_EQ(errors.size(), 1u);
    const std::string& e = errors[0];
    const std::string chain = "prefab \"prefabs/cycle_a.json\" includes itself: "
                              "prefabs/cycle_a.json -> prefabs/cycle_b.json -> prefabs/cycle_a.json";
    EXPECT_NE(e.find(chain), std::string::npos) << e;
    // The place of the error goes down the cycle once: each file is named at most twice in it.
    size_t mentions = 0;
    // Moves one character past each hit to count all occurrences. The chain names cycle_b.json
    // once, which leaves room for one more mention in the place of the error.
    for (size_t at = e.find("cycle_b.json"); at != std::string::npos; at = e.find("cycle_b.json", at + 1)) ++mentions;
    EXPECT_LE(mentions, 2u) << e;
    EXPECT_LT(e.size(), 400u) << e;
}

// The same scene gives five errors when they are collected. Without collectAll the build ends at
// the first one, and Take has no scene to hand out.
TEST_F(Loader, StrictBuildStopsAtTheFirstError) {
    SceneBuilder b(content, 2);
    b.RunToEnd();
    EXPECT_TRUE(b.Failed());
    EXPECT_EQ(b.Errors().size(), 1u);
    EXPECT_EQ(b.Take(), nullptr);
}

// Each pair is a key and the path of the object that holds it. Two objects share the key "Count"
// and both are listed, so duplicates are not merged.
TEST_F(Loader, SavedKeysOfTheSceneAreListedWithTheirObjects) {
    SceneBuilder b(content, 3);
    b.RunToEnd();
    const auto keys = b.SavedKeys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], (std::pair<std::string, std::string>{"Count", "/One"}));
    EXPECT_EQ(keys[1], (std::pair<std::string, std::string>{"Count", "/Two"}));
}

TEST_F(Loader, OutOfRangeBuildIndexIsAnError) {
    const auto errors = ErrorsOf(9);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no scene with that build index"), std::string::npos);
}

}  // namespace
}  // namespace hl
