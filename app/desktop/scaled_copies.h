// Ready-scaled copies of pictures, for drawing on the processor (SDL's software renderer). A picture
// drawn at one size and tint for more than one frame gets a copy made at that size and tint, which
// draws much faster than scaling and tinting it every time.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>

#include <SDL.h>

#include "app/desktop/texture.h"

namespace hl {

class ScaledCopies {
public:
    explicit ScaledCopies(SDL_Renderer* renderer) : renderer_(renderer) {}

    // `src` of `source` scaled to width x height and tinted by `color`, to draw with `blend` onto a
    // rectangle of that size. Null the first time a copy is asked for (a picture whose size or tint
    // changes every frame is drawn as it is; `comingNext` then says that asking again in the next
    // drawing makes it), for a texture without its pixels, or when making it fails. A copy asked for
    // again within kRecallDrawings is made then: a picture that pulses comes back to its sizes.
    SDL_Texture* Get(const Texture& source, const SDL_Rect& src, int width, int height, SDL_Color color,
                     SDL_BlendMode blend, bool* comingNext = nullptr);
    // After each drawing: copies not drawn for a few seconds go, and the oldest go first when they
    // take too much memory.
    void EndDrawing();
    // Every copy goes: another screen draws other pictures, and the last one's copies would only
    // add to its own until they went unused.
    void Clear();

    size_t Count() const { return copies_.size(); }
    size_t Bytes() const { return bytes_; }

    static constexpr uint64_t kUnusedDrawings = 300;
    static constexpr uint64_t kRecallDrawings = 90;
    static constexpr size_t kMostBytes = 32u << 20;

private:
    struct Key {
        uint32_t texture;
        SDL_Rect src;
        int w, h;
        SDL_Color color;
        int32_t blend;
        bool operator==(const Key& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Copy {
        std::unique_ptr<SDL_Texture, TextureDeleter> texture;
        uint64_t lastUsed = 0;
        size_t bytes = 0;
    };
    SurfacePtr Scaled(const Texture& source, const Key& key) const;

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Copy, KeyHash> copies_;
    std::unordered_map<Key, uint64_t, KeyHash> asked_;  // asked for without a copy: the drawing it was last
    size_t bytes_ = 0;
    uint64_t drawings_ = 0;
};

}  // namespace hl
