#include "app/desktop/scene_drawer.h"

#include <string>
#include <utility>
#include <vector>

namespace hl {

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts)
    : sprites_(sprites), sources_(sprites, texts), walk_(sources_), submitter_(renderer) {}

bool SceneDrawer::Build(const Scene* scene, const ViewMapping& view, SubPixel subPixel) {
    view_ = view;
    if (scene != scene_) submitter_.NewScreen();
    scene_ = scene;
    // A frame with pictures not painted yet (a new screen) paints them all together, then walks again.
    sources_.Collect(true);
    walk_.Build(scene, view, frame_);
    sources_.Collect(false);
    if (std::vector<std::string> wanted = sources_.TakeCollected(); !wanted.empty()) {
        sprites_.Prepare(wanted);
        walk_.Build(scene, view, frame_);
    }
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
