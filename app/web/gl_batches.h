// A frame's draw list as the browser's WebGL draws it: every item becomes indexed triangles in one
// vertex array, and runs of items with the same texture, blending and clip become one draw call.
// Nothing here knows the browser, so it is tested natively.
#pragma once

#include <cstdint>
#include <vector>

#include "app/draw/draw_list.h"

namespace hl {

// One corner as the vertex shader reads it: window pixels, texture fraction, colour (20 bytes).
struct GlVertex {
    float x = 0, y = 0, u = 0, v = 0;
    Rgba8 color;
};
static_assert(sizeof(GlVertex) == 20);

// One draw call. Texture 0 is the page's plain white texture (a fill).
struct GlBatch {
    uint32_t texture = 0;
    int32_t blend = 0;  // DrawBlend
    PixelRect clip;
    int32_t firstIndex = 0, indexCount = 0;
};
static_assert(sizeof(GlBatch) == 32);

class GlBatches {
public:
    void Build(const DrawList& list);

    const std::vector<GlVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    const std::vector<GlBatch>& Batches() const { return batches_; }

private:
    void Quad(const DrawItem& item, uint32_t texture, float u0, float v0, float u1, float v1);
    void Geometry(const DrawList& list, const DrawItem& item);
    // The batch the item's triangles join: the last one when it draws alike, else a new one.
    void Join(const DrawItem& item, uint32_t texture, int indexCount);

    std::vector<GlVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<GlBatch> batches_;
};

}  // namespace hl
