/*
 * Both conversions leave x and y to the camera's canvas mapping and carry depth as z relative to
 * the camera, with camera z 10 and world z 14 giving 4.
 */
#include "platform/scene/camera_projection.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace hl {

Vec3 WorldToScreenPoint(const Camera& camera, Vec3 world) {
    const Vec2 canvas = camera.WorldToCanvas(world);
    return {canvas.x, canvas.y, world.z - camera.Object().WorldPosition().z};
}

Vec3 ScreenToWorldPoint(const Camera& camera, Vec3 screen) {
    Vec3 world = camera.CanvasToWorld({screen.x, screen.y});
    world.z = camera.Object().WorldPosition().z + screen.z;
    return world;
}

}  // namespace hl
