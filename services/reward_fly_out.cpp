/*
 * Sends a random batch of icon copies from one object to another: make supplies each copy, a
 * delayed tween carries it, and land ends it on arrival.
 */
#include "services/reward_fly_out.h"

#include "platform/scene/engine.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/tween.h"

namespace hl {

void RewardFlyOut::Fly(Engine& engine, SceneObject* from, const SceneObject* icon, const SceneObject* target) const {
    Random& rng = engine.Rng();
    // The bound is redrawn at each check, so a sixth icon needs a draw above 5 and a seventh then
    // needs a 7.
    for (int i = 0; i < rng.Range(5, 8); ++i) {
        if (!from || !icon || !target) continue;
        const Vec3 around = from->WorldPosition();
        const float x = rng.Range(around.x - 400.0f, around.x + 400.0f);
        const float y = rng.Range(around.y - 400.0f, around.y + 400.0f);
        SceneObject& copy = make(*icon);
        copy.SetWorldPosition({x, y, 0});
        copy.SetActive(true);
        // The tween outlives this call and the RewardFlyOut may be a caller's local, so the
        // callback keeps its own copy of land and tests the Ref before using it.
        Ref<SceneObject> flying(&copy);
        engine.Tweens()
            .Move(copy, target->WorldPosition(), 0.51f)
            .SetDelay(static_cast<float>(i) * 0.1f)
            .OnComplete([flying, land = land] {
                if (flying) land(*flying);
            });
    }
}

}  // namespace hl
