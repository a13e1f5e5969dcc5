// A small laboratory for the daily rewards, the lucky wheel and the instant rewards: the economy of
// the tap tests plus stand-ins for the boosts the rewards hand out, and builders for each feature's
// objects laid out as the laboratory lays them out.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "../boosts/tap_scene.h"
#include "core/reward_hooks.h"
#include "core/timed_boost.h"
#include "platform/scene/dev_log.h"
#include "platform/scene/world.h"
#include "platform/store/date_stamp.h"
#include "rewards/daily_incoming.h"
#include "rewards/easter_eggs.h"
#include "rewards/instant_diamond.h"
#include "rewards/instant_dna.h"
#include "rewards/lucky_wheel.h"
#include "rewards/selector.h"

namespace hl::testing {

// A timed boost that records the seconds of every start.
class BoostProbe : public TimedBoost {
    HL_COMPONENT(BoostProbe)
    std::vector<float> starts;
    void StartForSeconds(float seconds) override { starts.push_back(seconds); }
};

class CycleProbe : public BoostCycle {
    HL_COMPONENT(CycleProbe)
};

// An offer countdown that records how it was last switched.
class CountdownProbe : public Component, public OfferCountdown {
    HL_COMPONENT(CountdownProbe)
    std::vector<bool> switches;
    void SetCounting(bool on) override { switches.push_back(on); }
};

class ShineProbe : public Component, public ButtonDecoration {
    HL_COMPONENT(ShineProbe)
};

struct RewardsScene : TapScene {
    // The triple-income button under its offer countdown, and a professor's button under the cycle.
    BoostProbe* triple = nullptr;
    CountdownProbe* tripleOffer = nullptr;
    BoostProbe* professor = nullptr;
    CycleProbe* cycle = nullptr;
    SceneObject* x3Button = nullptr;
    SceneObject* professorButton = nullptr;

    void AddBoosts() {
        SceneObject& offer = canvas->CreateChild("MultipilierPanel");
        tripleOffer = &offer.AddComponent<CountdownProbe>();
        x3Button = &offer.CreateChild("X3Button");
        triple = &x3Button->AddComponent<BoostProbe>();
        SceneObject& professors = canvas->CreateChild("Professors");
        cycle = &professors.AddComponent<CycleProbe>();
        cycle->counterBool = true;
        professorButton = &professors.CreateChild("ProfessorButton");
        professor = &professorButton->AddComponent<BoostProbe>();
    }

    static Button& AddButton(SceneObject& parent, const std::string& name) {
        SceneObject& o = parent.CreateChild(name);
        o.hasRect = true;
        o.AddComponent<Image>();
        return o.AddComponent<Button>();
    }

    // The calendar: seven cells, each with its highlight, label, two decorations and claimed mark.
    DailyIncoming& AddDaily() {
        SceneObject& panel = canvas->CreateChild("DailyIncomingPanel");
        panel.SetActive(false);
        SceneObject& days = panel.CreateChild("Days");
        for (int d = 1; d <= 7; ++d) {
            SceneObject& cell = days.CreateChild("Day" + std::to_string(d));
            cell.CreateChild("Highlight").SetActive(false);
            AddText(cell, "Label").text = "Day " + std::to_string(d);
            cell.CreateChild("Picture");
            cell.CreateChild("Prize");
            cell.CreateChild("Claimed").SetActive(false);
        }
        SceneObject& congrats = canvas->CreateChild("CongratulationsPanel");
        congrats.SetActive(false);
        DailyIncoming& daily = canvas->AddComponent<DailyIncoming>();
        daily.dailyIncomingPanel = &panel;
        daily.daysPanel = &days;
        daily.claimButton = &AddButton(panel, "ClaimButton");
        daily.adButton = &AddButton(panel, "AdButton");
        daily.conguratulationsPanel = &congrats;
        daily.GetGiftButton = &AddButton(congrats, "GetGiftButton");
        daily.diamondImage = &congrats.CreateChild("Diamond");
        daily.freeSpinImage = &congrats.CreateChild("Spin");
        daily.x3MultImage = &congrats.CreateChild("X3");
        daily.giftImage = &congrats.CreateChild("Gift");
        daily.prizeCounText = &AddText(congrats, "Count");
        daily.prizeText = &AddText(congrats, "Kind");
        daily.X3Button = x3Button;
        daily.proffesorGiftButton = professorButton;
        return daily;
    }

    static constexpr float kRimRadius = 300;   // canvas pixels from the wheel's centre to a sector's
    static constexpr float kAreaRadius = 81;   // a little over half the distance between two sectors
    static constexpr float kPointerRadius = 4;

    // The wheel panel: twelve sector areas clockwise from the top (sector k rests under the pointer at
    // the angle (k - 1) x 30), the pointer with its Selector, the buttons and the prize panel.
    LuckyWheel& AddWheel() {
        SceneObject& holder = canvas->CreateChild("LuckyWheelPanel");
        SceneObject& panel = holder.CreateChild("Panel");
        panel.transform.localPosition = {1080, 0, 0};
        SceneObject& target = holder.CreateChild("Target");
        SceneObject& wheel = panel.CreateChild("Wheel");
        for (int k = 1; k <= 12; ++k) {
            const float a = (90.0f - static_cast<float>(k - 1) * 30.0f) * 3.14159265f / 180.0f;
            SceneObject& area = wheel.CreateChild(std::to_string(k));
            area.transform.localPosition = {kRimRadius * std::cos(a), kRimRadius * std::sin(a), 0};
            area.AddComponent<Collider2D>().radius = kAreaRadius;
        }
        SceneObject& pointer = panel.CreateChild("Pointer");
        pointer.transform.localPosition = {0, kRimRadius, 0};
        pointer.AddComponent<Collider2D>().radius = kPointerRadius;
        LuckyWheel& lucky = panel.AddComponent<LuckyWheel>();
        lucky.wheel = &wheel;
        lucky.spinButton = &AddButton(panel, "SpinButton").Object();
        lucky.diamondButton = &AddButton(panel, "DiamondButton").Object();
        lucky.adButton = &AddButton(panel, "AdButton").Object();
        lucky.panel = &panel;
        lucky.target = &target;
        lucky.spinButtonText = &AddText(panel, "SpinText");
        lucky.timeToGetSpin = &AddText(panel, "TimeText");

        SceneObject& prizes = canvas->CreateChild("WheelPrizePanel");
        prizes.SetActive(false);
        Selector& s = pointer.AddComponent<Selector>();
        s.luckyWheel = &lucky;
        s.claimButton = &AddButton(prizes, "ClaimButton");
        s.conguratulationsPanel = &prizes;
        s.diamondImage = &prizes.CreateChild("Diamond");
        s.freeSpinImage = &prizes.CreateChild("Spin");
        s.x3MultImage = &prizes.CreateChild("X3");
        s.discountImage = &prizes.CreateChild("Discount");
        s.instantDnaImage = &prizes.CreateChild("Dna");
        s.prizeCounText = &AddText(prizes, "Count");
        s.prizeText = &AddText(prizes, "Kind");
        s.X3Button = x3Button;
        s.proffesorTubeButtton = professorButton;
        selector = &s;
        return lucky;
    }
    Selector* selector = nullptr;

    // The phrases the wheel's texts are made of, as the laboratory's English catalog has them.
    void AddWheelPhrases() {
        for (auto [key, text] : {std::pair{"free.spin", "Free Spin"}, {"diamonds", "Diamonds"}, {"sec", "sec"},
                                 {"multiplier", "Multiplier"}, {"discount", "Discount"}, {"spin.left", "Spin Left"}})
            engine->Texts().Add("en", key, text);
    }

    // The next start of the app: a fresh engine and scene on the same store and clock.
    void SetUpKeepingStore() {
        engine.reset();
        analytics = MakeRecordingAnalytics(*gameThread);
        scene = std::make_unique<Scene>("test", 1);
        EngineOptions o;
        o.store = store;
        o.clock = clock;
        o.analytics = analytics;
        o.gameThread = gameThread;
        o.seed = 1234;
        engine = std::make_unique<Engine>(std::move(o));
    }

    std::string LocalNow() const { return LocalStampNow(*clock); }
    // A local stamp `seconds` before now.
    std::string LocalStampAgo(double seconds) {
        clock->Advance(-seconds);
        std::string s = LocalStampNow(*clock);
        clock->Advance(seconds);
        return s;
    }
    std::string UtcStampAgo(double seconds) {
        clock->Advance(-seconds);
        std::string s = UtcStampNow(*clock);
        clock->Advance(seconds);
        return s;
    }
};

}  // namespace hl::testing
