// The showcases' pointing hands glide: each frame they cover a share of what is left of the way to
// their target, so they slow down as they arrive.
#pragma once

#include "platform/scene/scene_object.h"

namespace hl {

inline void Glide(SceneObject& o, Vec2 to, float share) {
    const Vec2 at = o.AnchoredPosition();
    o.SetAnchoredPosition({at.x + (to.x - at.x) * share, at.y + (to.y - at.y) * share});
}

}  // namespace hl
