// World matrices are kept between calls and composed again only when a transform on the way to
// the root changed: after every kind of change the kept answer must be, bit for bit, the matrix
// composed from scratch in the same order.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/scene/scene.h"
#include "scene_test_support.h"

namespace hl {
namespace {

using testing::MakeEngine;

// The object's world matrix composed from its transforms alone, child first, as the engine does.
Affine ComposedFromScratch(const SceneObject& o) {
    auto local = [](const SceneObject& s) {
        return Affine::Compose(s.transform.localPosition, s.transform.localEulerAngles, s.transform.localScale);
    };
    Affine m = local(o);
    for (const SceneObject* p = o.Parent(); p; p = p->Parent()) m = local(*p) * m;
    return m;
}

bool SameBits(const Affine& a, const Affine& b) { return std::memcmp(&a, &b, sizeof(Affine)) == 0; }

TEST(WorldMatrix, AKeptMatrixFollowsEveryChangeOnTheWayToTheRoot) {
    auto engine = MakeEngine();
    engine->SwitchScene(std::make_unique<Scene>("test", 0));
    Scene& scene = *engine->ActiveScene();
    SceneObject& root = scene.CreateRoot("Root");
    SceneObject& middle = root.CreateChild("Middle");
    SceneObject& leaf = middle.CreateChild("Leaf");
    SceneObject& elsewhere = scene.CreateRoot("Elsewhere");
    root.transform.localPosition = {1, 2, 3};
    middle.transform.localEulerAngles = {0, 0, 30};
    leaf.transform.localPosition = {0.5f, -0.25f, 0};
    elsewhere.transform.localScale = {2, 2, 2};

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"nothing", [] {}},
        {"the root moves", [&] { root.transform.localPosition.x += 0.1f; }},
        {"the middle turns", [&] { middle.transform.localEulerAngles.z = 47.5f; }},
        {"the leaf grows", [&] { leaf.transform.localScale = {3, 0.5f, 1}; }},
        {"the root's angle is written with the same value", [&] { root.transform.localEulerAngles.z = 0; }},
        {"a zero becomes a negative zero", [&] { root.transform.localEulerAngles.y = -0.0f; }},
        {"the middle goes under another root", [&] { middle.SetParent(&elsewhere, false); }},
        {"the new root turns", [&] { elsewhere.transform.localEulerAngles = {10, 20, 30}; }},
        {"the old root moves, no longer an ancestor", [&] { root.transform.localPosition = {9, 9, 9}; }},
        {"the middle becomes a root", [&] { middle.SetParent(nullptr, false); }},
        {"the transform is copied whole", [&] { middle.transform = elsewhere.transform; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        // Twice: the first call may compose, the second must answer from what was kept.
        for (int call = 0; call < 2; ++call) {
            EXPECT_TRUE(SameBits(leaf.WorldMatrix(), ComposedFromScratch(leaf)));
            EXPECT_TRUE(SameBits(middle.WorldMatrix(), ComposedFromScratch(middle)));
        }
        EXPECT_EQ(leaf.WorldPosition(), ComposedFromScratch(middle).Apply(leaf.transform.localPosition));
    }
}

// Inside a hold, objects that share ancestors get their matrices from one check of those
// ancestors; changes made between holds, or after the last, are seen as without a hold.
TEST(WorldMatrix, HoldsGiveTheSameMatricesAndChangesBetweenThemAreSeen) {
    auto engine = MakeEngine();
    engine->SwitchScene(std::make_unique<Scene>("test", 0));
    Scene& scene = *engine->ActiveScene();
    SceneObject& wheel = scene.CreateRoot("Wheel");
    SceneObject& rim = wheel.CreateChild("Rim");
    SceneObject* sectors[] = {&rim.CreateChild("1"), &rim.CreateChild("2"), &rim.CreateChild("3")};
    for (int i = 0; i < 3; ++i) sectors[i]->transform.localPosition = {static_cast<float>(i), 1, 0};
    for (int turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE(turn);
        wheel.transform.localEulerAngles.z = 30.0f * static_cast<float>(turn);
        if (turn == 2) rim.transform.localScale = {2, 2, 1};
        {
            const SceneObject::TransformsHeld held;
            const SceneObject::TransformsHeld nested;  // an inner hold is part of the outer one
            for (SceneObject* sector : sectors) EXPECT_TRUE(SameBits(sector->WorldMatrix(), ComposedFromScratch(*sector)));
            EXPECT_TRUE(SameBits(rim.WorldMatrix(), ComposedFromScratch(rim)));
        }
        sectors[1]->transform.localPosition.y += 0.5f;  // after the hold: seen without one
        EXPECT_TRUE(SameBits(sectors[1]->WorldMatrix(), ComposedFromScratch(*sectors[1])));
    }
}

}  // namespace
}  // namespace hl
