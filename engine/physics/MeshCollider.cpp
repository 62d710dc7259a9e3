#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::SetMesh(std::vector<Vector3> vertices) {
    SetMesh(std::make_shared<const std::vector<Vector3>>(std::move(vertices)));
}

void MeshCollider::SetMesh(std::shared_ptr<const std::vector<Vector3>> vertices) {
    vertices_ = std::move(vertices);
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
    if (s.x <= 0.0f && s.y <= 0.0f && s.z <= 0.0f) return shape;
    shape.type = ColliderShape::Type::ConvexHull;
    shape.points = vertices_;
    shape.pointScale = scale;
    shape.pointsVersion = version_;
    return shape;
}

}  // namespace engine
