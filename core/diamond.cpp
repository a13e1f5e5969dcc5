#include "core/diamond.h"

#include <algorithm>
#include <limits>

#include <string>

#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/store/store_backend.h"

namespace hl {

HL_REGISTER_COMPONENT(Diamond);

void Diamond::Start() {
    diamondsKey_ = Eng().Store().Resolve("Diamonds");
    numberOfDiamond = Eng().Store().GetInt(diamondsKey_, 0);
    // Diamonds are never negative: a forged or damaged balance below 0 reads as none.
    if (numberOfDiamond < 0) {
        StoreDevLog("the saved diamond balance " + std::to_string(numberOfDiamond) + " is negative; it reads as 0");
        numberOfDiamond = 0;
    }
}

void Diamond::Update(float) {
    Eng().Store().SetInt(diamondsKey_, numberOfDiamond);
    if (diamondText) diamondText->text = std::to_string(numberOfDiamond);
}

// 32-bit arithmetic that wraps around instead of overflowing, as the balance always has.
// A balance that would overflow stops at the ends of the 32-bit range.
static int32_t Saturated(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

void Diamond::AddDiamond(int32_t d) { numberOfDiamond = Saturated(int64_t{numberOfDiamond} + d); }

void Diamond::SubstractionDiamond(int32_t d) { numberOfDiamond = Saturated(int64_t{numberOfDiamond} - d); }

void Diamond::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("numberOfDiamond", numberOfDiamond);
    f.Ref("diamondText", diamondText);
    f.Action("AddDiamond", &Diamond::AddDiamond);
    f.Action("SubstractionDiamond", &Diamond::SubstractionDiamond);
}

}  // namespace hl
