// The prices a player sees and pays for parts of the shipped slots, played through the host: after a
// start with k owned the first single costs initialCost x coefficient^(k - 1) and every later one
// initialCost x coefficient^owned; a run of n costs the geometric sum from the current owned count;
// a relaunch and a visit to the tube room each start the price one step below again.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/host/host.h"
#include "core/number_text.h"
#include "platform/store/clock.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

struct Record {
    float initialCost, coefficient;
    int32_t needToFinish;
};

// The slot's cost record of part `index`, read from the shipped table (lines of comments dropped).
Record SlotRecord(int slot, size_t index) {
    std::ifstream in(std::string(HL_CONTENT_DIR) + "/tables/slot" + std::to_string(slot) + ".json");
    std::string line, text;
    while (std::getline(in, line))
        if (line.find_first_not_of(" \t") == std::string::npos || line.substr(line.find_first_not_of(" \t"), 2) != "//")
            text += line + "\n";
    const nlohmann::json record = nlohmann::json::parse(text).at("PurcData").at(index);
    return {record.at("DataInitialCost").get<float>(), record.at("DataCoefficient").get<float>(),
            record.at("needToFinish").get<int32_t>()};
}

float Single(const Record& r, int32_t exponent) {
    return r.initialCost * std::pow(r.coefficient, static_cast<float>(exponent));
}

float RunOf(const Record& r, int32_t owned, int32_t n) {
    return Single(r, owned) * (std::pow(r.coefficient, static_cast<float>(n)) - 1.0f) / (r.coefficient - 1.0f);
}

struct SlotPrices : ::testing::Test {
    fs::path data = fs::temp_directory_path() / ("hl-slot-prices-" + std::to_string(::getpid()));
    std::unique_ptr<Host> host;
    std::string part;  // the part's address in its slot panel

    void SetUp() override {
        fs::remove_all(data);
        AppOptions o;
        o.dataDir = data;
        o.contentDir = HL_CONTENT_DIR;
        o.manualClock = true;
        o.clockUtcTicks = ParseIso8601Utc("2026-03-01T10:00:00Z");
        host = std::make_unique<Host>(o);
        std::string error;
        ASSERT_TRUE(host->Start(error)) << error;
    }
    void TearDown() override {
        host.reset();
        fs::remove_all(data);
    }
    void Ok(const std::string& line) { ASSERT_EQ(host->Execute(line), "ok") << line; }
    std::string Get(const std::string& line) { return host->Execute(line); }
    float Float(const std::string& line) {
        const std::string answer = Get(line);
        EXPECT_EQ(answer.rfind("ok ", 0), 0u) << line << ": " << answer;
        return answer.size() > 3 ? std::stof(answer.substr(3)) : NAN;
    }
    // Into the laboratory, on the tab of `slot`.
    void OpenLab(int slot) {
        Ok("wait 2");
        ASSERT_EQ(Get("scene"), "ok 1");
        Ok("frames 3");
        Ok(slot == 1 ? "click /Canvas/CharacterButtons/Button"
                     : "click /Canvas/CharacterButtons/Button (" + std::to_string(slot - 1) + ")");
        Ok("frames 2");
    }
    // The price on the part's button and the one it charges: a balance of exactly that buys it.
    void ExpectPriceAndPay(float expected, int32_t ownedAfter, const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Float("get " + part + "#AnimalProduct.nextCost"), expected);
        EXPECT_EQ(Get("text " + part + "/BuyButton/Price"), "ok \"" + ShortenedText(expected) + "\"");
        std::ostringstream money;
        money.precision(9);
        money << "set @Money.money " << expected;
        Ok(money.str());
        Ok("frames 1");
        Ok("click " + part + "/BuyButton");
        EXPECT_EQ(Float("get @Money.money"), 0.0f);
        EXPECT_EQ(Get("get " + part + "#ProductClass.owned"), "ok " + std::to_string(ownedAfter));
        Ok("frames 1");
    }
};

TEST_F(SlotPrices, ShownAndChargedAcrossARelaunchAndARoomVisit) {
    struct Case {
        const char* container;
        int slot;
        size_t index;
        const char* partName;
        int32_t owned;
    };
    const Case cases[] = {
        {"CatContainer", 1, 0, "Head", 0},  {"DogContainer", 2, 3, "Fins", 0}, {"DogContainer", 2, 4, "Tail", 7},
        {"FlamingoContainer", 4, 2, "Neck", 1}, {"TurtleContainer", 5, 1, "Beak", 12},
        {"HorseContainer", 8, 6, "Hooves", 3},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        SCOPED_TRACE(std::string(c.container) + " " + c.partName + " from " + std::to_string(c.owned));
        const Record r = SlotRecord(c.slot, c.index);
        ASSERT_LT(c.owned + 14, r.needToFinish);
        const std::string name = c.container;
        Ok("pref set Scientist int " + std::to_string(c.slot));
        Ok("pref set " + name + " int " + std::to_string(c.slot));
        for (int s = 1; s <= c.slot; ++s) Ok("pref set SlotPanel" + std::to_string(s) + "unlocked int 1");
        Ok("pref set " + name + c.partName + " int " + std::to_string(c.owned));
        part = "/Canvas/Characters/SlotPanel" + std::to_string(c.slot) + "/Holder/" + name + "/" + c.partName;
        OpenLab(c.slot);

        int32_t k = c.owned;
        ExpectPriceAndPay(Single(r, k - 1), k + 1, "the first single after the start");
        ExpectPriceAndPay(Single(r, k + 1), k + 2, "the next single");

        Ok("pref save");
        Ok("relaunch");
        OpenLab(c.slot);
        k += 2;
        ExpectPriceAndPay(Single(r, k - 1), k + 1, "the first single after a relaunch");

        Ok("load 2");
        Ok("frames 3");
        Ok("load 1");
        Ok("frames 3");
        Ok(c.slot == 1 ? "click /Canvas/CharacterButtons/Button"
                       : "click /Canvas/CharacterButtons/Button (" + std::to_string(c.slot - 1) + ")");
        Ok("frames 2");
        k += 1;
        ExpectPriceAndPay(Single(r, k - 1), k + 1, "the first single after the tube room");
        ExpectPriceAndPay(Single(r, k + 1), k + 2, "the next single after the tube room");
        k += 2;

        // A run of ten from the current count: the sum of the singles, not started one step below.
        Ok("click /Canvas/WholeSaleButton");
        Ok("frames 1");
        ExpectPriceAndPay(RunOf(r, k, 10), k + 10, "a run of ten");
        Ok("click /Canvas/WholeSaleButton");
        Ok("click /Canvas/WholeSaleButton");
        Ok("frames 1");
        ExpectPriceAndPay(Single(r, k + 10), k + 11, "a single after the run");
    }
}

}  // namespace
}  // namespace hl
