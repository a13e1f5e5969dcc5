// Turns a scene into a frame's draw list, as the player sees it: the camera's background, the world
// through the main camera, then every canvas by its sorting order, depth first within, and open
// drop-down lists over everything. Nothing here knows SDL: a front end hands in its textures
// through DrawSources and draws the list it gets back.
#pragma once

#include <string>
#include <unordered_map>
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
struct Material;

// The canvas (y up) fitted into the window's drawable pixels. Fit takes the canvas of the window's
// aspect (Canvas::SizeFor), which fills it; FitCanvas fits a canvas of another size in the middle.
struct ViewMapping {
    int width = 0, height = 0;  // drawable pixels
    float canvasWidth = 1080, canvasHeight = 1920;
    float scale = 1, offsetX = 0, offsetY = 0;
    static ViewMapping Fit(int drawableWidth, int drawableHeight);
    static ViewMapping FitCanvas(int drawableWidth, int drawableHeight, Vec2 canvas);
    Vec2 ToWindow(Vec2 canvas) const;  // window pixels, y down
    Vec2 ToCanvas(float windowX, float windowY) const;
    PixelRect CanvasArea() const;
};

// A text label as the front end rasterised it: white ink to tint, and the emoji in their own colours.
struct DrawLabel {
    DrawTexture ink, colour;     // either may be none
    int width = 0, height = 0;  // pixels at the rasterised size
    int lines = 1, lineSkip = 0;
};

// A text's size as the front end would draw it, in pixels.
struct LabelSize {
    int width = 0, height = 0;  // the whole label: lines times the line skip
    int lineSkip = 0, lines = 0;
};

// A shown interface element as the walk laid it out, for checking a screen. Boxes are window pixels.
struct LaidOutElement {
    const SceneObject* object = nullptr;
    int canvas = 0;                      // the root canvas it is drawn in, counted in drawing order
    int order = 0;                       // drawing order within the frame
    PixelRect box;                       // its rect
    PixelRect clip;                      // what of the window it may draw in
    bool isText = false, isButton = false;
    PixelRect ink;                       // a text: the drawn label (its lines' ink height)
    int textPixels = 0;                  // a text: the pixel size it is drawn at (after a best fit)
    bool cut = false;                    // a text: a best fit cut it short with an ellipsis
    PixelRect hit;                       // a button: where a press reaches it (its rect and the
                                         // pictures under it that take presses)
    const SceneObject* modal = nullptr;  // the innermost modal panel it lies in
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
    // The size `text` would be drawn at, as Label draws it; false when nothing would show.
    virtual bool Measure(const std::string& text, int pixelSize, bool bold, int wrapPixels, LabelSize& out) = 0;
};

class SceneWalk {
public:
    explicit SceneWalk(DrawSources& sources) : sources_(sources) {}

    // Replaces `out` with the draw items of `scene` (just the background without one).
    void Build(const Scene* scene, const ViewMapping& view, DrawList& out);
    // With a list, the next Builds also list every shown element as laid out (null: no more).
    void RecordLayout(std::vector<LaidOutElement>* out) { layout_ = out; }

    // A best-fit label in a box of `boxWidth` x `boxHeight` label pixels: the largest pixel size from
    // `pixels` down to `minPixels` at which the text fits, and at the smallest the text cut with an
    // ellipsis where it still does not.
    struct Fitted {
        std::string text;
        int pixels = 0;
    };
    Fitted FitLabel(const std::string& text, int pixels, int minPixels, bool bold, float boxWidth, float boxHeight);

    // The haptic pulse: a brief small shake of an element and everything on it.
    void Shake(SceneObject* element);
    void Advance(float dt);
    bool Shaking() const { return shakeLeft_ > 0; }

    // The idle life of a world picture, drawn with it so that it costs the game's frames nothing: its
    // material's "_Sway" degrees turn it to and fro about its centre (a piece's joint) "_SwayHz" times
    // a second; "_Breath" swells it by that share of its height (half of it across) once every
    // "_BreathSeconds"; with "_Blink" it shows only for a moment every that many seconds (a closed
    // eye). `seconds` is the walk's clock (Advance).
    struct IdlePose {
        float turn = 0, swell = 0;  // degrees anticlockwise; share of its height
        bool shown = true;
    };
    static constexpr float kBlinkSeconds = 0.12f;
    static IdlePose IdlePoseOf(const Material& material, double seconds);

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
    bool DrawText(const Text& text, const SceneObject& o, const Mapper& m, Quad* drawn);
    void DrawPanels();
    // Draws a label in a box of local units; `pixels` is its size in window pixels, `k` the window
    // pixels of a local unit at the label's full size (0: the label is drawn at its full size).
    // Returns the drawn label's local box, bottom left and top right.
    bool DrawLabelIn(const std::string& text, int fontSize, bool bold, Align align, Color color, float x0, float y0,
                     float x1, float y1, const Mapper& m, int pixels = 0, float k = 0, Quad* drawn = nullptr);
    int LabelPixels(float fontSize, const Mapper& m) const;
    PixelRect WindowBox(const Mapper& m, float x0, float y0, float x1, float y1) const;
    void Record(const SceneObject& o, const Mapper& m, const Quad* ink);
    void TakeHitArea(const SceneObject& o, Vec2 offset, PixelRect& hit) const;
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
    // Modal panels wait for the end of their canvas.
    struct DeferredPanel {
        const SceneObject* object;
        Affine parentMatrix;
        Vec2 offset;
        PixelRect clip;
    };
    std::vector<DeferredPanel> panels_;
    const SceneObject* drawingPanel_ = nullptr;  // the deferred panel being drawn now
    const SceneObject* currentModal_ = nullptr;
    std::vector<LaidOutElement>* layout_ = nullptr;
    int lastLabelPixels_ = 0;  // the pixel size of the label drawn last
    bool lastLabelCut_ = false;  // whether a best fit cut it with an ellipsis
    int canvasIndex_ = 0;
    // Best fits of the labels drawn lately: the same label in the same box fits the same way.
    std::unordered_map<std::string, Fitted> fits_;

    Ref<SceneObject> shaken_;
    float shakeLeft_ = 0, shakeAge_ = 0;
    double idleClock_ = 0;  // seconds of frames advanced, for the pictures' idle life
};

}  // namespace hl
