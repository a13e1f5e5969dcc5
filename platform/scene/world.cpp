/*
 * Gives the world objects their behaviour: the camera maps points between canvas and world,
 * particle effects count their playing time, sound sources drive the engine's audio, and hit
 * shapes answer overlap and ray questions. Colliders enter their physics world when they are
 * enabled, the 3D and 2D kinds each in its own. Sound sources share one audio object, so what one
 * of them mutes or stops there affects the others.
 */
#include "platform/scene/world.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/engine.h"
#include "platform/scene/input.h"
#include "platform/scene/material_value.h"
#include "platform/scene/physics3d.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/ui.h"

namespace hl {

HL_REGISTER_COMPONENT(Camera);
HL_REGISTER_COMPONENT(SpriteRenderer);
HL_REGISTER_COMPONENT(ParticleEffect);
HL_REGISTER_COMPONENT(AudioSource);
HL_REGISTER_COMPONENT(Collider);
HL_REGISTER_COMPONENT(Collider2D);

Camera* Camera::Main(const Scene& scene) { return scene.FirstOfType<Camera>(false); }

// The camera's view is centred on the canvas, its orthographic size spanning the reference height:
// a taller canvas shows more of the world above and below, at the same scale.
Vec2 Camera::CanvasCentre() const {
    // A camera whose object is in no scene falls back to the reference size.
    const Vec2 size = Object().GetScene() ? Object().GetScene()->CanvasSize() : Vec2{Canvas::kWidth, Canvas::kHeight};
    return {size.x / 2, size.y / 2};
}

Vec3 Camera::CanvasToWorld(Vec2 p) const {
    // At orthographic size 5 a pixel is 10 / 1920 of a unit. On a 1080 x 2400 canvas the centre is
    // at y 1200, so a point at y 2160 is 960 pixels higher and lands 5 units above the camera.
    const float unitsPerPixel = 2 * orthographicSize / Canvas::kHeight;
    const Vec3 c = Object().WorldPosition();
    const Vec2 centre = CanvasCentre();
    return {c.x + (p.x - centre.x) * unitsPerPixel, c.y + (p.y - centre.y) * unitsPerPixel, 0};
}

// Undoes CanvasToWorld for points on the z = 0 plane. The depth of `w` is dropped, and the
// orthographic size must not be zero because it divides here.
Vec2 Camera::WorldToCanvas(Vec3 w) const {
    const float pixelsPerUnit = Canvas::kHeight / (2 * orthographicSize);
    const Vec3 c = Object().WorldPosition();
    const Vec2 centre = CanvasCentre();
    return {centre.x + (w.x - c.x) * pixelsPerUnit, centre.y + (w.y - c.y) * pixelsPerUnit};
}

void Camera::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("orthographicSize", orthographicSize);
    f.Field("background", background);
}

void SpriteRenderer::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("sprite", sprite);
    f.Field("color", color);
    f.Field("size", size);
    f.Field("sortingOrder", sortingOrder);
    f.Field("mainTexture", material.mainTexture);
    f.Field("secondTexture", material.secondTexture);
    f.Field("materialFloats", material.floats);
    f.Action("SetMaterialFloat", &SpriteRenderer::SetMaterialFloat);
    f.Action("GetMaterialFloat", &SpriteRenderer::GetMaterialFloat);
    f.Action("SetMainTexture", &SpriteRenderer::SetMainTexture);
}

void ParticleEffect::Update(float dt) {
    // A paused effect keeps its elapsed time, so it would continue from there; Play starts again
    // from zero.
    if (!playing || paused) return;
    elapsed += dt;
    if (elapsed >= duration) {
        // Carries the overshoot into the next round, so loops keep time whatever the frame length:
        // 0.7 s into a 0.6 s effect becomes 0.1 s. One that does not loop is stopped, which also
        // sets its elapsed time back to zero.
        if (looping) elapsed = std::fmod(elapsed, duration);
        else Stop();
    }
}

void ParticleEffect::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("sprite", sprite);
    f.Field("count", count);
    f.Field("duration", duration);
    f.Field("playOnAwake", playOnAwake);
    f.Field("looping", looping);
    f.Field("playing", playing);
    f.Field("paused", paused);
    f.Field("elapsed", elapsed);
    f.Action("Play", &ParticleEffect::Play);
    f.Action("Pause", &ParticleEffect::Pause);
    f.Action("Stop", &ParticleEffect::Stop);
    f.Action("IsPlaying", &ParticleEffect::IsPlaying);
}

void AudioSource::Play() {
    if (loop) {
        // The mute state is handed over before the music is switched on, so a muted source does
        // not sound first. The music is switched on even when muted, which lets a later
        // SetMute(false) make it heard.
        Eng().Audio().SetMusicMuted(mute);
        Eng().Audio().SetMusic(true);
        return;
    }
    // An effect asked for while muted is dropped, not kept for later.
    if (!mute && !clip.empty()) Eng().Audio().PlayEffect(clip);
}

void AudioSource::PlayOneShot(std::string effect) {
    if (!mute) Eng().Audio().PlayEffect(effect);
}

void AudioSource::SetMute(bool muted) {
    // Kept in the source as well as sent to the mixer, because Play and PlayOneShot consult this
    // flag on later calls.
    mute = muted;
    if (loop) Eng().Audio().SetMusicMuted(muted);
    else Eng().Audio().SetEffectsMuted(muted);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDestroy() {
    // Only a looping source switches the music off as it goes; the end of an effects source leaves
    // the music alone.
    if (loop && Eng().Audio().MusicOn()) Eng().Audio().SetMusic(false);
}

void AudioSource::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("clip", clip);
    f.Field("mute", mute);
    f.Field("loop", loop);
    f.Field("playOnAwake", playOnAwake);
    f.Action("Play", &AudioSource::Play);
    f.Action("PlayOneShot", &AudioSource::PlayOneShot);
    f.Action("SetMute", &AudioSource::SetMute);
}

float Collider::HitDistance(Vec3 p) const {
    // The view looks along +z; the box is tested in the object's own frame.
    const Affine inv = Object().WorldMatrix().Inverse();
    // Because the point is moved into the object's frame, scale counts: a box 2 wide on an object
    // scaled by 3 catches points across 6 world units.
    const Vec3 local = inv.Apply(p) - center;
    if (std::fabs(local.x) > size.x / 2 || std::fabs(local.y) > size.y / 2) return -1;
    // The distance is counted from z = -1000, which keeps hits positive for ordinary depths and
    // leaves negative numbers to mean a miss. An object at z 2 with depth 1 gives 1001.5.
    return Object().WorldPosition().z - size.z / 2 + 1000.0f;  // nearer objects have a smaller z
}

void Collider::OnEnable() { Eng().Physics3DWorld().Add(*this); }

void Collider::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("size", size);
    f.Field("center", center);
    f.Field("isTrigger", isTrigger);
}

void Collider2D::OnEnable() { Eng().Physics().Add(*this); }

Collider2D::Bounds Collider2D::WorldBounds() const {
    const Vec3 p = Object().WorldPosition();
    const Vec3 s = Object().LossyScale();
    Bounds b;
    // The offset keeps the sign of the scale, so a mirrored object carries its shape to the other
    // side, while the half extents take the absolute value and stay positive. At x 3 with offset
    // 0.5, width 2 and scale -2, the centre is 2 and the half width 2. Rotation plays no part.
    b.centre = {p.x + offset.x * s.x, p.y + offset.y * s.y};
    b.half = radius > 0 ? Vec2{radius * std::fabs(s.x), radius * std::fabs(s.y)}
                        : Vec2{size.x * std::fabs(s.x) / 2, size.y * std::fabs(s.y) / 2};
    b.circle = radius > 0;
    return b;
}

bool Collider2D::Overlap(const Bounds& a, const Bounds& b) {
    if (a.circle && b.circle) {
        // A circle's radius is read from `half.x`, so under uneven scaling the x scale decides.
        const float dx = a.centre.x - b.centre.x, dy = a.centre.y - b.centre.y, r = a.half.x + b.half.x;
        // Comparing squares spares the root, and touching counts: centres 3 and 4 apart with radii
        // 2 and 3 give 25 <= 25.
        return dx * dx + dy * dy <= r * r;
    }
    // Boxes, and circles treated by their bounding boxes against boxes.
    return std::fabs(a.centre.x - b.centre.x) <= a.half.x + b.half.x &&
           std::fabs(a.centre.y - b.centre.y) <= a.half.y + b.half.y;
}

void Collider2D::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("radius", radius);
    f.Field("size", size);
    f.Field("offset", offset);
    f.Field("isTrigger", isTrigger);
}

}  // namespace hl
