// The window's sprite cache: pictures painted together for a new screen are the ones it paints one
// at a time, whatever their recipe (a drawing, shapes, a glyph, none at all).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/sprite_cache.h"
#include "app/desktop/text_cache.h"

namespace hl {
namespace {

// Checks that SpriteCache's Prepare, which takes a list of names, ends with the same pixels, sizes
// and placeholders as Get called name by name. Each test builds its caches over the fixture's
// software renderer and fonts, and the painted count shows whether a picture was made again. The
// caches are locals of the tests, so they are gone before TearDown destroys the renderer and fonts
// they were built on.
const char* const kRecipes = R"({
  "drawn": {"svg": "drawings/cat/Head.svg", "size": [48, 40]},
  "shapes": {"size": [32, 32], "layers": [{"shape": "ellipse", "fill": "#ff8000"}]},
  "glyph": {"size": [32, 32], "layers": [{"text": "x3", "color": "#ffffff", "bold": true}]},
  "broken": {"svg": "drawings/no_such.svg", "size": [16, 16]}
})";

class SpriteCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        // The software renderer draws into this small surface, so the tests need no window or
        // display. The surface has to outlive the renderer, which TearDown destroys first.
        target_.reset(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888));
        renderer_ = SDL_CreateSoftwareRenderer(target_.get());
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        std::string error;
        fonts_ = std::make_unique<Fonts>();
        ASSERT_TRUE(fonts_->Open(error)) << error;
    }
    void TearDown() override {
        fonts_.reset();  // before the library closes
        if (renderer_) SDL_DestroyRenderer(renderer_);
        TTF_Quit();
    }
    SpriteCache Cache() { return SpriteCache(renderer_, nlohmann::json::parse(kRecipes), *fonts_, HL_CONTENT_DIR); }

    // Copies row by row, because a surface's pitch may be wider than its w * 4 bytes of pixels and
    // the padding must not enter the comparison. A null texture or one without kept pixels gives
    // an empty vector.
    static std::vector<uint8_t> Pixels(const Texture* t) {
        std::vector<uint8_t> out;
        if (!t || !t->pixels) return out;
        const SDL_Surface* s = t->pixels.get();
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            out.insert(out.end(), row, row + s->w * 4);
        }
        return out;
    }

    SurfacePtr target_;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Fonts> fonts_;
};

TEST_F(SpriteCacheTest, PicturesPaintedTogetherAreThoseGetPaints) {
    SpriteCache together = Cache(), alone = Cache();
    // Seven names for three paintings: "shapes" is repeated, "broken" names a missing drawing,
    // "unknown" has no recipe and the empty name is the white picture.
    const std::vector<std::string> names{"drawn", "shapes", "glyph", "broken", "unknown", "shapes", ""};
    together.Prepare(names);
    const size_t painted = together.Painted();
    EXPECT_EQ(painted, 3u) << "a drawing, shapes and a glyph, each once";
    for (const std::string& name : names) {
        SCOPED_TRACE(name.empty() ? std::string("(white)") : name);
        // True for the names that cannot be painted too, so preparing them settles them as well.
        EXPECT_TRUE(together.Has(name));
        const Texture* made = together.Get(name);
        const Texture* reference = alone.Get(name);
        ASSERT_NE(made, nullptr);
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(made->width, reference->width);
        EXPECT_EQ(made->height, reference->height);
        EXPECT_EQ(Pixels(made), Pixels(reference));
    }
    EXPECT_EQ(together.Get("broken"), together.Placeholder());
    EXPECT_EQ(together.Get("unknown"), together.Placeholder());
    EXPECT_EQ(together.Painted(), painted) << "Get painted again what was prepared";
}

TEST_F(SpriteCacheTest, PreparingWhatIsMadeAlreadyPaintsNothing) {
    SpriteCache cache = Cache();
    // This Get accounts for the one painting expected below; the prepared duplicates must add none
    // and must leave the texture at the same address.
    const Texture* first = cache.Get("drawn");
    cache.Prepare({"drawn", "drawn"});
    EXPECT_EQ(cache.Painted(), 1u);
    EXPECT_EQ(cache.Get("drawn"), first);
    EXPECT_FALSE(cache.Has("shapes"));
}

}  // namespace
}  // namespace hl
