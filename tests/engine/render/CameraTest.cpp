#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(540, 960); }
    Camera* MakeCamera(const Vector3& pos, const Vector3& euler) {
        GameObject* go = engine.scene().CreateGameObject("Camera");
        go->transform()->SetPosition(pos);
        go->transform()->SetRotation(Quat::Euler(euler));
        return go->AddComponent<Camera>();
    }
    static Vector3 GroundHit(const Ray& r) {
        const float s = -r.origin.y / r.direction.y;
        return r.GetPoint(s);
    }
    Engine engine;
};

// A camera 10 up, pitched 45 degrees down: the rays through its viewport corners meet the ground
// where plain trigonometry puts them.
TEST_F(CameraTest, ViewportCornerRaysMeetTheGroundWhereGeometrySays) {
    Camera* cam = MakeCamera({0, 10, 0}, {45, 0, 0});
    const float aspect = 540.0f / 960.0f;
    const float t = std::tan(30.0f * 3.14159265f / 180.0f), c = std::cos(3.14159265f / 4), s = std::sin(3.14159265f / 4);
    for (float vx : {0.0f, 1.0f, 0.5f}) {
        for (float vy : {0.0f, 1.0f, 0.5f}) {
            // Direction in camera space, pitched down by 45 degrees about x.
            const float x = (2 * vx - 1) * t * aspect, y = (2 * vy - 1) * t;
            const Vector3 dir(x, y * c - s, y * s + c);
            const float k = 10.0f / -dir.y;
            const Vector3 expected(dir.x * k, 0.0f, dir.z * k);
            const Vector3 hit = GroundHit(cam->ViewportPointToRay({vx, vy, 0}));
            EXPECT_NEAR(hit.x, expected.x, 1e-3f) << vx << "," << vy;
            EXPECT_NEAR(hit.z, expected.z, 1e-3f) << vx << "," << vy;
        }
    }
    // The centre lands 10 ahead, the top edge 10 / tan(15 deg) ahead, the bottom 10 / tan(75 deg).
    EXPECT_NEAR(GroundHit(cam->ViewportPointToRay({0.5f, 0.5f, 0})).z, 10.0f, 1e-3f);
    EXPECT_NEAR(GroundHit(cam->ViewportPointToRay({0.5f, 1, 0})).z, 37.3205f, 1e-2f);
    EXPECT_NEAR(GroundHit(cam->ViewportPointToRay({0.5f, 0, 0})).z, 2.6795f, 1e-3f);
    // Right of the screen is +x on the ground; rays start on the near plane.
    EXPECT_GT(GroundHit(cam->ViewportPointToRay({1, 0.5f, 0})).x, 0.0f);
    EXPECT_NEAR(glm::length(cam->ViewportPointToRay({0.5f, 0.5f, 0}).origin - Vector3(0, 10, 0)), cam->nearClipPlane, 1e-4f);
}

// World to screen and back, and the GL matrices agree with the CPU projection, for a perspective
// and an orthographic camera turned in all three axes with a partial viewport.
TEST_F(CameraTest, WorldToScreenAndBackAgreeWithTheGLMatrices) {
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera({3, 7, -12}, {30, 25, 5});
        cam->orthographic = ortho;
        cam->orthographicSize = 8;
        cam->rect = Rect(0.1f, 0.2f, 0.8f, 0.6f);
        const Matrix4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
        const Rect pr = cam->pixelRect();
        for (const Vector3& p : {Vector3(0, 0, 0), Vector3(4, 1, 5), Vector3(-6, 2, 20), Vector3(3, 0.5f, -4)}) {
            const Vector3 screen = cam->WorldToScreenPoint(p);
            const Vector3 back = cam->ScreenToWorldPoint(screen);
            EXPECT_NEAR(glm::length(back - p), 0.0f, 1e-3f) << (ortho ? "ortho " : "persp ") << p.x;
            const Vector4 clip = vp * Vector4(p, 1.0f);
            const Vector3 ndc = Vector3(clip) / clip.w;
            EXPECT_NEAR(pr.x + (ndc.x + 1) * 0.5f * pr.width, screen.x, 0.05f);
            EXPECT_NEAR(pr.y + (ndc.y + 1) * 0.5f * pr.height, screen.y, 0.05f);
            // Screen z is the distance along the camera's forward axis.
            EXPECT_NEAR(screen.z, glm::dot(p - cam->transform()->position(), cam->transform()->forward()), 1e-3f);
            // The ray through the screen point passes through the world point.
            const Ray ray = cam->ScreenPointToRay(screen);
            const Vector3 toP = p - ray.origin;
            EXPECT_NEAR(glm::length(glm::cross(toP, ray.direction)), 0.0f, 2e-3f * glm::length(toP));
        }
    }
}

// The view matrix is kept while the camera stands still; moving, turning or re-parenting it, or
// moving a parent, gives the matrix of the new pose.
TEST_F(CameraTest, TheKeptViewMatrixFollowsEveryMove) {
    Camera* cam = MakeCamera({0, 10, 0}, {45, 0, 0});
    GameObject* rig = engine.scene().CreateGameObject("Rig");
    GameObject* other = engine.scene().CreateGameObject("Other");
    auto expected = [&] {
        const Transform* t = cam->transform();
        const Matrix4 camToWorld = glm::translate(Matrix4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
        return glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(camToWorld);
    };
    const std::function<void()> moves[] = {
        [&] { cam->transform()->SetPosition({3, 4, 5}); },
        [&] { cam->transform()->SetRotation(Quat::Euler(10, 80, 0)); },
        [&] { cam->transform()->SetParent(rig->transform(), true); },
        [&] { rig->transform()->SetPosition({-7, 1, 30}); },
        [&] { rig->transform()->SetRotation(Quat::Euler(0, -35, 5)); },
        [&] { rig->transform()->SetParent(other->transform(), false); },
        [&] { other->transform()->SetPosition({1, 2, 3}); },
        [&] { cam->transform()->SetParent(nullptr, false); },
    };
    for (const auto& move : moves) {
        const Matrix4 before = cam->worldToCameraMatrix();
        EXPECT_EQ(cam->worldToCameraMatrix(), before);
        move();
        EXPECT_EQ(cam->worldToCameraMatrix(), expected());
    }
}

TEST_F(CameraTest, PixelRectFollowsTargetTextureAndAspectCanBeFixed) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_FLOAT_EQ(cam->aspect(), 540.0f / 960.0f);
    cam->targetTexture = std::make_shared<RenderTexture>(200, 100);
    EXPECT_EQ(cam->pixelWidth(), 200);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    cam->SetAspect(0.5f);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    cam->rect = Rect(-0.5f, 0.5f, 1.0f, 1.0f);  // clamped to the target
    EXPECT_EQ(cam->pixelRect(), Rect(0, 50, 100, 50));
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Camera* other = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera({0, 0, 0}, {0, 0, 0});
    a->gameObject()->SetTag("MainCamera");
    Camera* b = MakeCamera({0, 0, 0}, {0, 0, 0});
    b->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
    EXPECT_EQ(Camera::allCameras()[0], other);
}

}  // namespace
