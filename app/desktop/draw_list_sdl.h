// The desktop's side of the draw list: the scene walk gets its textures from the desktop's sprite and
// text caches, and a finished list is drawn through SDL into a picture kept between frames, only
// where it changed, then copied to the window.
#pragma once

#include <memory>
#include <vector>

#include <SDL.h>

#include "app/draw/draw_list.h"
#include "app/desktop/scaled_copies.h"
#include "app/draw/scene_walk.h"
#include "app/desktop/sprite_cache.h"
#include "app/desktop/text_cache.h"

namespace hl {

// Draw textures whose handle is the desktop's Texture.
class CachedSources : public DrawSources {
public:
    CachedSources(SpriteCache& sprites, TextCache& texts) : sprites_(sprites), texts_(texts) {}
    DrawTexture Sprite(const std::string& name) override;
    bool Label(const std::string& text, int pixelSize, bool bold, int wrapPixels, Align align,
               DrawLabel& out) override;
    bool Measure(const std::string& text, int pixelSize, bool bold, int wrapPixels, LabelSize& out) override;
    // The desktop's texture behind a draw texture of these sources.
    static const Texture& Of(const DrawTexture& t) { return *static_cast<const Texture*>(t.handle); }

private:
    static DrawTexture Named(const Texture* t);

    SpriteCache& sprites_;
    TextCache& texts_;
};

class SdlSubmitter {
public:
    explicit SdlSubmitter(SDL_Renderer* renderer);

    // Draws the `areas` of `list` (the whole width x height window with `full`) into the kept picture
    // and copies that to the window; the caller presents. Returns the share of the window drawn.
    double Submit(const DrawList& list, const std::vector<PixelRect>& areas, int width, int height, bool full);

private:
    void Draw(const DrawList& list, const DrawItem& item, const SDL_Rect& clip);

    SDL_Renderer* renderer_;
    std::unique_ptr<SDL_Texture, TextureDeleter> picture_;  // what the window shows, kept between frames
    int pictureW_ = 0, pictureH_ = 0;
    bool software_ = false;  // drawing on the processor, where scaled copies pay
    ScaledCopies copies_;
};

}  // namespace hl
