// World objects: the camera, drawn sprites with materials, particle effects, sounds and hit shapes.
// World units: the camera shows `orthographicSize` units above and below its centre.
#pragma once

#include <map>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/math.h"

namespace hl {

class Camera : public Component {
    HL_COMPONENT(Camera)
    float orthographicSize = 5;  // half the visible height, in world units
    Color background{0.1f, 0.12f, 0.16f, 1};
    static Camera* Main(const Scene& scene);
    // Reference-canvas point (y up) to the world point on the z = 0 plane, and back.
    Vec3 CanvasToWorld(Vec2 canvasPoint) const;
    Vec2 WorldToCanvas(Vec3 world) const;
    void Describe(Fields& f) override;

private:
    Vec2 CanvasCentre() const;
};

// Named float values and a main texture on a drawn object: "_Blend" cross-fades to the second
// texture, "_Highlighted" adds a glow.
struct Material {
    std::string mainTexture;
    std::string secondTexture;
    std::map<std::string, float> floats;
    float GetFloat(const std::string& name) const {
        auto it = floats.find(name);
        return it == floats.end() ? 0.0f : it->second;
    }
    void SetFloat(const std::string& name, float v) { floats[name] = v; }
};

// A world picture drawn from a sprite recipe, with its material.
class SpriteRenderer : public Component {
    HL_COMPONENT(SpriteRenderer)
    std::string sprite;
    Color color;
    Vec2 size{1, 1};  // world units
    int sortingOrder = 0;
    Material material;
    void SetMaterialFloat(std::string name, float value) { material.SetFloat(name, value); }
    float GetMaterialFloat(std::string name) { return material.GetFloat(name); }
    void SetMainTexture(std::string texture) { material.mainTexture = std::move(texture); }
    void Describe(Fields& f) override;
};

// A burst of small sprites; the front end draws it while it plays.
class ParticleEffect : public Component {
    HL_COMPONENT(ParticleEffect)
    std::string sprite = "spark";
    int count = 12;
    float duration = 0.6f;
    bool playOnAwake = false;
    bool looping = false;
    bool playing = false;
    bool paused = false;
    float elapsed = 0;
    void Play() { playing = true; paused = false; elapsed = 0; }
    void Pause() { paused = true; }
    void Stop() { playing = false; paused = false; elapsed = 0; }
    bool IsPlaying() { return playing && !paused; }
    void Awake() override { if (playOnAwake) Play(); }
    void Update(float dt) override;
    void Describe(Fields& f) override;
};

// A sound source: plays a named effect once, or its clip; mute silences it. A looping source is the
// music: it plays the front end's music while it lives, and its mute mutes the mixer's music; the mute
// of any other source mutes the mixer's effects (the game has one effects source).
class AudioSource : public Component {
    HL_COMPONENT(AudioSource)
    std::string clip;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = false;
    void Play();
    void PlayOneShot(std::string effect);
    // Mutes or unmutes the source and, at once, what it is playing on the mixer.
    void SetMute(bool muted);
    void Awake() override;
    void OnDestroy() override;
    void Describe(Fields& f) override;
};

// A hit shape for rays from the camera (a tap on a 3D animal, the egg). A box in world units; as a
// trigger it also reports overlaps with other boxes (physics3d.h).
class Collider : public Component {
    HL_COMPONENT(Collider)
    Vec3 size{1, 1, 1};
    Vec3 center;
    bool isTrigger = false;
    void OnEnable() override;
    // Distance along the view ray for a hit, or a negative number.
    float HitDistance(Vec3 worldPoint) const;
    void Describe(Fields& f) override;
};

// A 2D overlap shape (the wheel's pointer against its sectors). A circle when radius > 0, else a box.
class Collider2D : public Component {
    HL_COMPONENT(Collider2D)
    float radius = 0;
    Vec2 size{1, 1};
    Vec2 offset;
    bool isTrigger = true;

    // Where the shape lies in the world: its centre and half extents (a circle's bounding box).
    struct Bounds {
        Vec2 centre;
        Vec2 half;
        bool circle = false;
    };
    Bounds WorldBounds() const;
    static bool Overlap(const Bounds& a, const Bounds& b);
    bool Overlaps(const Collider2D& other) const { return Overlap(WorldBounds(), other.WorldBounds()); }
    void OnEnable() override;
    void Describe(Fields& f) override;
};

}  // namespace hl
