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
HL_REGISTER_COMPONENT_WITH_KEYS(KeyHolder, [](Component& c) {
    return std::vector<std::string>{static_cast<KeyHolder&>(c).key};
});

const std::string kFixtures = std::string(HL_TEST_FIXTURES) + "/platform/scene/fixtures/content";

struct Loader : ::testing::Test {
    Content content;
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(content.Load(kFixtures, error)) << error;
    }
    std::vector<std::string> ErrorsOf(int index) {
        SceneBuilder b(content, index, /*collectAll=*/true);
        b.RunToEnd();
        return b.Errors();
    }
};

TEST_F(Loader, BuildsObjectsPrefabsOverridesReferencesAndCalls) {
    SceneBuilder b(content, 0);
    b.RunToEnd();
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
    EXPECT_EQ(logicRec->other.get(), slot3->Find("Label"));

    auto* button = scene->FindPath("Canvas/Press")->GetComponent<Button>();
    ASSERT_EQ(button->onClick.calls.size(), 2u);
    button->onClick.Invoke();
    EXPECT_EQ(logicRec->value, 1);
    EXPECT_EQ(button->onClick.calls[1].args, (ValueList{Value(1), Value(2)}));
}

TEST_F(Loader, BuildsOneRootPerStepWithProgress) {
    SceneBuilder b(content, 0);
    std::vector<float> progress;
    while (b.Step()) progress.push_back(b.Progress());
    ASSERT_GE(progress.size(), 3u);  // parse, two roots, then references
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(b.Progress(), 1.0f);
}

TEST_F(Loader, SyntaxErrorNamesFileLineAndColumn) {
    const auto errors = ErrorsOf(1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad_syntax.json:4:"), std::string::npos) << errors[0];
}

TEST_F(Loader, EveryUnknownNameAndDanglingReferenceIsReported) {
    const auto errors = ErrorsOf(2);
    // Values are checked as they are read, references once every object exists.
    const std::vector<std::string> expected = {
        "/A: unknown component type \"NoSuchType\"",
        "/B#Recorder: unknown field \"colour\"",
        "/E#Recorder.value: expected int, got \"seven\"",
        "/C#Recorder.other: dangling reference \"Nowhere/Thing\"",
        "/D#Button.onClick: unknown action \"Fly\" on \"B\"",
    };
    ASSERT_EQ(errors.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NE(errors[i].find(expected[i]), std::string::npos) << errors[i];
        EXPECT_NE(errors[i].find("bad_names.json"), std::string::npos) << errors[i];
    }
}

TEST_F(Loader, StrictBuildStopsAtTheFirstError) {
    SceneBuilder b(content, 2);
    b.RunToEnd();
    EXPECT_TRUE(b.Failed());
    EXPECT_EQ(b.Errors().size(), 1u);
    EXPECT_EQ(b.Take(), nullptr);
}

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
