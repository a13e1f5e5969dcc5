#include "app/desktop/texture.h"

#include <algorithm>
#include <cstring>

namespace hl {

namespace {
uint32_t NextTextureId() {
    static uint32_t next = 0;
    return ++next;
}
}  // namespace

std::unique_ptr<Texture> MakeTexture(SDL_Renderer* renderer, const Picture& picture) {
    if (picture.Empty()) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, picture.width,
                                       picture.height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, picture.rgba.data(), picture.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    auto out = std::make_unique<Texture>();
    out->sdl.reset(t);
    out->width = picture.width;
    out->height = picture.height;
    out->slice = picture.slice;
    out->id = NextTextureId();
    SurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.rgba.data()), picture.width,
                                                       picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (view) out->pixels.reset(SDL_ConvertSurfaceFormat(view.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (out->pixels) out->opaque = OpaqueCore(out->pixels.get());
    return out;
}

std::unique_ptr<Texture> MakeTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!surface || surface->w == 0 || surface->h == 0) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    auto out = std::make_unique<Texture>();
    out->sdl.reset(t);
    out->width = surface->w;
    out->height = surface->h;
    out->id = NextTextureId();
    out->pixels.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (out->pixels) out->opaque = OpaqueCore(out->pixels.get());
    return out;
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
    for (int y = 0; y < p.height; ++y)
        std::memcpy(&p.rgba[static_cast<size_t>(y) * p.width * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(p.width) * 4);
    SDL_UnlockSurface(rgba.get());
    return p;
}

}  // namespace hl
