/*
 * Builds a frame's draw list and compares it with an earlier one to find the window rectangles
 * that differ. DrawList::Add gives each item its clipped box; FindChanges walks two lists in step
 * and hands the boxes of changed or unpaired items to DirtyAreas, which merges them as they
 * arrive. Vertices and indices lie in arrays shared by a whole list, so an item is compared
 * together with the list that holds it. FindChanges may also write old corners back into the newer
 * list.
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

bool Intersect(const PixelRect& a, const PixelRect& b, PixelRect& out) {
    out = {};
    if (a.Empty() || b.Empty()) return false;
    // Right and bottom are exclusive: x = 0, w = 10 beside x = 10 gives left = right = 10, so
    // rectangles that merely touch share nothing.
    const int left = std::max(a.x, b.x), right = std::min(a.x + a.w, b.x + b.w);
    const int top = std::max(a.y, b.y), bottom = std::min(a.y + a.h, b.y + b.h);
    if (right <= left || bottom <= top) return false;
    out = {left, top, right - left, bottom - top};
    return true;
}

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

void DrawList::Add(DrawItem item, float left, float top, float right, float bottom) {
    // A pixel of margin: filtering and anti-aliasing may touch the pixels at the edge.
    PixelRect extent{static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::floor(top)) - 1, 0, 0};
    // From left = 10.2 and right = 20.5, x is 9 and the width 21 + 1 - 9 = 13, covering pixels 9
    // to 21.
    extent.w = static_cast<int>(std::ceil(right)) + 1 - extent.x;
    extent.h = static_cast<int>(std::ceil(bottom)) + 1 - extent.y;
    if (!Intersect(extent, item.clip, item.box)) return;  // nothing of it can be seen
    items.push_back(item);
}

namespace {

// How far ahead the pairing looks for an item again after one added or removed.
constexpr size_t kLookAhead = 16;

// Leaves out firstVertex and firstIndex, which shift whenever an earlier item gains or loses
// geometry though the drawing stays the same.
bool SameCall(const DrawItem& a, const DrawItem& b) {
    return a.kind == b.kind && a.texture.id == b.texture.id && a.blend == b.blend && a.clip == b.clip &&
           a.src == b.src && a.dst == b.dst && a.flip == b.flip && a.color == b.color &&
           a.vertexCount == b.vertexCount && a.indexCount == b.indexCount;
}

// Takes its length from `a` alone, so SameCall must have found the index counts equal first.
bool SameIndices(const DrawItem& a, const DrawList& inA, const DrawItem& b, const DrawList& inB) {
    return std::equal(inA.indices.begin() + a.firstIndex, inA.indices.begin() + a.firstIndex + a.indexCount,
                      inB.indices.begin() + b.firstIndex);
}

}  // namespace

bool SameDrawing(const DrawItem& a, const DrawList& inA, const DrawItem& b, const DrawList& inB) {
    if (!SameCall(a, b)) return false;
    // Byte for byte, as the pixels depend on every bit of a position.
    return (a.vertexCount == 0 ||
            std::memcmp(&inA.vertices[static_cast<size_t>(a.firstVertex)], &inB.vertices[static_cast<size_t>(b.firstVertex)],
                        static_cast<size_t>(a.vertexCount) * sizeof(DrawVertex)) == 0) &&
           SameIndices(a, inA, b, inB);
}

void DirtyAreas::Add(PixelRect r) {
    if (r.Empty()) return;
    // A merged rectangle is larger and may now reach areas already passed over, so the scan starts
    // again. Each merge removes one area, which bounds the loop.
    for (;;) {
        bool merged = false;
        for (size_t i = 0; i < areas_.size(); ++i) {
            const PixelRect u = Union(areas_[i], r);
            // Two 10 x 10 areas side by side have a union of 200, within 200 * 5 / 4 = 250, and
            // merge; with a gap of 10 between them it is 300 and they stay apart. A full list
            // merges `r` with its first area wherever that lies, which keeps the count within
            // kMostAreas.
            if (Overlap(areas_[i], r) || u.Area() <= (areas_[i].Area() + r.Area()) * 5 / 4 ||
                areas_.size() >= kMostAreas) {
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

bool NudgedDrawing(const DrawItem& a, const DrawList& inA, const DrawItem& b, const DrawList& inB) {
    // Copies and fills are placed by whole-pixel rectangles, so only geometry can move by a
    // fraction.
    if (a.kind != DrawItem::Kind::Geometry || !SameCall(a, b) || !SameIndices(a, inA, b, inB))
        return false;
    for (int i = 0; i < a.vertexCount; ++i) {
        const DrawVertex& va = inA.vertices[static_cast<size_t>(a.firstVertex + i)];
        const DrawVertex& vb = inB.vertices[static_cast<size_t>(b.firstVertex + i)];
        // Corners at 10.6 and 11.4 both round to 11 and count as unmoved; 10.4 and 10.6 do not,
        // though they are closer.
        if (std::lround(va.x) != std::lround(vb.x) || std::lround(va.y) != std::lround(vb.y) || va.color != vb.color ||
            va.u != vb.u || va.v != vb.v)
            return false;
    }
    return true;
}

void FindChanges(DrawList& now, const DrawList& before, DirtyAreas& out, SubPixel subPixel) {
    out.Clear();
    const size_t n = now.items.size(), m = before.items.size();
    const auto same = [&](size_t i, size_t j) { return SameDrawing(now.items[i], now, before.items[j], before); };
    size_t i = 0, j = 0;
    while (i < n && j < m) {
        if (same(i, j)) {
            ++i, ++j;
            continue;
        }
        DrawItem& item = now.items[i];
        const DrawItem& was = before.items[j];
        if (subPixel == SubPixel::Hold && NudgedDrawing(item, now, was, before)) {
            // Drawn where it was: the pixels on screen stay right, and the next frame compares with them.
            std::copy_n(before.vertices.begin() + was.firstVertex, was.vertexCount, now.vertices.begin() + item.firstVertex);
            // The box goes back with the corners, so that a later change redraws the pixels
            // actually touched.
            item.box = was.box;
            ++i, ++j;
            continue;
        }
        // Items added before this one, or removed: the first item found alike again, a little ahead.
        size_t skipNow = 0, skipBefore = 0;
        for (size_t d = 1; d <= kLookAhead && !skipNow && !skipBefore; ++d) {
            // With A B C before and A X B C now, X meets B; at d = 1 the newer list's B matches,
            // so X counts as added. The nearest match wins, and an addition is tried before a
            // removal.
            if (i + d < n && same(i + d, j)) skipNow = d;
            else if (j + d < m && same(i, j + d)) skipBefore = d;
        }
        if (skipNow || skipBefore) {
            for (; skipNow; --skipNow) out.Add(now.items[i++].box);
            for (; skipBefore; --skipBefore) out.Add(before.items[j++].box);
            continue;
        }
        // The same place in the order drawn differently: where it was and where it is now.
        out.Add(item.box);
        out.Add(was.box);
        ++i, ++j;
    }
    // Once one list runs out, whatever is left in the other was added or removed at the end.
    for (; i < n; ++i) out.Add(now.items[i].box);
    for (; j < m; ++j) out.Add(before.items[j].box);
}

}  // namespace hl
