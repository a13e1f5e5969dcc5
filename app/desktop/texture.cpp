#include "app/desktop/texture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace hl {

namespace {
uint32_t NextTextureId() {
    static uint32_t next = 0;
    return ++next;
}

bool OnSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, "software") == 0;
}

// A texture of ARGB8888 (the window's own format) from pixels of any format SDL converts. SDL's
// software renderer keeps a texture as a surface of its own, which a lock hands out and which
// stays where it is: that surface is the texture's pixels, instead of a second copy of them. With a
// graphics device no scaled copies are made, so no pixels are kept.
std::unique_ptr<Texture> Made(SDL_Renderer* renderer, const void* data, int pitch, Uint32 format, int w, int h) {
    const bool software = OnSoftware(renderer);
    std::unique_ptr<SDL_Texture, TextureDeleter> t(SDL_CreateTexture(
        renderer, SDL_PIXELFORMAT_ARGB8888, software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h));
    if (!t) return nullptr;
    auto out = std::make_unique<Texture>();
    if (software) {
        void* pixels = nullptr;
        int pixelsPitch = 0;
        if (SDL_LockTexture(t.get(), nullptr, &pixels, &pixelsPitch) != 0) return nullptr;
        const int converted = SDL_ConvertPixels(w, h, format, data, pitch, SDL_PIXELFORMAT_ARGB8888, pixels, pixelsPitch);
        SDL_UnlockTexture(t.get());
        if (converted != 0) return nullptr;
        out->pixels.reset(SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pixelsPitch, SDL_PIXELFORMAT_ARGB8888));
        if (out->pixels) out->opaque = OpaqueCore(out->pixels.get());
    } else {
        std::vector<uint8_t> argb(static_cast<size_t>(w) * h * 4);
        if (SDL_ConvertPixels(w, h, format, data, pitch, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4) != 0) return nullptr;
        SDL_UpdateTexture(t.get(), nullptr, argb.data(), w * 4);
        SurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888));
        if (view) out->opaque = OpaqueCore(view.get());
    }
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    out->sdl = std::move(t);
    out->width = w;
    out->height = h;
    out->id = NextTextureId();
    return out;
}

}  // namespace

std::unique_ptr<Texture> MakeTexture(SDL_Renderer* renderer, const Picture& picture) {
    if (picture.Empty()) return nullptr;
    auto out = Made(renderer, picture.rgba.data(), picture.width * 4, SDL_PIXELFORMAT_RGBA32, picture.width, picture.height);
    if (out) out->slice = picture.slice;
    return out;
}

std::unique_ptr<Texture> MakeTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!surface || surface->w == 0 || surface->h == 0) return nullptr;
    // Glyphs may come in a palette, which pixel conversion does not read.
    SurfacePtr argb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) return nullptr;
    return Made(renderer, argb->pixels, argb->pitch, SDL_PIXELFORMAT_ARGB8888, argb->w, argb->h);
}

SDL_Rect OpaqueCore(SDL_Surface* argb) {
    if (!argb || argb->format->format != SDL_PIXELFORMAT_ARGB8888) return {};
    const int w = argb->w, h = argb->h;
    SDL_LockSurface(argb);
    const auto opaqueWithin = [&](int inset) {
        for (int y = inset; y < h - inset; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
            for (int x = inset; x < w - inset; ++x)
                if ((row[x] >> 24) != 0xFF) return false;
        }
        return true;
    };
    // An inset that works leaves every larger one working too: the smallest is found by halving.
    int low = 0, high = (std::min(w, h) + 1) / 2;  // high: nothing left, which is trivially opaque
    while (low < high) {
        const int mid = (low + high) / 2;
        if (opaqueWithin(mid)) high = mid;
        else low = mid + 1;
    }
    SDL_UnlockSurface(argb);
    if (w - 2 * low <= 0 || h - 2 * low <= 0) return {};
    return {low, low, w - 2 * low, h - 2 * low};
}

Picture PictureFromSurface(SDL_Surface* surface) {
    Picture p;
    if (!surface) return p;
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return p;
    p.width = rgba->w;
    p.height = rgba->h;
    p.rgba.resize(static_cast<size_t>(p.width) * p.height * 4);
    SDL_LockSurface(rgba.get());
    // Goes row by row because a surface's pitch may be larger than width * 4, while a picture's
    // rows are packed tightly.
    for (int y = 0; y < p.height; ++y)
        std::memcpy(&p.rgba[static_cast<size_t>(y) * p.width * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(p.width) * 4);
    SDL_UnlockSurface(rgba.get());
    return p;
}

}  // namespace hl
