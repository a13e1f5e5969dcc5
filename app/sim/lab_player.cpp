/*
 * Plays the laboratory through a Host, finding scene objects by name, clicking their buttons and
 * running frames of a fixed length. FirstLaunch and CloseFor bring the laboratory scene up; after
 * that the tapping, buying, tending and claiming methods act on it, and Read sums up where the
 * game stands. Those acting methods start with Refresh, which keeps the found objects until the
 * engine or scene changes. Progress of the slots is read from the game's store, while prices and
 * money come from live components. The frame counter doubles as the player's clock, deciding when
 * bonus buttons are looked for again.
 */
#include "app/sim/lab_player.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "boosts/tap_button.h"
#include "core/diamond.h"
#include "core/gain_incoming.h"
#include "core/level_script.h"
#include "core/money.h"
#include "core/product_class.h"
#include "evolution/animal_product.h"
#include "evolution/box_selector.h"
#include "evolution/unlock_character_button.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/input.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/ui.h"
#include "services/ad_button.h"

namespace hl {

namespace {

// Launch and relaunch run frames until the loader reports this index, and Features() probes
// nothing before it is active.
constexpr int kLaboratoryIndex = 1;

// Serves both as an object name under Canvas/Characters and as the start of a store key: slot 3
// gives "SlotPanel3" and "SlotPanel3unlocked". A change here affects both lookups.
std::string SlotName(int slot) { return "SlotPanel" + std::to_string(slot); }

// The bonus features an engaged player takes, by the components each adds to the laboratory.
std::vector<FeatureProbe> BonusFeatures() {
    // The type names are matched as exact text, so their spelling must stay as it is. One type
    // present is enough for its feature to count as found.
    return {
        {"triple income", {"Multipilier", "MultipilierCounter"}},
        {"triple tap", {"Tapx3"}},
        {"auto tap", {"AutoTap"}},
        {"auto upgrade", {"AutoUpgrade"}},
        {"professors", {"ProffesorGift", "ProffesorBoosts", "ProfessorTube"}},
        {"clock visits", {"ClockBoost", "FreeMultipiler"}},
        {"daily rewards", {"DailyIncoming"}},
        {"lucky wheel", {"LuckyWheel"}},
        {"instant rewards", {"InstantDna", "InstantDiamond"}},
        {"progress rewards", {"TapRewardSmall", "TapRewardBig", "WatchingAdReward", "WatchingAdRewardX10"}},
        {"bonus claims", {"AdButton"}},
    };
}

}  // namespace

// frameTime must be above zero: FirstLaunch and ClaimBonuses divide by it to turn seconds into
// frames.
LabPlayer::LabPlayer(Host& host, float frameTime) : host_(host), frameTime_(frameTime) {}

Engine& LabPlayer::Eng() const { return host_.App().Eng(); }
Scene* LabPlayer::ActiveScene() const { return Eng().ActiveScene(); }

// Every frame the player runs goes through here, so frames_ stays a true count for the half-minute
// check in ClaimBonuses. The count must not be negative, since it is added as an unsigned number.
void LabPlayer::Frames(int count) {
    GameApp& app = host_.App();
    for (int i = 0; i < count; ++i) app.Frame(frameTime_);
    frames_ += static_cast<uint64_t>(count);
}

// Each wait is bounded, so a game that gets stuck ends in false with a message and not in an
// endless loop: at most 100 frames for the scene, then at most 60 rounds of about one second for
// the draw.
bool LabPlayer::FirstLaunch(std::string& error) {
    // The start scene hands over to the laboratory; a new player's two presses end the intro.
    for (int i = 0; i < 100 && Eng().Loader().ActiveIndex() != kLaboratoryIndex; ++i) Frames(1);
    if (Eng().Loader().ActiveIndex() != kLaboratoryIndex) {
        error = "the laboratory did not open after the start scene";
        return false;
    }
    Frames(2);
    for (int press = 0; press < 2; ++press) {
        // The intro is ended with pointer commands at a screen position, as there is no Button
        // here for Press to aim at.
        host_.Execute("pointer down 540 960");
        host_.Execute("pointer up 540 960");
        Frames(2);
    }
    // The first animal's draw: the box is answered like any other draw.
    for (int second = 0; second < 60 && Eng().Store().GetInt("Scientist", 0) < 1; ++second) {
        HandleDraw();
        // Rounded, not cut off: 1/60 as a float is slightly too large, so the division gives about
        // 59.99999, which truncation would turn into 59 frames.
        Frames(static_cast<int>(std::lround(1.0 / frameTime_)));
    }
    // The loop above also ends when its rounds run out, so the store is asked again to tell the
    // two cases apart.
    if (Eng().Store().GetInt("Scientist", 0) < 1) {
        error = "the first animal's draw did not finish";
        return false;
    }
    return true;
}

// The clock moves between the pause and the relaunch, so the game starts again with the time away
// already passed. The seconds are written with six decimals: 3600 becomes "clock advance
// 3600.000000".
bool LabPlayer::CloseFor(double seconds, std::string& error) {
    host_.Execute("pause");
    host_.Execute("clock advance " + std::to_string(seconds));
    const std::string answer = host_.Execute("relaunch");
    if (answer != "ok") {
        error = answer;
        return false;
    }
    // A new engine may be allocated at the old one's address, and then comparing pointers in
    // Refresh would keep objects of the closed game. Null matches no engine, so the next Refresh
    // looks everything up again.
    cachedEngine_ = nullptr;
    for (int i = 0; i < 100 && Eng().Loader().ActiveIndex() != kLaboratoryIndex; ++i) Frames(1);
    if (Eng().Loader().ActiveIndex() != kLaboratoryIndex) {
        error = "the laboratory did not open again after a relaunch";
        return false;
    }
    Frames(3);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The laboratory's objects

SceneObject* LabPlayer::Find(std::initializer_list<std::string_view> path) const {
    // Goes down one level per name and takes the first match without backtracking: if two siblings
    // share a name, the second is not searched when the first lacks the rest of the path. Inactive
    // objects match too, so hidden panels can be found in advance.
    Scene* scene = ActiveScene();
    if (!scene || path.size() == 0) return nullptr;
    SceneObject* current = nullptr;
    for (std::string_view name : path) {
        SceneObject* next = nullptr;
        const auto& list = current ? current->Children() : scene->Roots();
        for (const auto& o : list)
            if (o->name == name && !o->DestroyPending()) {
                next = o.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return current;
}

Button* LabPlayer::ButtonAt(std::initializer_list<std::string_view> path) const {
    SceneObject* o = Find(path);
    return o ? o->GetComponent<Button>() : nullptr;
}

void LabPlayer::Refresh() {
    // An empty tapButton_ also forces a new lookup, so a scene still without its tap button is
    // searched at each call until the button appears.
    if (cachedEngine_ == &Eng() && cachedScene_ == ActiveScene() && tapButton_) return;
    cachedEngine_ = &Eng();
    cachedScene_ = ActiveScene();
    // Zero stands for no known panel, so the next ShowSlotPanel for a slot above 1 presses its tab
    // again.
    shownSlot_ = 0;
    tapButton_ = ButtonAt({"Canvas", "Taps", "TapButton"});
    finishPanel_ = Find({"Canvas", "AnimalFinishPanel"});
    offerPanel_ = Find({"Canvas", "CompleteOfferPanel"});
    offlinePanel_ = Find({"Popups", "GainedMoneyPanel"});
    levelDiamondPanel_ = Find({"Popups", "LevelPanels", "LevelUpDiamondPanel"});
    levelDnaPanel_ = Find({"Popups", "LevelPanels", "LevelUpDNAPanel"});
    levelGainPanel_ = Find({"Popups", "LevelPanels", "LevelUpGainPanel"});
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        SceneObject* panel = Find({"Canvas", "Characters", SlotName(slot)});
        locks_[slot] = panel ? panel->GetComponent<UnlockCharacterButton>() : nullptr;
        parts_[slot].clear();
    }
    FindBonusButtons(/*sceneChanged=*/true);
}

void LabPlayer::FindBonusButtons(bool sceneChanged) {
    // Set even when the walk below is skipped, so an unchanged tree is not checked again until
    // another half minute has passed.
    bonusButtonsFoundAt_ = frames_;
    Scene* scene = ActiveScene();
    // The same tree, with the same features known, holds the same buttons: walked again only when
    // either changed.
    const bool featuresKnown = featuresProbed_;
    if (!sceneChanged && scene && scene->TreeVersion() == bonusButtonsTreeVersion_ &&
        featuresKnown == bonusButtonsFeaturesKnown_)
        return;
    // Emptied before the scene is tested, so without a scene no button of an earlier one is left
    // to press.
    bonusButtons_.clear();
    offerButtons_.clear();
    if (!scene) return;
    for (AdButton* ad : scene->ComponentsOfType<AdButton>(true))
        if (auto* b = ad->Object().GetComponent<Button>()) bonusButtons_.push_back(b);
    // A feature's own button (a boost flying in, the wheel's or the calendar's opener) opens its
    // offer; the bonus claim inside the offer then pays it. One walk finds every feature type's
    // buttons, kept by feature and type, each in scene order.
    std::unordered_map<std::string_view, std::vector<size_t>> slotsOfType;
    // Each type of a found feature gets its own list number, in feature order. With only triple
    // income and triple tap found, "Multipilier" is 0, "MultipilierCounter" 1 and "Tapx3" 2. The
    // map's keys are views into the strings of features_, so these loops must go by reference.
    size_t slots = 0;
    for (const FeatureProbe& feature : Features()) {
        if (!feature.found) continue;
        for (const std::string& type : feature.componentTypes)
            if (type != "AdButton") slotsOfType[type].push_back(slots++);
    }
    std::vector<std::vector<OfferButton>> found(slots);
    auto visit = [&](auto& self, SceneObject& o) -> void {
        for (const auto& c : o.Components()) {
            auto it = slotsOfType.find(c->TypeName());
            // The object's first component of the type counts, as GetComponentByType finds it.
            if (it == slotsOfType.end() || o.GetComponentByType(c->TypeName()) != c.get()) continue;
            // An object with an AdButton already has its button in bonusButtons_; listing it here
            // too would let ClaimBonuses press it twice in one call.
            if (auto* b = o.GetComponent<Button>(); b && !o.GetComponent<AdButton>())
                for (size_t slot : it->second)
                    found[slot].push_back({b, c.get(), FieldTable::Of(*c).FindField("clickCountDownBool")});
        }
        for (const auto& child : o.Children()) self(self, *child);
    };
    for (const auto& r : scene->Roots()) visit(visit, *r);
    // Joined by list number, so offers are pressed in feature order wherever they stand in the
    // tree.
    for (auto& list : found) offerButtons_.insert(offerButtons_.end(), list.begin(), list.end());
    // Read after the walk: asking for the features may itself be the first look at the tree.
    bonusButtonsTreeVersion_ = scene->TreeVersion();
    bonusButtonsFeaturesKnown_ = featuresProbed_;
}

// A feature with a click window (the boosts) is offered only while that window counts; the others
// whenever their button can be pressed.
bool LabPlayer::Offered(const OfferButton& offer) {
    // A feature that is gone offers nothing, and one without the window field is left to the
    // Pressable test. A field that does not hold a bool counts as a closed window.
    Component* feature = offer.feature.get();
    if (!feature) return false;
    if (!offer.window) return true;
    const Value v = offer.window->get(*feature);
    const bool* counting = v.As<bool>();
    return counting && *counting;
}

const std::vector<FeatureProbe>& LabPlayer::Features() {
    // Probed once, and CloseFor does not reset it, so the answers are kept over a relaunch. Until
    // the laboratory is active the list is returned empty and FindBonusButtons collects no offers.
    if (!featuresProbed_ && Eng().Loader().ActiveIndex() == kLaboratoryIndex) {
        // Asked the way any tool asks the game: a component type the laboratory has no copy of
        // answers "no component".
        features_ = BonusFeatures();
        for (FeatureProbe& feature : features_)
            for (const std::string& type : feature.componentTypes)
                if (host_.Execute("get @" + type + "#0").rfind("ok", 0) == 0) feature.found = true;
        featuresProbed_ = true;
    }
    return features_;
}

// ---------------------------------------------------------------------------------------------
// Presses

bool LabPlayer::Pressable(const Button* b) {
    // Accepts null, so callers can pass on the result of a failed lookup unchecked.
    return b && b->Object().ActiveInHierarchy() && !b->Object().DestroyPending() && b->IsEnabled() && b->interactable;
}

// Clicks the button itself, with no pointer position involved. True means the click was sent, not
// that the game granted what it asked for.
bool LabPlayer::Press(Button* b) {
    if (!Pressable(b)) return false;
    Eng().UiEvents().Click(*b);
    return true;
}

bool LabPlayer::PressShown(SceneObject* panel, std::string_view child) {
    if (!panel || !panel->ActiveInHierarchy()) return false;
    SceneObject* window = nullptr;
    // With several children named "Window" the last one is used, whereas below the first child
    // with the wanted name decides, even if its press is refused.
    for (const auto& c : panel->Children())
        if (c->name == "Window") window = c.get();
    if (!window) return false;
    for (const auto& c : window->Children())
        if (c->name == child) return Press(c->GetComponent<Button>());
    return false;
}

bool LabPlayer::Tap() {
    Refresh();
    if (!Press(tapButton_.get())) return false;
    ++taps_;
    return true;
}

// The buy panels of a slot's animal, found again when the slot gets its animal or loses it.
const std::vector<Ref<AnimalProduct>>& LabPlayer::PartsOf(int slot) {
    auto& parts = parts_[slot];
    // One lost part is enough to collect the whole list again. A slot without an animal has an
    // empty list, so it is searched at each call.
    const bool stale = parts.empty() || std::any_of(parts.begin(), parts.end(), [](const auto& p) { return !p; });
    if (!stale) return parts;
    parts.clear();
    SceneObject* holder = Find({"Canvas", "Characters", SlotName(slot), "Holder"});
    if (holder && holder->ChildCount() > 0)
        for (const auto& part : holder->Child(0)->Children())
            if (auto* product = part->GetComponent<AnimalProduct>()) parts.push_back(product);
    return parts;
}

// Returns the number of purchases pressed, each costing one frame of the budget; a frame spent on
// switching tabs is not counted. With 100 money and parts at 30 and 50, the 30 goes first; if it
// then costs 60, the 50 follows, and with 20 left and both dearer the loop ends.
int LabPlayer::BuyCheapest(int frameBudget) {
    Refresh();
    const int slot = SlotInProgress();
    if (slot == 0 || !Money::Instance) return 0;
    const auto& parts = PartsOf(slot);
    // Must come before the presses: Pressable refuses a button whose panel is inactive.
    ShowSlotPanel(slot);
    int used = 0;
    while (used < frameBudget) {
        AnimalProduct* best = nullptr;
        for (const auto& ref : parts) {
            AnimalProduct* part = ref.get();
            if (!part || part->isFinish) continue;
            // On equal prices the earlier part is kept, so the choice does not vary between runs.
            if (!best || part->nextCost < best->nextCost) best = part;
        }
        if (!best || Money::Instance->money < best->nextCost || !Press(best->button.get())) break;
        Frames(1);  // the panel prices its next press in its frame
        ++used;
    }
    return used;
}

void LabPlayer::ShowSlotPanel(int slot) {
    if (shownSlot_ == slot) return;
    // The tabs under the slot panels: "Button (k)" opens slot k + 1; slot 1 shows at start.
    if (slot > 1) {
        Button* tab = ButtonAt({"Canvas", "CharacterButtons", "Button (" + std::to_string(slot - 1) + ")"});
        // Leaves shownSlot_ unchanged when the tab refuses the press, so the next call tries
        // again.
        if (!Press(tab)) return;
        Frames(1);  // a panel first shown now starts in the next frame
    }
    shownSlot_ = slot;
}

void LabPlayer::HandleDraw() {
    Scene* scene = ActiveScene();
    if (!scene) return;
    for (BoxSelector* box : scene->ComponentsOfType<BoxSelector>(false)) {
        // At most one press per box and call: confirming is tried only when selecting is not
        // possible, so a draw takes several calls with frames between them.
        if (Press(box->selectButton.get())) continue;
        Press(box->confirmAnimalButton.get());
    }
}

void LabPlayer::TendPlain() {
    Refresh();
    // After a finished animal is claimed, the other panels and the next unlock wait for a later
    // call.
    if (PressShown(finishPanel_.get(), "ClaimButton")) return;
    PressShown(offerPanel_.get(), "CloseButton");
    PressShown(offlinePanel_.get(), "ClaimButton");
    PressShown(levelDiamondPanel_.get(), "ClaimButton");
    PressShown(levelDnaPanel_.get(), "ClaimButton");
    PressShown(levelGainPanel_.get(), "ClaimButton");
    // A draw hides the laboratory's screen while its box is shown.
    if (!tapButton_ || !tapButton_->Object().ActiveInHierarchy()) HandleDraw();
    // A new slot is bought only when no unlocked slot is still unfinished.
    if (SlotInProgress() == 0) UnlockNextSlot();
}

void LabPlayer::UnlockNextSlot() {
    int next = 0;
    // Stops at the lowest locked slot. It starts at 2 because slot 1 opens through the first draw,
    // not for money.
    for (int slot = 2; slot <= kSlotCount && !next; ++slot)
        if (!SlotUnlocked(slot)) next = slot;
    if (!next || !locks_[next] || !Money::Instance) return;
    if (Money::Instance->money < locks_[next]->needMoney) return;
    // The lock's button can be pressed only while its panel is active, so the panel is brought up
    // first.
    ShowSlotPanel(next);
    if (Press(locks_[next]->button.get())) {
        shownSlot_ = 0;
        Frames(1);
        HandleDraw();
    }
}

int LabPlayer::ClaimBonuses() {
    Refresh();
    int claimed = 0;
    // New offers come with new objects: look again every half minute of play.
    if (frames_ - bonusButtonsFoundAt_ >= static_cast<uint64_t>(30 / frameTime_)) FindBonusButtons(/*sceneChanged=*/false);
    // Openers go before the claims, so a claim that becomes pressable at once is taken in the same
    // call. Their presses are not counted; only those on bonusButtons_ add to claims_.
    for (const OfferButton& offer : offerButtons_)
        if (Pressable(offer.button.get()) && Offered(offer)) Press(offer.button.get());
    for (const auto& ref : bonusButtons_)
        if (Press(ref.get())) ++claimed;
    claims_ += claimed;
    return claimed;
}

// ---------------------------------------------------------------------------------------------
// Reading the game

bool LabPlayer::SlotFinished(int slot) {
    // The slot number leads the key, as in "3Orderfinish"; a key not yet written counts as
    // unfinished.
    return Eng().Store().GetInt(std::to_string(slot) + "Orderfinish", 0) == 1;
}

bool LabPlayer::SlotUnlocked(int slot) {
    if (slot == 1) return Eng().Store().GetInt("Scientist", 0) >= 1;
    return Eng().Store().GetInt(SlotName(slot) + "unlocked", 0) == 1;
}

double LabPlayer::UnlockPrice(int slot) {
    Refresh();
    // Zero also stands for a slot out of range or without a lock component, so it does not mean
    // the slot is free.
    return slot >= 1 && slot <= kSlotCount && locks_[slot] ? locks_[slot]->needMoney : 0;
}

int LabPlayer::SlotInProgress() {
    // Slots count from 1, which leaves 0 free to mean none: BuyCheapest then buys nothing and
    // TendPlain tries to unlock the next slot.
    for (int slot = 1; slot <= kSlotCount; ++slot)
        if (SlotUnlocked(slot) && !SlotFinished(slot)) return slot;
    return 0;
}

LabReading LabPlayer::Read() {
    Refresh();
    LabReading r;
    if (Money::Instance) r.dna = Money::Instance->money;
    if (GainIncoming* gain = GainIncoming::instance.get()) {
        // The cast comes before the multiplication, so large gains are multiplied as doubles.
        r.incomePerSecond = static_cast<double>(gain->gains) * gain->multipilier;
        for (const auto& product : gain->productList)
            if (product) r.partsOwned += product->owned;
    }
    if (Diamond::Instance) r.diamonds = Diamond::Instance->numberOfDiamond;
    if (LevelScript::Instance) r.level = LevelScript::Instance->level;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        r.slotsFinished += SlotFinished(slot) ? 1 : 0;
        r.slotsUnlocked += SlotUnlocked(slot) ? 1 : 0;
    }
    // Until the game has stored a multiplier, the reading is 1, which changes nothing when
    // multiplied.
    r.multiplier = Eng().Store().GetFloat("AnimalCompletedMultipilier", 1.0f);
    return r;
}

}  // namespace hl
