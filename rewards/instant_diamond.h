// The instant diamond button: a bonus-claim button that pays diamonds at most five times in a 24-hour
// period. The period starts at the first claim after a reset and ends at the first start 86400 s or
// more after it. At the limit the button, its shine, its texts and its pictures are switched off.
//
// Saved: "DiamondLimit" (claims in this period), "LastTime" + the parent's name (a UTC stamp of the
// period's start) and "InstantDiamondClickCount" (claims ever).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ui.h"

namespace hl {

class InstantDiamond : public Component {
    HL_COMPONENT(InstantDiamond)

    static constexpr int32_t kLimit = 5;
    static constexpr int32_t kPeriodSeconds = 86400;

    Ref<SceneObject> panel;
    int32_t watchingAds = 0;
    Ref<Text> limitText;
    Ref<SceneObject> freeText;
    float freeTextCounter = 0;
    bool freeTextCounterBool = false;

    void Start() override;
    void Update(float dt) override;

    void AddDiamond(int32_t d);
    void OpenPanel();
    void ClosePanel();

    // "LastTime" + the parent's name; empty for a button without a parent, which keeps no period
    // rather than overwrite the offline earnings' "LastTime".
    std::string PeriodKey() const;

    void Describe(Fields& f) override;

private:
    void ApplyLimit(bool atLimit);

    int32_t appliedLimit_ = -1;  // 1 when the limit was last applied, 0 when lifted
    int32_t shownCount_ = -1;    // the count the limit text was last written for
};

// The saved key the button forms from its parent's name, for the content check.
std::vector<std::string> InstantDiamondPeriodKeys(Component& c);

}  // namespace hl
