// The progress the evolution showcase's followers show: the manager's p = clickTime / needtoFinish,
// with its counts copied into the follower's own fields each frame. No manager in the scene: no
// progress, and the follower changes nothing.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/scene/fields.h"
#include "showcase/ad_game_manager.h"

namespace hl {

struct ShowcaseSource {
    int32_t owned = 0, needtoFinish = 0;

    std::optional<float> Read() {
        AdGameManager* manager = AdGameManager::instance.get();
        if (!manager) return std::nullopt;
        owned = manager->clickTime;
        needtoFinish = manager->needtoFinish;
        return manager->Progress();
    }
    void Describe(Fields& f) {
        f.Field("owned", owned);
        f.Field("needtoFinish", needtoFinish);
    }
};

}  // namespace hl
