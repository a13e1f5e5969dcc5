// Pictures painted from the recipes in content/sprites.json (the format is described at the top of
// sprite_recipe.cpp). The painter knows nothing of SDL: glyphs come in through GlyphSource.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hl {

// Straight-alpha RGBA pixels, row by row from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    int slice = 0;  // nine-slice border in pixels; 0: the picture stretches as a whole
    bool Empty() const { return width == 0 || height == 0; }
    uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Draws glyphs for "emoji" and "text" layers, and the vector drawings of "svg" recipes. An empty
// picture means it cannot be drawn here.
struct GlyphSource {
    std::function<Picture(const std::string& utf8)> emoji;
    std::function<Picture(const std::string& utf8, bool bold)> text;  // white ink, alpha coverage
    // An SVG file of the content folder (its path relative to the folder) rasterised at width x height.
    std::function<Picture(const std::string& file, int width, int height, std::string& error)> svg;
};

// A recipe that is a vector drawing: its file and the size it is rasterised at.
struct SvgRecipe {
    std::string file;  // relative to the content folder
    int width = 0, height = 0;
};

class SpritePainter {
public:
    // Keeps its own copy of the recipes: the content they came from may be reloaded.
    SpritePainter(nlohmann::json recipes, GlyphSource glyphs) : recipes_(std::move(recipes)), glyphs_(std::move(glyphs)) {}

    // Paints the recipe of `name`. False with a message naming the recipe and the fault.
    bool Paint(const std::string& name, Picture& out, std::string& error) const;

    // Whether `name` is an "svg" recipe, and which: a front end that decodes drawings by its own means
    // (and in its own time) asks before painting.
    bool Svg(const std::string& name, SvgRecipe& out) const;

    // The placeholder drawn for a sprite without a recipe: unmistakable on screen.
    static Picture Missing();

private:
    nlohmann::json recipes_;
    GlyphSource glyphs_;
};

}  // namespace hl
