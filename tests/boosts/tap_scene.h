// A small laboratory for the tap and progress-reward tests: the game manager with its income engine
// (switched off, so that the income per second is whatever a test sets), the balances, the analytics
// wrappers, the tap icon templates, one animal part whose owned count stands for every part, and
// helpers that add the tap button and the progress panels.
#pragma once

#include <string>

#include "../core/economy_fixture.h"
#include "boosts/tap_button.h"
#include "boosts/tap_like_icon_movement.h"
#include "core/diamond.h"
#include "core/gain_incoming.h"
#include "core/game_manager.h"
#include "core/money.h"
#include "core/product_class.h"
#include "platform/scene/animation.h"
#include "rewards/tap_reward_big.h"
#include "rewards/tap_reward_small.h"
#include "rewards/watching_ad_reward.h"
#include "rewards/watching_ad_reward_x10.h"
#include "services/design_events.h"
#include "services/param_events.h"

namespace hl::testing {

struct TapScene : EconomyFixture {
    static constexpr float kFrame = 1.0f / 60;

    GameManager* manager = nullptr;
    GainIncoming* income = nullptr;
    Money* money = nullptr;
    Diamond* diamond = nullptr;
    ProductClass* part = nullptr;
    SceneObject* canvas = nullptr;
    SceneObject* iconPanel = nullptr;

    void BuildEconomy() {
        SceneObject& root = scene->CreateRoot("GameManager");
        manager = &root.AddComponent<GameManager>();
        income = &root.AddComponent<GainIncoming>();
        income->SetEnabled(false);
        SceneObject& wrappers = scene->CreateRoot("Analytics");
        wrappers.AddComponent<DesignEvents>();
        wrappers.AddComponent<ParamEvents>();
        // Param events wait for their service to start, as the start scene does.
        analytics->Param().Start("ABCDEFGHIJ0123456789");

        canvas = &scene->CreateRoot("Canvas");
        SceneObject& balances = canvas->CreateChild("Balances");
        money = &balances.AddComponent<Money>();
        diamond = &balances.AddComponent<Diamond>();
        iconPanel = &canvas->CreateChild("IconPanel");
        SceneObject& templates = canvas->CreateChild("Templates");
        templates.SetActive(false);
        SceneObject& icons = templates.CreateChild("TapLikeIcons");
        SceneObject& dna = icons.CreateChild("TapDna");
        dna.hasRect = true;
        dna.AddComponent<Image>();
        dna.AddComponent<TapLikeIconMovement>();
        AddText(dna, "Amount");
        manager->tapLikeIcon = &icons;

        SceneObject& parts = scene->CreateRoot("CatContainer");
        part = &parts.CreateChild("Head").AddComponent<ProductClass>();
        part->initialRevenue = 1;
        income->productList.push_back(part);
    }

    TapButton& AddTapButton(SceneObject& parent) {
        SceneObject& o = parent.CreateChild("TapButton");
        o.hasRect = true;
        o.AddComponent<Image>();
        o.AddComponent<Button>();
        AddText(o, "Label");
        SceneObject& image = o.CreateChild("TapImage");
        image.AddComponent<AnimationPlayer>().SetController(
            {AnimatorState{.name = "Idle"}, AnimatorState{.name = "TapImageAnim"}});
        TapButton& tap = o.AddComponent<TapButton>();
        tap.gainIncoming = income;
        tap.tapImage = &image;
        return tap;
    }

    // A progress panel under a parent of its own, whose name forms its period key, and its target.
    template <class Panel>
    Panel& AddPanel(const std::string& parentName) {
        SceneObject& parent = canvas->CreateChild(parentName);
        SceneObject& target = parent.CreateChild("Target");
        target.transform.localPosition = {300, 0, 0};
        SceneObject& o = parent.CreateChild("Panel");
        o.transform.localPosition = {-600, 0, 0};
        Panel& panel = o.AddComponent<Panel>();
        panel.bar = &AddImage(o, "Bar");
        panel.watchingText = &AddText(o, "Count");
        panel.target = &target;
        return panel;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Step(kFrame);
    }
};

}  // namespace hl::testing
