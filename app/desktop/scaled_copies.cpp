/*
 * Makes and keeps tinted copies of textures at their drawn size, each found by a key of texture,
 * source rectangle, size, tint and blend mode. Get answers from the kept copies or notes a new
 * key, and when a later drawing asks again it has Scaled compute the pixels and uploads them.
 * EndDrawing moves on the count of drawings that all this is timed by; without it no noted key
 * would become a copy and no copy would expire.
 */
#include "app/desktop/scaled_copies.h"

namespace hl {

// Keys are hashed and compared byte for byte.
static_assert(sizeof(SDL_Rect) == 16 && sizeof(SDL_Color) == 4);

size_t ScaledCopies::KeyHash::operator()(const Key& k) const {
    static_assert(sizeof(Key) == 4 + 16 + 8 + 4 + 4, "no padding in a key");
    uint64_t h = 1469598103934665603ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&k);
    for (size_t i = 0; i < sizeof k; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return static_cast<size_t>(h);
}

SDL_Texture* ScaledCopies::Get(const Texture& source, const SDL_Rect& src, int width, int height, SDL_Color color,
                               SDL_BlendMode blend, bool* comingNext) {
    if (comingNext) *comingNext = false;
    if (!source.pixels || width <= 0 || height <= 0) return nullptr;
    Key key{};
    key.texture = source.id;
    key.src = src;
    key.w = width;
    key.h = height;
    key.color = color;
    key.blend = static_cast<int32_t>(blend);
    if (auto it = copies_.find(key); it != copies_.end()) {
        it->second.lastUsed = drawings_;
        return it->second.texture.get();
    }
    // Only what stays or comes back: asked for in one of the last drawings before this one too.
    const auto asked = asked_.find(key);
    // A second ask within the same drawing still counts as the first: two sprites alike in drawing
    // 10 both get null, and the copy is made in drawing 11 or later.
    if (asked == asked_.end() || asked->second == drawings_) {
        asked_[key] = drawings_;
        if (comingNext) *comingNext = true;
        return nullptr;
    }
    asked_.erase(asked);
    SurfacePtr scaled = Scaled(source, key);
    if (!scaled) return nullptr;
    Copy made;
    made.texture.reset(SDL_CreateTextureFromSurface(renderer_, scaled.get()));
    if (!made.texture) return nullptr;
    SDL_SetTextureBlendMode(made.texture.get(), blend);
    made.lastUsed = drawings_;
    made.bytes = static_cast<size_t>(key.w) * key.h * 4;
    bytes_ += made.bytes;
    SDL_Texture* out = made.texture.get();
    copies_.emplace(key, std::move(made));
    return out;
}

// The picture's pixels stretched as the renderer stretches them, then tinted as its colour and
// alpha modulation would.
SurfacePtr ScaledCopies::Scaled(const Texture& source, const Key& key) const {
    SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, key.w, key.h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!scaled) return nullptr;
    SDL_Rect src = key.src;
    if (src.w == key.w && src.h == key.h) {
        // Blending would mix the pixels with the new surface's empty ones and darken the
        // half-transparent; the copy needs colour and alpha as they are. The mode stays set on the
        // source's surface.
        SDL_SetSurfaceBlendMode(source.pixels.get(), SDL_BLENDMODE_NONE);
        SDL_BlitSurface(source.pixels.get(), &src, scaled.get(), nullptr);
    } else if (SDL_SoftStretchLinear(source.pixels.get(), &src, scaled.get(), nullptr) != 0) {
        return nullptr;
    }
    const SDL_Color c = key.color;
    if (c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255) {
        SDL_LockSurface(scaled.get());
        for (int y = 0; y < key.h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(scaled->pixels) + y * scaled->pitch);
            for (int x = 0; x < key.w; ++x) {
                const uint32_t p = row[x];
                // Adding 127 rounds to the nearest: 200 tinted by 127 is 25527 / 255 = 100, where
                // plain division gives 99. 255 by 255 still gives 255, so no channel spills into
                // the next.
                const uint32_t a = ((p >> 24) * c.a + 127) / 255, r = (((p >> 16) & 255) * c.r + 127) / 255;
                const uint32_t g = (((p >> 8) & 255) * c.g + 127) / 255, b = ((p & 255) * c.b + 127) / 255;
                row[x] = a << 24 | r << 16 | g << 8 | b;
            }
        }
        SDL_UnlockSurface(scaled.get());
    }
    return scaled;
}

void ScaledCopies::Clear() {
    copies_.clear();
    asked_.clear();
    bytes_ = 0;
}

// Textures handed out by Get can be destroyed here and in Clear, so the drawing must be done with
// them first.
void ScaledCopies::EndDrawing() {
    ++drawings_;
    for (auto it = asked_.begin(); it != asked_.end();) {
        if (drawings_ - it->second > kRecallDrawings) it = asked_.erase(it);
        else ++it;
    }
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (drawings_ - it->second.lastUsed > kUnusedDrawings) {
            bytes_ -= it->second.bytes;
            it = copies_.erase(it);
        } else {
            ++it;
        }
    }
    // Four copies of 1920 x 1080 take 33177600 bytes and fit under the limit of 33554432; a fifth
    // pushes out the one used longest ago.
    while (bytes_ > kMostBytes && !copies_.empty()) {
        auto oldest = copies_.begin();
        for (auto it = copies_.begin(); it != copies_.end(); ++it)
            if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
        bytes_ -= oldest->second.bytes;
        copies_.erase(oldest);
    }
}

}  // namespace hl
