// The like icon of a part purchase in the shipped laboratory, played through the host: it drifts by
// (randx, randy) x 150 units a second from the buy button and shrinks from half a second on.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/host/host.h"
#include "platform/store/clock.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

TEST(LikeIconContent, DriftsFromTheBuyButtonAndIsPutAwayAfterSixTenths) {
    // The process id keeps runs going on at the same time out of each other's data; the removal
    // clears what an earlier process with the same id left.
    const fs::path data = fs::temp_directory_path() / ("hl-like-icon-" + std::to_string(::getpid()));
    fs::remove_all(data);
    AppOptions o;
    o.dataDir = data;
    o.contentDir = HL_CONTENT_DIR;
    o.manualClock = true;
    o.clockUtcTicks = ParseIso8601Utc("2026-03-01T10:00:00Z");
    Host host(o);
    std::string error;
    ASSERT_TRUE(host.Start(error)) << error;
    for (const char* line : {"pref set Scientist int 1", "pref set CatContainer int 1", "pref set SlotPanel1unlocked int 1",
                             "wait 3", "frames 3", "set @Money.money 1000"})
        ASSERT_EQ(host.Execute(line), "ok") << line;
    // Drops the leading "ok " and parses the rest. The check is an EXPECT because gtest's ASSERT
    // macros do not compile in a lambda that returns a value.
    auto dumpOf = [&](const std::string& address) {
        const std::string answer = host.Execute("dump " + address);
        EXPECT_EQ(answer.rfind("ok ", 0), 0u) << answer;
        return nlohmann::json::parse(answer.substr(3));
    };
    // Children are addressed by an index from 0, so the count before the click is the index of the
    // child it adds: with 12 children the icon is /Canvas/12. The name check below guards this.
    const size_t icons = dumpOf("/Canvas")["children"].size();
    ASSERT_EQ(host.Execute("click /Canvas/Characters/SlotPanel1/Holder/CatContainer/Head/BuyButton"), "ok");
    ASSERT_EQ(host.Execute("frames 1"), "ok");
    const std::string icon = "/Canvas/" + std::to_string(icons);
    ASSERT_EQ(host.Execute("name " + icon), "ok \"LikeIcon\"");
    const nlohmann::json first = dumpOf(icon);
    nlohmann::json motion;
    for (const auto& c : first["components"])
        if (c["type"] == "LikeIconMovement") motion = c;
    ASSERT_FALSE(motion.is_null());
    const float randx = motion["randx"].get<float>(), randy = motion["randy"].get<float>();
    EXPECT_TRUE(randx >= -5 && randx <= 1) << randx;
    EXPECT_TRUE(randy >= -5 && randy <= 2) << randy;
    // Six frames of 1/60 s make the 0.1 s in the checks: a randx of -2 gives -2 x 150 x 0.1 = -30
    // units.
    ASSERT_EQ(host.Execute("frames 6"), "ok");
    const nlohmann::json later = dumpOf(icon);
    EXPECT_NEAR(later["position"][0].get<float>() - first["position"][0].get<float>(), randx * 150 * 0.1f, 0.01f);
    EXPECT_NEAR(later["position"][1].get<float>() - first["position"][1].get<float>(), randy * 150 * 0.1f, 0.01f);
    // With the frames already run this comes to about 0.67 s since the click, just past the six
    // tenths.
    ASSERT_EQ(host.Execute("wait 0.55"), "ok");
    EXPECT_EQ(host.Execute("shown " + icon), "ok false");
    fs::remove_all(data);
}

}  // namespace
}  // namespace hl
