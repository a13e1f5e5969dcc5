/*
 * Turns the sector under the pointer into a prize the player can claim. FixedUpdate waits for the
 * wheel's isStoppped, picks the overlapping sector nearest to the pointer and passes it to
 * ReadSector, which shows the prize and binds its grant to the claim button. Nothing is paid until
 * that button is pressed, and the grant then unbinds itself through AfterGrant. The flag is
 * lowered whether or not a sector was found, so one stop is read once.
 */
#include "rewards/selector.h"

#include <array>
#include <string>

#include "core/diamond.h"
#include "core/game_manager.h"
#include "core/money.h"
#include "core/reward_hooks.h"
#include "core/timed_boost.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "rewards/lucky_wheel.h"
#include "rewards/reward_support.h"

namespace hl {

HL_REGISTER_COMPONENT(Selector);

namespace {

// A new kind needs an image line in ShowSector and a case in BindGrant; without the case its claim
// would pay nothing.
enum class WheelPrizeKind { Diamonds, Spins, Dna, TripleIncome, Discount };

// One sector. Each text is a literal followed by a phrase (none when the key is empty), with nothing
// between them.
struct WheelPrize {
    WheelPrizeKind kind;
    // Diamonds and spins are cut to whole numbers in BindGrant, so a fraction would be lost.
    float amount;  // diamonds, spins, or seconds
    // Shown as written and not derived from `amount`, so the two must be changed together.
    const char* count;
    const char* countPhrase;
    const char* text;
    const char* textPhrase;
};

// The row is the sector number less one, so the order must follow the names of the wheel's sector
// objects: the object "4" takes the fourth row, triple income for 60 seconds.
constexpr std::array<WheelPrize, Selector::kSectors> kSectorPrizes{{
    {WheelPrizeKind::Spins, 2, "+2", "", "", "free.spin"},
    {WheelPrizeKind::Diamonds, 3, "+3", "", "", "diamonds"},
    {WheelPrizeKind::Dna, 30, "+30", "sec", "Dna", ""},
    {WheelPrizeKind::TripleIncome, 60, "+60", "sec", "x3 ", "multiplier"},
    {WheelPrizeKind::Discount, 30, "+30", "sec", "%50 ", "discount"},
    {WheelPrizeKind::Diamonds, 5, "+5", "", "", "diamonds"},
    {WheelPrizeKind::Dna, 45, "+45", "sec", "Dna", ""},
    {WheelPrizeKind::TripleIncome, 30, "+30", "sec", "x3 ", "multiplier"},
    {WheelPrizeKind::Discount, 15, "+15", "sec", "%50 ", "discount"},
    {WheelPrizeKind::Diamonds, 2, "+2", "", "", "diamonds"},
    {WheelPrizeKind::Dna, 60, "+60", "sec", "Dna", ""},
    {WheelPrizeKind::TripleIncome, 30, "+30", "sec", "x3", "multiplier"},
}};

// Used just to compare distances, so the root is not taken: offsets of 3 and 4 give 25. Depth is
// ignored.
float SquaredDistance(const SceneObject& a, const SceneObject& b) {
    const Vec3 pa = a.WorldPosition(), pb = b.WorldPosition();
    return (pa.x - pb.x) * (pa.x - pb.x) + (pa.y - pb.y) * (pa.y - pb.y);
}

}  // namespace

// The whole name must match: "7" gives 7, while "07", "13" or "7 (copy)" give 0, which means no
// sector.
int32_t SectorNumber(const std::string& name) {
    for (int32_t n = 1; n <= Selector::kSectors; ++n)
        if (name == std::to_string(n)) return n;
    return 0;
}

void Selector::FixedUpdate() {
    if (!luckyWheel || !luckyWheel->isStoppped) return;
    // ReadSector lowers the flag itself; the other branch has to do it here, or the search would
    // repeat at each physics step.
    if (SceneObject* area = SectorUnderPointer()) ReadSector(*area);
    else luckyWheel->isStoppped = false;  // resting on nothing: no prize
}

// A pointer at a border can overlap two sectors, so the one whose object lies nearest to the
// pointer's wins. Null means there is no prize: no collider on the pointer, no wheel, or nothing
// overlapping.
SceneObject* Selector::SectorUnderPointer() const {
    const auto* pointer = GetComponent<Collider2D>();
    if (!pointer || !luckyWheel || !luckyWheel->wheel) return nullptr;
    std::vector<Collider2D*> areas;
    luckyWheel->wheel->GetComponentsInChildren(areas, /*includeHidden=*/false);
    SceneObject* best = nullptr;
    float bestDistance = 0;
    for (Collider2D* area : areas) {
        if (area == pointer || !area->IsActiveAndEnabled() || !area->Overlaps(*pointer)) continue;
        SceneObject& o = area->Object();
        const float d = SquaredDistance(o, Object());
        // At equal distance a numbered sector beats an unnumbered object, and the lower number
        // beats the higher, so between 3 and 4 it is 3 whatever order the colliders were collected
        // in. An unnumbered object that is strictly nearer still wins, and then gives no prize.
        const bool nearer = !best || d < bestDistance ||
                            (d == bestDistance && SectorNumber(o.name) != 0 &&
                             (SectorNumber(best->name) == 0 || SectorNumber(o.name) < SectorNumber(best->name)));
        if (nearer) {
            best = &o;
            bestDistance = d;
        }
    }
    return best;
}

void Selector::ReadSector(SceneObject& other) {
    // Tested again because this method can be called without going through FixedUpdate.
    if (!luckyWheel || !luckyWheel->isStoppped) return;
    const int32_t sector = SectorNumber(other.name);
    if (sector != 0) {
        ShowSector(sector);
        BindGrant(sector);
    }
    // Lowered for an unnumbered object too, which thus uses up the stop without a prize.
    luckyWheel->isStoppped = false;
}

// `sector` must lie between 1 and kSectors, as the index is not checked. All five images are set
// each time, so the one from the previous prize disappears.
void Selector::ShowSector(int32_t sector) {
    const WheelPrize& prize = kSectorPrizes[static_cast<size_t>(sector - 1)];
    SetShown(conguratulationsPanel.get(), true);
    SetShown(diamondImage.get(), prize.kind == WheelPrizeKind::Diamonds);
    SetShown(freeSpinImage.get(), prize.kind == WheelPrizeKind::Spins);
    SetShown(x3MultImage.get(), prize.kind == WheelPrizeKind::TripleIncome);
    SetShown(discountImage.get(), prize.kind == WheelPrizeKind::Discount);
    SetShown(instantDnaImage.get(), prize.kind == WheelPrizeKind::Dna);
    auto join = [this](const char* literal, const char* key) {
        std::string s = literal;
        // An empty key means no phrase, and the catalog is not asked.
        if (*key) s += Phrase(*this, key);
        return s;
    };
    if (prizeCounText) prizeCounText->text = join(prize.count, prize.countPhrase);
    if (prizeText) prizeText->text = join(prize.text, prize.textPhrase);
}

// The listeners carry the amount by value and a reference to this component that they test when
// pressed, since the press can come long after the wheel has stopped.
void Selector::BindGrant(int32_t sector) {
    if (!claimButton) return;
    const WheelPrize& prize = kSectorPrizes[static_cast<size_t>(sector - 1)];
    // The prize panel shows one prize: a prize left unclaimed is replaced, never paid on top.
    CallList& click = claimButton->onClick;
    click.RemoveAllListeners();
    Ref<Selector> self(this);
    const float amount = prize.amount;
    const auto whole = static_cast<int32_t>(amount);
    switch (prize.kind) {
        case WheelPrizeKind::Diamonds:
            click.AddListener([self, whole] { if (self) self->AddDiamond(whole); });
            break;
        case WheelPrizeKind::Spins:
            click.AddListener([self, whole] { if (self) self->AddSpin(whole); });
            break;
        case WheelPrizeKind::Dna:
            click.AddListener([self, amount] { if (self) self->AddInstanceDna(amount); });
            break;
        case WheelPrizeKind::TripleIncome:
            click.AddListener([self, amount] { if (self) self->AddInstancex3Mult(amount); });
            break;
        case WheelPrizeKind::Discount:
            click.AddListener([self, amount] { if (self) self->AddDiscount(amount); });
            break;
    }
}

void Selector::AddDiamond(int32_t d) {
    if (Diamond::Instance) Diamond::Instance->AddDiamond(d);
    if (GameManager::instance) GameManager::instance->ShowUIBonusDiamond();
    AfterGrant();
}

void Selector::AddSpin(int32_t d) {
    AddSpins(Eng().Store(), d);
    AfterGrant();
}

void Selector::AddInstanceDna(float f) {
    // Income is taken at the moment of the claim, not when the wheel stopped: at 4 DNA per second
    // a 30-second prize pays 120.
    if (Money::Instance) Money::Instance->AddRevenueCostToMoney(IncomePerSecond(GetScene()) * f);
    if (GameManager::instance) GameManager::instance->ShowUIBonusDNA();
    AfterGrant();
}

void Selector::AddInstancex3Mult(float f) {
    // Done before the boost starts. Without an X3Button both steps are skipped, yet the claim
    // still counts as used.
    if (X3Button) SetOfferCounting(X3Button->Parent(), false);
    StartBoost(X3Button.get(), f);
    AfterGrant();
}

void Selector::AddDiscount(float f) {
    if (proffesorTubeButtton && proffesorTubeButtton->Parent())
        if (auto* cycle = proffesorTubeButtton->Parent()->GetComponent<BoostCycle>()) cycle->counterBool = false;
    StartBoost(proffesorTubeButtton.get(), f);
    AfterGrant();
}

// Emptying the click list makes a second press pay nothing. The prize panel stays open, as hiding
// it is left to ClosePanel.
void Selector::AfterGrant() {
    if (claimButton) claimButton->onClick.RemoveAllListeners();
}

// Hides the panel and leaves the claim bound, so an unclaimed prize stays on the button until the
// next one replaces it.
void Selector::ClosePanel() { SetShown(conguratulationsPanel.get(), false); }

void Selector::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("luckyWheel", luckyWheel);
    f.Ref("claimButton", claimButton);
    f.Ref("conguratulationsPanel", conguratulationsPanel);
    f.Ref("diamondImage", diamondImage);
    f.Ref("freeSpinImage", freeSpinImage);
    f.Ref("x3MultImage", x3MultImage);
    f.Ref("discountImage", discountImage);
    f.Ref("instantDnaImage", instantDnaImage);
    f.Ref("prizeCounText", prizeCounText);
    f.Ref("prizeText", prizeText);
    f.Ref("X3Button", X3Button);
    f.Ref("proffesorTubeButtton", proffesorTubeButtton);
    // Running one of these grants by name pays as a claim does and, through AfterGrant, also drops
    // a prize still waiting on the claim button.
    f.Action("AddDiamond", &Selector::AddDiamond);
    f.Action("AddSpin", &Selector::AddSpin);
    f.Action("AddInstanceDna", &Selector::AddInstanceDna);
    f.Action("AddInstancex3Mult", &Selector::AddInstancex3Mult);
    f.Action("AddDiscount", &Selector::AddDiscount);
    f.Action("ClosePanel", &Selector::ClosePanel);
}

}  // namespace hl
