#include "app/desktop/sprite_cache.h"

#include <algorithm>
#include <cstdio>

#include "app/desktop/svg_raster.h"

namespace hl {

SpriteCache::SpriteCache(SDL_Renderer* renderer, nlohmann::json recipes, Fonts& fonts, std::filesystem::path contentDir)
    : renderer_(renderer),
      painter_(std::move(recipes),
               GlyphSource{[&fonts](const std::string& s) { return fonts.EmojiGlyph(s); },
                           [&fonts](const std::string& s, bool bold) { return fonts.TextGlyph(s, bold); },
                           [dir = std::move(contentDir)](const std::string& file, int w, int h, std::string& error) {
                               return RasteriseSvg(dir / file, w, h, error);
                           }}) {
    Picture white;
    white.width = white.height = 4;
    white.rgba.assign(4 * 4 * 4, 255);
    white_ = MakeTexture(renderer_, white);
    missing_ = MakeTexture(renderer_, SpritePainter::Missing());
}

const Texture* SpriteCache::Get(const std::string& name) {
    if (name.empty()) return white_.get();
    if (auto it = textures_.find(name); it != textures_.end()) return it->second ? it->second.get() : missing_.get();
    Picture picture;
    std::string error;
    std::unique_ptr<Texture> made;
    if (painter_.Paint(name, picture, error)) {
        made = MakeTexture(renderer_, picture);
        ++painted_;
    } else if (reported_.insert(name).second) {
        std::fprintf(stderr, "hybridlab: %s\n", error.c_str());
    }
    const Texture* out = made ? made.get() : missing_.get();
    textures_[name] = std::move(made);
    return out;
}

}  // namespace hl
