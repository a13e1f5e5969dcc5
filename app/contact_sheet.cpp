// contact_sheet: the game's animals on one picture, drawn by the game's own code.
//   contact_sheet species OUT.png [CONTENT_DIR]
//       the 16 species, each painted from its sprite recipe as the window's sprite cache paints it
//       (librsvg at the recipe's size), four rows of four on the lab's light panel colour
//   contact_sheet tile OUT.png COLUMNS X Y W H IN.png...
//       the same box of each window screenshot, tiled row by row (the lab animals' sheet)
// scripts/contact_sheet.sh makes both sheets of docs/screenshots with it.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/svg_raster.h"
#include "app/host/game_app.h"
#include "app/draw/sprite_recipe.h"
#include "platform/scene/content.h"

namespace {

using hl::Picture;

constexpr int kTile = 256, kMargin = 8;
constexpr uint8_t kPanel[3] = {0xe8, 0xf5, 0xfb};

// The moms and dads of the eight slots, mom beside dad.
const char* const kSpecies[] = {"cat",   "bee",    "dog",   "seahorse",  "tiger", "iguana", "flamingo", "dragon",
                                "panda", "butterfly", "horse", "shark", "turtle", "chicken", "frog",     "kangaroo"};

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// An opaque RGB canvas of the panel colour.
Picture Canvas(int width, int height) {
    Picture p;
    p.width = width;
    p.height = height;
    p.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i] = kPanel[0];
        p.rgba[i + 1] = kPanel[1];
        p.rgba[i + 2] = kPanel[2];
        p.rgba[i + 3] = 255;
    }
    return p;
}

// `top` laid over `under` with its top left at (x, y), by its straight alpha.
void Over(Picture& under, const Picture& top, int x, int y) {
    for (int ty = 0; ty < top.height; ++ty)
        for (int tx = 0; tx < top.width; ++tx) {
            const int ux = x + tx, uy = y + ty;
            if (ux < 0 || uy < 0 || ux >= under.width || uy >= under.height) continue;
            const uint8_t* s = top.At(tx, ty);
            uint8_t* d = under.At(ux, uy);
            for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * s[3] + d[c] * (255 - s[3]) + 127) / 255);
        }
}

bool Save(const Picture& p, const std::string& file) {
    Surface view(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(p.rgba.data()), p.width, p.height, 32,
                                                    p.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!view || IMG_SavePNG(view.get(), file.c_str()) != 0) {
        std::fprintf(stderr, "contact_sheet: cannot write %s: %s\n", file.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

int Species(const std::string& out, const std::string& contentDir) {
    hl::Content content;
    std::string error;
    if (!content.Load(contentDir, error)) {
        std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
        return 1;
    }
    // Only vector drawings are asked for: the painter's glyph sources for emoji and text stay empty.
    hl::SpritePainter painter(content.Sprites(),
                              hl::GlyphSource{nullptr, nullptr,
                                              [dir = content.Dir()](const std::string& file, int w, int h, std::string& why) {
                                                  return hl::RasteriseSvg(dir / file, w, h, why);
                                              }});
    constexpr int kColumns = 4, kCell = kTile + 2 * kMargin;
    Picture sheet = Canvas(kColumns * kCell, kColumns * kCell);
    int i = 0;
    for (const char* species : kSpecies) {
        Picture drawn;
        if (!painter.Paint(std::string("evolution_screen_") + species, drawn, error)) {
            std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
            return 1;
        }
        // Each on a white card, as the lab's screens show them.
        Picture card = Canvas(kTile, kTile);
        for (size_t k = 0; k < card.rgba.size(); ++k) card.rgba[k] = 255;
        Over(card, drawn, (kTile - drawn.width) / 2, (kTile - drawn.height) / 2);
        Over(sheet, card, (i % kColumns) * kCell + kMargin, (i / kColumns) * kCell + kMargin);
        ++i;
    }
    return Save(sheet, out) ? 0 : 1;
}

int Tile(const std::string& out, int columns, SDL_Rect box, const std::vector<std::string>& inputs) {
    if (columns <= 0 || box.w <= 0 || box.h <= 0 || inputs.empty()) {
        std::fprintf(stderr, "contact_sheet: tile needs a column count, a box and pictures\n");
        return 2;
    }
    const int rows = (static_cast<int>(inputs.size()) + columns - 1) / columns;
    Picture sheet = Canvas(columns * box.w, rows * box.h);
    for (size_t i = 0; i < inputs.size(); ++i) {
        Surface shot(IMG_Load(inputs[i].c_str()));
        if (!shot) {
            std::fprintf(stderr, "contact_sheet: cannot read %s: %s\n", inputs[i].c_str(), IMG_GetError());
            return 1;
        }
        Surface cut(SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_SetSurfaceBlendMode(shot.get(), SDL_BLENDMODE_NONE);
        SDL_Rect from = box;
        if (!cut || SDL_BlitSurface(shot.get(), &from, cut.get(), nullptr) != 0) {
            std::fprintf(stderr, "contact_sheet: cannot cut %s: %s\n", inputs[i].c_str(), SDL_GetError());
            return 1;
        }
        Picture piece;
        piece.width = box.w;
        piece.height = box.h;
        piece.rgba.resize(static_cast<size_t>(box.w) * box.h * 4);
        SDL_LockSurface(cut.get());
        for (int y = 0; y < box.h; ++y)
            std::memcpy(piece.At(0, y), static_cast<uint8_t*>(cut->pixels) + y * cut->pitch, static_cast<size_t>(box.w) * 4);
        SDL_UnlockSurface(cut.get());
        for (size_t k = 3; k < piece.rgba.size(); k += 4) piece.rgba[k] = 255;  // screenshots are opaque
        Over(sheet, piece, static_cast<int>(i % columns) * box.w, static_cast<int>(i / columns) * box.h);
    }
    return Save(sheet, out) ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: contact_sheet species OUT.png [CONTENT_DIR]\n"
                 "       contact_sheet tile OUT.png COLUMNS X Y W H IN.png...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "species" && args.size() <= 3)
        return Species(args[1], args.size() == 3 ? args[2] : hl::DefaultContentDir().string());
    if (args.size() >= 8 && args[0] == "tile") {
        const auto number = [](const std::string& s) { return std::atoi(s.c_str()); };
        return Tile(args[1], number(args[2]), {number(args[3]), number(args[4]), number(args[5]), number(args[6])},
                    {args.begin() + 7, args.end()});
    }
    return Usage();
}
