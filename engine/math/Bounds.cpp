#include "engine/math/Bounds.h"

namespace engine {

Bounds Bounds::Transformed(const Matrix4& m) const {
    // Each corner is m * (corner, 1) as GLM sums it, (m0 x + m1 y) + (m2 z + m3 1), with m3 1 = m3
    // and the column products shared between the corners; the box then grows corner by corner.
    const Vector3 c0(m[0]), c1(m[1]), c2(m[2]), c3(m[3]);
    const float xs[2] = {center.x + -extents.x, center.x + extents.x};
    const float ys[2] = {center.y + -extents.y, center.y + extents.y};
    const float zs[2] = {center.z + -extents.z, center.z + extents.z};
    const Vector3 x0 = c0 * xs[0], x1 = c0 * xs[1], y0 = c1 * ys[0], y1 = c1 * ys[1];
    const Vector3 xy[4] = {x0 + y0, x1 + y0, x0 + y1, x1 + y1};
    const Vector3 zw[2] = {c2 * zs[0] + c3, c2 * zs[1] + c3};
    Bounds out;
    out.center = xy[0] + zw[0];
    out.extents = Vector3(0.0f);
    for (int i = 1; i < 8; ++i) out.Encapsulate(xy[i & 3] + zw[i >> 2]);
    return out;
}

}  // namespace engine
