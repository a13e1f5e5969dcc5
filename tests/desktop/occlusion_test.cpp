// What of the window an item paints over completely, so that what lies wholly under it is not drawn:
// the opaque middle of a picture, and the items that cover (a fill or a straight copy at full alpha)
// and those that do not.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "app/desktop/draw_list_sdl.h"
#include "app/desktop/texture.h"

namespace hl {
namespace {

// A w x h ARGB8888 surface, opaque except the pixels `clear` names.
SurfacePtr Pixels(int w, int h, const std::vector<std::pair<int, int>>& clear = {}, uint8_t alpha = 255) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[y * (s->pitch / 4) + x] = static_cast<uint32_t>(alpha) << 24 | 0x336699u;
    for (auto [x, y] : clear) px[y * (s->pitch / 4) + x] = 0;
    return s;
}

TEST(Occlusion, APicturesOpaqueMiddleIsTheSameInsetFromEachSide) {
    struct Case {
        const char* what;
        SurfacePtr pixels;
        SDL_Rect expected;
    };
    std::vector<std::pair<int, int>> corners;  // clear where x + y < 3 from the top left and bottom right
    for (int x = 0; x < 3; ++x)
        for (int y = 0; x + y < 3; ++y) corners.insert(corners.end(), {{x, y}, {15 - x, 15 - y}});
    Case cases[] = {
        {"opaque throughout", Pixels(16, 8), {0, 0, 16, 8}},
        {"round corners", Pixels(16, 16, corners), {2, 2, 12, 12}},
        {"one clear pixel at an edge", Pixels(16, 16, {{7, 0}}), {1, 1, 14, 14}},
        {"a hole in the middle", Pixels(16, 16, {{8, 8}}), {0, 0, 0, 0}},
        {"translucent", Pixels(16, 16, {}, 238), {0, 0, 0, 0}},
    };
    for (Case& c : cases) {
        const SDL_Rect got = OpaqueCore(c.pixels.get());
        EXPECT_TRUE(got.x == c.expected.x && got.y == c.expected.y && got.w == c.expected.w && got.h == c.expected.h)
            << c.what << ": " << got.x << "," << got.y << " " << got.w << "x" << got.h;
    }
}

TEST(Occlusion, OnlyAFillOrAStraightCopyAtFullAlphaCoversWhatLiesUnder) {
    Texture picture;
    picture.width = picture.height = 16;
    picture.opaque = {2, 2, 12, 12};
    const DrawTexture t{&picture, 1, 16, 16, 0};
    const PixelRect window{0, 0, 200, 200};
    DrawItem copy;
    copy.kind = DrawItem::Kind::Copy;
    copy.texture = t;
    copy.src = {0, 0, 16, 16};
    copy.dst = {10, 10, 32, 32};  // twice the picture's size
    copy.clip = window;
    copy.blend = DrawBlend::Alpha;
    struct Case {
        const char* what;
        DrawItem item;
        PixelRect expected;
    };
    const auto with = [&copy](auto change) {
        DrawItem i = copy;
        change(i);
        return i;
    };
    // The opaque middle less a pixel each side, twice as large, less a window pixel each side.
    const PixelRect middle{10 + 6 + 1, 10 + 6 + 1, 32 - 12 - 2, 32 - 12 - 2};
    const Case cases[] = {
        {"a copy", copy, middle},
        {"a copy clipped", with([](DrawItem& i) { i.clip = {0, 0, 25, 200}; }), {17, 17, 8, 18}},
        {"a copy of the picture's corner", with([](DrawItem& i) { i.src = {0, 0, 2, 2}; }), {}},
        {"a tint that lets through", with([](DrawItem& i) { i.color.a = 200; }), {}},
        {"a tint of full alpha", with([](DrawItem& i) { i.color = {255, 0, 0, 255}; }), middle},
        {"added light", with([](DrawItem& i) { i.blend = DrawBlend::Add; }), {}},
        {"mirrored", with([](DrawItem& i) { i.flip = kFlipHorizontal; }), {}},
        {"triangles", with([](DrawItem& i) { i.kind = DrawItem::Kind::Geometry; }), {}},
        {"a fill", with([](DrawItem& i) { i.kind = DrawItem::Kind::Fill; }), {10, 10, 32, 32}},
        {"a fill that lets through", with([](DrawItem& i) {
             i.kind = DrawItem::Kind::Fill;
             i.color.a = 254;
         }), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SdlSubmitter::OpaqueArea(c.item), c.expected) << c.what;
}

}  // namespace
}  // namespace hl
