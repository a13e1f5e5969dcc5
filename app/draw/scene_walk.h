// Turns a scene into a frame's draw list, as the player sees it: the camera's background, the world
// through the main camera, then every canvas by its sorting order, depth first within, and open
// drop-down lists over everything. Nothing here knows SDL: a front end hands in its textures
// through DrawSources and draws the list it gets back.
#pragma once

#include <string>
#include <vector>

#include "app/draw/draw_list.h"
#include "app/draw/text_align.h"
#include "platform/scene/math.h"
#include "platform/scene/ref.h"

namespace hl {

class Scene;
class SceneObject;
class Camera;
class Dropdown;
class Image;
class Text;
class ParticleEffect;
class SpriteRenderer;

// The reference canvas (1080 x 1920, y up) fitted into the window's drawable pixels.
struct ViewMapping {
    int width = 0, height = 0;  // drawable pixels
    float scale = 1, offsetX = 0, offsetY = 0;
    static ViewMapping Fit(int drawableWidth, int drawableHeight);
    Vec2 ToWindow(Vec2 canvas) const;  // window pixels, y down
    Vec2 ToCanvas(float windowX, float windowY) const;
    PixelRect CanvasArea() const;
};

// A text label as the front end rasterised it: white ink to tint, and the emoji in their own colours.
struct DrawLabel {
    DrawTexture ink, colour;     // either may be none
    int width = 0, height = 0;  // pixels at the rasterised size
};

// The textures a front end draws with, asked for as the walk meets them.
class DrawSources {
public:
    virtual ~DrawSources() = default;
    // The texture of a sprite by name; a plain white one for the empty name. None when it cannot be had.
    virtual DrawTexture Sprite(const std::string& name) = 0;
    // `text` at `pixelSize` window pixels, wrapped to `wrapPixels` (0: no wrap); false when nothing shows.
    virtual bool Label(const std::string& text, int pixelSize, bool bold, int wrapPixels, Align align,
                       DrawLabel& out) = 0;
};

class SceneWalk {
public:
    explicit SceneWalk(DrawSources& sources) : sources_(sources) {}

    // Replaces `out` with the draw items of `scene` (just the background without one).
    void Build(const Scene* scene, const ViewMapping& view, DrawList& out);

    // The haptic pulse: a brief small shake of an element and everything on it.
    void Shake(SceneObject* element);
    void Advance(float dt);
    bool Shaking() const { return shakeLeft_ > 0; }

    // The option row of an open drop-down list under a canvas point, or -1: where the walk draws it.
    static int DropdownRowAt(const Dropdown& dropdown, Vec2 canvasPoint);

private:
    struct Quad {
        float x0, y0, x1, y1;         // local, y up: (x0, y0) bottom left
        float u0, u1, vTop, vBottom;  // texture fractions
    };
    // Local coordinates to canvas points: an interface element's matrix, or a world object's matrix
    // followed by the camera.
    struct Mapper {
        Affine m;
        const Camera* camera = nullptr;
        Vec2 offset;
        Vec2 ToCanvas(float x, float y) const;
        bool AxisAligned() const;
        float Scale() const;  // canvas pixels per local unit
    };
    // A drop-down list is drawn after everything else, where its element is.
    struct DeferredList {
        const Dropdown* dropdown;
        Mapper mapper;
    };

    void DrawWorld(const Scene& scene, const Camera* camera);
    void DrawInterface(const SceneObject& o, const Affine& parentMatrix, Vec2 offset);
    void DrawImage(const Image& image, const SceneObject& o, const Mapper& m, Color tint);
    void DrawText(const Text& text, const SceneObject& o, const Mapper& m);
    void DrawLabelIn(const std::string& text, int fontSize, bool bold, Align align, Color color, float x0, float y0,
                     float x1, float y1, const Mapper& m);
    void DrawSpriteRenderer(const SpriteRenderer& r, const Camera& camera);
    void DrawParticles(const ParticleEffect& p, const SceneObject& o, const Mapper& m, bool world);
    void DrawDropdownList(const DeferredList& list);
    void EmitQuads(const DrawTexture& texture, const std::vector<Quad>& quads, const Mapper& m, Color color,
                   DrawBlend blend = DrawBlend::Alpha);
    void EmitFan(const DrawTexture& texture, const std::vector<Vec2>& local, const std::vector<Vec2>& uv,
                 const Mapper& m, Color color);
    void EmitRect(Rgba8 color, float x0, float y0, float x1, float y1, const Mapper& m);
    void Add(DrawItem item, float left, float top, float right, float bottom);
    PixelRect ClipOf(const SceneObject& o, const Mapper& m) const;
    Vec2 ToWindow(const Mapper& m, float x, float y) const { return view_.ToWindow(m.ToCanvas(x, y)); }
    static std::vector<Quad> SlicedQuads(const DrawTexture& t, float x0, float y0, float x1, float y1);

    DrawSources& sources_;
    DrawList* out_ = nullptr;  // the list being built
    ViewMapping view_;
    DrawTexture white_;  // the plain texture: a rectangle of it is a fill
    PixelRect currentClip_;
    std::vector<DeferredList> lists_;

    Ref<SceneObject> shaken_;
    float shakeLeft_ = 0, shakeAge_ = 0;
};

}  // namespace hl
