// Draws a scene as the player sees it: the world through the main camera, then every canvas by its
// sorting order, depth first within. Each frame's drawing is first built as a list of draw calls and
// compared with the last one: only the window rectangles whose calls changed are drawn again, into a
// picture kept between frames, so a frame where little moves costs little.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <SDL.h>

#include "app/desktop/sprite_cache.h"
#include "app/desktop/text_cache.h"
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
    SDL_FPoint ToWindow(Vec2 canvas) const;
    Vec2 ToCanvas(float windowX, float windowY) const;
    SDL_Rect CanvasArea() const;
};

class SceneDrawer {
public:
    SceneDrawer(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts);

    // Builds this frame's draw calls. True when they differ from the last ones submitted.
    bool Build(const Scene* scene, const ViewMapping& view);
    // Draws what changed (everything with `full`) into the kept picture and copies that to the window;
    // the caller presents.
    void Submit(bool full = false);
    // The share of the window drawn again by the last Submit (1 for a full drawing).
    double LastDrawnShare() const { return drawnShare_; }

    // The haptic pulse: a brief small shake of an element and everything on it.
    void Shake(SceneObject* element);
    void Advance(float dt);
    bool Shaking() const { return shakeLeft_ > 0; }

    // The option row of an open drop-down list under a canvas point, or -1.
    static int DropdownRowAt(const Dropdown& dropdown, Vec2 canvasPoint);
    size_t OpCount() const { return frame_.ops.size(); }

private:
    struct Quad {
        float x0, y0, x1, y1;           // local, y up: (x0, y0) bottom left
        float u0, u1, vTop, vBottom;    // texture fractions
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
    struct Op {
        const Texture* source = nullptr;
        enum class Kind : uint8_t { Copy, Geometry, Fill } kind = Kind::Copy;
        uint32_t textureId = 0;
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Rect clip{};  // window pixels
        SDL_Rect box{};   // the pixels it can touch: its extent within its clip
        SDL_Rect src{}, dst{};
        int flip = 0;
        SDL_Color color{};
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    };
    struct Frame {
        std::vector<Op> ops;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        void Clear() { ops.clear(); vertices.clear(); indices.clear(); }
    };
    static bool Same(const Op& a, const Frame& fa, const Op& b, const Frame& fb);
    void FindChanges();
    void AddDirty(SDL_Rect r);
    void Draw(const Op& op, const SDL_Rect& clip);
    SDL_Texture* ScaledCopy(const Op& op);
    void ForgetScaledCopies();
    struct DeferredList {
        const Dropdown* dropdown;
        Mapper mapper;
    };

    void DrawWorld(const Scene& scene, const Camera* camera);
    void DrawInterface(const SceneObject& o, const Affine& parentMatrix, Vec2 offset);
    void DrawImage(const Image& image, const SceneObject& o, const Mapper& m, Color tint);
    void DrawText(const Text& text, const SceneObject& o, const Mapper& m);
    void DrawLabel(const std::string& text, int fontSize, bool bold, Align align, Color color, float x0, float y0,
                   float x1, float y1, const Mapper& m);
    void DrawSpriteRenderer(const SpriteRenderer& r, const Camera& camera);
    void DrawParticles(const ParticleEffect& p, const SceneObject& o, const Mapper& m, bool world);
    void DrawDropdownList(const DeferredList& list);
    void EmitQuads(const Texture* texture, const std::vector<Quad>& quads, const Mapper& m, Color color,
                   SDL_BlendMode blend = SDL_BLENDMODE_BLEND);
    void EmitFan(const Texture* texture, const std::vector<SDL_FPoint>& local, const std::vector<SDL_FPoint>& uv,
                 const Mapper& m, Color color);
    void EmitRect(SDL_Color color, float x0, float y0, float x1, float y1, const Mapper& m);
    SDL_Rect ClipOf(const SceneObject& o, const Mapper& m) const;
    void Push(Op op, float left, float top, float right, float bottom);
    static std::vector<Quad> SlicedQuads(const Texture& t, float x0, float y0, float x1, float y1);

    SDL_Renderer* renderer_;
    SpriteCache& sprites_;
    TextCache& texts_;
    ViewMapping view_;
    Frame frame_, last_;
    SDL_Rect currentClip_{};
    std::vector<SDL_Rect> dirty_;
    struct TargetDeleter {
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };
    std::unique_ptr<SDL_Texture, TargetDeleter> picture_;  // what the window shows, kept between frames
    int pictureW_ = 0, pictureH_ = 0;
    double drawnShare_ = 0;

    // Drawing on the processor: a picture drawn at one size and tint for more than a frame gets a copy
    // made at that size and tint, which draws much faster than scaling and tinting it every time.
    bool software_ = false;
    struct CopyKey {
        uint32_t texture;
        SDL_Rect src;
        int w, h;
        SDL_Color color;
        bool operator==(const CopyKey& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
    };
    struct CopyKeyHash {
        size_t operator()(const CopyKey& k) const;
    };
    struct ScaledTexture {
        std::unique_ptr<SDL_Texture, TargetDeleter> texture;
        uint64_t lastUsed = 0;
        size_t bytes = 0;
    };
    std::unordered_map<CopyKey, ScaledTexture, CopyKeyHash> copies_;
    std::unordered_set<CopyKey, CopyKeyHash> wanted_, wantedBefore_;  // asked for without a copy
    size_t copyBytes_ = 0;
    uint64_t submits_ = 0;
    std::vector<DeferredList> lists_;

    Ref<SceneObject> shaken_;
    float shakeLeft_ = 0, shakeAge_ = 0;
};

}  // namespace hl
