/*
 * Stores a mesh's points and describes their convex hull as a collider shape. The costly reduction
 * to corners runs once, in SetMesh; DescribeShape only shares the result, along with the scale and
 * a version number that tells one point set from the next.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/BulletTypes.h"

namespace engine {

namespace {

// Bullet's reduction of a point cloud to the corners of its hull; a cloud it cannot reduce
// (flat, or too few points) stays whole.
std::shared_ptr<const std::vector<Vector3>> HullCorners(const std::shared_ptr<const std::vector<Vector3>>& points) {
    // Null and up to four points come back as the same shared pointer, so hull_ may share its
    // array with vertices_.
    if (!points || points->size() <= 4) return points;
    btConvexHullShape hull;
    for (const Vector3& v : *points) hull.addPoint(ToBt(v), false);
    hull.optimizeConvexHull();
    if (hull.getNumPoints() == 0) return points;
    auto corners = std::make_shared<std::vector<Vector3>>();
    corners->reserve(static_cast<std::size_t>(hull.getNumPoints()));
    for (int i = 0; i < hull.getNumPoints(); ++i) corners->push_back(FromBt(hull.getUnscaledPoints()[i]));
    return corners;
}

}  // namespace

void MeshCollider::SetMesh(std::vector<Vector3> vertices) {
    SetMesh(std::make_shared<const std::vector<Vector3>>(std::move(vertices)));
}

void MeshCollider::SetMesh(std::shared_ptr<const std::vector<Vector3>> vertices) {
    vertices_ = std::move(vertices);
    hull_ = HullCorners(vertices_);
    // Goes up before ShapeChanged, so a shape described from there already carries the new number.
    ++version_;
    ShapeChanged();
}

const std::vector<Vector3>& MeshCollider::vertices() const {
    static const std::vector<Vector3> none;
    return vertices_ ? *vertices_ : none;
}

ColliderShape MeshCollider::DescribeShape(const Vector3& scale) const {
    ColliderShape shape;
    if (!vertices_ || vertices_->empty()) return shape;
    const Vector3 s = glm::abs(scale);
    // Only a zero scale on all three axes gives no shape: (1, 0, 1) still passes, as a flattened
    // hull.
    if (s.x <= 0.0f && s.y <= 0.0f && s.z <= 0.0f) return shape;
    shape.type = ColliderShape::Type::ConvexHull;
    shape.points = hull_;
    shape.pointsAreHull = true;
    shape.pointScale = scale;
    shape.pointsVersion = version_;
    return shape;
}

}  // namespace engine
