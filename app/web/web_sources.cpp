/*
 * Turns sprite names and label texts into textures that the page holds, and keeps them for later
 * lookups. A frame runs BeginFrame, then the lookups through Sprite, Label and Measure, then
 * EndFrame, which now and then drops labels gone unused. Making a sprite or a label needs time
 * left in the frame's budget; one that finds none is left out, `pending_` is set, and a lookup in
 * a later frame tries again.
 */
#include "app/web/web_sources.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/draw/text_tags.h"
#include "app/web/web_bridge.h"

namespace hl {

namespace {
constexpr uint64_t kLabelUnusedFrames = 120;  // labels not drawn for about two seconds go
}  // namespace

WebSources::WebSources(nlohmann::json spriteRecipes, std::string contentDir)
    : painter_(std::move(spriteRecipes),
               GlyphSource{[](const std::string& s) { return web::Glyph(s, false, true); },
                           [](const std::string& s, bool bold) { return web::Glyph(s, bold, false); }}),
      contentDir_(std::move(contentDir)) {
    // Both pictures are made ahead of any frame's budget, as Sprite falls back on them at once:
    // white for an empty name, the other for a sprite that failed.
    Picture white;
    white.width = white.height = 4;
    white.rgba.assign(4 * 4 * 4, 255);
    white_ = Upload(white);
    missing_ = Upload(SpritePainter::Missing());
}

DrawTexture WebSources::Named(const Texture* t) {
    if (!t) return {};
    return {t, t->id, t->width, t->height, t->slice};
}

std::unique_ptr<WebSources::Texture> WebSources::Upload(const Picture& picture) {
    if (picture.Empty()) return nullptr;
    auto t = std::make_unique<Texture>(Texture{NextId(), picture.width, picture.height, picture.slice});
    web::UploadPicture(t->id, picture);
    return t;
}

void WebSources::BeginFrame(std::chrono::microseconds budget) {
    budgetEnd_ = std::chrono::steady_clock::now() + budget;
    pending_ = false;
}

bool WebSources::MayMakeMore() {
    // Asked before the work, not during it: an item begun with 0.1 ms left runs to its end, and
    // only the next one is refused.
    if (std::chrono::steady_clock::now() < budgetEnd_) return true;
    pending_ = true;
    return false;
}

std::unique_ptr<WebSources::Texture> WebSources::Decode(const std::string& name, const SvgRecipe& svg) {
    std::ifstream in(contentDir_ + "/" + svg.file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file leaves `in` good, so the text is checked as well.
    if (!in || text.str().empty()) {
        if (reported_.insert(name).second)
            std::fprintf(stderr, "hybridlab: sprite recipe \"%s\": %s: cannot be read\n", name.c_str(), svg.file.c_str());
        return nullptr;
    }
    // The last field marks the texture as decoding: Sprite hands it out only once the page reports
    // it ready.
    auto t = std::make_unique<Texture>(Texture{NextId(), svg.width, svg.height, 0, true});
    web::DecodeSvg(t->id, text.str(), svg.width, svg.height);
    return t;
}

DrawTexture WebSources::Sprite(const std::string& name) {
    if (name.empty()) return Named(white_.get());
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        if (!MayMakeMore()) return {};
        std::unique_ptr<Texture> made;
        if (SvgRecipe svg; painter_.Svg(name, svg)) {
            made = Decode(name, svg);
        } else {
            Picture picture;
            std::string error;
            if (painter_.Paint(name, picture, error)) made = Upload(picture);
            else if (reported_.insert(name).second) std::fprintf(stderr, "hybridlab: %s\n", error.c_str());
        }
        // A failed sprite is stored as null too, which spares painting it again in every frame;
        // the lookup then answers with the missing picture.
        it = sprites_.emplace(name, std::move(made)).first;
    }
    Texture* t = it->second.get();
    if (t && t->decoding) {
        // The page decodes drawings between frames; until it is done the picture is left out.
        const int state = web::SvgState(t->id);
        if (state == 0) {
            pending_ = true;
            return {};
        }
        t->decoding = false;
        if (state < 0) {
            if (reported_.insert(name).second) std::fprintf(stderr, "hybridlab: sprite recipe \"%s\": the page cannot decode its drawing\n", name.c_str());
            it->second.reset();
            t = nullptr;
        }
    }
    return Named(t ? t : missing_.get());
}

// False covers both a label with nothing to draw and one put off for want of time; only the second
// sets `pending_`.
bool WebSources::Label(const std::string& text, int pixelSize, bool bold, int wrapPixels, Align align, DrawLabel& out) {
    if (text.empty() || pixelSize <= 0) return false;
    std::string key = std::to_string(pixelSize);
    key += bold ? "b|" : "r|";
    key += std::to_string(wrapPixels);
    key += static_cast<char>('0' + static_cast<int>(align));
    key += text;
    auto it = labels_.find(key);
    if (it == labels_.end()) {
        if (!MayMakeMore()) return false;
        CachedLabel label;
        // Both ids are taken before the layout, since only its answer tells which of the two
        // textures exist; an id without one goes unused.
        const uint32_t inkId = NextId(), colourId = NextId();
        const web::LabelLayout size = web::MakeLabel(inkId, colourId, StripTags(text), pixelSize, bold, wrapPixels, align);
        label.width = size.width;
        label.height = size.height;
        label.lines = size.lines;
        label.lineSkip = size.lineSkip;
        if (size.ink) label.ink = std::make_unique<Texture>(Texture{inkId, size.width, size.height, 0});
        if (size.colour) label.colour = std::make_unique<Texture>(Texture{colourId, size.width, size.height, 0});
        it = labels_.emplace(std::move(key), std::move(label)).first;
    }
    CachedLabel& label = it->second;
    label.lastUsed = frame_;
    // A label with no picture stays cached, so its text is not laid out again each frame.
    if (!label.ink && !label.colour) return false;
    out.ink = Named(label.ink.get());
    out.colour = Named(label.colour.get());
    out.width = label.width;
    out.height = label.height;
    out.lines = label.lines;
    out.lineSkip = label.lineSkip;
    return true;
}

// Measuring makes no texture and is not held to the budget, so a size is answered in the frame
// that asks. The key leaves out alignment, which MeasureLabel does not take.
bool WebSources::Measure(const std::string& text, int pixelSize, bool bold, int wrapPixels, LabelSize& out) {
    if (text.empty() || pixelSize <= 0) return false;
    std::string key = std::to_string(pixelSize) + (bold ? "b|" : "r|") + std::to_string(wrapPixels) + "|" + text;
    auto it = measured_.find(key);
    if (it == measured_.end()) {
        const web::LabelLayout laid = web::MeasureLabel(StripTags(text), pixelSize, bold, wrapPixels);
        it = measured_.emplace(std::move(key), LabelSize{laid.width, laid.height, laid.lineSkip, laid.lines}).first;
    }
    out = it->second;
    return out.lines > 0;
}

void WebSources::EndFrame() {
    ++frame_;
    // Labels are swept once in 60 frames: one last used in frame 10 stays at 120 (110 frames
    // unused) and goes at 180 (170 unused).
    if (frame_ % 60 != 0) return;
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (frame_ - it->second.lastUsed <= kLabelUnusedFrames) {
            ++it;
            continue;
        }
        if (it->second.ink) web::DropTexture(it->second.ink->id);
        if (it->second.colour) web::DropTexture(it->second.colour->id);
        it = labels_.erase(it);
    }
}

}  // namespace hl
