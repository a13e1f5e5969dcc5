#include "app/desktop/scene_drawer.h"

#include <utility>

namespace hl {

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts)
    : sources_(sprites, texts), walk_(sources_), submitter_(renderer) {}

bool SceneDrawer::Build(const Scene* scene, const ViewMapping& view, SubPixel subPixel) {
    view_ = view;
    walk_.Build(scene, view, frame_);
    FindChanges(frame_, last_, dirty_, subPixel);
    for (const PixelRect& box : submitter_.TakeRedraws()) dirty_.Add(box);
    return !dirty_.Empty();
}

void SceneDrawer::Submit(bool full) {
    drawnShare_ = submitter_.Submit(frame_, dirty_.Areas(), view_.width, view_.height, full);
    // What was drawn, for the next frame's comparison; Build starts its list afresh.
    std::swap(frame_, last_);
    dirty_.Clear();
}

}  // namespace hl
