/*
 * Start opens the box, which hides the game's main objects and disables Money, and each press of
 * the spin button then runs Reveal. The first press spins the mom reel and swaps in the dad reel;
 * the second spins that one and goes on to ChoiceStep. There the animal is either confirmed at
 * once or offered beside a new draw. Both ways out, ConfirmAnimal and a successful
 * SelectNewAnimal, end in CloseBox, which brings the main objects back.
 */
#include "evolution/box_selector.h"

#include "core/money.h"
#include "evolution/evolution_support.h"
#include "evolution/loop_list.h"
#include "evolution/random_select_manager.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(BoxSelector);

namespace {
// The time from starting a reel to showing its parent animal. The second press adds one more
// second, so the choice comes 5.5 seconds after it.
constexpr float kReelSeconds = 4.5f;
bool IsFixedAnimalBox(const SceneObject* box) {
    // The whole name is compared, suffix included; a match keeps ChoiceStep from offering another
    // draw.
    return box && (box->name == "FlamingoBoxSelectCanvas (Clone)" || box->name == "HorseBoxSelectCanvas (Clone)");
}
}  // namespace

void BoxSelector::Start() {
    if (selectButton) selectButton->onClick.AddListener([this] { SelectButtonClicked(); });
    OpenBox();
}

// selectTime stays 1 after the second spin, so it cannot tell a waiting dad reel from a finished
// one; the dad picture's state decides that.
void BoxSelector::Update(float) {
    // Once the dad shows, both spins are done: the title names the pair instead of asking for a spin.
    const bool bothShown = beeImage && beeImage->ActiveSelf();
    if (numberText)
        numberText->text = Eng().Texts().Get(bothShown ? "pair.ready" : selectTime == 0 ? "mom.select" : "dad.select");
}

void BoxSelector::SelectButtonClicked() { StartRoutine(Reveal()); }

void BoxSelector::Spin(SceneObject* reel) {
    if (!reel) return;
    // Enabling the LoopList starts the reel. Reveal waits by time and not for the reel, so a reel
    // without this component still leads to its result.
    if (auto* loop = reel->GetComponent<LoopList>()) loop->SetEnabled(true);
}

TimedRoutine BoxSelector::Reveal() {
    PlayEffectIfSoundOn(Eng(), "luckywheelkesilmis");
    // Disabled before the wait, so that a second press cannot start another Reveal while this one
    // is suspended.
    if (selectButton) selectButton->interactable = false;
    if (selectTime == 0) {
        Spin(scrollListScript1.get());
        co_await Wait(kReelSeconds);
        SetShown(MomParticle.get(), true);
        SetShown(catImage.get(), true);
        // Set before the button works again, so the next press takes the dad branch.
        selectTime = 1;
        if (selectButton) selectButton->interactable = true;
        SetShown(scrollList1.get(), false);
        SetShown(scrollList2.get(), true);
        co_return;
    }
    Spin(scrollListScript2.get());
    co_await Wait(kReelSeconds);
    SetShown(DadParticle.get(), true);
    SetShown(beeImage.get(), true);
    // Nothing is left to spin: the spin button goes rather than resting greyed.
    if (selectButton) SetShown(&selectButton->Object(), false);
    co_await Wait(1.0f);
    ChoiceStep();
}

void BoxSelector::ChoiceStep() {
    RandomSelectManager* manager = RandomSelectManager::instance.get();
    if (!manager) return;
    if (manager->order == 1) {
        ConfirmAnimal();
        return;
    }
    if (selectButton) SetShown(&selectButton->Object(), false);
    const std::vector<std::string>* list = manager->ListHolding(manager->random);
    // The list still holds the drawn animal, so a size of 2 means one alternative and a size of 1
    // means none. The first slot has already returned above with its animal confirmed.
    if (!IsFixedAnimalBox(Object().Parent()) && manager->order > 1 && list && list->size() > 1) {
        if (selectNewAnimalButton) SetShown(&selectNewAnimalButton->Object(), true);
        if (confirmAnimalButton) {
            SetShown(&confirmAnimalButton->Object(), true);
            confirmAnimalButton->onClick.AddListener([this] { ConfirmAnimal(); });
        }
        return;  // the player chooses
    }
    if (confirmAnimalButtonMiddle) {
        SetShown(&confirmAnimalButtonMiddle->Object(), true);
        confirmAnimalButtonMiddle->onClick.AddListener([this] { ConfirmAnimal(); });
    }
    ConfirmAnimal();
}

void BoxSelector::ConfirmAnimal() {
    // One confirmation per box, however many confirm buttons are bound to it.
    if (confirmed_) return;
    // Set before the saved counter is raised, so a repeated call cannot count the box twice.
    confirmed_ = true;
    PrefStore& store = Eng().Store();
    store.SetInt("Scientist", store.GetInt("Scientist", 0) + 1);
    if (RandomSelectManager::instance) RandomSelectManager::instance->ConfirmAnimal(RandomSelectManager::instance->random);
    CloseBox();
}

void BoxSelector::SelectNewAnimal() {
    RandomSelectManager* manager = RandomSelectManager::instance.get();
    if (!manager || confirmed_) return;
    std::vector<std::string>* list = manager->ListHolding(manager->random);
    if (!list) return;
    // A copy is needed: the name is used after the erase and after the new draw, when the
    // manager's own string may have changed.
    const std::string skipped = manager->random;
    list->erase(std::find(list->begin(), list->end(), skipped));
    manager->passedAnimalsList.push_back(skipped);
    // The skipped name has to leave its list before this call, or it could be drawn again at once.
    // If the draw fails, both list changes are undone, though the name returns to the end of its
    // list and not to its old place.
    SceneObject* next = manager->SelectRandomBoxSelect();
    if (!next) {  // nothing else to draw: the skipped animal stays on offer
        manager->passedAnimalsList.pop_back();
        list->push_back(skipped);
        return;
    }
    next->SetActive(true);
    CloseBox();
}

void BoxSelector::OpenBox() {
    SetShown(canvas.get(), false);
    SetShown(gameManager.get(), false);
    // Disables the Money component while the box is open; CloseBox enables it again.
    if (Money::Instance) Money::Instance->SetEnabled(false);
    SetShown(lab.get(), false);
    SetShown(Object().Parent(), true);
}

// Reverses each step of OpenBox, so the two must change together, or something would stay hidden
// or disabled after the box. The box itself is the parent of this object, and the parent is what
// gets hidden.
void BoxSelector::CloseBox() {
    SetShown(canvas.get(), true);
    SetShown(gameManager.get(), true);
    if (Money::Instance) Money::Instance->SetEnabled(true);
    SetShown(lab.get(), true);
    SetShown(Object().Parent(), false);
}

void BoxSelector::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("selectButton", selectButton);
    f.Ref("numberText", numberText);
    f.Field("selectTime", selectTime);
    f.Ref("canvas", canvas);
    f.Ref("gameManager", gameManager);
    f.Ref("lab", lab);
    f.Ref("MomParticle", MomParticle);
    f.Ref("DadParticle", DadParticle);
    f.Ref("catImage", catImage);
    f.Ref("beeImage", beeImage);
    f.Ref("scrollList1", scrollList1);
    f.Ref("scrollList2", scrollList2);
    f.Ref("scrollListScript1", scrollListScript1);
    f.Ref("scrollListScript2", scrollListScript2);
    f.Ref("confirmAnimalButton", confirmAnimalButton);
    f.Ref("selectNewAnimalButton", selectNewAnimalButton);
    f.Ref("confirmAnimalButtonMiddle", confirmAnimalButtonMiddle);
    f.Action("SelectButtonClicked", &BoxSelector::SelectButtonClicked);
    f.Action("ConfirmAnimal", &BoxSelector::ConfirmAnimal);
    f.Action("SelectNewAnimal", &BoxSelector::SelectNewAnimal);
    f.Action("OpenBox", &BoxSelector::OpenBox);
    f.Action("CloseBox", &BoxSelector::CloseBox);
}

}  // namespace hl
