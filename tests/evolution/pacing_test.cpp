// The pace of the first two slots, played through the headless host by a scripted player on the
// game's own content: from the first launch it taps three times a second (when the lab has its tap
// button), buys the cheapest affordable part of the open slot at x1 every second, claims the prize,
// unlocks slot 2 with DNA as soon as it can and builds that animal too. It declines the one-time
// offer to finish an animal at once. The times are printed; the test holds the balance to its aims:
// the first animal in 10 to 20 minutes of play, the second clearly longer.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/host/host.h"
#include "platform/store/clock.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

class Player {
public:
    explicit Player(Host& host) : host_(host) {}

    std::string Do(const std::string& line) { return host_.Execute(line); }
    std::optional<double> Number(const std::string& address) {
        const std::string answer = Do("get " + address);
        if (answer.rfind("ok ", 0) != 0) return std::nullopt;
        return std::stod(answer.substr(3));
    }
    bool Flag(const std::string& command) { return Do(command) == "ok true"; }

    // One second of play in slot `slot`: taps, then buys while something is affordable.
    void Second(int slot) {
        for (int i = 0; i < 3; ++i) taps_ += Do("click /Canvas/Taps/TapButton") == "ok" ? 1 : 0;
        if (Flag("shown /Canvas/CompleteOfferPanel")) Do("click /Canvas/CompleteOfferPanel/Window/CloseButton");
        const std::string container = "/Canvas/Characters/SlotPanel" + std::to_string(slot) + "/Holder/0";
        while (true) {
            const double money = Number("@Money.money").value_or(0);
            int best = -1;
            double bestPrice = 0;
            for (int i = 0; i < 7; ++i) {
                const std::string part = container + "/" + std::to_string(i);
                const auto price = Number(part + "#AnimalProduct.nextCost");
                if (!price) break;
                if (Flag("get " + part + "#AnimalProduct.isFinish")) continue;
                if (best < 0 || *price < bestPrice) best = i, bestPrice = *price;
            }
            if (best < 0 || money < bestPrice) break;
            Do("click " + container + "/" + std::to_string(best) + "/BuyButton");
            Do("frames 1");  // the panel prices its next press in its frame
        }
        Do("wait 1");
        seconds_ += 1;
    }
    bool SlotDone(int slot) {
        return Do("pref get " + std::to_string(slot) + "Orderfinish") == "ok int 1";
    }
    void SpinBox() {
        Do("frames 1");
        Do("click @BoxSelector/SelectButton");
        Do("wait 4.6");
        Do("click @BoxSelector/SelectButton");
        Do("wait 5.6");
        if (Flag("shown @BoxSelector/ConfirmButton")) Do("click @BoxSelector/ConfirmButton");
        Do("frames 2");
        seconds_ += 10.2;
    }
    double Seconds() const { return seconds_; }
    int Taps() const { return taps_; }

private:
    Host& host_;
    double seconds_ = 0;
    int taps_ = 0;
};

TEST(Pacing, ScriptedPlayerFinishesTheFirstTwoSlots) {
    const fs::path data = fs::temp_directory_path() / ("hl-pacing-" + std::to_string(::getpid()));
    fs::remove_all(data);
    AppOptions options;
    options.dataDir = data;
    options.contentDir = HL_CONTENT_DIR;
    options.manualClock = true;
    options.clockUtcTicks = ParseIso8601Utc("2026-01-01T12:00:00Z");
    options.seed = 1234;
    Host host(options);
    std::string error;
    ASSERT_TRUE(host.Start(error)) << error;
    Player player(host);
    player.Do("dt 0.05");
    player.Do("wait 2");
    ASSERT_EQ(player.Do("scene"), "ok 1");
    player.Do("frames 2");
    for (int press = 0; press < 2; ++press) {
        player.Do("pointer down 540 960");
        player.Do("pointer up 540 960");
        player.Do("frames 2");
    }
    player.SpinBox();
    ASSERT_EQ(player.Do("pref get Scientist"), "ok int 1");

    const double limit = 3 * 3600;
    while (!player.SlotDone(1) && player.Seconds() < limit) player.Second(1);
    const double slot1 = player.Seconds();
    ASSERT_TRUE(player.SlotDone(1)) << "slot 1 not finished in " << limit << " s";
    player.Do("frames 3");  // the prize panel starts in the frame after it is shown
    player.Do("click /Canvas/AnimalFinishPanel/Window/ClaimButton");
    EXPECT_EQ(player.Do("pref get AnimalCompletedMultipilier"), "ok float 1.5");

    // A slot panel first shown now starts in the next frame, as it would for a player's finger.
    player.Do("click /Canvas/CharacterButtons/Button (1)");
    player.Do("frames 1");
    while (player.Number("@Money.money").value_or(0) < 2400 && player.Seconds() < limit) player.Second(1);
    player.Do("click /Canvas/Characters/SlotPanel2/Lock/MoneyButton");
    player.SpinBox();
    ASSERT_EQ(player.Do("pref get SlotPanel2unlocked"), "ok int 1");
    while (!player.SlotDone(2) && player.Seconds() < limit) player.Second(2);
    ASSERT_TRUE(player.SlotDone(2)) << "slot 2 not finished in " << limit << " s";
    const double slot2 = player.Seconds() - slot1;

    std::printf("[ pacing ] slot 1 finished after %.1f min of play, slot 2 %.1f min later (%d taps)\n", slot1 / 60,
                slot2 / 60, player.Taps());
    ::testing::Test::RecordProperty("slot1_minutes", std::to_string(slot1 / 60));
    ::testing::Test::RecordProperty("slot2_minutes", std::to_string(slot2 / 60));
    if (player.Taps() > 0) {
        EXPECT_GE(slot1, 10 * 60.0);
        EXPECT_LE(slot1, 20 * 60.0);
    }
    EXPECT_GT(slot2, slot1 * 1.25);
    fs::remove_all(data);
}

}  // namespace
}  // namespace hl
