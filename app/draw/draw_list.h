// A frame's drawing as a list of draw items in window pixels, and the window areas where two frames'
// lists differ. Nothing here knows SDL: the desktop submits a list through SDL (draw_list_sdl.h),
// and another front end can draw the same list by its own means.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hl {

// A rectangle of window pixels, y down. Empty when its width or height is not positive.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    long Area() const { return static_cast<long>(w) * h; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Whether two rectangles share a pixel (never for an empty one).
bool Overlap(const PixelRect& a, const PixelRect& b);
// The pixels both share; false (and `out` empty) when they share none.
bool Intersect(const PixelRect& a, const PixelRect& b, PixelRect& out);
// The smallest rectangle holding both; an empty one adds nothing.
PixelRect Union(const PixelRect& a, const PixelRect& b);

struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

// A texture as a draw item names it. `handle` is the front end's own texture, passed back to it
// untouched; `id` is unique for the life of the process, so that a new texture at the address of a
// freed one does not pass for it when two frames are compared.
struct DrawTexture {
    const void* handle = nullptr;
    uint32_t id = 0;
    int width = 0, height = 0;
    int slice = 0;  // nine-slice border in texture pixels
    explicit operator bool() const { return handle != nullptr; }
};

enum class DrawBlend : uint8_t {
    Opaque,  // the source replaces what is there
    Alpha,   // the source over what is there, by its alpha
    Add,     // the source, times its alpha, added to what is there
};

// Mirroring of a copied picture.
enum DrawFlip : uint8_t { kFlipNone = 0, kFlipHorizontal = 1, kFlipVertical = 2 };

// A corner of a triangle: window position, colour and texture fraction. Packed as SDL_Vertex is.
struct DrawVertex {
    float x = 0, y = 0;
    Rgba8 color;
    float u = 0, v = 0;
};

struct DrawItem {
    enum class Kind : uint8_t {
        Copy,      // `src` of the texture stretched onto `dst`, tinted by `color`, mirrored by `flip`
        Geometry,  // triangles of the list's vertices and indices, textured, coloured per vertex
        Fill,      // `dst` filled with `color`
    } kind = Kind::Copy;
    DrawBlend blend = DrawBlend::Alpha;
    uint8_t flip = kFlipNone;
    DrawTexture texture;  // none for a fill
    Rgba8 color;
    PixelRect clip;  // nothing is drawn outside it
    PixelRect box;   // the pixels it can touch: its extent within its clip
    PixelRect src;   // texture pixels (a copy)
    PixelRect dst;   // window pixels (a copy or a fill)
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // a geometry's share of the list
};

// One frame's items in drawing order, with the vertices and indices their geometry uses.
struct DrawList {
    std::vector<DrawItem> items;
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;

    void Clear();
    // Adds an item whose drawing lies within (left, top)-(right, bottom), window pixels; its box is
    // that extent within its clip. An item that cannot be seen is left out.
    void Add(DrawItem item, float left, float top, float right, float bottom);
};

// Whether two items draw the same pixels: the same call with the same values, geometry included.
bool SameDrawing(const DrawItem& a, const DrawList& inA, const DrawItem& b, const DrawList& inB);

// Whether `a` is `b` moved by less than rounding shows: the same call but for its corners' positions,
// each of which rounds to the same whole pixel (so its box rounded to whole pixels is the same).
bool NudgedDrawing(const DrawItem& a, const DrawList& inA, const DrawItem& b, const DrawList& inB);

// The window areas to draw again, as few rectangles: overlapping ones, and ones whose union wastes
// little, become one, and a long list is closed up into fewer, larger rectangles.
class DirtyAreas {
public:
    static constexpr size_t kMostAreas = 12;
    void Add(PixelRect r);
    void Clear() { areas_.clear(); }
    bool Empty() const { return areas_.empty(); }
    const std::vector<PixelRect>& Areas() const { return areas_; }

private:
    std::vector<PixelRect> areas_;
};

// How FindChanges treats an item that moved by less than a pixel.
enum class SubPixel : uint8_t {
    Exact,  // it is a change: the list is drawn exactly as built
    Hold,   // not a change: it keeps the corners it was last drawn with, so small steps add up until
            // they reach a pixel
};

// Where `now` draws differently from `before` (the list last drawn). The two lists' items are paired
// in drawing order, one to one, skipping over items added or removed; only a changed pair's old and
// new boxes, and the boxes of added and removed items, are drawn again. With SubPixel::Hold an item
// nudged by less than rounding shows takes back its corners from `before`.
void FindChanges(DrawList& now, const DrawList& before, DirtyAreas& out, SubPixel subPixel = SubPixel::Hold);

}  // namespace hl
