// The dog's snout blend in the shipped laboratory: owned over the snout's own count in the slot the
// dog was placed in (48, 62 or 69), so it runs from the mom's look (0) to the hybrid's (1) in every
// slot and never beyond.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/host/host.h"
#include "evolution/visuals/dog_ping_pong_material.h"
#include "platform/store/clock.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

// Checks the blend twice: through a headless host on the real content, and directly on the
// function that computes it. In the first test each case saves a slot and a snout count, opens
// that slot's panel and reads the sprite's material values as text. The second passes counts and
// targets outside the normal range straight to BlendOf.
TEST(DogBlend, FollowsTheSnoutsCountOfItsSlot) {
    struct Case {
        int slot;
        int owned;
        const char* blend;
    };
    // The blend is owned divided by the slot's target: 24/48 and 31/62 both give 0.5, while 48 is
    // full in slot 2 but only 48/62 = 0.7741935 in slot 5.
    const Case cases[] = {
        {2, 0, "0"}, {2, 24, "0.5"}, {2, 48, "1"}, {5, 31, "0.5"}, {5, 48, "0.7741935"}, {5, 62, "1"},
        {7, 69, "1"}, {7, 23, "0.33333334"},
    };
    const fs::path data = fs::temp_directory_path() / ("hl-dog-blend-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slot) + " " + std::to_string(c.owned));
        // Saved values from the previous case must not reach the next host.
        fs::remove_all(data);
        AppOptions o;
        o.dataDir = data;
        o.manualClock = true;
        o.clockUtcTicks = ParseIso8601Utc("2026-03-01T10:00:00Z");
        o.contentDir = HL_CONTENT_DIR;
        Host host(o);
        std::string error;
        ASSERT_TRUE(host.Start(error)) << error;
        const std::string slot = std::to_string(c.slot);
        // Order matters: the values are saved before the click opens the panel. Buttons count from
        // 0, so slot 5 is Button (4).
        for (const std::string& line :
             {"pref set Scientist int " + slot, "pref set DogContainer int " + slot, "pref set SlotPanel" + slot + "unlocked int 1",
              "pref set DogContainerSnout int " + std::to_string(c.owned), std::string("wait 3"),
              "click /Canvas/CharacterButtons/Button (" + std::to_string(c.slot - 1) + ")", std::string("frames 3")})
            ASSERT_EQ(host.Execute(line), "ok") << line;
        EXPECT_EQ(host.Execute("shown ~PieceSnout"), "ok true");
        EXPECT_EQ(host.Execute("get ~PieceSnout#SpriteRenderer.materialFloats"),
                  std::string("ok [[\"_Blend\",") + c.blend + "],[\"_Highlighted\",0]]");
    }
    fs::remove_all(data);
}

TEST(DogBlend, StaysWithinZeroAndOne) {
    struct Case {
        int32_t owned;
        float target, blend;
    };
    // 70/69 is cut to 1 and -3/48 to 0; a target of 0 or below gives 0 instead of a division.
    for (const Case& c : {Case{70, 69, 1}, Case{-3, 48, 0}, Case{5, 0, 0}, Case{5, -1, 0}, Case{12, 48, 0.25f}})
        EXPECT_EQ(DogPingPongMaterial::BlendOf(c.owned, c.target), c.blend) << c.owned << "/" << c.target;
}

}  // namespace
}  // namespace hl
