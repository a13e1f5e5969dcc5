// Lookups of components by their C++ type, which remember which classes are not of the type asked
// for: the answers stay those of the language's own casts, for every type asked, however often.
#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "scene_test_support.h"

namespace hl {
namespace {

using testing::MakeEngine;

// Interfaces as game code looks them up; the first base sits at another address than the
// component part of the object.
class Counted {
public:
    virtual ~Counted() = default;
    virtual int Number() const = 0;
};
class Named {
public:
    virtual ~Named() = default;
};

class CountedPart : public Counted, public Component {
    HL_COMPONENT(CountedPart)
    int number = 0;
    int Number() const override { return number; }
};
class NamedPart : public Component, public Named {
    HL_COMPONENT(NamedPart)
};
class BothParts : public Named, public Counted, public Component {
    HL_COMPONENT(BothParts)
    int Number() const override { return 99; }
};
HL_REGISTER_COMPONENT(CountedPart);
HL_REGISTER_COMPONENT(NamedPart);
HL_REGISTER_COMPONENT(BothParts);

TEST(ComponentsOfType, TheAnswersAreTheCastsOfTheLanguageForEveryTypeAskedAgainAndAgain) {
    auto engine = MakeEngine();
    engine->SwitchScene(std::make_unique<Scene>("test", 0));
    Scene& scene = *engine->ActiveScene();
    SceneObject& a = scene.CreateRoot("A");
    a.AddComponent<CountedPart>().number = 1;
    a.AddComponent<NamedPart>();
    SceneObject& b = a.CreateChild("B");
    b.AddComponent<BothParts>();
    b.AddComponent<CountedPart>().number = 2;
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        std::vector<int> numbers;
        for (Counted* c : scene.ComponentsOfType<Counted>()) numbers.push_back(c->Number());
        EXPECT_EQ(numbers, (std::vector<int>{1, 99, 2}));
        const auto named = scene.ComponentsOfType<Named>();
        ASSERT_EQ(named.size(), 2u);
        EXPECT_NE(dynamic_cast<NamedPart*>(named[0]), nullptr);
        EXPECT_NE(dynamic_cast<BothParts*>(named[1]), nullptr);
        EXPECT_EQ(scene.ComponentsOfType<Component>().size(), 4u);
        EXPECT_EQ(scene.FirstOfType<BothParts>(), b.GetComponent<BothParts>());
        EXPECT_EQ(scene.ComponentsOfType<CountedPart>().size(), 2u);
    }
    // A class first met after the type was asked for.
    SceneObject& c = scene.CreateRoot("C");
    c.AddComponent<BothParts>();
    EXPECT_EQ(scene.ComponentsOfType<Counted>().size(), 4u);
    EXPECT_EQ(scene.ComponentsOfType<Named>().size(), 3u);
}

}  // namespace
}  // namespace hl
