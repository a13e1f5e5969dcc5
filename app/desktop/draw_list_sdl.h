// The desktop's side of the draw list: the scene walk gets its textures from the desktop's sprite and
// text caches, and a finished list is drawn through SDL, only where it changed, into a picture kept
// between frames. Drawing on the processor, that picture is the window's own surface, and only the
// rectangles drawn are handed to the screen; with a graphics device it is a texture, copied whole
// to the window for each present.
#pragma once

#include <memory>
#include <string>
#include <utility>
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
    // While collecting, a sprite not made yet is only noted (drawn as the placeholder), so that a
    // walk can name every new picture of a frame before they are painted together.
    void Collect(bool on) { collecting_ = on; }
    std::vector<std::string> TakeCollected() { return std::exchange(collected_, {}); }
    bool Label(const std::string& text, int pixelSize, bool bold, int wrapPixels, Align align,
               DrawLabel& out) override;
    bool Measure(const std::string& text, int pixelSize, bool bold, int wrapPixels, LabelSize& out) override;
    // The desktop's texture behind a draw texture of these sources.
    static const Texture& Of(const DrawTexture& t) { return *static_cast<const Texture*>(t.handle); }

private:
    static DrawTexture Named(const Texture* t);

    SpriteCache& sprites_;
    TextCache& texts_;
    bool collecting_ = false;
    std::vector<std::string> collected_;
};

class SdlSubmitter {
public:
    explicit SdlSubmitter(SDL_Renderer* renderer);

    // Draws the `areas` of `list` (the whole width x height window with `full`) into the kept picture.
    // Returns the share of the window drawn.
    double Submit(const DrawList& list, const std::vector<PixelRect>& areas, int width, int height, bool full);
    // The boxes of pictures drawn without their scaled copy, to draw again with it in the next frame.
    std::vector<PixelRect> TakeRedraws() { return std::exchange(redrawNext_, {}); }
    // A new screen: the scaled copies of the last one go.
    void NewScreen() { copies_.Clear(); }
    // Shows on screen what the Submits since the last Present drew, or with `whole` the whole picture
    // (a window uncovered again).
    void Present(bool whole);

    // Pixels an item paints over completely (see OpaqueArea in the source); empty when none.
    static PixelRect OpaqueArea(const DrawItem& item);

private:
    // An item drawn later that hides every pixel of `pixels` under it.
    struct Cover {
        size_t item;
        PixelRect pixels;
    };
    static std::vector<Cover> CoversIn(const DrawList& list, const PixelRect& area);
    // Whether an item's `seen` pixels all lie under one item drawn after it: it need not be drawn.
    static bool Hidden(const std::vector<Cover>& covers, size_t item, const PixelRect& seen);
    void Draw(const DrawList& list, const DrawItem& item, const SDL_Rect& clip);

    SDL_Renderer* renderer_;
    SDL_Window* window_ = nullptr;  // drawn into straight, its surface being the kept picture
    std::unique_ptr<SDL_Texture, TextureDeleter> picture_;  // what the window shows, with a graphics device
    int pictureW_ = 0, pictureH_ = 0;
    bool software_ = false;  // drawing on the processor, where scaled copies pay
    ScaledCopies copies_;
    std::vector<SDL_Rect> unshown_;  // drawn since the last present
    std::vector<PixelRect> redrawNext_;
    bool unshownWhole_ = false;
};

}  // namespace hl
