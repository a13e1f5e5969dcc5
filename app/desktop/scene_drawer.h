// Draws a scene in the window as the player sees it. Each frame the scene walk builds a list of draw
// items, which is compared with the last one submitted: only the window rectangles whose items
// changed are drawn again, into a picture kept between frames, and only those are shown anew, so a
// frame where little moves costs little and one where nothing changes costs no drawing at all.
#pragma once

#include <SDL.h>

#include "app/draw/draw_list.h"
#include "app/desktop/draw_list_sdl.h"
#include "app/draw/scene_walk.h"
#include "app/desktop/sprite_cache.h"
#include "app/desktop/text_cache.h"

namespace hl {

class SceneDrawer {
public:
    SceneDrawer(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts);

    // Builds this frame's draw items. True when they differ from the last ones submitted. With
    // SubPixel::Hold an item moved by less than rounding shows stays where it was drawn.
    bool Build(const Scene* scene, const ViewMapping& view, SubPixel subPixel = SubPixel::Hold);
    // Draws what changed (everything with `full`) into the kept picture.
    void Submit(bool full = false);
    // Shows what the submits since the last present drew (the whole window with `whole`).
    void Present(bool whole) { submitter_.Present(whole); }
    // The share of the window drawn again by the last Submit (1 for a full drawing).
    double LastDrawnShare() const { return drawnShare_; }

    // The haptic pulse: a brief small shake of an element and everything on it.
    void Shake(SceneObject* element) { walk_.Shake(element); }
    void Advance(float dt) { walk_.Advance(dt); }

private:
    SpriteCache& sprites_;
    CachedSources sources_;
    SceneWalk walk_;
    SdlSubmitter submitter_;
    ViewMapping view_;
    const Scene* scene_ = nullptr;  // the scene drawn last
    DrawList frame_, last_;  // this frame's items, and the last ones submitted
    DirtyAreas dirty_;
    double drawnShare_ = 0;
};

}  // namespace hl
