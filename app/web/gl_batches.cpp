/*
 * Rebuilds one vertex array, one index array and a list of batches from a draw list. Build walks
 * the items in list order and hands them to Quad or Geometry, which append vertices, then indices,
 * and only then call Join. Join relies on that order: it finds the new range by counting back from
 * the end of the index array. Batches stay in list order and only the last one can grow, so items
 * are not regrouped across a change of texture, blend or clip.
 */
#include "app/web/gl_batches.h"

#include <utility>

namespace hl {

void GlBatches::Build(const DrawList& list) {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    for (const DrawItem& item : list.items) {
        switch (item.kind) {
            case DrawItem::Kind::Fill: Quad(item, 0, 0, 0, 1, 1); break;
            case DrawItem::Kind::Copy: {
                // An unset texture or a zero size would leave nothing to divide by below, so the
                // item adds nothing.
                if (!item.texture || item.texture.width <= 0 || item.texture.height <= 0) break;
                const float w = static_cast<float>(item.texture.width), h = static_cast<float>(item.texture.height);
                // Pixels become fractions of the texture: x 16 and w 32 in a width of 64 give u0
                // 0.25 and u1 0.75.
                float u0 = static_cast<float>(item.src.x) / w, u1 = static_cast<float>(item.src.x + item.src.w) / w;
                float v0 = static_cast<float>(item.src.y) / h, v1 = static_cast<float>(item.src.y + item.src.h) / h;
                // Swapping the fractions mirrors the picture while the corners and their order
                // stay as they are.
                if (item.flip & kFlipHorizontal) std::swap(u0, u1);
                if (item.flip & kFlipVertical) std::swap(v0, v1);
                Quad(item, item.texture.id, u0, v0, u1, v1);
                break;
            }
            case DrawItem::Kind::Geometry: Geometry(list, item); break;
        }
    }
}

void GlBatches::Quad(const DrawItem& item, uint32_t texture, float u0, float v0, float u1, float v1) {
    if (item.dst.Empty()) return;
    const auto first = static_cast<uint32_t>(vertices_.size());
    const float x0 = static_cast<float>(item.dst.x), y0 = static_cast<float>(item.dst.y);
    const float x1 = x0 + static_cast<float>(item.dst.w), y1 = y0 + static_cast<float>(item.dst.h);
    vertices_.push_back({x0, y0, u0, v0, item.color});
    vertices_.push_back({x1, y0, u1, v0, item.color});
    vertices_.push_back({x1, y1, u1, v1, item.color});
    vertices_.push_back({x0, y1, u0, v1, item.color});
    // Two triangles share the diagonal from corner 0 to corner 2. With 8 vertices already stored
    // they are 8, 9, 10 and 8, 10, 11.
    for (uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(first + corner);
    Join(item, texture, 6);
}

void GlBatches::Geometry(const DrawList& list, const DrawItem& item) {
    if (item.vertexCount <= 0 || item.indexCount <= 0 || item.firstVertex < 0 || item.firstIndex < 0) return;
    const auto end = static_cast<size_t>(item.firstVertex) + static_cast<size_t>(item.vertexCount);
    const auto indexEnd = static_cast<size_t>(item.firstIndex) + static_cast<size_t>(item.indexCount);
    if (end > list.vertices.size() || indexEnd > list.indices.size()) return;
    const auto first = static_cast<uint32_t>(vertices_.size());
    for (size_t i = static_cast<size_t>(item.firstVertex); i < end; ++i) {
        const DrawVertex& v = list.vertices[i];
        vertices_.push_back({v.x, v.y, v.u, v.v, v.color});
    }
    // Whole triangles only: one with a corner outside the item's own vertices is left out.
    int kept = 0;
    // One or two indices left at the end are ignored: 7 indices give triangles at 0 and 3.
    for (size_t i = static_cast<size_t>(item.firstIndex); i + 2 < indexEnd; i += 3) {
        const int a = list.indices[i], b = list.indices[i + 1], c = list.indices[i + 2];
        const auto inside = [&](int k) { return k >= 0 && k < item.vertexCount; };
        if (!inside(a) || !inside(b) || !inside(c)) continue;
        // The item's indices count from its own first vertex, so they are shifted to where its
        // copy starts.
        for (int k : {a, b, c}) indices_.push_back(first + static_cast<uint32_t>(k));
        kept += 3;
    }
    if (kept > 0) Join(item, item.texture ? item.texture.id : 0, kept);
}

void GlBatches::Join(const DrawItem& item, uint32_t texture, int indexCount) {
    const auto blend = static_cast<int32_t>(item.blend);
    if (!batches_.empty()) {
        GlBatch& last = batches_.back();
        // The range must also follow on directly: a batch at 0 with 6 indices takes 6 more when
        // the array holds 12, since 12 - 6 = 0 + 6.
        if (last.texture == texture && last.blend == blend && last.clip == item.clip &&
            last.firstIndex + last.indexCount == static_cast<int32_t>(indices_.size()) - indexCount) {
            last.indexCount += indexCount;
            return;
        }
    }
    batches_.push_back({texture, blend, item.clip, static_cast<int32_t>(indices_.size()) - indexCount, indexCount});
}

}  // namespace hl
