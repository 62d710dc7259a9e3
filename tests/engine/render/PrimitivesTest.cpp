/*
 * Checks generated meshes by their geometry alone, with no render back end. Each table row pairs a
 * factory with the bounds it should produce, and the parameterized test walks the resulting
 * triangles three indices at a time. The other tests cover facing directions, the egg's outline,
 * and faces staying outward through flat shading and combining.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace {

struct PrimitiveCase {
    // Becomes the test's name suffix, so it must be unique and use only letters, digits or
    // underscores.
    std::string name;
    // A factory, so the mesh is built while the test runs and not during registration.
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 size;  // expected bounds
    float roundTolerance = 0.0f;  // a round outline misses its full width by up to a facet
};

class PrimitiveShape : public ::testing::TestWithParam<PrimitiveCase> {};

// Winding decides which faces the GL back end culls: a flipped triangle would vanish on screen.
TEST_P(PrimitiveShape, FacesWindOutwardAndStayLowPoly) {
    const auto mesh = GetParam().make();
    ASSERT_GT(mesh->triangleCount(), 0);
    EXPECT_LE(mesh->triangleCount(), 400);
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    ASSERT_EQ(n.size(), v.size());
    ASSERT_EQ(mesh->colors().size(), v.size());
    const auto& t = mesh->triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        // The cross product follows the vertex order: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1), and
        // swapping the last two gives (0,0,-1). Its sign against the summed normals is what tells
        // outward from inward.
        const Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        // A triangle without area has no direction, so the check below would mean nothing.
        ASSERT_GT(glm::length(face), 1e-9f) << "degenerate triangle " << i / 3;
        const Vector3 avg = n[t[i]] + n[t[i + 1]] + n[t[i + 2]];
        EXPECT_GT(glm::dot(face, avg), 0.0f) << GetParam().name << " triangle " << i / 3 << " winds inward";
    }
    for (const auto& nn : n) EXPECT_NEAR(glm::length(nn), 1.0f, 1e-3f);
    const Vector3 size = mesh->bounds().size();
    // Widens x and z only; the height must match within 1e-3 even for round shapes.
    const float tol = GetParam().roundTolerance + 1e-3f;
    EXPECT_NEAR(size.x, GetParam().size.x, tol);
    EXPECT_NEAR(size.y, GetParam().size.y, 1e-3f);
    EXPECT_NEAR(size.z, GetParam().size.z, tol);
    // A facet missing on one side shifts the centre by half the lost width, so 0.04 lost moves it
    // 0.02.
    EXPECT_NEAR(glm::length(mesh->bounds().center), 0.0f, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(
    All, PrimitiveShape,
    ::testing::Values(PrimitiveCase{"box", [] { return Primitives::Box(Vector3(1, 2, 3)); }, Vector3(1, 2, 3)},
                      PrimitiveCase{"sphere", [] { return Primitives::Sphere(); }, Vector3(1, 1, 1), 0.04f},
                      PrimitiveCase{"cylinder", [] { return Primitives::Cylinder(); }, Vector3(1, 2, 1), 0.04f},
                      PrimitiveCase{"capsule", [] { return Primitives::Capsule(); }, Vector3(1, 2, 1), 0.04f},
                      PrimitiveCase{"cone", [] { return Primitives::Cone(); }, Vector3(1, 1, 1), 0.04f},
                      PrimitiveCase{"plane", [] { return Primitives::Plane(); }, Vector3(10, 0, 10)},
                      PrimitiveCase{"quad", [] { return Primitives::Quad(); }, Vector3(1, 1, 0)},
                      PrimitiveCase{"egg", [] { return Primitives::Egg(); }, Vector3(1, 1.3f, 1), 0.04f}),
    [](const auto& info) { return info.param.name; });

TEST(Primitives, FacingDirections) {
    // The ground faces up and the quad faces the default camera (which looks along +z).
    const auto plane = Primitives::Plane(), quad = Primitives::Quad();
    for (const auto& n : plane->normals()) EXPECT_GT(n.y, 0.99f);
    for (const auto& n : quad->normals()) EXPECT_LT(n.z, -0.99f);
}

TEST(Primitives, EggIsWiderBelowItsMiddle) {
    const auto egg = Primitives::Egg(0.5f, 1.3f);
    // Compare the outline a quarter of the height below and above the middle.
    float lower = 0, upper = 0, widest = 0, widestY = 0;
    for (const auto& p : egg->vertices()) {
        const float r = std::hypot(p.x, p.z);
        if (r > widest) widest = r, widestY = p.y;
        // Takes the largest radius among all vertices below this height, not at one ring. The ends
        // lie near -0.65 and 0.65.
        if (p.y < -0.3f) lower = std::max(lower, r);
        if (p.y > 0.3f) upper = std::max(upper, r);
    }
    EXPECT_NEAR(widest, 0.5f, 0.02f);
    EXPECT_LT(widestY, 0.0f);
    EXPECT_GT(lower, upper + 0.05f);
}

TEST(Mesh, FlatShadingAndCombineKeepOutwardFaces) {
    auto box = Primitives::Box();
    auto sphere = Primitives::Sphere();
    sphere->MakeFlatShaded();
    // Each triangle needs three vertices of its own, or neighbours would share a normal.
    EXPECT_EQ(sphere->vertexCount(), sphere->triangleCount() * 3);
    // A mirrored part must not come out inside out.
    Matrix4 mirrored(1.0f);
    // Negating x mirrors the part and reverses its winding, so combining has to turn the triangles
    // back.
    mirrored[0][0] = -1.0f;
    mirrored[3] = Vector4(5, 0, 0, 1);
    auto combined = Mesh::CombineMeshes({{box, Matrix4(1.0f), true, Color(1, 0, 0, 1)}, {sphere, mirrored, false, {}}});
    EXPECT_EQ(combined->triangleCount(), box->triangleCount() + sphere->triangleCount());
    EXPECT_EQ(combined->colors().front(), Color(1, 0, 0, 1));
    // The sphere's radius of 0.5 around x = 5 reaches 5.5, well past the box.
    EXPECT_NEAR(combined->bounds().max().x, 5.5f, 1e-3f);
    const auto& v = combined->vertices();
    const auto& n = combined->normals();
    const auto& t = combined->triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        EXPECT_GT(glm::dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]), 0.0f) << "triangle " << i / 3;
    }
}

}  // namespace
