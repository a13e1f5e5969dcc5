// A laboratory with every timed boost, both professors and the flying clock, built in code on the
// evolution fixture: the tap button, the boost cycle with the triple-tap, auto-tap and auto-upgrade
// buttons and their offer panels, the triple-income button on its arrival timer, the professor cycle
// with the tube and the gift, the selection screen, the clock with its panel, and animal containers.
#pragma once

#include "../evolution/evolution_fixture.h"
#include "boosts/auto_tap.h"
#include "boosts/auto_upgrade.h"
#include "boosts/boost_count_script.h"
#include "boosts/clock_boost.h"
#include "boosts/clock_boost_move.h"
#include "boosts/multipilier.h"
#include "boosts/multipilier_counter.h"
#include "boosts/professor_tube.h"
#include "boosts/proffesor_boosts.h"
#include "boosts/proffesor_gift.h"
#include "boosts/tap_button.h"
#include "boosts/tapx3.h"
#include "platform/scene/tween.h"
#include "ui/ui_strolling.h"

namespace hl::testing {

// Build creates and wires the whole scene but does not start it; Live, or a test's own GoLive,
// does that. A test can therefore change fields or saved values in between. The pointers own
// nothing: they are null before Build, and each Build sets them anew.
struct BoostLab : EvolutionFixture {
    // Sixty of these make one second of game time.
    static constexpr float kFrame = 1.0f / 60;

    GameManager* manager = nullptr;
    TapButton* tap = nullptr;
    SceneObject* canvas = nullptr;
    BoostCountScript* cycle = nullptr;
    Tapx3* tapx3 = nullptr;
    AutoTap* autoTap = nullptr;
    AutoUpgrade* autoUpgrade = nullptr;
    MultipilierCounter* arrival = nullptr;
    Multipilier* triple = nullptr;
    ProffesorBoosts* professors = nullptr;
    ProfessorTube* tube = nullptr;
    ProffesorGift* gift = nullptr;
    SceneObject* selectScreen = nullptr;
    ClockBoost* clockBoost = nullptr;
    ClockBoostMove* flight = nullptr;
    SceneObject* containers = nullptr;
    std::vector<SceneObject*> animals;  // the eight containers, each with two parts

    // A wandering button: 0 the gauge, 1 the flash, 2 the backdrop with the time, 3 the badge.
    template <class Boost>
    Boost& WanderingButton(SceneObject& parent, const std::string& name, const std::string& panelName) {
        // Needs canvas to be set already, because the offer panel hangs on the canvas and not on
        // the button. Boost must have the fields countImage, countdownTextBackGround,
        // uıCountDownText and panel.
        SceneObject& o = Ui(parent, name);
        o.transform.localPosition = {-400, 300, 0};
        o.AddComponent<Image>();
        o.AddComponent<Button>();
        o.AddComponent<UIStrolling>();
        Boost& boost = o.AddComponent<Boost>();
        // The order of creation gives the child indices listed above, so a new child may only be
        // added after these three and the badge.
        boost.countImage = &Ui(o, "Gauge").AddComponent<Image>();
        Ui(o, "Flash").AddComponent<Image>();
        SceneObject& backdrop = Ui(o, "Backdrop");
        // The time label sits inside the backdrop, so hiding the backdrop hides both.
        backdrop.SetActive(false);
        boost.countdownTextBackGround = &backdrop;
        boost.uıCountDownText = &Ui(backdrop, "Time").AddComponent<Text>();
        SceneObject& panel = Ui(*canvas, panelName);
        panel.transform.localPosition = {-900, 0, 0};
        panel.SetActive(false);
        boost.panel = &panel;
        return boost;
    }
    template <class Boost>
    void AddBadge(Boost& boost) {
        // Becomes child 3 only if it is the first child added after WanderingButton has returned.
        SceneObject& badge = Ui(boost.Object(), "Badge");
        badge.AddComponent<AnimationPlayer>().SetController({{"Idle"}, {"ExtraTimeSpriteAnim"}, {"ExtraTimeSpriteAnim2"}});
        badge.SetActive(false);
        boost.extraTimeSprite = &badge;
    }
    // A professor: a world object with its hit shape and animation, its panel, icon, label and badge.
    template <class P>
    P& AddProfessor(SceneObject& parent, const std::string& name, float x, const std::string& tag) {
        // P must have the fields iconSprite, countdownText, extraTimeSprite and button. The icon
        // and the opener hang on the canvas, so switching the professor's object off does not take
        // them along.
        SceneObject& o = parent.CreateChild(name);
        o.transform.localPosition = {x, -2, 0};
        o.tag = tag;
        o.AddComponent<Collider>().size = {1, 2, 1};
        // Both professors get this same controller, so the tube has the gift box states too.
        o.AddComponent<AnimationPlayer>().SetController(
            {{"Idle"}, {"Armature_ArmatureAction"}, {"GiftBox_Bot_GiftBox_BotAction", 1}, {"GiftBox_Top_GiftBox_BotAction", 2}});
        P& p = o.AddComponent<P>();
        SceneObject& icon = Ui(*canvas, name + "Icon");
        icon.SetActive(false);
        p.iconSprite = &icon;
        p.countdownText = &Ui(icon, "Time").AddComponent<Text>();
        SceneObject& badge = Ui(icon, "Badge");
        badge.AddComponent<AnimationPlayer>().SetController({{"Idle"}, {"ExtraTimeSpriteAnim2"}});
        badge.SetActive(false);
        p.extraTimeSprite = &badge;
        SceneObject& opener = Ui(*canvas, name + "Opener");
        p.button = &opener.AddComponent<Button>();
        return p;
    }

    // The order follows the wiring: the economy, lab and selector come first, then the canvas that
    // the Ui calls hang on, then the containers, tap button and clock that the boosts refer to,
    // then the professors that refer to the boosts, and last the manager that gets most of them.
    void Build() {
        // The slots below read animals by index from 0. Entries left by an earlier Build would
        // shift the new ones back and wire objects of the old scene.
        animals.clear();
        AddEconomy();
        AddLab();
        AddSelector();
        // The root must exist by now, from one of the three calls above, as the result is used at
        // once.
        manager = Active0().FindRoot("GameManager")->GetComponent<GameManager>();
        canvas = &scene->CreateRoot("Canvas");
        canvas->AddComponent<Canvas>();
        containers = &Ui(*canvas, "AnimalContainers");
        for (const std::string& name : AnimalContainerNames()) {
            SceneObject& c = AddContainer(*containers, name, 2);
            Configure(*c.Child(0), 10, 1.5f, 1, 50);
            Configure(*c.Child(1), 100, 1.5f, 5, 50);
            // The list is still empty for the first name only, so the first container starts
            // active and the others start off. This has to stay ahead of the push_back.
            c.SetActive(animals.empty());
            animals.push_back(&c);
        }
        SceneObject& tapObject = Ui(*canvas, "TapButton");
        tapObject.AddComponent<Image>();
        tapObject.AddComponent<Button>();
        Ui(tapObject, "Label").AddComponent<Text>();
        tap = &tapObject.AddComponent<TapButton>();
        tap->gainIncoming = income;

        SceneObject& camera = scene->CreateRoot("Main Camera");
        camera.transform.localPosition = {0, 0, -10};
        camera.AddComponent<Camera>().orthographicSize = 5;
        // The flying clock, a world object with its panel on the canvas.
        SceneObject& clockObject = scene->CreateRoot("Clock");
        clockObject.transform.localPosition = {4, 3, 0};
        clockObject.tag = "Clock";
        clockObject.AddComponent<Collider>().size = {1, 1, 1};
        clockBoost = &clockObject.AddComponent<ClockBoost>();
        flight = &clockObject.AddComponent<ClockBoostMove>();
        // The flight starts disabled, so the clock rests at (4, 3, 0) until something enables it.
        flight->SetEnabled(false);
        flight->akrep = &clockObject.CreateChild("Akrep");
        flight->yelkovan = &clockObject.CreateChild("Yelkovan");
        SceneObject& clockPanel = Ui(*canvas, "ClockPanel");
        clockPanel.SetActive(false);
        clockBoost->instantDnaClockPanel = &clockPanel;
        clockBoost->panelGaineedText = &Ui(clockPanel, "Gained").AddComponent<Text>();
        clockBoost->freeText = &Ui(clockPanel, "FreeText");
        clockBoost->adsButton = &Ui(clockPanel, "AdsButton");
        // These two buttons sit directly on the canvas, so they stay active while ClockPanel is
        // hidden.
        clockBoost->freeButton = &Ui(*canvas, "ClockFree").AddComponent<Button>();
        clockBoost->button = &Ui(*canvas, "ClockBonus").AddComponent<Button>();

        SceneObject& boosts = Ui(*canvas, "Boosts");
        cycle = &boosts.AddComponent<BoostCountScript>();
        // The cycle sits on the same object that it gets as fatherObject. The three wandering
        // buttons become its children 0, 1 and 2 in the order of the calls below.
        cycle->fatherObject = &boosts;
        tapx3 = &WanderingButton<Tapx3>(boosts, "Tapx3", "Tapx3Panel");
        autoTap = &WanderingButton<AutoTap>(boosts, "AutoTap", "AutoTapPanel");
        autoUpgrade = &WanderingButton<AutoUpgrade>(boosts, "AutoUpgrade", "AutoUpgradePanel");
        // The badges come before Mult3 and Mult3Icon, which then take indices 4 and 5 on the
        // triple tap. The auto upgrade gets no badge.
        AddBadge(*tapx3);
        AddBadge(*autoTap);
        tapx3->mult3Sprite = &Ui(tapx3->Object(), "Mult3");
        tapx3->mult3Sprite->SetActive(false);
        tapx3->mult3Icon = &Ui(tapx3->Object(), "Mult3Icon");
        SceneObject& panelTarget = Ui(*canvas, "PanelTarget");
        // The casts give the braced list a single element type; Tapx3* and AutoTap* alone would
        // not deduce to one.
        for (CycledBoost* b : {static_cast<CycledBoost*>(tapx3), static_cast<CycledBoost*>(autoTap)}) {
            b->target = &panelTarget;
            b->instantDnaClock = &clockObject;
            // Both start switched off, so a test that finds one active knows that the code under
            // test switched it on.
            b->Object().SetActive(false);
        }
        autoTap->tapButton = tapObject.GetComponent<Button>();
        autoTap->tapx3 = &tapx3->Object();
        autoUpgrade->character1Container = animals[0];
        // Pointers to the Ref fields, so that the loop assigns the fields themselves and not
        // copies.
        Ref<SceneObject>* upgradeSlots[] = {&autoUpgrade->character2Container, &autoUpgrade->character3Container,
                                            &autoUpgrade->character4Container, &autoUpgrade->character5Container,
                                            &autoUpgrade->character6Container};
        // Shifted by one because character1Container already has animals[0]: character2Container
        // gets animals[1] and character6Container gets animals[5]. The last two containers are not
        // given to the auto upgrade.
        for (size_t i = 0; i < 5; ++i) *upgradeSlots[i] = animals[i + 1];
        tap->tapx3 = tapx3;

        SceneObject& multPanel = Ui(*canvas, "MultipilierPanel");
        arrival = &multPanel.AddComponent<MultipilierCounter>();
        SceneObject& multButton = Ui(multPanel, "MultButton");
        multButton.transform.localPosition = {700, 400, 0};
        multButton.AddComponent<Image>();
        // Only the Button component is disabled; its object stays active.
        multButton.AddComponent<Button>().SetEnabled(false);
        triple = &multButton.AddComponent<Multipilier>();
        triple->countImage = &Ui(multButton, "Gauge").AddComponent<Image>();
        // Bound to no field; it keeps index 1 behind the gauge, as on the wandering buttons.
        Ui(multButton, "Flash");
        triple->uıCountDownText = &Ui(multButton, "Time").AddComponent<Text>();
        triple->mult3CountDownImage = &Ui(multButton, "RunGauge").AddComponent<Image>();
        triple->x3Image = &Ui(multButton, "X3");
        triple->playImage = &Ui(multButton, "Play");
        triple->descriptionText = &Ui(multButton, "Description");
        triple->x3ImageAfterPressed = &Ui(multButton, "X3Running");
        triple->x3ImageAfterPressed->SetActive(false);
        // Needs at least ten children under lab, in the order in which AddLab made them.
        triple->lightining1 = lab->Child(6);
        triple->lightining2 = lab->Child(7);
        triple->boostlightining1 = lab->Child(8);
        triple->boostlightining2 = lab->Child(9);
        SceneObject& multTarget = Ui(multPanel, "Target");
        // Lies 300 units left of the button's start at the same height. The restore test expects
        // the parked button at exactly this position.
        multTarget.transform.localPosition = {400, 400, 0};
        arrival->button = &multButton;
        arrival->target = &multTarget;

        selectScreen = &Ui(*canvas, "SelectCanvas");
        Ui(*selectScreen, "Box1").SetActive(false);
        Ui(*selectScreen, "Box2").SetActive(false);
        SceneObject& profs = scene->CreateRoot("Professors");
        professors = &profs.AddComponent<ProffesorBoosts>();
        // Differs from the 200 of a restart and the 140 that a restored discount sets, so a
        // counter still at 120 shows that nothing was restored.
        professors->counter = 120;
        professors->SelectCnvas = selectScreen;
        professors->instanceDnaClock = &clockObject;
        tube = &AddProfessor<ProfessorTube>(profs, "Tube", 4, "ProffesorTube");
        gift = &AddProfessor<ProffesorGift>(profs, "Gift", 3.16f, "ProffesorGift");
        // Third has no components. It follows Tube and Gift as child 2, and Particle comes after
        // it.
        profs.CreateChild("Third");
        tube->discountPanel = &Ui(*canvas, "DiscountPanel");
        tube->discountPanel->SetActive(false);
        gift->boostPanel = &Ui(*canvas, "GiftPanel");
        gift->boostPanel->SetActive(false);
        // The gift works on the very boosts the fixture points to, so its seconds show up there:
        // in the restore test, a gift of 20 s on 20 s left reads 40 s.
        gift->tapx3 = tapx3;
        gift->autoTap = autoTap;
        gift->MultipilierPanel = &multPanel;
        gift->tapButton = tapObject.GetComponent<Button>();
        gift->canvas = canvas;
        gift->particle = &profs.CreateChild("Particle");
        gift->particle->SetActive(false);
        Ref<SceneObject>* giftSlots[] = {&gift->character1Container, &gift->character2Container, &gift->character3Container,
                                         &gift->character4Container, &gift->character5Container, &gift->character6Container,
                                         &gift->character7Container, &gift->character8Container};
        // Unlike the auto upgrade, the gift gets all eight containers, without a shift:
        // character1Container is animals[0].
        for (size_t i = 0; i < 8; ++i) *giftSlots[i] = animals[i];

        // The manager gets the same instances, so a test can read what was restored through the
        // fixture's own pointers. The auto upgrade and the clock are not handed over.
        manager->proffesorBoosts = professors;
        manager->proffessorTube = tube;
        manager->proffesorGift = gift;
        manager->multipilierX3 = triple;
        manager->tapx3 = tapx3;
        manager->autoTap = autoTap;
    }
    // Returns the fixture's own scene without asking the engine, so Build can use it before the
    // scene is live.
    Scene& Active0() { return *scene; }

    void Frames(int n) {
        // Takes n short steps instead of one long one, so logic that counts frames runs n times.
        for (int i = 0; i < n; ++i) Step(kFrame);
    }
    // The two frames a fresh scene needs: wake and start, then its first update.
    void Live() {
        GoLive();
        Frames(2);
    }
};

}  // namespace hl::testing
