/*
 * Records a frame's drawing as items with clipped pixel boxes and works out which parts of the
 * screen differ from another frame. DrawList::Add computes each box, FindChanges compares two
 * lists item by item, and DirtyAreas gathers the boxes that changed into a small set of
 * rectangles.
 */
#include "app/draw/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hl {

static_assert(sizeof(DrawVertex) == 5 * 4, "vertices are compared byte for byte: no padding");

bool Overlap(const PixelRect& a, const PixelRect& b) {
    PixelRect shared;
    return Intersect(a, b, shared);
}

// Rectangles that only touch along an edge do not intersect. `out` is cleared before a and b are
// read, so it must not be one of them.
bool Intersect(const PixelRect& a, const PixelRect& b, PixelRect& out) {
    out = {};
    if (a.Empty() || b.Empty()) return false;
    const int left = std::max(a.x, b.x), right = std::min(a.x + a.w, b.x + b.w);
    const int top = std::max(a.y, b.y), bottom = std::min(a.y + a.h, b.y + b.h);
    if (right <= left || bottom <= top) return false;
    out = {left, top, right - left, bottom - top};
    return true;
}

// An empty rectangle adds nothing, so its position cannot stretch the result.
PixelRect Union(const PixelRect& a, const PixelRect& b) {
    if (a.Empty()) return b.Empty() ? PixelRect{} : b;
    if (b.Empty()) return a;
    const int left = std::min(a.x, b.x), right = std::max(a.x + a.w, b.x + b.w);
    const int top = std::min(a.y, b.y), bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

void DrawList::Clear() {
    items.clear();
    vertices.clear();
    indices.clear();
}

// Needs item.clip to be set and fills in item.box. A span from 2.3 to 5.6 gives x = 1 and w = 6,
// which covers pixels 1 to 6.
void DrawList::Add(DrawItem item, float left, float top, float right, float bottom) {
    // A pixel of margin: filtering and anti-aliasing may touch the pixels at the edge.
    PixelRect extent{static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::floor(top)) - 1, 0, 0};
    extent.w = static_cast<int>(std::ceil(right)) + 1 - extent.x;
    extent.h = static_cast<int>(std::ceil(bottom)) + 1 - extent.y;
    if (!Intersect(extent, item.clip, item.box)) return;  // nothing of it can be seen
    items.push_back(item);
}

// Vertices and indices are compared by content, not by where they start, so an item still matches
// when its data sits elsewhere in the other list. The counts are checked first, which makes both
// ranges equally long.
bool SameDrawing(const DrawItem& a, const DrawList& inA, const DrawItem& b, const DrawList& inB) {
    if (a.kind != b.kind || a.texture.id != b.texture.id || a.blend != b.blend || a.clip != b.clip ||
        a.src != b.src || a.dst != b.dst || a.flip != b.flip || a.color != b.color ||
        a.vertexCount != b.vertexCount || a.indexCount != b.indexCount)
        return false;
    // Byte for byte, as the pixels depend on every bit of a position.
    return std::memcmp(&inA.vertices[static_cast<size_t>(a.firstVertex)], &inB.vertices[static_cast<size_t>(b.firstVertex)],
                       static_cast<size_t>(a.vertexCount) * sizeof(DrawVertex)) == 0 &&
           std::equal(inA.indices.begin() + a.firstIndex, inA.indices.begin() + a.firstIndex + a.indexCount,
                      inB.indices.begin() + b.firstIndex);
}

void DirtyAreas::Add(PixelRect r) {
    if (r.Empty()) return;
    for (;;) {
        bool merged = false;
        for (size_t i = 0; i < areas_.size(); ++i) {
            // Merges on overlap, when the joint rectangle wastes little, or when the list is full.
            // Two 10 x 10 squares side by side with a gap of 2 have a union of 220, within 200 * 5
            // / 4 = 250, and merge; with a gap of 6 it is 260 and they stay apart.
            const PixelRect u = Union(areas_[i], r);
            if (Overlap(areas_[i], r) || u.Area() <= (areas_[i].Area() + r.Area()) * 5 / 4 ||
                areas_.size() >= kMostAreas) {
                // The grown rectangle may now reach areas already passed over, so the search
                // starts again. Each merge removes an area, so it ends, and stored areas never
                // overlap.
                r = u;
                areas_.erase(areas_.begin() + static_cast<long>(i));
                merged = true;
                break;
            }
        }
        if (!merged) break;
    }
    areas_.push_back(r);
}

// Skips the items both lists share at the start and at the end; all between them counts as
// changed. Going from A B C to A X B C, head is 1 and tail is 2, so only X is marked.
void FindChanges(const DrawList& now, const DrawList& before, DirtyAreas& out) {
    out.Clear();
    const size_t n = now.items.size(), m = before.items.size();
    size_t head = 0;
    while (head < n && head < m && SameDrawing(now.items[head], now, before.items[head], before)) ++head;
    size_t tail = 0;
    // Stops short of the items counted in `head`, so none is matched twice.
    while (tail < n - head && tail < m - head &&
           SameDrawing(now.items[n - 1 - tail], now, before.items[m - 1 - tail], before))
        ++tail;
    for (size_t i = head; i < n - tail; ++i) out.Add(now.items[i].box);
    // The old boxes are needed too, to repaint where something vanished or moved away.
    for (size_t i = head; i < m - tail; ++i) out.Add(before.items[i].box);
}

}  // namespace hl
