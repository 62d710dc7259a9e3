#pragma once
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// The convex hull of a mesh's vertices (local units). Pass a renderer mesh as its positions:
// collider->SetMesh(mesh.vertices()). Without vertices it has no shape.
class MeshCollider : public Collider {
public:
    void SetMesh(std::vector<Vector3> vertices);
    void SetMesh(std::shared_ptr<const std::vector<Vector3>> vertices);
    const std::vector<Vector3>& vertices() const;

    ColliderShape DescribeShape(const Vector3& scale) const override;

private:
    std::shared_ptr<const std::vector<Vector3>> vertices_;
    unsigned version_ = 0;
};

}  // namespace engine
