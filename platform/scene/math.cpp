/*
 * Builds, chains and undoes the affine transforms of a scene hierarchy. Compose turns position,
 * Euler degrees and scale into one matrix, the product puts a child's matrix under its parent's,
 * and Inverse leads back from parent space. Points are columns, so the right-hand factor of a
 * product acts first.
 */
#include "platform/scene/math.h"

namespace hl {

Affine operator*(const Affine& a, const Affine& b) {
    Affine r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    // b's offset is a point in a's space, so it takes a's full transform; thus (a * b).Apply(p)
    // matches a.Apply(b.Apply(p)).
    r.t = a.Apply(b.t);
    return r;
}

Affine Affine::Inverse() const {
    const float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                      m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                      m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Affine r;
    if (det == 0) return r;  // a zero scale cannot be undone; identity keeps callers finite
    const float k = 1.0f / det;
    // Cofactors, transposed and divided by the determinant.
    r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * k;
    r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * k;
    r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * k;
    r.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * k;
    r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * k;
    r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * k;
    r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * k;
    r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * k;
    r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * k;
    // Undoing q = M*p + t gives p = M⁻¹*q - M⁻¹*t. With scale 2 and t.x = 4, the inverse has scale
    // 0.5 and t.x = -2.
    const Vec3 nt = r.ApplyVector(t);
    r.t = {-nt.x, -nt.y, -nt.z};
    return r;
}

namespace {
Affine RotationX(float deg) {
    const float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    Affine r;
    r.m[1][1] = c; r.m[1][2] = -s;
    r.m[2][1] = s; r.m[2][2] = c;
    return r;
}
Affine RotationY(float deg) {
    const float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    Affine r;
    r.m[0][0] = c; r.m[0][2] = s;
    r.m[2][0] = -s; r.m[2][2] = c;
    return r;
}
Affine RotationZ(float deg) {
    const float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    Affine r;
    r.m[0][0] = c; r.m[0][1] = -s;
    r.m[1][0] = s; r.m[1][1] = c;
    return r;
}
}  // namespace

Affine Affine::Compose(Vec3 position, Vec3 euler, Vec3 scale) {
    Affine rot;
    if (euler.x == 0 && euler.y == 0) {
        rot = euler.z == 0 ? Affine{} : RotationZ(euler.z);  // the common 2D case
    } else {
        rot = RotationY(euler.y) * RotationX(euler.x) * RotationZ(euler.z);
    }
    // Scaling columns equals multiplying by a scale matrix on the right, so scale acts along the
    // object's own axes, before the rotation.
    for (int i = 0; i < 3; ++i) {
        rot.m[i][0] *= scale.x;
        rot.m[i][1] *= scale.y;
        rot.m[i][2] *= scale.z;
    }
    rot.t = position;
    return rot;
}

}  // namespace hl
