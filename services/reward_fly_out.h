// The reward icons that fly in when a bonus pays, for the bonus-claim button and the game manager:
// a fresh draw of 5..7 before every pass (5 icons with 1/3, 6 with 4/9, 7 with 2/9), each copy placed
// at random within 400 of `from`, shown, and sent to `target` in 0.51 s, a tenth of a second after the
// one before. The owner makes each copy (where it lives differs) and ends it when it lands.
#pragma once

#include <functional>

namespace hl {

class Engine;
class SceneObject;

struct RewardFlyOut {
    std::function<SceneObject&(const SceneObject& icon)> make;
    std::function<void(SceneObject& copy)> land;

    // Without a place to fly from, an icon or a target the draws are still made and nothing flies.
    void Fly(Engine& engine, SceneObject* from, const SceneObject* icon, const SceneObject* target) const;
};

}  // namespace hl
