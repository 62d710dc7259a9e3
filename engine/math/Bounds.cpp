#include "engine/math/Bounds.h"

namespace engine {

Bounds Bounds::Transformed(const Matrix4& m) const {
    Bounds out;
    bool first = true;
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner = center + Vector3((i & 1) ? extents.x : -extents.x, (i & 2) ? extents.y : -extents.y,
                                                (i & 4) ? extents.z : -extents.z);
        const Vector3 p = Vector3(m * Vector4(corner, 1.0f));
        if (first) {
            out.center = p;
            out.extents = Vector3(0.0f);
            first = false;
        } else {
            out.Encapsulate(p);
        }
    }
    return out;
}

}  // namespace engine
