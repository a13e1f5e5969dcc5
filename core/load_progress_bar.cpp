#include "core/load_progress_bar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene/engine.h"
#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(LoadProgressBar);

void LoadProgressBar::Update(float) {
    if (!loader) return;
    // A held load stops at 0.9: that is as far as loading goes, so the bar is full there.
    const float shown = std::clamp(loader->LoadProgress() / 0.9f, 0.0f, 1.0f);
    if (bar) bar->SetFill(shown);
    if (label)
        label->text = Eng().Texts().Get("loading") + " " + std::to_string(static_cast<int>(std::lround(shown * 100))) + "%";
}

void LoadProgressBar::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("loader", loader);
    f.Ref("bar", bar);
    f.Ref("label", label);
}

}  // namespace hl
