// Vector drawings rasterised with librsvg, for the sprite cache and the tools that draw without a
// window (the contact sheet).
#pragma once

#include <filesystem>
#include <string>

#include "app/draw/sprite_recipe.h"

namespace hl {

// `file` drawn to fill width x height pixels (its view box scaled to fit, centred), straight-alpha
// RGBA. Empty, with a message in `error`, when the file cannot be read or drawn.
Picture RasteriseSvg(const std::filesystem::path& file, int width, int height, std::string& error);

}  // namespace hl
