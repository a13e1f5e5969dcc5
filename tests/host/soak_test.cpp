// A long session through the host: 100,000 taps at ten a second and then the rest of 24 hours of
// play in the laboratory with all eight slots placed, events left unread, and every timed boost
// claimed the way a player claims it (its offer, then its panel's claim) whenever it is offered
// during the taps. After a warm-up the process's resident memory stays within 2 MiB and the scene
// holds the objects it held then; a failure names what grew.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/host/host.h"
#include "platform/analytics/analytics_services.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/store/clock.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

constexpr int kWarmUpTaps = 10000;
constexpr int kTaps = 100000;
constexpr int kFramesPerTap = 6;  // ten taps a second at 60 frames a second
constexpr double kPlaySeconds = 24 * 3600.0;
constexpr long kAllowedGrowth = 2L << 20;

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// How many objects of each name the scene holds; the copies waiting hidden in a pool are counted
// apart, under "waiting in pools", since a pool keeps as many as were ever shown at once.
constexpr const char* kWaiting = "waiting in pools";
std::map<std::string, int> ObjectsByName(const Scene& scene) {
    std::map<std::string, int> counts;
    auto visit = [&counts, &scene](auto& self, const SceneObject& o) -> void {
        if (scene.WaitsInPool(o)) {
            ++counts[kWaiting];
            return;
        }
        ++counts[o.name];
        for (const auto& child : o.Children()) self(self, *child);
    };
    for (const auto& root : scene.Roots()) visit(visit, *root);
    return counts;
}

// The objects in play: all but the pools' waiting copies.
int InPlay(const std::map<std::string, int>& counts) {
    int n = 0;
    for (const auto& [name, count] : counts) n += name == kWaiting ? 0 : count;
    return n;
}

int Waiting(const std::map<std::string, int>& counts) {
    auto it = counts.find(kWaiting);
    return it == counts.end() ? 0 : it->second;
}

// The four timed boosts as a player claims them: a press on the wandering offer opens its panel,
// whose claim starts the boost; the triple income's button is its own claim.
struct BoostClaim {
    const char* name;
    std::vector<std::string> presses;
    std::string running;  // a command answering "ok true" while the boost runs
};
const std::vector<BoostClaim>& BoostClaims() {
    static const std::vector<BoostClaim> claims = {
        {"auto tap", {"click /Canvas/Boosts/BoostButtons/AutoTap", "click /Canvas/Boosts/AutoTapPanel/AdButton"},
         "get @AutoTap.TapBool"},
        {"auto upgrade",
         {"click /Canvas/Boosts/BoostButtons/AutoUpgrade", "click /Canvas/Boosts/AutoUpgradePanel/AdButton"},
         "get @AutoUpgrade.TapBool"},
        {"triple tap", {"click /Canvas/Boosts/BoostButtons/Tapx3", "click /Canvas/Boosts/Tapx3Panel/AdButton"},
         "shown /Canvas/Boosts/BoostButtons/Tapx3/Backdrop"},
        {"triple income", {"click /Canvas/Boosts/MultipilierPanel/MultButton"}, "get @GainIncoming.multipilier"},
    };
    return claims;
}

bool Running(Host& host, const BoostClaim& claim) {
    const std::string answer = host.Execute(claim.running);
    return answer == "ok true" || answer == "ok 3";
}

// Claims each boost that is offered and not running; a press on an offer that is not shown is
// refused by the host and changes nothing. Returns the boosts that run afterwards.
std::set<std::string> ClaimOfferedBoosts(Host& host) {
    std::set<std::string> running;
    for (const BoostClaim& claim : BoostClaims()) {
        if (!Running(host, claim))
            for (const std::string& press : claim.presses) host.Execute(press);
        if (Running(host, claim)) running.insert(claim.name);
    }
    return running;
}

// The names whose count differs, as "name: before -> after".
std::string Grown(const std::map<std::string, int>& before, const std::map<std::string, int>& after) {
    std::ostringstream out;
    std::map<std::string, std::pair<int, int>> both;
    for (const auto& [name, n] : before) both[name].first = n;
    for (const auto& [name, n] : after) both[name].second = n;
    for (const auto& [name, counts] : both)
        if (counts.first != counts.second) out << "\n  " << name << ": " << counts.first << " -> " << counts.second;
    return out.str();
}

TEST(Soak, ADayOfPlayAndAHundredThousandTapsLeaveMemoryAndTheSceneAsTheyWere) {
    const fs::path data = fs::temp_directory_path() / ("hl-soak-" + std::to_string(::getpid()));
    fs::remove_all(data);
    AppOptions o;
    o.dataDir = data;
    o.manualClock = true;
    o.recordAnalytics = true;
    o.clockUtcTicks = ParseIso8601Utc("2026-03-01T10:00:00Z");
    Host host(o);
    std::string error;
    ASSERT_TRUE(host.Start(error)) << error;
    auto run = [&host](const std::string& line) {
        const std::string answer = host.Execute(line);
        EXPECT_EQ(answer.substr(0, 2), "ok") << line << " -> " << answer;
        return answer;
    };
    run("pref set Scientist int 8");
    run("pref set EvolutionTutorial int 4");  // past the tutorial, whose tap step brings the auto-upgrade button
    const char* animals[] = {"CatContainer",    "DogContainer",   "TigerContainer", "FlamingoContainer",
                             "TurtleContainer", "PandaContainer", "FrogContainer",  "HorseContainer"};
    for (int slot = 1; slot <= 8; ++slot) {
        run("pref set " + std::string(animals[slot - 1]) + " int " + std::to_string(slot));
        run("pref set SlotPanel" + std::to_string(slot) + "unlocked int 1");
    }
    run("load 1");
    run("frames 3");
    ASSERT_EQ(run("scene"), "ok 1");
    const std::string tapBlock = "click /Canvas/Taps/TapButton; frames " + std::to_string(kFramesPerTap);

    // Every boost comes to the player within the first minutes of the boost cycle.
    std::set<std::string> everRunning;
    for (int second = 0; second < 600 && everRunning.size() < BoostClaims().size(); ++second) {
        const auto now = ClaimOfferedBoosts(host);
        everRunning.insert(now.begin(), now.end());
        run("wait 1");
    }
    ASSERT_EQ(everRunning.size(), BoostClaims().size()) << "boosts that never ran: " << [&] {
        std::string missing;
        for (const BoostClaim& claim : BoostClaims())
            if (!everRunning.count(claim.name)) missing += std::string(claim.name) + "; ";
        return missing;
    }();

    // Taps in blocks of 1,000 (100 s of play), claiming between blocks whatever boost is offered.
    constexpr int kBlock = 1000;
    int blocksWithABoost = 0;
    auto tapWithBoosts = [&](int taps) {
        for (int done = 0; done < taps; done += kBlock) {
            run("repeat " + std::to_string(kBlock) + " " + tapBlock);
            if (!ClaimOfferedBoosts(host).empty()) ++blocksWithABoost;
        }
    };
    tapWithBoosts(kWarmUpTaps);
    run("frames 120");  // the last fly-outs land
    const Scene& scene = *host.App().Eng().ActiveScene();
    const auto objectsBefore = ObjectsByName(scene);
    EventRecorder* recorder = host.App().Analytics()->Recorder();
    ASSERT_NE(recorder, nullptr);
    const size_t eventsBefore = recorder->Size();
    const long residentBefore = ResidentBytes();

    blocksWithABoost = 0;
    tapWithBoosts(kTaps - kWarmUpTaps);
    run("frames 120");
    // A boost runs for a minute or more and comes back every few minutes: most blocks had one.
    EXPECT_GT(blocksWithABoost, (kTaps - kWarmUpTaps) / kBlock / 2) << "blocks with a boost running";
    const double tappedSeconds = static_cast<double>(kTaps) * kFramesPerTap / 60.0;
    run("wait " + std::to_string(static_cast<long>(kPlaySeconds - tappedSeconds)));

    const auto objectsAfter = ObjectsByName(scene);
    const long grown = ResidentBytes() - residentBefore;
    EXPECT_EQ(InPlay(objectsAfter), InPlay(objectsBefore)) << "objects that grew:" << Grown(objectsBefore, objectsAfter);
    // A fly-out lives a second: at ten taps a second from the player and five from the auto tap, each
    // of the three tap icons' pools holds a few more than fifteen at most, however long the session.
    EXPECT_GT(Waiting(objectsAfter), 0);
    EXPECT_LE(Waiting(objectsAfter), 3 * 20) << "pooled copies grew:" << Grown(objectsBefore, objectsAfter);
    EXPECT_LE(grown, kAllowedGrowth) << "resident memory grew by " << grown << " bytes; analytics events held "
                                     << eventsBefore << " -> " << recorder->Size();
    EXPECT_LE(recorder->Size(), EventRecorder::kDefaultCapacity);
    std::printf("soak: resident %ld KiB after the warm-up, %+ld KiB at the end; %d objects in play, %d waiting in pools;"
                " a boost running after %d of %d blocks of taps\n",
                residentBefore >> 10, grown >> 10, InPlay(objectsAfter), Waiting(objectsAfter), blocksWithABoost,
                (kTaps - kWarmUpTaps) / kBlock);
    // The unread events were dropped, oldest first, and the host says how many.
    const std::string events = host.Execute("events design");
    EXPECT_NE(events.find("] dropped "), std::string::npos) << events.substr(0, 200);
    fs::remove_all(data);
}

}  // namespace
}  // namespace hl
