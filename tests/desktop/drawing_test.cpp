// The window's drawing in its pieces, without a window: the scene walk turning small scenes into
// draw items, the draw list finding what changed between two frames, and the scaled copies made
// for SDL's software renderer.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/draw/draw_list.h"
#include "app/desktop/scaled_copies.h"
#include "app/draw/scene_walk.h"
#include "app/desktop/texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/ui.h"
#include "platform/scene/world.h"
#include "platform/store/clock.h"
#include "platform/store/pref_store.h"
#include "platform/store/store_backend.h"

namespace hl {
namespace {

// ---------------------------------------------------------------------------------------------
// The draw list

TEST(DrawList, RectanglesShareAndJoinTheirPixels) {
    // `shared` is what Intersect must write and `joined` what Union must return. An empty brace
    // stands for the default rectangle, which is expected wherever nothing is left to share or
    // join.
    struct Case {
        const char* name;
        PixelRect a, b;
        bool overlap;
        PixelRect shared, joined;
    };
    const std::vector<Case> cases{
        {"overlapping", {0, 0, 10, 10}, {5, 5, 10, 10}, true, {5, 5, 5, 5}, {0, 0, 15, 15}},
        {"one inside the other", {0, 0, 10, 10}, {2, 3, 4, 5}, true, {2, 3, 4, 5}, {0, 0, 10, 10}},
        {"touching edges share nothing", {0, 0, 10, 10}, {10, 0, 5, 10}, false, {}, {0, 0, 15, 10}},
        {"apart", {0, 0, 2, 2}, {8, 9, 2, 1}, false, {}, {0, 0, 10, 10}},
        {"an empty one", {0, 0, 10, 10}, {3, 3, 0, 4}, false, {}, {0, 0, 10, 10}},
        {"both empty", {1, 1, 0, 0}, {5, 5, -2, 3}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The odd starting value shows that Intersect writes its output even when it returns
        // false. Were the rectangle left alone on a miss, 99s would remain and the next comparison
        // would fail.
        PixelRect shared{99, 99, 99, 99};
        EXPECT_EQ(Intersect(c.a, c.b, shared), c.overlap);
        EXPECT_EQ(shared, c.shared);
        EXPECT_EQ(Overlap(c.a, c.b), c.overlap);
        // Overlap and Union are asked in both orders, since the answer may not depend on which
        // rectangle comes first.
        EXPECT_EQ(Overlap(c.b, c.a), c.overlap);
        // An empty rectangle adds nothing to a union, wherever it lies: {0, 0, 10, 10} with {3, 3,
        // 0, 4} stays {0, 0, 10, 10}. Two empty ones give the default rectangle, not a box
        // spanning their corners.
        EXPECT_EQ(Union(c.a, c.b), c.joined);
        EXPECT_EQ(Union(c.b, c.a), c.joined);
    }
}

// Two areas join when they overlap, or when their union holds at most a quarter more pixels than
// the two together. The limit itself still counts: 10 x 25 is 250 pixels for 200 drawn, exactly a
// quarter more, and is merged.
TEST(DrawList, DirtyAreasMergeWhatOverlapsOrWastesLittle) {
    struct Case {
        const char* name;
        std::vector<PixelRect> added;
        std::vector<PixelRect> areas;
    };
    // In the case with a third area, the first two start apart because their union would be 500
    // pixels for 200. The third overlaps both: joined with the first it reaches x = 45, which
    // overlaps the one at 40, so the merging has to go on until a single 50 x 10 area is left.
    const std::vector<Case> cases{
        {"far apart stay apart", {{0, 0, 10, 10}, {100, 100, 10, 10}}, {{0, 0, 10, 10}, {100, 100, 10, 10}}},
        {"overlapping become one", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 15, 15}}},
        // The union (10 x 21) is 210 pixels for 200 drawn: within a quarter more.
        {"neighbours wasting little become one", {{0, 0, 10, 10}, {0, 11, 10, 10}}, {{0, 0, 10, 21}}},
        {"a quarter more at most", {{0, 0, 10, 10}, {0, 15, 10, 10}}, {{0, 0, 10, 25}}},
        // The union (10 x 26) is 260 pixels for 200 drawn: too wasteful.
        {"neighbours wasting more stay apart", {{0, 0, 10, 10}, {0, 16, 10, 10}}, {{0, 0, 10, 10}, {0, 16, 10, 10}}},
        {"a merge that reaches a third merges it too",
         {{0, 0, 10, 10}, {40, 0, 10, 10}, {5, 0, 40, 10}},
         {{0, 0, 50, 10}}},
        {"empty ones add nothing", {{0, 0, 0, 10}, {3, 3, 5, -1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DirtyAreas dirty;
        for (const PixelRect& r : c.added) dirty.Add(r);
        // The vectors are compared element by element, so the order of the areas counts as well as
        // their sizes.
        EXPECT_EQ(dirty.Areas(), c.areas);
        EXPECT_EQ(dirty.Empty(), c.areas.empty());
    }
}

// DirtyAreas holds at most kMostAreas rectangles, and past that it has to merge even wastefully.
// Covering too much only costs drawing time, while losing a rectangle would leave old pixels on
// the screen; hence the two checks, on the count and on the cover.
TEST(DrawList, ALongListOfAreasIsClosedUp) {
    DirtyAreas dirty;
    std::vector<PixelRect> added;
    // Thirty squares in a grid of six columns and five rows, the last at (500, 400). Joining two
    // neighbours would make 110 x 10 = 1100 pixels for 200 drawn, so the quarter rule alone would
    // keep all of them apart.
    for (int i = 0; i < 30; ++i) added.push_back({(i % 6) * 100, (i / 6) * 100, 10, 10});
    for (const PixelRect& r : added) dirty.Add(r);
    EXPECT_LE(dirty.Areas().size(), DirtyAreas::kMostAreas);
    // Every pixel asked for is still drawn again.
    for (const PixelRect& r : added) {
        bool covered = false;
        // A union that equals the area means the square lies wholly inside it. It is enough that
        // one area covers each square.
        for (const PixelRect& area : dirty.Areas()) covered |= Union(area, r) == area;
        EXPECT_TRUE(covered) << r.x << "," << r.y;
    }
}

// The clip of 500 x 500 matters to the tests: DrawList::Add cuts an item's box to it and drops an
// item that lies outside.
DrawItem FillItem(PixelRect dst, Rgba8 color = {200, 10, 10, 255}) {
    DrawItem item;
    item.kind = DrawItem::Kind::Fill;
    item.blend = DrawBlend::Opaque;
    item.dst = dst;
    item.color = color;
    item.clip = {0, 0, 500, 500};
    return item;
}

// Add takes the item's extent as left, top, right and bottom in floats, not as a width and height,
// so the far edges are computed here.
void AddFill(DrawList& list, PixelRect dst, Rgba8 color = {200, 10, 10, 255}) {
    list.Add(FillItem(dst, color), static_cast<float>(dst.x), static_cast<float>(dst.y),
             static_cast<float>(dst.x + dst.w), static_cast<float>(dst.y + dst.h));
}

// A right-angled triangle with corners at (x, 10), (x + 20, 10) and (x, 30). Unlike a fill it can
// stand on a fraction of a pixel, which the tests on small steps depend on.
void AddTriangle(DrawList& list, float x) {
    DrawItem item;
    item.kind = DrawItem::Kind::Geometry;
    // The handle is the list's address, which can differ from frame to frame, while the id stays 7
    // in each of them.
    item.texture = {&list, 7, 8, 8, 0};
    item.clip = {0, 0, 500, 500};
    // Vertices and indices of all geometry lie in two arrays shared by the list, and the item
    // keeps only its ranges. The starts must be read before the corners are pushed, or the item
    // would point past its own data.
    item.firstVertex = static_cast<int>(list.vertices.size());
    item.vertexCount = 3;
    item.firstIndex = static_cast<int>(list.indices.size());
    item.indexCount = 3;
    list.vertices.push_back({x, 10, {}, 0, 0});
    list.vertices.push_back({x + 20, 10, {}, 1, 0});
    list.vertices.push_back({x, 30, {}, 0, 1});
    for (int i : {0, 1, 2}) list.indices.push_back(i);
    list.Add(item, x, 10, x + 20, 30);
}

// The box is the extent grown by one pixel on each side and then cut to the clip. {10, 20, 30, 40}
// becomes {9, 19, 32, 42}.
TEST(DrawList, AnItemKeepsTheBoxItCanTouchWithinItsClip) {
    DrawList list;
    AddFill(list, {10, 20, 30, 40});
    ASSERT_EQ(list.items.size(), 1u);
    // A pixel of margin around its extent.
    EXPECT_EQ(list.items[0].box, (PixelRect{9, 19, 32, 42}));
    // Grown by its margin this one spans 489 to 521, and the clip ends it at 500, leaving 11
    // pixels each way.
    AddFill(list, {490, 490, 30, 30});
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[1].box, (PixelRect{489, 489, 11, 11}));
    // This one starts at x = 600, past the clip's right edge at 500, so its box is empty and the
    // list must not grow.
    AddFill(list, {600, 10, 30, 30});
    EXPECT_EQ(list.items.size(), 2u) << "an item outside its clip was kept";
}

// A small frame: a background, a square that moves, a square in the middle of the order, a triangle,
// and the items a case adds or leaves out.
struct SmallFrame {
    int movedX = 100;
    Rgba8 middleColor{0, 200, 0, 255};
    float triangleX = 200;
    bool extraAtEnd = false, extraInMiddle = false, withoutMiddle = false;

    // The order of the calls is the drawing order, in which two frames are compared. The triangle
    // comes last unless extraAtEnd is set, and the tests below rely on that when they reach it
    // through items.back().
    DrawList Build() const {
        DrawList list;
        AddFill(list, {0, 0, 500, 500}, {20, 20, 30, 255});
        AddFill(list, {movedX, 100, 20, 20});
        if (extraInMiddle) AddFill(list, {50, 400, 10, 10});
        if (!withoutMiddle) AddFill(list, {300, 300, 40, 40}, middleColor);
        AddTriangle(list, triangleX);
        if (extraAtEnd) AddFill(list, {400, 50, 10, 10});
        return list;
    }
};

// A changed item marks both its new box and its old one, so that the place it left is repainted
// too. The expected areas come in that order, new before old.
TEST(DrawList, OnlyTheItemsThatChangedAreDrawnAgain) {
    const DrawList before = SmallFrame{}.Build();
    struct Case {
        const char* name;
        SmallFrame now;
        std::vector<PixelRect> areas;
    };
    // The moved square's boxes, at x = 159 and x = 99, stay apart because their union would be 82
    // x 22 = 1804 pixels for 968. The triangle's boxes, {199, 9, 22, 22} and {200, 9, 22, 22},
    // overlap and become one area 23 wide. An added or omitted item may mark only its own box,
    // though it shifts the place of those after it.
    const std::vector<Case> cases{
        {"nothing changed", {}, {}},
        {"an item moved: where it was and where it is", {.movedX = 160}, {{159, 99, 22, 22}, {99, 99, 22, 22}}},
        {"a colour changed", {.middleColor = {0, 201, 0, 255}}, {{299, 299, 42, 42}}},
        {"a vertex moved", {.triangleX = 201}, {{199, 9, 23, 22}}},
        {"an item was added at the end", {.extraAtEnd = true}, {{399, 49, 12, 12}}},
        // The unchanged square between two changed items in the drawing order is not drawn again.
        {"two items apart in the order changed", {.movedX = 160, .triangleX = 201},
         {{159, 99, 22, 22}, {99, 99, 22, 22}, {199, 9, 23, 22}}},
        {"an item was added in the middle", {.extraInMiddle = true}, {{49, 399, 12, 12}}},
        {"an item in the middle was left out", {.withoutMiddle = true}, {{299, 299, 42, 42}}},
        {"an item added and a later one changed", {.triangleX = 201, .extraInMiddle = true},
         {{49, 399, 12, 12}, {199, 9, 23, 22}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new frame is not const: FindChanges may put the corners of a held item back to where
        // they were last drawn.
        DrawList now = c.now.Build();
        DirtyAreas dirty;
        FindChanges(now, before, dirty);
        EXPECT_EQ(dirty.Areas(), c.areas);
    }
    // The other way round: an item gone leaves its pixels to draw again.
    DrawList now = before;
    DirtyAreas dirty;
    // The extra item exists only in the older frame here, so its box has to come from that list.
    FindChanges(now, SmallFrame{.extraAtEnd = true}.Build(), dirty);
    EXPECT_EQ(dirty.Areas(), (std::vector<PixelRect>{{399, 49, 12, 12}}));
}

TEST(DrawList, ASubPixelStepWaitsUntilTheStepsReachAPixel) {
    // The triangle last drawn at x = 200, then built a little further on each frame.
    struct Case {
        const char* name;
        float x;
        SubPixel subPixel;
        bool changed;
    };
    // Held or not depends on the distance from the drawn 200: 200.45 is 0.45 away and stays, 200.6
    // is 0.6 away and moves. With SubPixel::Exact even 0.3 counts as a change.
    const std::vector<Case> cases{
        {"a third of a pixel is held", 200.3f, SubPixel::Hold, false},
        {"short of half a pixel is held", 200.45f, SubPixel::Hold, false},
        {"past half a pixel rounds elsewhere", 200.6f, SubPixel::Hold, true},
        {"a step back is held too", 199.7f, SubPixel::Hold, false},
        {"an exact drawing takes every step", 200.3f, SubPixel::Exact, true},
    };
    const DrawList before = SmallFrame{}.Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList now = SmallFrame{.triangleX = c.x}.Build();
        DirtyAreas dirty;
        // Besides filling `dirty`, this call settles which corners `now` carries afterwards, and
        // the check below reads them back.
        FindChanges(now, before, dirty, c.subPixel);
        EXPECT_EQ(!dirty.Empty(), c.changed);
        // Held, it is drawn with the corners it was drawn with; otherwise with its own.
        const float drawnX = now.vertices[static_cast<size_t>(now.items.back().firstVertex)].x;
        EXPECT_EQ(drawnX, c.changed ? c.x : 200.0f);
    }

    // Steps of 0.2 px compared with what was last drawn add up: the third step shows.
    DrawList drawn = SmallFrame{}.Build();
    // The steps put the triangle at 200.2, 200.4 and 200.6. The first two are held and their lists
    // go back to 200, so the third is measured from 200 as well and is the first past half a
    // pixel.
    std::vector<bool> shown;
    for (int step = 1; step <= 3; ++step) {
        DrawList now = SmallFrame{.triangleX = 200 + 0.2f * static_cast<float>(step)}.Build();
        DirtyAreas dirty;
        FindChanges(now, drawn, dirty);
        shown.push_back(!dirty.Empty());
        // The next step is compared with the list as FindChanges left it, that is, with what would
        // be on the screen, not with the position the triangle was built at.
        drawn = now;
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true}));
}

TEST(DrawList, AHeldItemIsOnlyTheSameCallNudged) {
    // Anything but the corners' positions differing is a change, however small the move.
    const DrawList before = SmallFrame{}.Build();
    // A reference into `before`, which must therefore outlive it and stay unchanged.
    const DrawItem& was = before.items.back();
    struct Case {
        const char* name;
        // The change gets the list as well as the item because a corner's colour and texture place
        // live in the list's shared vertices, while the texture and clip are the item's own.
        std::function<void(DrawList&, DrawItem&)> change;
    };
    const std::vector<Case> cases{
        {"another texture", [](DrawList&, DrawItem& i) { i.texture.id = 8; }},
        {"another colour at a corner", [](DrawList& l, DrawItem& i) { l.vertices[static_cast<size_t>(i.firstVertex)].color.g = 1; }},
        {"another texture place", [](DrawList& l, DrawItem& i) { l.vertices[static_cast<size_t>(i.firstVertex)].u = 0.5f; }},
        {"another clip", [](DrawList&, DrawItem& i) { i.clip = {0, 0, 400, 500}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh list with a nudge of 0.2 pixels, which on its own would be
        // held. Whatever turns the answer to false is then the one thing the case changed.
        DrawList now = SmallFrame{.triangleX = 200.2f}.Build();
        c.change(now, now.items.back());
        EXPECT_FALSE(NudgedDrawing(now.items.back(), now, was, before));
    }
    DrawList now = SmallFrame{.triangleX = 200.2f}.Build();
    // The counterpart to the cases: the same nudge with nothing else changed must be recognised,
    // or the refusals above would prove nothing.
    EXPECT_TRUE(NudgedDrawing(now.items.back(), now, was, before));
    // Item 1 is the square at movedX, identical in both frames, so it is refused for its kind and
    // not for a difference.
    EXPECT_FALSE(NudgedDrawing(now.items[1], now, before.items[1], before)) << "a fill is on whole pixels already";
}

// ---------------------------------------------------------------------------------------------
// The scene walk

// Textures as a front end would hand them in; the handles only need to be distinct.
class FakeSources : public DrawSources {
public:
    // The name decides which path the walk takes. An empty name gives a white texture, which the
    // walk turns into a plain fill; "frame" has a border of 10, which makes it a sliced picture;
    // an unknown name gives an empty texture, for which nothing may be drawn.
    DrawTexture Sprite(const std::string& name) override {
        if (name.empty()) return {&white_, 1, 4, 4, 0};
        if (name == "picture") return {&picture_, 2, 64, 32, 0};
        if (name == "frame") return {&frame_, 3, 40, 40, 10};
        return {};
    }
    // Text is measured by a fixed rule, half the pixel size for each character, so the tests can
    // work out a label's place without a font: "abcd" at 20 is 40 wide and 20 high.
    bool Label(const std::string& text, int pixelSize, bool, int, Align, DrawLabel& out) override {
        labelSizes.push_back(pixelSize);
        out.width = static_cast<int>(text.size()) * pixelSize / 2;
        out.height = pixelSize;
        out.ink = {&ink_, 4, out.width, out.height, 0};
        return true;
    }
    // Gives the same width and height as Label but records nothing, so labelSizes counts the
    // labels made and not the texts measured.
    bool Measure(const std::string& text, int pixelSize, bool, int, LabelSize& out) override {
        out = {static_cast<int>(text.size()) * pixelSize / 2, pixelSize, pixelSize, 1};
        return true;
    }
    // One entry for each call of Label, in window pixels, across all walks of the test.
    std::vector<int> labelSizes;

private:
    // Only the addresses of these are used, as four distinct handles; their values are not read.
    int white_ = 0, picture_ = 0, frame_ = 0, ink_ = 0;
};

// Each test builds objects in scene_, then calls Walk to get the draw items. Canvas coordinates
// have y pointing up and window coordinates have y pointing down, so a place near the canvas's top
// has a large y here and a small one in the expected rectangles.
class SceneWalkTest : public ::testing::Test {
protected:
    // A canvas as it wakes: its centre at the middle of the reference canvas.
    SceneObject& AddCanvas(const std::string& name, int sortingOrder = 0) {
        SceneObject& o = scene_->CreateRoot(name);
        o.AddComponent<Canvas>().sortingOrder = sortingOrder;
        o.hasRect = true;
        o.rect.size = {Canvas::kWidth, Canvas::kHeight};
        o.transform.localPosition = {Canvas::kWidth / 2, Canvas::kHeight / 2, 0};
        return o;
    }
    // An element centred on a canvas point, `w` x `h` canvas pixels.
    static SceneObject& AddElement(SceneObject& parent, float cx, float cy, float w, float h) {
        SceneObject& o = parent.CreateChild("Element");
        o.hasRect = true;
        o.rect.size = {w, h};
        // The position is given on the canvas but stored relative to the parent, so the parent's
        // own place is taken off. On a canvas centred at (540, 960), an element at (200, 1700)
        // gets the local position (-340, 740). This holds as long as the parent is neither scaled
        // nor turned.
        const Vec3 origin = parent.WorldMatrix().Apply({0, 0, 0});
        o.transform.localPosition = {cx - origin.x, cy - origin.y, 0};
        return o;
    }
    // The scene goes live on an engine of its own the first time it is walked; a window of half the
    // reference canvas, so a canvas pixel is half a window pixel.
    DrawList Walk() {
        // Handing the scene over leaves scene_ empty, so later walks reuse the engine and see the
        // same objects, and a test may change them through its references in between. After
        // NewScene the pointer is set again and the next walk starts another engine.
        if (scene_) {
            EngineOptions options;
            options.store = std::make_shared<PrefStore>(std::make_shared<MemoryBackend>());
            options.clock = std::make_shared<ManualClock>();
            engine_ = std::make_unique<Engine>(std::move(options));
            engine_->SwitchScene(std::move(scene_));
        }
        // The list is new for each walk but walk_ stays, so a shake started between two walks
        // carries over into the next.
        DrawList list;
        walk_.Build(engine_->ActiveScene(), ViewMapping::Fit(540, 960), list);
        return list;
    }
    void NewScene() { scene_ = std::make_unique<Scene>("tiny", 0); }

    std::unique_ptr<Scene> scene_ = std::make_unique<Scene>("tiny", 0);
    std::unique_ptr<Engine> engine_;
    FakeSources sources_;
    // Refers to sources_, which is declared before it and so is built first and destroyed last.
    SceneWalk walk_{sources_};
};

TEST_F(SceneWalkTest, AWindowWithoutASceneShowsTheBackgroundOverTheWholeWindow) {
    struct Case {
        int width, height;
        PixelRect canvas;
    };
    // A taller window gets a taller canvas that fills it; a wider one the reference canvas in the
    // middle, with the background beside it.
    const std::vector<Case> cases{{540, 960, {0, 0, 540, 960}}, {1000, 960, {230, 0, 540, 960}},
                                  {540, 1200, {0, 0, 540, 1200}}, {390, 844, {0, 0, 390, 844}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        DrawList list;
        // The reference canvas fits at a half in a 1000 x 960 window: it is 540 wide, and the
        // remaining 460 pixels are split into 230 on each side. At 390 x 844 the width decides,
        // and since the reference canvas would then be only about 693 high, the canvas grows to
        // fill the height.
        const ViewMapping view = ViewMapping::Fit(c.width, c.height);
        EXPECT_EQ(view.CanvasArea(), c.canvas);
        // A null scene is allowed and still gives one item, the background.
        walk_.Build(nullptr, view, list);
        ASSERT_EQ(list.items.size(), 1u);
        const DrawItem& background = list.items[0];
        // The background must span the window and not just the canvas area, or the strips beside
        // the canvas in a wide window would keep old pixels.
        const PixelRect window{0, 0, c.width, c.height};
        EXPECT_EQ(background.kind, DrawItem::Kind::Fill);
        EXPECT_EQ(background.blend, DrawBlend::Opaque);
        EXPECT_EQ(background.dst, window);
        EXPECT_EQ(background.clip, window);
        EXPECT_EQ(background.color, (Rgba8{26, 31, 41, 255}));
    }
}

TEST_F(SceneWalkTest, EachKindOfElementBecomesItsDrawItems) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> make;  // on an element of 100 x 60 at canvas (200, 1700)
        std::function<void(const DrawList&)> check;  // the items after the background
    };
    // Window pixels of the element: x 75..125, y 95..125.
    const PixelRect box{75, 95, 50, 30};
    const std::vector<Case> cases{
        {"a plain image is a fill",
         [](SceneObject& o) { o.AddComponent<Image>().color = {1, 0, 0, 1}; },
         [&](const DrawList& l) {
             ASSERT_EQ(l.items.size(), 1u);
             EXPECT_EQ(l.items[0].kind, DrawItem::Kind::Fill);
             EXPECT_EQ(l.items[0].dst, box);
             EXPECT_EQ(l.items[0].color, (Rgba8{255, 0, 0, 255}));
             EXPECT_EQ(l.items[0].blend, DrawBlend::Opaque);
         }},
        {"a see-through plain image blends",
         [](SceneObject& o) { o.AddComponent<Image>().color = {1, 1, 1, 0.5f}; },
         [&](const DrawList& l) {
             ASSERT_EQ(l.items.size(), 1u);
             EXPECT_EQ(l.items[0].kind, DrawItem::Kind::Fill);
             EXPECT_EQ(l.items[0].blend, DrawBlend::Alpha);
             // Half of 255 is 127.5, which rounds up to 128.
             EXPECT_EQ(l.items[0].color.a, 128);
         }},
        {"a picture is a copy of all of it",
         [](SceneObject& o) { o.AddComponent<Image>().sprite = "picture"; },
         [&](const DrawList& l) {
             ASSERT_EQ(l.items.size(), 1u);
             EXPECT_EQ(l.items[0].kind, DrawItem::Kind::Copy);
             EXPECT_EQ(l.items[0].texture.id, 2u);
             EXPECT_EQ(l.items[0].src, (PixelRect{0, 0, 64, 32}));
             EXPECT_EQ(l.items[0].dst, box);
             EXPECT_EQ(l.items[0].flip, kFlipNone);
         }},
        {"a sliced picture is nine copies that tile the element",
         [](SceneObject& o) { o.AddComponent<Image>().sprite = "frame"; },
         [&](const DrawList& l) {
             ASSERT_EQ(l.items.size(), 9u);
             // The union starts from the default, empty rectangle, which adds nothing. A matching
             // outline alone would not show a gap or an overlap inside, so the areas are summed
             // too and must come to 50 x 30 = 1500.
             PixelRect joined;
             long area = 0;
             for (const DrawItem& item : l.items) {
                 joined = Union(joined, item.dst);
                 area += item.dst.Area();
             }
             EXPECT_EQ(joined, box);
             EXPECT_EQ(area, box.Area()) << "the pieces overlap or leave gaps";
             // The corners keep the border's 10 canvas pixels: 5 window pixels.
             EXPECT_EQ(l.items[0].dst, (PixelRect{75, 120, 5, 5}));
             EXPECT_EQ(l.items[0].src, (PixelRect{0, 30, 10, 10}));
         }},
        {"a mirrored picture is flipped",
         [](SceneObject& o) {
             o.AddComponent<Image>().sprite = "picture";
             o.transform.localScale = {-1, 1, 1};
         },
         [&](const DrawList& l) {
             ASSERT_EQ(l.items.size(), 1u);
             // The element is mirrored about its centre, so the rectangle stays where it was and
             // only the flip differs. It remains a plain copy instead of becoming geometry.
             EXPECT_EQ(l.items[0].dst, box);
             EXPECT_EQ(l.items[0].flip, kFlipHorizontal);
         }},
        {"a turned picture is geometry",
         [](SceneObject& o) {
             o.AddComponent<Image>().sprite = "picture";
             o.transform.localEulerAngles = {0, 0, 30};
         },
         [&](const DrawList& l) {
             ASSERT_EQ(l.items.size(), 1u);
             EXPECT_EQ(l.items[0].kind, DrawItem::Kind::Geometry);
             // Four corners and two triangles of three indices each; the vertices go into the
             // list's shared array.
             EXPECT_EQ(l.items[0].vertexCount, 4);
             EXPECT_EQ(l.items[0].indexCount, 6);
             EXPECT_EQ(l.vertices.size(), 4u);
         }},
        {"a radial fill is a fan from the centre",
         [](SceneObject& o) {
             Image& image = o.AddComponent<Image>();
             image.sprite = "picture";
             image.fillMethod = "radial360";
             image.fillAmount = 0.5f;
         },
         [&](const DrawList& l) {
             ASSERT_EQ(l.items.size(), 1u);
             EXPECT_EQ(l.items[0].kind, DrawItem::Kind::Geometry);
             // The centre, twelve o'clock, two corners passed, six o'clock: three triangles.
             EXPECT_EQ(l.items[0].vertexCount, 5);
             EXPECT_EQ(l.items[0].indexCount, 9);
             // The centre of the element at canvas (200, 1700) is (100, 110) in the window, and it
             // is the fan's first vertex.
             EXPECT_FLOAT_EQ(l.vertices[0].x, 100);
             EXPECT_FLOAT_EQ(l.vertices[0].y, 110);
         }},
        {"a horizontal fill copies the filled part",
         [](SceneObject& o) {
             Image& image = o.AddComponent<Image>();
             image.sprite = "picture";
             image.fillMethod = "horizontal";
             image.fillAmount = 0.25f;
         },
         [&](const DrawList& l) {
             ASSERT_EQ(l.items.size(), 1u);
             // A quarter of 50 is 12.5, so the right edge at 87.5 rounds to 88 and the piece is 13
             // wide. The source is cut by the same share, 64 / 4 = 16, so the picture is cropped
             // rather than squeezed.
             EXPECT_EQ(l.items[0].dst, (PixelRect{75, 95, 13, 30}));
             EXPECT_EQ(l.items[0].src, (PixelRect{0, 0, 16, 32}));
         }},
        {"a button that cannot be pressed is greyed",
         [](SceneObject& o) {
             o.AddComponent<Image>();
             o.AddComponent<Button>().interactable = false;
         },
         [&](const DrawList& l) {
             // The button adds no item of its own; its state shows in the colour and alpha of the
             // image on the same object.
             ASSERT_EQ(l.items.size(), 1u);
             EXPECT_EQ(l.items[0].color, (Rgba8{140, 140, 140, 204}));
         }},
        {"a text is its label, centred",
         [](SceneObject& o) {
             Text& text = o.AddComponent<Text>();
             text.text = "abcd";
             text.fontSize = 40;
         },
         [&](const DrawList& l) {
             ASSERT_EQ(l.items.size(), 1u);
             EXPECT_EQ(l.items[0].texture.id, 4u);
             // Rasterised at 20 window pixels: 40 wide, centred on the element.
             EXPECT_EQ(l.items[0].dst, (PixelRect{80, 100, 40, 20}));
         }},
        {"a hidden element draws nothing",
         [](SceneObject& o) {
             o.AddComponent<Image>();
             o.SetActive(false);
         },
         [](const DrawList& l) { EXPECT_TRUE(l.items.empty()); }},
        {"a switched-off image draws nothing",
         [](SceneObject& o) { o.AddComponent<Image>().SetEnabled(false); },
         [](const DrawList& l) { EXPECT_TRUE(l.items.empty()); }},
        {"a sprite the front end cannot have draws nothing",
         [](SceneObject& o) { o.AddComponent<Image>().sprite = "nowhere"; },
         [](const DrawList& l) { EXPECT_TRUE(l.items.empty()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewScene();
        c.make(AddElement(AddCanvas("Canvas"), 200, 1700, 100, 60));
        DrawList list = Walk();
        // Checked before the erase, because erasing the first element of an empty vector is
        // undefined.
        ASSERT_FALSE(list.items.empty());
        list.items.erase(list.items.begin());  // the background
        // A failed ASSERT inside `check` returns only from that lambda, so the remaining cases
        // still run under their own trace.
        c.check(list);
    }
}

// The canvases are created in the opposite order to their sortingOrder, so the order of creation
// cannot give the expected result. The child must follow its parent directly, before the next
// canvas begins.
TEST_F(SceneWalkTest, CanvasesDrawByTheirSortingOrderAndChildrenOverParents) {
    SceneObject& top = AddCanvas("Top", 5);
    SceneObject& bottom = AddCanvas("Bottom", 1);
    AddElement(top, 540, 960, 100, 100).AddComponent<Image>().color = {0, 0, 1, 1};
    SceneObject& parent = AddElement(bottom, 540, 960, 200, 200);
    parent.AddComponent<Image>().color = {1, 0, 0, 1};
    AddElement(parent, 540, 960, 50, 50).AddComponent<Image>().color = {0, 1, 0, 1};
    const DrawList list = Walk();
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_EQ(list.items[1].color, (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(list.items[2].color, (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(list.items[3].color, (Rgba8{0, 0, 255, 255}));
}

TEST_F(SceneWalkTest, AScrollViewOrAMaskClipsItsContent) {
    // A mask and a scroll view must clip alike, so both go through the same checks.
    for (const bool mask : {false, true}) {
        SCOPED_TRACE(mask ? "a mask" : "a scroll view");
        NewScene();
        SceneObject& canvas = AddCanvas("Canvas");
        SceneObject& scroll = AddElement(canvas, 540, 960, 400, 200);  // window 170..370 x 430..530
        if (mask) scroll.AddComponent<Mask>();
        else scroll.AddComponent<ScrollView>();
        AddElement(scroll, 540, 1000, 300, 300).AddComponent<Image>();  // half out of view
        AddElement(scroll, 540, 1500, 100, 100).AddComponent<Image>();  // out of view
        AddElement(canvas, 540, 1500, 100, 100).AddComponent<Image>();  // beside the scroll view
        const DrawList list = Walk();
        // The background and two images: the child wholly out of view is dropped, and the clipping
        // object, having no image, draws nothing itself.
        ASSERT_EQ(list.items.size(), 3u);
        const PixelRect view{170, 430, 200, 100};
        EXPECT_EQ(list.items[1].clip, view);
        // The child spans x 195 to 345 and y 385 to 535 in the window. The margin makes x 194 to
        // 346, which is 152 wide, and the view cuts y to 430 to 530.
        EXPECT_EQ(list.items[1].box, (PixelRect{194, 430, 152, 100}));
        // The clip ends with the scroll view's own children; a sibling on the canvas gets the
        // whole window again.
        EXPECT_EQ(list.items[2].clip, (PixelRect{0, 0, 540, 960}));
    }
}

TEST_F(SceneWalkTest, AShownModalPanelIsDrawnAfterTheRestOfItsCanvasAndBeforeTheNextCanvas) {
    SceneObject& canvas = AddCanvas("Lower", 0);
    SceneObject& upper = AddCanvas("Upper", 1);
    SceneObject& panel = AddElement(canvas, 540, 960, 600, 600);
    // The panel is created before the blue image, so plain child order would put it underneath.
    // Modal holds it and its children back until the rest of its canvas is drawn, but no longer
    // than that canvas.
    panel.AddComponent<Modal>();
    panel.AddComponent<Image>().color = {1, 0, 0, 1};
    AddElement(panel, 540, 960, 100, 100).AddComponent<Image>().color = {0, 1, 0, 1};
    AddElement(canvas, 540, 960, 300, 300).AddComponent<Image>().color = {0, 0, 1, 1};  // after it in the list
    AddElement(upper, 540, 960, 50, 50).AddComponent<Image>().color = {1, 1, 0, 1};
    DrawList list = Walk();
    ASSERT_EQ(list.items.size(), 5u);
    EXPECT_EQ(list.items[1].color, (Rgba8{0, 0, 255, 255})) << "the rest of the canvas first";
    EXPECT_EQ(list.items[2].color, (Rgba8{255, 0, 0, 255})) << "then the panel";
    EXPECT_EQ(list.items[3].color, (Rgba8{0, 255, 0, 255})) << "with what lies on it";
    EXPECT_EQ(list.items[4].color, (Rgba8{255, 255, 0, 255})) << "and a higher canvas over all of it";

    // Hidden, the panel draws nothing and holds nothing back.
    panel.SetActive(false);
    list = Walk();
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[1].color, (Rgba8{0, 0, 255, 255}));
}

TEST_F(SceneWalkTest, AnOpenDropDownListLiesOverEverythingAndItsRowsAreWhereItIsDrawn) {
    SceneObject& lower = AddCanvas("Lower", 0);
    SceneObject& upper = AddCanvas("Upper", 1);
    // The field spans x 340 to 740 and y 920 to 1000 on the canvas, so its bottom edge is at (1920
    // - 920) / 2 = 500 in the window.
    SceneObject& choice = AddElement(lower, 540, 960, 400, 80);
    Dropdown& dropdown = choice.AddComponent<Dropdown>();
    dropdown.options = {"one", "two", "three"};
    dropdown.value = 1;
    dropdown.expanded = true;
    AddElement(upper, 540, 800, 600, 600).AddComponent<Image>().color = {0, 0, 1, 1};
    const DrawList list = Walk();
    // The background, the upper canvas's image, then the list: border, back, chosen row, three labels.
    ASSERT_EQ(list.items.size(), 8u);
    EXPECT_EQ(list.items[1].color, (Rgba8{0, 0, 255, 255}));
    // Three rows of 80 canvas pixels hang from the element's bottom edge, in a border of 3.
    EXPECT_EQ(list.items[2].dst, (PixelRect{169, 500, 203, 122}));
    // The chosen row's fill is at index 5, after one label at index 4 and before the other two. It
    // must come before its own label, or it would cover the text.
    EXPECT_EQ(list.items[5].dst, (PixelRect{170, 540, 200, 40})) << "the chosen second row";
    EXPECT_EQ(sources_.labelSizes.size(), 3u);

    // The point is in canvas pixels, with y up. From the field's bottom edge the rows run 920 to
    // 840, 840 to 760 and 760 to 680, each 340 to 740 across. 600 is below the last row and x =
    // 800 is past the right edge, so both give -1.
    EXPECT_EQ(SceneWalk::DropdownRowAt(dropdown, {540, 900}), 0);
    EXPECT_EQ(SceneWalk::DropdownRowAt(dropdown, {400, 800}), 1);
    EXPECT_EQ(SceneWalk::DropdownRowAt(dropdown, {700, 690}), 2);
    EXPECT_EQ(SceneWalk::DropdownRowAt(dropdown, {540, 600}), -1) << "below the last row";
    EXPECT_EQ(SceneWalk::DropdownRowAt(dropdown, {800, 900}), -1) << "beside the list";
}

TEST_F(SceneWalkTest, AShakeMovesAnElementAndItsChildrenBrieflyAndThenStops) {
    SceneObject& canvas = AddCanvas("Canvas");
    SceneObject& button = AddElement(canvas, 540, 960, 200, 100);
    button.AddComponent<Image>();
    AddElement(button, 540, 960, 50, 50).AddComponent<Image>();
    // The places at rest, to compare the later walks with.
    const DrawList still = Walk();
    walk_.Shake(&button);
    // Walk itself does not move the shake's time on; that takes Advance, given in seconds.
    walk_.Advance(0.01f);
    EXPECT_TRUE(walk_.Shaking());
    const DrawList shaken = Walk();
    ASSERT_EQ(shaken.items.size(), 3u);
    // Items 1 and 2 are the button and the image on it. Both must shift sideways and neither up or
    // down.
    for (size_t i : {1u, 2u}) {
        EXPECT_NE(shaken.items[i].dst.x, still.items[i].dst.x) << i;
        EXPECT_EQ(shaken.items[i].dst.y, still.items[i].dst.y) << i;
    }
    // That makes 0.31 seconds in all, after which the shake is over and the elements must be back
    // at exactly their old rectangles.
    walk_.Advance(0.3f);
    EXPECT_FALSE(walk_.Shaking());
    const DrawList after = Walk();
    for (size_t i : {1u, 2u}) EXPECT_EQ(after.items[i].dst, still.items[i].dst) << i;
}

// ---------------------------------------------------------------------------------------------
// Scaled copies, on SDL's software renderer drawing into a picture in memory

class ScaledCopiesTest : public ::testing::Test {
protected:
    // The software renderer draws into target_'s memory, which is how Drawn can read the result
    // without a window. The ASSERTs stop the setup at the first step that fails, since the later
    // ones use what the earlier ones made.
    void SetUp() override {
        target_.reset(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_TRUE(target_);
        renderer_ = SDL_CreateSoftwareRenderer(target_.get());
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        Picture white;
        white.width = white.height = 4;
        // Four bytes for each of 4 x 4 pixels, all 255: opaque white, so a tinted copy shows
        // exactly the tint.
        white.rgba.assign(4 * 4 * 4, 255);
        texture_ = MakeTexture(renderer_, white);
        // The texture must also have kept its pixels in memory, because no copy is made without
        // them.
        ASSERT_TRUE(texture_ && texture_->pixels);
        copies_ = std::make_unique<ScaledCopies>(renderer_);
        }
    // Destroying an SDL renderer frees its textures too, so the texture and the copies have to go
    // first. TearDown also runs when SetUp failed part way, hence the check for a null renderer.
    // The surface the renderer draws on is released last, with the fixture.
    void TearDown() override {
        texture_.reset();
        copies_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
    }
    // Asks for the whole 4 x 4 picture at w x h. Null means there is no copy and the picture has
    // to be drawn as it is.
    SDL_Texture* Get(int w, int h, SDL_Color color, SDL_BlendMode blend = SDL_BLENDMODE_BLEND) {
        return copies_->Get(*texture_, {0, 0, 4, 4}, w, h, color, blend);
    }
    // The copy drawn as it is onto the cleared target: its pixel at (x, y).
    uint32_t Drawn(SDL_Texture* copy, int w, int h, int x, int y) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        // Without blending the copy's own colour and alpha land in the target as they are;
        // blended, the alpha would be mixed into the colour. The mode is set on the copy itself
        // and stays on it after the call.
        SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_NONE);
        const SDL_Rect dst{0, 0, w, h};
        SDL_RenderCopy(renderer_, copy, nullptr, &dst);
        // SDL may queue draw calls, so the pixels are not sure to be in the surface until the
        // renderer is flushed.
        SDL_RenderFlush(renderer_);
        // The pitch is in bytes and a pixel has four, so it is divided before it is used to step
        // from row to row.
        return static_cast<const uint32_t*>(target_->pixels)[y * (target_->pitch / 4) + x];
    }

    SurfacePtr target_;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Texture> texture_;
    std::unique_ptr<ScaledCopies> copies_;
};

// A copy costs time and memory, so the first request gets none. EndDrawing closes a drawing, and
// when the same request comes in a later one the copy is made and kept.
TEST_F(ScaledCopiesTest, APictureThatStaysGetsACopyAtItsSizeAndTint) {
    const SDL_Color tint{255, 0, 0, 128};
    EXPECT_EQ(Get(8, 6, tint), nullptr) << "a copy made for a picture drawn only once";
    copies_->EndDrawing();
    SDL_Texture* copy = Get(8, 6, tint);
    ASSERT_NE(copy, nullptr);
    int w = 0, h = 0;
    SDL_QueryTexture(copy, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 6);
    // In ARGB order: alpha 128 is 0x80, red is 0xFF, green and blue are 0. The tint is already in
    // the copy, so it must not be applied again when the copy is drawn.
    EXPECT_EQ(Drawn(copy, 8, 6, 3, 3), 0x80FF0000u) << "the tint is not in the copy";
    EXPECT_EQ(copies_->Bytes(), 8u * 6 * 4);
    copies_->EndDrawing();
    EXPECT_EQ(Get(8, 6, tint), copy) << "the copy was not kept";
    EXPECT_EQ(copies_->Count(), 1u);
}

TEST_F(ScaledCopiesTest, AnotherSizeTintOrBlendIsAnotherCopy) {
    const SDL_Color white{255, 255, 255, 255};
    // Two drawings are needed: the first only notes the four requests and the second makes the
    // copies.
    for (int drawing = 0; drawing < 2; ++drawing) {
        Get(8, 8, white);
        Get(6, 8, white);
        Get(8, 8, {255, 255, 255, 100});
        Get(8, 8, white, SDL_BLENDMODE_ADD);
        copies_->EndDrawing();
    }
    EXPECT_EQ(copies_->Count(), 4u);
    SDL_Texture* alpha = Get(8, 8, white);
    SDL_Texture* added = Get(8, 8, white, SDL_BLENDMODE_ADD);
    ASSERT_TRUE(alpha && added);
    EXPECT_NE(alpha, added);
    SDL_BlendMode mode{};
    // The copy already carries the blend mode it was asked for, so the caller need not set it.
    SDL_GetTextureBlendMode(added, &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_ADD);
}

// A request need not come in two drawings running. What counts is that it returns within
// kRecallDrawings, so a picture pulsing between sizes ends up with a copy for each.
TEST_F(ScaledCopiesTest, APictureThatComesBackToASizeGetsItsCopyThen) {
    const SDL_Color white{255, 255, 255, 255};
    // A pulse between two sizes: each size is asked for every second drawing.
    EXPECT_EQ(Get(8, 8, white), nullptr);
    copies_->EndDrawing();
    EXPECT_EQ(Get(9, 9, white), nullptr);
    copies_->EndDrawing();
    EXPECT_NE(Get(8, 8, white), nullptr) << "the size came back and got no copy";
    copies_->EndDrawing();
    EXPECT_NE(Get(9, 9, white), nullptr);
    copies_->EndDrawing();
    // A size that comes back only after longer than the recall is drawn as it is again.
    EXPECT_EQ(Get(5, 5, white), nullptr);
    // Running up to and including the limit ends one drawing more than kRecallDrawings, just
    // enough for the request to be forgotten.
    for (uint64_t i = 0; i <= ScaledCopies::kRecallDrawings; ++i) copies_->EndDrawing();
    EXPECT_EQ(Get(5, 5, white), nullptr);
    // Asked for twice within one drawing is not asked for again.
    EXPECT_EQ(Get(6, 6, white), nullptr);
    // Requests count by drawing: two pictures that look alike in one frame say nothing about
    // whether either stays for the next.
    EXPECT_EQ(Get(6, 6, white), nullptr);
}

TEST_F(ScaledCopiesTest, CopiesNotDrawnForAWhileGo) {
    const SDL_Color white{255, 255, 255, 255};
    for (int drawing = 0; drawing < 2; ++drawing) {
        Get(8, 8, white);
        Get(4, 4, white);
        copies_->EndDrawing();
    }
    ASSERT_EQ(copies_->Count(), 2u);
    // One stays in use; the other is not drawn again.
    for (uint64_t i = 0; i <= ScaledCopies::kUnusedDrawings; ++i) {
        Get(8, 8, white);
        copies_->EndDrawing();
    }
    EXPECT_EQ(copies_->Count(), 1u);
    // The bytes of the dropped copy must be taken off the total too, leaving 8 x 8 x 4 = 256.
    EXPECT_EQ(copies_->Bytes(), 8u * 8 * 4);
}

TEST_F(ScaledCopiesTest, ATextureWithoutItsPixelsGetsNoCopy) {
    texture_->pixels.reset();
    // Three drawings, one more than a copy would need, so the null answers come from the missing
    // pixels and not from a first request.
    for (int drawing = 0; drawing < 3; ++drawing) {
        EXPECT_EQ(Get(8, 8, {255, 255, 255, 255}), nullptr);
        copies_->EndDrawing();
    }
    EXPECT_EQ(copies_->Count(), 0u);
}

// A world picture's idle life comes from its material and the walk's clock: turning to and fro,
// swelling and falling back, and a closed eye that shows only for a moment of each period.
TEST(SceneWalkIdle, TheMaterialPosesAPictureByTheWalksClock) {
    const auto material = [](std::map<std::string, float> floats) {
        Material m;
        m.floats = std::move(floats);
        return m;
    };
    // `turn` and `swell` are the expected offsets from rest, 0 when still. `shown` is true unless
    // a blink hides the picture.
    const struct {
        const char* what;
        Material material;
        double seconds;
        float turn, swell;
        // The sway at 0.5 Hz takes 2 seconds: a quarter in, at 0.5, it is at +10, and three
        // quarters in, at 1.5, at -10. The breath of 4 seconds peaks at 2 and is back at 4. The
        // blink's moment lies at the end of its period of 3: 2.95 and 5.93 (2.93 into the second
        // period) are shown, while 3.05 is only 0.05 into the next and hidden.
        bool shown;
    } cases[] = {
        {"no idle life", material({{"_Highlighted", 1}}), 1.3, 0, 0, true},
        {"a sway at its start", material({{"_Sway", 10}, {"_SwayHz", 0.5f}}), 0, 0, 0, true},
        {"a sway a quarter through", material({{"_Sway", 10}, {"_SwayHz", 0.5f}}), 0.5, 10, 0, true},
        {"a sway three quarters through", material({{"_Sway", 10}, {"_SwayHz", 0.5f}}), 1.5, -10, 0, true},
        {"a sway without its frequency stays still", material({{"_Sway", 10}}), 0.5, 0, 0, true},
        {"a breath half way", material({{"_Breath", 0.04f}, {"_BreathSeconds", 4}}), 2, 0, 0.04f, true},
        {"a breath at its end", material({{"_Breath", 0.04f}, {"_BreathSeconds", 4}}), 4, 0, 0, true},
        {"a closed eye between blinks", material({{"_Blink", 3}}), 1, 0, 0, false},
        {"a closed eye in its moment", material({{"_Blink", 3}}), 2.95, 0, 0, true},
        {"a closed eye in the next period's moment", material({{"_Blink", 3}}), 5.93, 0, 0, true},
        {"a closed eye just after its moment", material({{"_Blink", 3}}), 3.05, 0, 0, false},
    };
    for (const auto& c : cases) {
        // The pose is worked out from the material and the time alone, with no walk and no earlier
        // call, so the cases can ask for any second directly.
        const SceneWalk::IdlePose pose = SceneWalk::IdlePoseOf(c.material, c.seconds);
        // The values come out of floating-point arithmetic, so they are compared within a
        // tolerance, tighter for the swell because its whole range here is only 0.04.
        EXPECT_NEAR(pose.turn, c.turn, 1e-3f) << c.what;
        EXPECT_NEAR(pose.swell, c.swell, 1e-5f) << c.what;
        EXPECT_EQ(pose.shown, c.shown) << c.what;
    }
}

}  // namespace
}  // namespace hl
