// Textures as the desktop's drawing uses them: the SDL texture, its size and a unique id, so a
// frame's drawing can be compared with the last one without being fooled by a reused address.
#pragma once

#include <cstdint>
#include <memory>

#include <SDL.h>

#include "app/draw/sprite_recipe.h"

namespace hl {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

struct Texture {
    std::unique_ptr<SDL_Texture, TextureDeleter> sdl;
    int width = 0, height = 0;
    int slice = 0;    // nine-slice border in texture pixels
    uint32_t id = 0;  // unique for the life of the process
    SurfacePtr pixels;  // its pixels (ARGB8888), from which scaled copies are made; none with a graphics device
    // The largest rectangle about its middle, the same inset from each side, where every pixel is
    // opaque (empty when there is none): what a picture hides of whatever lies under it.
    SDL_Rect opaque{0, 0, 0, 0};
    SDL_Texture* get() const { return sdl.get(); }
};

// A texture with linear filtering from straight-alpha RGBA pixels; null on failure.
std::unique_ptr<Texture> MakeTexture(SDL_Renderer* renderer, const Picture& picture);
std::unique_ptr<Texture> MakeTexture(SDL_Renderer* renderer, SDL_Surface* surface);

// The opaque rectangle of ARGB8888 pixels, as Texture::opaque describes it.
SDL_Rect OpaqueCore(SDL_Surface* argb);

// A picture's pixels from a surface of any format.
Picture PictureFromSurface(SDL_Surface* surface);

}  // namespace hl
