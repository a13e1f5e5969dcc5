// The three icon motions: the tap fly-out rises and fades, the part-purchase like icon drifts and
// shrinks after half a second, the per-second like icon swings, rises and vanishes after a second.
#include "boosts/like_icon_movement.h"
#include "boosts/like_per_second.h"
#include "boosts/tap_like_icon_movement.h"
#include "tap_scene.h"

namespace hl {
namespace {

struct Motion : testing::EconomyFixture {
    // Fifty frames a second: half a second is 25 frames.
    static constexpr float kFrame = 0.02f;
    SceneObject* icon = nullptr;
    Image* image = nullptr;
    Text* label = nullptr;

    template <class T>
    T& Build(Vec2 at = {100, 200}) {
        SceneObject& canvas = scene->CreateRoot("Canvas");
        icon = &canvas.CreateChild("Icon");
        icon->hasRect = true;
        icon->SetAnchoredPosition(at);
        image = &icon->AddComponent<Image>();
        label = &AddText(*icon, "Amount");
        // The motion goes on last, when the image and the label are already there. The test steps
        // the first frame itself, so it reads the random values only after a Step.
        T& motion = icon->AddComponent<T>();
        GoLive();
        return motion;
    }
};

TEST_F(Motion, TheTapIconRisesAndFadesEveryFrame) {
    auto& motion = Build<TapLikeIconMovement>();
    for (int frame = 1; frame <= 10; ++frame) {
        Step(kFrame);
        // The rise is 750 units a second, 15 a frame: from 200 to 350 after ten frames.
        EXPECT_NEAR(icon->AnchoredPosition().y, 200 + 750 * kFrame * static_cast<float>(frame), 1e-3f);
        EXPECT_EQ(icon->AnchoredPosition().x, 100.0f);
        // The fades are fixed amounts per frame, without kFrame: after ten frames the image is at
        // 0.93 and the label at 0.94.
        EXPECT_NEAR(image->color.a, 1 - 0.007f * static_cast<float>(frame), 1e-5f);
        EXPECT_NEAR(label->color.a, 1 - 0.006f * static_cast<float>(frame), 1e-5f);
    }
    EXPECT_GE(motion.randx, 1.0f);
    EXPECT_LE(motion.randx, 5.0f);
}

TEST_F(Motion, TheLikeIconDriftsThenShrinksFromHalfASecond) {
    auto& motion = Build<LikeIconMovement>();
    Step(kFrame);
    EXPECT_GE(motion.randx, -5.0f);
    EXPECT_LE(motion.randx, 1.0f);
    EXPECT_GE(motion.randy, -5.0f);
    EXPECT_LE(motion.randy, 2.0f);
    Vec2 last = icon->AnchoredPosition();
    int shrinking = 0;
    for (int frame = 2; frame <= 35; ++frame) {
        const float scaleBefore = icon->transform.localScale.x;
        Step(kFrame);
        const Vec2 now = icon->AnchoredPosition();
        // A steady drift of three times randx a frame, so between -15 and 3 units.
        EXPECT_NEAR(now.x - last.x, motion.randx * kFrame * 150, 1e-3f);
        EXPECT_NEAR(now.y - last.y, motion.randy * kFrame * 150, 1e-3f);
        last = now;
        const float scale = icon->transform.localScale.x;
        // The small margin counts a frame that lands on 0.5 s, give or take rounding, as still
        // unshrunk.
        if (engine->Time() < 0.5 + 1e-6) {
            EXPECT_EQ(scale, 1.0f) << engine->Time();
        } else if (scale != scaleBefore) {
            EXPECT_EQ(scale, scaleBefore / 1.5f);
            ++shrinking;
        }
    }
    // Frames 26 to 35 lie past half a second; at least eight of these ten must shrink, which
    // leaves room for a late start.
    EXPECT_GE(shrinking, 8);
}

TEST_F(Motion, ThePerSecondLikeStartsAtItsPlaceAndVanishesAfterASecond) {
    auto& motion = Build<LikePerSecond>();
    Step(kFrame);
    EXPECT_EQ(motion.randx, -35.0f);
    EXPECT_GE(motion.randy, 25.0f);
    EXPECT_LE(motion.randy, 45.0f);
    // Placed at (250, -70) at start, then moved in the same frame.
    const float t = static_cast<float>(engine->Time());
    // At t = 0.02 the sine is taken of 0.05, so x is about 249.65; y gains 0.4 times randy and
    // lies between -60 and -52.
    EXPECT_NEAR(icon->AnchoredPosition().x, 250 + -35 * std::sin(std::min(2.5f * t, 1.0f)) / 5, 1e-3f);
    EXPECT_NEAR(icon->AnchoredPosition().y, -70 + motion.randy * kFrame * 20, 1e-3f);
    EXPECT_EQ(image->color.a, 1.0f);
    while (engine->Time() < 1.1) Step(kFrame);
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_LT(icon->transform.localScale.x, 1.0f);
}

}  // namespace
}  // namespace hl
