// The textures the browser draws with: sprites painted from their recipes and text labels laid out by
// the page, each a WebGL texture under an id of the game's own.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "app/draw/scene_walk.h"
#include "app/draw/sprite_recipe.h"

namespace hl {

class WebSources final : public DrawSources {
public:
    // Drawings of "svg" recipes are read from `contentDir` and decoded by the page.
    WebSources(nlohmann::json spriteRecipes, std::string contentDir);

    DrawTexture Sprite(const std::string& name) override;
    bool Label(const std::string& text, int pixelSize, bool bold, int wrapPixels, Align align, DrawLabel& out) override;
    bool Measure(const std::string& text, int pixelSize, bool bold, int wrapPixels, LabelSize& out) override;
    // Making pictures and labels is spread over frames, so that a scene full of new ones does not
    // hold the page still: once a frame has spent `budget` on them, the rest wait for the next frames
    // (and are not drawn until then). The white texture is always there.
    void BeginFrame(std::chrono::microseconds budget);
    // Whether something asked for this frame was left for a later one.
    bool Pending() const { return pending_; }
    // After each drawn frame: labels not drawn for a while give their textures back.
    void EndFrame();

    size_t Labels() const { return labels_.size(); }

private:
    // What a DrawTexture's handle points at: the page's texture id and the picture's size.
    struct Texture {
        uint32_t id = 0;
        int width = 0, height = 0, slice = 0;
        bool decoding = false;  // a drawing the page is still decoding: not drawn yet
    };
    struct CachedLabel {
        std::unique_ptr<Texture> ink, colour;
        int width = 0, height = 0, lines = 0, lineSkip = 0;
        uint64_t lastUsed = 0;
    };
    static DrawTexture Named(const Texture* t);
    std::unique_ptr<Texture> Upload(const Picture& picture);
    uint32_t NextId() { return nextId_++; }
    // False (and the frame marked pending) once this frame's budget is spent.
    bool MayMakeMore();
    // A drawing handed to the page to decode; null when its file cannot be read.
    std::unique_ptr<Texture> Decode(const std::string& name, const SvgRecipe& svg);

    SpritePainter painter_;
    std::string contentDir_;
    uint32_t nextId_ = 1;  // 0 is the page's plain white texture
    std::unique_ptr<Texture> white_, missing_;
    std::unordered_map<std::string, std::unique_ptr<Texture>> sprites_;  // null: no recipe or a faulty one
    std::set<std::string> reported_;
    std::unordered_map<std::string, CachedLabel> labels_;
    std::unordered_map<std::string, LabelSize> measured_;  // sizes asked for, kept: a text's size never changes
    uint64_t frame_ = 0;
    std::chrono::steady_clock::time_point budgetEnd_ = std::chrono::steady_clock::time_point::max();
    bool pending_ = false;
};

}  // namespace hl
