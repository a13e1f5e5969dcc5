#include "app/desktop/draw_list_sdl.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace hl {

namespace {

SDL_Rect ToSdl(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }
SDL_Color ToSdl(Rgba8 c) { return {c.r, c.g, c.b, c.a}; }

SDL_BlendMode ToSdl(DrawBlend blend) {
    switch (blend) {
        case DrawBlend::Opaque: return SDL_BLENDMODE_NONE;
        case DrawBlend::Alpha: return SDL_BLENDMODE_BLEND;
        case DrawBlend::Add: return SDL_BLENDMODE_ADD;
    }
    // Reached only by a value outside the three cases above.
    return SDL_BLENDMODE_BLEND;
}

// The flags are joined as an int because C++ does not turn the result of | back into the enum by
// itself. Both bits together give a picture flipped both ways.
SDL_RendererFlip FlipOf(uint8_t flip) {
    int out = SDL_FLIP_NONE;
    if (flip & kFlipHorizontal) out |= SDL_FLIP_HORIZONTAL;
    if (flip & kFlipVertical) out |= SDL_FLIP_VERTICAL;
    return static_cast<SDL_RendererFlip>(out);
}

// The vertices go to SDL as they are, read with SDL_Vertex's strides.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawVertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));
static_assert(sizeof(Rgba8) == sizeof(SDL_Color));

bool Contains(const PixelRect& outer, const PixelRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

// The window pixels an item paints over completely, whatever lay there: a fill or a straight copy at
// full alpha, within the opaque middle of its picture. A pixel of margin on each side, as filtering
// mixes the pixels at the edge of that middle with their neighbours.
PixelRect SdlSubmitter::OpaqueArea(const DrawItem& item) {
    const bool covering = item.color.a == 255 && item.blend != DrawBlend::Add;
    if (!covering) return {};
    PixelRect out;
    if (item.kind == DrawItem::Kind::Fill) {
        Intersect(item.dst, item.clip, out);
        return out;
    }
    if (item.kind != DrawItem::Kind::Copy || item.flip != kFlipNone || item.src.Empty() || item.dst.Empty()) return {};
    const SDL_Rect core = CachedSources::Of(item.texture).opaque;
    PixelRect inSource;
    if (!Intersect({core.x + 1, core.y + 1, core.w - 2, core.h - 2}, item.src, inSource)) return {};
    // The source's opaque part, in window pixels.
    const double sx = static_cast<double>(item.dst.w) / item.src.w, sy = static_cast<double>(item.dst.h) / item.src.h;
    const int left = item.dst.x + static_cast<int>(std::ceil((inSource.x - item.src.x) * sx)) + 1;
    const int top = item.dst.y + static_cast<int>(std::ceil((inSource.y - item.src.y) * sy)) + 1;
    const int right = item.dst.x + static_cast<int>(std::floor((inSource.x + inSource.w - item.src.x) * sx)) - 1;
    const int bottom = item.dst.y + static_cast<int>(std::floor((inSource.y + inSource.h - item.src.y) * sy)) - 1;
    if (right <= left || bottom <= top) return {};
    Intersect({left, top, right - left, bottom - top}, item.clip, out);
    return out;
}

std::vector<SdlSubmitter::Cover> SdlSubmitter::CoversIn(const DrawList& list, const PixelRect& area) {
    std::vector<Cover> out;
    for (size_t i = 0; i < list.items.size(); ++i) {
        PixelRect within;
        if (Overlap(list.items[i].box, area) && Intersect(OpaqueArea(list.items[i]), area, within))
            out.push_back({i, within});
    }
    return out;
}

bool SdlSubmitter::Hidden(const std::vector<Cover>& covers, size_t item, const PixelRect& seen) {
    for (auto it = covers.rbegin(); it != covers.rend() && it->item > item; ++it)
        if (Contains(it->pixels, seen)) return true;
    return false;
}

// ----------------------------------------------------------------------------------------------
// Textures for the walk

DrawTexture CachedSources::Named(const Texture* t) {
    // A null texture becomes an empty DrawTexture. Otherwise the handle is the bare Texture
    // pointer, which Of casts back at drawing time, so the Texture has to outlive the submission
    // of the list that names it.
    if (!t) return {};
    return {t, t->id, t->width, t->height, t->slice};
}

DrawTexture CachedSources::Sprite(const std::string& name) {
    if (collecting_ && !sprites_.Has(name)) {
        collected_.push_back(name);
        return Named(sprites_.Placeholder());
    }
    return Named(sprites_.Get(name));
}

bool CachedSources::Label(const std::string& text, int pixelSize, bool bold, int wrapPixels, Align align,
                          DrawLabel& out) {
    // The hl:: is needed: inside this method plain Label means the method itself.
    const hl::Label* label = texts_.Get(text, pixelSize, bold, wrapPixels, align);
    if (!label) return false;
    out.ink = Named(label->ink.get());
    out.colour = Named(label->colour.get());
    out.width = label->width;
    out.height = label->height;
    out.lines = label->lines;
    out.lineSkip = label->lineSkip;
    return true;
}

// Goes through LayOut rather than Get, and takes only sizes from it.
bool CachedSources::Measure(const std::string& text, int pixelSize, bool bold, int wrapPixels, LabelSize& out) {
    return MeasureLabel(texts_.LayOut(text, pixelSize, bold, wrapPixels), out);
}

// ----------------------------------------------------------------------------------------------
// Drawing a list

SdlSubmitter::SdlSubmitter(SDL_Renderer* renderer) : renderer_(renderer), copies_(renderer) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, "software") == 0;
    // SDL's software renderer on a window draws into the window's surface, which SDL keeps as it is
    // between frames (and makes anew at a resize, when the whole window is drawn).
    if (software_) window_ = SDL_RenderGetWindow(renderer);
}

void SdlSubmitter::Draw(const DrawList& list, const DrawItem& item, const SDL_Rect& clip) {
    SDL_RenderSetClipRect(renderer_, &clip);
    const SDL_BlendMode blend = ToSdl(item.blend);
    const SDL_Color color = ToSdl(item.color);
    switch (item.kind) {
        case DrawItem::Kind::Fill: {
            const SDL_Rect dst = ToSdl(item.dst);
            SDL_SetRenderDrawBlendMode(renderer_, blend);
            SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
            SDL_RenderFillRect(renderer_, &dst);
            break;
        }
        case DrawItem::Kind::Copy: {
            const Texture& texture = CachedSources::Of(item.texture);
            const SDL_Rect src = ToSdl(item.src), dst = ToSdl(item.dst);
            bool coming = false;
            SDL_Texture* copy = software_ && item.flip == kFlipNone
                                    ? copies_.Get(texture, src, dst.w, dst.h, color, blend, &coming)
                                    : nullptr;
            // Scaled here, a picture differs a little from its copy: it is drawn again from the copy
            // in the next frame, so a picture that stays shows the same pixels however it came.
            if (coming) redrawNext_.push_back(item.box);
            // Every pixel it takes opaque, the picture replaces what is there: the same pixels as
            // blending them, at the cost of a copy.
            PixelRect taken;
            const SDL_Rect& core = texture.opaque;
            const bool opaque = item.color.a == 255 && item.blend == DrawBlend::Alpha &&
                                Intersect(item.src, {core.x, core.y, core.w, core.h}, taken) && taken == item.src;
            const SDL_BlendMode mode = opaque ? SDL_BLENDMODE_NONE : blend;
            if (copy) {
                SDL_SetTextureBlendMode(copy, mode);
                SDL_RenderCopy(renderer_, copy, nullptr, &dst);
                break;
            }
            SDL_SetTextureBlendMode(texture.get(), mode);
            SDL_SetTextureColorMod(texture.get(), color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(texture.get(), color.a);
            SDL_RenderCopyEx(renderer_, texture.get(), &src, &dst, 0, nullptr, FlipOf(item.flip));
            break;
        }
        case DrawItem::Kind::Geometry: {
            SDL_Texture* texture = CachedSources::Of(item.texture).get();
            SDL_SetTextureBlendMode(texture, blend);
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
            const DrawVertex* v = &list.vertices[static_cast<size_t>(item.firstVertex)];
            constexpr int stride = sizeof(DrawVertex);
            SDL_RenderGeometryRaw(renderer_, texture, &v->x, stride, reinterpret_cast<const SDL_Color*>(&v->color), stride,
                                  &v->u, stride, item.vertexCount, &list.indices[static_cast<size_t>(item.firstIndex)],
                                  item.indexCount, sizeof(int));
            break;
        }
    }
}

double SdlSubmitter::Submit(const DrawList& list, const std::vector<PixelRect>& areas, int width, int height,
                            bool full) {
    bool kept = window_ != nullptr;
    if (!kept) {
        if (!picture_ || pictureW_ != width || pictureH_ != height) {
            picture_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
            pictureW_ = width;
            pictureH_ = height;
            full = true;
        }
        kept = picture_ && SDL_SetRenderTarget(renderer_, picture_.get()) == 0;
    }
    if (!kept) full = true;  // no picture to keep: the window is drawn whole
    const PixelRect window{0, 0, width, height};
    const std::vector<PixelRect> drawnAreas = full ? std::vector<PixelRect>{window} : areas;
    long drawn = 0;
    for (const PixelRect& wanted : drawnAreas) {
        PixelRect area;
        if (!Intersect(wanted, window, area)) continue;
        drawn += area.Area();
        const SDL_Rect sdlArea = ToSdl(area);
        unshown_.push_back(sdlArea);
        SDL_RenderSetClipRect(renderer_, &sdlArea);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &sdlArea);
        const std::vector<Cover> covers = CoversIn(list, area);
        for (size_t i = 0; i < list.items.size(); ++i) {
            const DrawItem& item = list.items[i];
            PixelRect clip, seen;
            if (!Overlap(item.box, area) || !Intersect(item.clip, area, clip) || !Intersect(item.box, clip, seen)) continue;
            if (!Hidden(covers, i, seen)) Draw(list, item, ToSdl(clip));
        }
    }
    unshownWhole_ |= full;
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (picture_ && !window_ && kept) {
        // A graphics device's back buffer holds nothing from before: the whole picture each time.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetTextureBlendMode(picture_.get(), SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, picture_.get(), nullptr, nullptr);
    }
    copies_.EndDrawing();
    return static_cast<double>(drawn) / std::max(1.0, static_cast<double>(width) * height);
}

void SdlSubmitter::Present(bool whole) {
    whole |= unshownWhole_;
    if (window_) {
        // Only the rectangles drawn go to the screen; nothing drawn, nothing to show.
        SDL_RenderFlush(renderer_);
        if (whole) SDL_UpdateWindowSurface(window_);
        else if (!unshown_.empty()) SDL_UpdateWindowSurfaceRects(window_, unshown_.data(), static_cast<int>(unshown_.size()));
    } else if (whole || !unshown_.empty()) {
        SDL_RenderPresent(renderer_);
    }
    unshown_.clear();
    unshownWhole_ = false;
}

}  // namespace hl
