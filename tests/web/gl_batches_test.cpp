// The browser's WebGL batches made from a draw list: corners, texture fractions, mirroring, and
// which items share a draw call.
#include "app/web/gl_batches.h"

#include <gtest/gtest.h>

namespace hl {
namespace {

// Feeds hand-made draw lists to the batch builder and checks the vertices, indices and batches
// that come out. CopyOf fixes a 100 by 50 texture, a wide clip and a color, so a test varies only
// what it is about. Build gives a copy four corners and six indices, and lets neighbouring items
// share a batch while texture, blend and clip agree. Geometry items bring their own triangles,
// which are checked against the item's vertex count and the list's arrays.
DrawItem CopyOf(uint32_t textureId, PixelRect src, PixelRect dst, uint8_t flip = kFlipNone) {
    // Static, so the address stored in the returned item stays valid after the call.
    static int handle;
    DrawItem item;
    item.kind = DrawItem::Kind::Copy;
    item.texture = {&handle, textureId, 100, 50, 0};
    item.src = src;
    item.dst = dst;
    item.flip = flip;
    item.clip = {0, 0, 1000, 1000};
    item.color = {10, 20, 30, 40};
    return item;
}

// Fractions are source pixels over texture size: u runs from 10/100 = 0.1 to (10+50)/100 = 0.6,
// and v from 5/50 = 0.1 to (5+25)/50 = 0.6. The far corner lies at 100+30 = 130 and 200+40 = 240.
TEST(GlBatches, ACopyIsTwoTrianglesWithItsTextureFractions) {
    DrawList list;
    list.items.push_back(CopyOf(7, {10, 5, 50, 25}, {100, 200, 30, 40}));
    GlBatches b;
    b.Build(list);
    ASSERT_EQ(b.Vertices().size(), 4u);
    ASSERT_EQ(b.Indices().size(), 6u);
    ASSERT_EQ(b.Batches().size(), 1u);
    const GlVertex& topLeft = b.Vertices()[0];
    // Corners go round the rectangle, so index 2 is the one opposite index 0.
    const GlVertex& bottomRight = b.Vertices()[2];
    EXPECT_FLOAT_EQ(topLeft.x, 100);
    EXPECT_FLOAT_EQ(topLeft.y, 200);
    EXPECT_FLOAT_EQ(topLeft.u, 0.1f);
    EXPECT_FLOAT_EQ(topLeft.v, 0.1f);
    EXPECT_FLOAT_EQ(bottomRight.x, 130);
    EXPECT_FLOAT_EQ(bottomRight.y, 240);
    EXPECT_FLOAT_EQ(bottomRight.u, 0.6f);
    EXPECT_FLOAT_EQ(bottomRight.v, 0.6f);
    EXPECT_EQ(topLeft.color, (Rgba8{10, 20, 30, 40}));
    EXPECT_EQ(b.Batches()[0].texture, 7u);
    EXPECT_EQ(b.Batches()[0].indexCount, 6);
}

TEST(GlBatches, MirroringSwapsTheTextureFractions) {
    struct Case {
        uint8_t flip;
        float u0, v0;
    };
    // The source covers the whole texture, so the first corner's fractions are exactly 0 or 1. The
    // flags are bits and combine: with both set, the corner reads from (1, 1).
    for (const Case& c : {Case{kFlipNone, 0, 0}, Case{kFlipHorizontal, 1, 0}, Case{kFlipVertical, 0, 1},
                          Case{kFlipHorizontal | kFlipVertical, 1, 1}}) {
        DrawList list;
        list.items.push_back(CopyOf(1, {0, 0, 100, 50}, {0, 0, 10, 10}, c.flip));
        GlBatches b;
        b.Build(list);
        ASSERT_EQ(b.Vertices().size(), 4u);
        EXPECT_FLOAT_EQ(b.Vertices()[0].u, c.u0) << int(c.flip);
        EXPECT_FLOAT_EQ(b.Vertices()[0].v, c.v0) << int(c.flip);
    }
}

// Six items make five batches: the first two join, and each later one differs from the item before
// it in clip, blend, texture or kind.
TEST(GlBatches, ItemsDrawnAlikeShareADrawCallAndOthersDoNot) {
    DrawList list;
    list.items.push_back(CopyOf(1, {0, 0, 10, 10}, {0, 0, 10, 10}));
    list.items.push_back(CopyOf(1, {0, 0, 10, 10}, {20, 0, 10, 10}));  // same texture, blend, clip: joins
    DrawItem otherClip = CopyOf(1, {0, 0, 10, 10}, {40, 0, 10, 10});
    otherClip.clip = {0, 0, 500, 500};
    list.items.push_back(otherClip);
    // Has the texture and clip of the first two items again, but its blend keeps it out of their
    // batch.
    DrawItem added = CopyOf(1, {0, 0, 10, 10}, {60, 0, 10, 10});
    added.blend = DrawBlend::Add;
    list.items.push_back(added);
    list.items.push_back(CopyOf(2, {0, 0, 10, 10}, {80, 0, 10, 10}));
    DrawItem fill;
    fill.kind = DrawItem::Kind::Fill;
    fill.dst = {0, 0, 5, 5};
    fill.clip = {0, 0, 1000, 1000};
    list.items.push_back(fill);
    GlBatches b;
    b.Build(list);
    ASSERT_EQ(b.Batches().size(), 5u);
    EXPECT_EQ(b.Batches()[0].indexCount, 12);
    EXPECT_EQ(b.Batches()[1].clip, (PixelRect{0, 0, 500, 500}));
    EXPECT_EQ(b.Batches()[2].blend, static_cast<int32_t>(DrawBlend::Add));
    EXPECT_EQ(b.Batches()[3].texture, 2u);
    EXPECT_EQ(b.Batches()[4].texture, 0u) << "a fill draws with the page's white texture";
    // Batches must cover the index array end to end, without gaps or overlaps. Here they start at
    // 0, 12, 18, 24 and 30 and cover 36 indices.
    int covered = 0;
    for (const GlBatch& batch : b.Batches()) {
        EXPECT_EQ(batch.firstIndex, covered);
        covered += batch.indexCount;
    }
    EXPECT_EQ(covered, static_cast<int>(b.Indices().size()));
}

TEST(GlBatches, GeometryKeepsItsOwnTrianglesAndDropsOnesOutsideItsVertices) {
    static int handle;
    DrawList list;
    // Corner i lies at (i, 2i), so the third one can be recognised by its x of 2. The fourth
    // vertex, added next, is in the list but outside the item's share of three.
    for (int i = 0; i < 3; ++i) list.vertices.push_back({1.0f * i, 2.0f * i, {1, 2, 3, 4}, 0.5f, 0.25f});
    list.vertices.push_back({9, 9, {}, 0, 0});
    list.indices = {0, 1, 2, 0, 2, 7};  // the second triangle names a corner the item does not have
    DrawItem geometry;
    geometry.kind = DrawItem::Kind::Geometry;
    geometry.texture = {&handle, 5, 8, 8, 0};
    geometry.firstVertex = 0;
    geometry.vertexCount = 3;
    geometry.firstIndex = 0;
    geometry.indexCount = 6;
    geometry.clip = {0, 0, 10, 10};
    list.items.push_back(geometry);
    DrawItem beyond = geometry;  // a share past the end of the list's arrays draws nothing
    // Starting at 4 with 6 indices would end at 10, past the list's 6. The item is dropped whole,
    // adding no vertices and no batch.
    beyond.firstIndex = 4;
    list.items.push_back(beyond);
    GlBatches b;
    b.Build(list);
    ASSERT_EQ(b.Vertices().size(), 3u);
    ASSERT_EQ(b.Indices(), (std::vector<uint32_t>{0, 1, 2}));
    ASSERT_EQ(b.Batches().size(), 1u);
    EXPECT_FLOAT_EQ(b.Vertices()[2].x, 2);
    EXPECT_FLOAT_EQ(b.Vertices()[2].u, 0.5f);
}

TEST(GlBatches, BuildingAgainStartsAfresh) {
    DrawList list;
    list.items.push_back(CopyOf(1, {0, 0, 10, 10}, {0, 0, 10, 10}));
    GlBatches b;
    b.Build(list);
    // The same builder is used again with an empty list; anything kept from the first build would
    // be drawn a second time.
    b.Build(DrawList{});
    EXPECT_TRUE(b.Vertices().empty());
    EXPECT_TRUE(b.Indices().empty());
    EXPECT_TRUE(b.Batches().empty());
}

}  // namespace
}  // namespace hl
