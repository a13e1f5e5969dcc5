// Sprite textures by name, painted from their recipes the first time they are drawn and kept: a
// drawing is rasterised once per recipe (one recipe per size), never in a frame that has its texture.
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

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
    size_t Painted() const { return painted_; }

private:
    SDL_Renderer* renderer_;
    SpritePainter painter_;
    std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;
    std::unique_ptr<Texture> white_, missing_;
    std::set<std::string> reported_;
    size_t painted_ = 0;
};

}  // namespace hl
