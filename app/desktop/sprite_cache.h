// Sprite textures by name, painted from their recipes the first time they are drawn and kept: a
// drawing is rasterised once per recipe (one recipe per size), never in a frame that has its texture.
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "app/draw/sprite_recipe.h"
#include "app/desktop/text_cache.h"
#include "app/desktop/texture.h"

namespace hl {

class SpriteCache {
public:
    // Drawings of "svg" recipes are read from `contentDir` and rasterised with librsvg.
    SpriteCache(SDL_Renderer* renderer, nlohmann::json recipes, Fonts& fonts, std::filesystem::path contentDir);

    // The texture of a sprite; a plain white texture for the empty name; the placeholder for a name
    // without a recipe (reported once on stderr). Never null unless the renderer fails.
    const Texture* Get(const std::string& name);
    // Whether Get would find the sprite made already.
    bool Has(const std::string& name) const { return name.empty() || textures_.count(name) > 0; }
    // Paints the sprites of `names` not made yet, several at once: a new screen's pictures cost the
    // time of the slowest few instead of all of them one after another. Recipes with glyphs are
    // painted here too, one by one, since the fonts serve one caller at a time.
    void Prepare(const std::vector<std::string>& names);
    const Texture* Placeholder() const { return missing_.get(); }
    size_t Painted() const { return painted_; }

private:
    void Keep(const std::string& name, const Picture& picture);

    SDL_Renderer* renderer_;
    SpritePainter painter_;
    // The same recipes for the painting threads: no glyphs there (a recipe that asks for one is left
    // to `painter_`).
    SpritePainter glyphless_;
    std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;
    std::unique_ptr<Texture> white_, missing_;
    std::set<std::string> reported_;
    size_t painted_ = 0;
};

}  // namespace hl
