// Screen points with a depth, as dragging a world object under the pointer needs them. The camera
// is orthographic and looks along +z: a screen point is (canvas x, canvas y, distance in front of
// the camera along z), canvas pixels with y up.
#pragma once

#include "platform/scene/math.h"

namespace hl {

class Camera;

Vec3 WorldToScreenPoint(const Camera& camera, Vec3 world);
// The world point under a canvas point at the depth in its z.
Vec3 ScreenToWorldPoint(const Camera& camera, Vec3 screen);

}  // namespace hl
