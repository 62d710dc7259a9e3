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
    // The hull's corners, worked out when the mesh is set: turning the collider on later, or a
    // copy of it, then builds its shape without a hull computation in the middle of a run.
    std::shared_ptr<const std::vector<Vector3>> hull_;
    unsigned version_ = 0;
};

}  // namespace engine
