/*
 * Models ten animals in code and places them in the scene. Collection() builds each mesh once with
 * the Shapes builder and keeps it beside the species' threshold and egg colour. The two template
 * functions wrap that mesh in prefabs, one for hatching and one for the menu. Build() then hands
 * the hatching manager its circle and fills the animal manager's spawn points and animal list. The
 * unit meshes, the idle controller, the species and the points are function-local statics, made on
 * first use and shared afterwards.
 */
#include "game/scene/AnimalObjects.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "game/progression/AnimalManager.h"
#include "game/progression/DuplicateAndOffset.h"
#include "game/presentation/EggHatchingManager.h"
#include "game/scene/FarmParts.h"
#include "game/ui/CanvasGroupFader.h"
#include "game/ui/CircularText.h"
#include "game/presentation/ClickableMesh.h"
#include "game/ui/MenuAnimalObjectCanvas.h"
#include "game/ui/SmartUIButton.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Quaternion;
using engine::Scene;
using engine::Transform;
using engine::UiKit;
using engine::Vector2;
using engine::Vector3;

namespace {

// ---- Shapes of one model, combined into a single flat-shaded mesh ----

struct UnitMeshes {
    // The sphere, cone and box each measure one unit across, so a scale of twice the radius gives
    // the wanted size. Changing a size here means changing the matching method in Shapes.
    std::shared_ptr<Mesh> sphere = engine::Primitives::Sphere(0.5f, 10, 7);
    std::shared_ptr<Mesh> cone = engine::Primitives::Cone(0.5f, 1.0f, 10);
    // Two units tall, which is why Rod scales by half its length.
    std::shared_ptr<Mesh> cylinder = engine::Primitives::Cylinder(0.5f, 2.0f, 8);
    std::shared_ptr<Mesh> box = engine::Primitives::Box(Vector3(1.0f));
    // One unit wide and 1.3 tall, the figure EggShape divides its height by.
    std::shared_ptr<Mesh> egg = engine::Primitives::Egg(0.5f, 1.3f, 12, 8);
};

// Made once on the first call. Shapes hold shared pointers to these meshes and differ just in
// transform and colour.
const UnitMeshes& Units() {
    static const UnitMeshes units;
    return units;
}

// The turn that takes +y onto direction d.
Quaternion Aim(const Vector3& d) {
    // The direction must not be zero, since normalising it would give NaN; a spike or rod
    // therefore needs two different end points.
    const Vector3 to = glm::normalize(d);
    const Vector3 up = engine::kVectorUp;
    const float c = glm::dot(up, to);
    // Close to parallel or opposite, the cross product below shrinks towards zero and gives no
    // usable axis. The first case needs no turn, the second a half turn about an axis square to
    // up.
    if (c > 0.9999f) return engine::Quat::Identity();
    if (c < -0.9999f) return glm::angleAxis(glm::pi<float>(), engine::kVectorRight);
    // For d = (1, 0, 0) the dot product is 0, so the turn is 90 degrees about (0, 0, -1), which
    // carries +y onto +x.
    return glm::angleAxis(std::acos(c), glm::normalize(glm::cross(up, to)));
}

// Collects coloured primitives in model space. Each adder returns the same object so that a model
// can be written as one chain, and nothing is merged until Build.
class Shapes {
public:
    // An ellipsoid with these radii.
    Shapes& Ball(const Vector3& center, const Vector3& radii, const Color& color,
                 const Quaternion& turn = engine::Quat::Identity()) {
        return Add(Units().sphere, center, turn, radii * 2.0f, color);
    }
    // A cone from its base centre towards tip.
    Shapes& Spike(const Vector3& base, const Vector3& tip, float radius, const Color& color) {
        const Vector3 axis = tip - base;
        // The cone is centred on its own middle, so it goes halfway along the axis. The chick's
        // beak, from (-0.36, 0.72) to (-0.52, 0.70), is centred on (-0.44, 0.71) and about 0.16
        // long.
        return Add(Units().cone, base + axis * 0.5f, Aim(axis), Vector3(radius * 2.0f, glm::length(axis), radius * 2.0f),
                   color);
    }
    // A rod between two points.
    Shapes& Rod(const Vector3& from, const Vector3& to, float radius, const Color& color) {
        const Vector3 axis = to - from;
        // Centred like the cone, but the length is halved because the unit cylinder is already two
        // units tall.
        return Add(Units().cylinder, from + axis * 0.5f, Aim(axis),
                   Vector3(radius * 2.0f, glm::length(axis) * 0.5f, radius * 2.0f), color);
    }
    Shapes& Block(const Vector3& center, const Vector3& size, const Color& color,
                  const Quaternion& turn = engine::Quat::Identity()) {
        return Add(Units().box, center, turn, size, color);
    }
    // An egg shape standing on its wide end, scaled to this height and width.
    Shapes& EggShape(const Vector3& base, float width, float height, const Color& color,
                     const Quaternion& turn = engine::Quat::Identity()) {
        // The half-height offset is turned as well, so the base point stays put when the egg
        // leans. The penguin's base of 0.05 and height of 1.05 give a centre at y 0.575 and a y
        // scale of about 0.81.
        return Add(Units().egg, base + turn * Vector3(0.0f, height * 0.5f, 0.0f), turn,
                   Vector3(width, height / 1.3f, width), color);
    }
    // A pair mirrored across the model's middle plane (z).
    template <class F>
    Shapes& Pair(F&& add) {
        // Just the sign is passed on: the callable has to multiply its own z values by it, and any
        // turn that must mirror too. In the models the callable adds to the same Shapes object the
        // chain runs on, so its parts join the same list.
        add(1.0f);
        add(-1.0f);
        return *this;
    }
    // Eyes on both sides of a head, looking forward (-x).
    Shapes& Eyes(const Vector3& at, float spread, float size, const Color& white = Color(0.98f, 0.98f, 0.98f)) {
        return Pair([&](float s) {
            // The pupil is smaller but set forward: the white ends 0.6 of the size ahead of the
            // eye's centre and the pupil 0.8, so the dark part shows through the front.
            Ball(at + Vector3(0.0f, 0.0f, s * spread), Vector3(size * 0.6f, size, size), white);
            Ball(at + Vector3(-size * 0.45f, 0.0f, s * spread), Vector3(size * 0.35f, size * 0.6f, size * 0.6f),
                 Color(0.08f, 0.07f, 0.07f));
        });
    }
    // Legs with flat three-toed feet, from the hips down to the ground.
    Shapes& Legs(float x, float spread, float hipHeight, float thickness, const Color& color, float footSize) {
        return Pair([&](float s) {
            // The leg stops at 0.03, inside the toes, which reach from the ground up to 0.04, so
            // no gap shows at the ankle.
            Rod(Vector3(x, hipHeight, s * spread), Vector3(x, 0.03f, s * spread), thickness, color);
            for (float yaw : {-30.0f, 0.0f, 30.0f}) {
                const Quaternion turn = engine::Quat::Euler(0.0f, yaw, 0.0f);
                // Each toe is shifted half its length along its own turned forward direction, so
                // its back end meets the leg. With a foot size of 0.12 the middle toe runs from x
                // - 0.12 to x.
                Block(Vector3(x, 0.02f, s * spread) + turn * Vector3(-footSize * 0.5f, 0.0f, 0.0f),
                      Vector3(footSize, 0.04f, thickness * 1.4f), color, turn);
            }
        });
    }

    // Leaves the collected shapes untouched and returns a new mesh on each call.
    std::shared_ptr<Mesh> Build(const std::string& name) const {
        std::vector<engine::CombineInstance> parts;
        parts.reserve(shapes_.size());
        for (const Shape& s : shapes_) {
            engine::CombineInstance c;
            c.mesh = s.mesh;
            // Scale applies first, then rotation, then translation. An uneven scale thus follows
            // the primitive's own axes; scaling after the turn would shear the tilted wings and
            // feathers.
            c.transform = glm::translate(engine::Matrix4(1.0f), s.position) * glm::mat4_cast(s.rotation) *
                          glm::scale(engine::Matrix4(1.0f), s.scale);
            // Each part brings its own colour into the merged mesh, so one material can serve a
            // whole animal.
            c.useColor = true;
            c.color = s.color;
            parts.push_back(std::move(c));
        }
        auto mesh = Mesh::CombineMeshes(parts, name);
        mesh->MakeFlatShaded();
        // Needed before the mesh leaves here: the menu model's box collider and tap area take
        // their size from these bounds.
        mesh->RecalculateBounds();
        return mesh;
    }

private:
    struct Shape {
        std::shared_ptr<Mesh> mesh;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        Color color;
    };
    Shapes& Add(const std::shared_ptr<Mesh>& mesh, const Vector3& p, const Quaternion& q, const Vector3& s,
                const Color& c) {
        shapes_.push_back({mesh, p, q, s, c});
        return *this;
    }
    std::vector<Shape> shapes_;
};

// ---- Colours ----
namespace paint {
constexpr Color Beak{0.98f, 0.58f, 0.12f};
constexpr Color Leg{0.96f, 0.62f, 0.18f};
constexpr Color Black{0.12f, 0.12f, 0.14f};
constexpr Color White{0.97f, 0.96f, 0.93f};
constexpr Color Cream{0.98f, 0.92f, 0.78f};
}  // namespace paint

// The animals lie along x, so a turn about z tips a part lengthwise, while one about y swings it
// sideways.
Quaternion Roll(float degrees) { return engine::Quat::Euler(0.0f, 0.0f, degrees); }
Quaternion Yaw(float degrees) { return engine::Quat::Euler(0.0f, degrees, 0.0f); }

// ---- The animals, each facing -x with its feet on the ground ----

std::shared_ptr<Mesh> Chick() {
    const Color yellow{1.0f, 0.86f, 0.22f};
    Shapes s;
    // The head's underside, 0.74 - 0.22 = 0.52, lies well below the body's top at 0.69. The two
    // balls overlap and need no neck; the other models join their parts by overlapping in the same
    // way.
    s.Ball({0.02f, 0.38f, 0}, {0.34f, 0.31f, 0.31f}, yellow)
        .Ball({-0.16f, 0.74f, 0}, {0.23f, 0.22f, 0.22f}, yellow)
        .Spike({-0.36f, 0.72f, 0}, {-0.52f, 0.70f, 0}, 0.07f, paint::Beak)
        .Eyes({-0.31f, 0.80f, 0}, 0.11f, 0.045f)
        .Spike({-0.14f, 0.93f, 0}, {-0.10f, 1.06f, 0}, 0.05f, yellow)
        .Spike({0.32f, 0.44f, 0}, {0.44f, 0.52f, 0}, 0.1f, yellow)
        .Pair([&](float z) { s.Ball({0.05f, 0.42f, z * 0.29f}, {0.2f, 0.12f, 0.06f}, Color(0.98f, 0.78f, 0.16f), Roll(-15)); })
        .Legs(0.0f, 0.11f, 0.12f, 0.028f, paint::Leg, 0.12f);
    return s.Build("Chick");
}

std::shared_ptr<Mesh> Duck() {
    const Color body{0.62f, 0.52f, 0.42f}, chest{0.55f, 0.32f, 0.2f}, head{0.1f, 0.5f, 0.28f};
    Shapes s;
    // The hips start at 0.2, just inside the body, whose underside is at 0.42 - 0.27 = 0.15.
    // Raising the body without the hip height would detach the legs.
    s.Ball({0.05f, 0.42f, 0}, {0.46f, 0.27f, 0.3f}, body)
        .Ball({-0.26f, 0.46f, 0}, {0.22f, 0.22f, 0.24f}, chest)
        .Spike({0.42f, 0.46f, 0}, {0.62f, 0.6f, 0}, 0.12f, paint::Black)
        .Rod({-0.32f, 0.6f, 0}, {-0.36f, 0.78f, 0}, 0.1f, paint::White)
        .Ball({-0.38f, 0.88f, 0}, {0.19f, 0.17f, 0.17f}, head)
        .Block({-0.6f, 0.84f, 0}, {0.22f, 0.05f, 0.13f}, Color(1.0f, 0.82f, 0.18f), Roll(8))
        .Eyes({-0.49f, 0.93f, 0}, 0.12f, 0.035f)
        .Pair([&](float z) { s.Ball({0.1f, 0.47f, z * 0.26f}, {0.32f, 0.13f, 0.07f}, Color(0.5f, 0.42f, 0.35f), Roll(-8)); })
        .Legs(0.0f, 0.12f, 0.2f, 0.03f, paint::Leg, 0.14f);
    return s.Build("Duck");
}

std::shared_ptr<Mesh> Goose() {
    Shapes s;
    // The neck ends at 1.18, above the head's underside at 1.11, so its flat end is buried in the
    // head.
    s.Ball({0.08f, 0.5f, 0}, {0.5f, 0.3f, 0.33f}, paint::White)
        .Spike({0.48f, 0.56f, 0}, {0.7f, 0.66f, 0}, 0.13f, paint::White)
        .Rod({-0.32f, 0.6f, 0}, {-0.42f, 1.18f, 0}, 0.09f, paint::White)
        .Ball({-0.46f, 1.24f, 0}, {0.15f, 0.13f, 0.13f}, paint::White)
        .Spike({-0.58f, 1.22f, 0}, {-0.8f, 1.18f, 0}, 0.06f, paint::Beak)
        .Eyes({-0.55f, 1.29f, 0}, 0.1f, 0.03f)
        .Pair([&](float z) { s.Ball({0.14f, 0.56f, z * 0.29f}, {0.36f, 0.15f, 0.07f}, Color(0.9f, 0.9f, 0.88f), Roll(-10)); })
        .Legs(0.05f, 0.13f, 0.26f, 0.035f, paint::Beak, 0.16f);
    return s.Build("Goose");
}

std::shared_ptr<Mesh> Turkey() {
    const Color brown{0.45f, 0.28f, 0.16f}, dark{0.3f, 0.18f, 0.1f};
    const Color fan[] = {{0.55f, 0.33f, 0.16f}, {0.85f, 0.55f, 0.22f}, {0.96f, 0.85f, 0.6f}};
    Shapes s;
    // The fan of tail feathers, three rings of colour behind the body.
    for (int ring = 0; ring < 3; ++ring) {
        // The rings shrink inwards with radii 0.62, 0.46 and 0.30.
        const float r = 0.62f - 0.16f * static_cast<float>(ring);
        for (int i = 0; i < 9; ++i) {
            // Nine feathers from -80 to 80 degrees in steps of 20, the middle one (i = 4) upright.
            const float a = glm::radians(-80.0f + 20.0f * static_cast<float>(i));
            const Vector3 tip(0.28f + 0.04f * static_cast<float>(ring), 0.55f + r * std::cos(a), r * std::sin(a));
            // The feather is centred between its root and its tip, and its half length of 0.55 r
            // makes it reach slightly past both. The outer upright one has its tip at y 1.17, its
            // centre at 0.86 and spans about 0.52 to 1.20. The turn about x uses the same angle as
            // the tip, so the two stay aligned.
            s.Ball((Vector3(0.3f, 0.55f, 0.0f) + tip) * 0.5f, {0.05f, r * 0.55f, 0.09f}, fan[ring],
                   engine::Quat::Euler(glm::degrees(a), 0.0f, 0.0f));
        }
    }
    // The loops above cannot be part of a chain, so the rest of the bird starts a new one on the
    // same object.
    s.Ball({0.0f, 0.55f, 0}, {0.38f, 0.34f, 0.34f}, brown)
        .Rod({-0.26f, 0.66f, 0}, {-0.34f, 0.98f, 0}, 0.07f, Color(0.62f, 0.72f, 0.86f))
        .Ball({-0.36f, 1.04f, 0}, {0.12f, 0.12f, 0.11f}, Color(0.62f, 0.72f, 0.86f))
        .Spike({-0.46f, 1.03f, 0}, {-0.58f, 1.0f, 0}, 0.05f, Color(0.95f, 0.8f, 0.45f))
        .Ball({-0.45f, 0.94f, 0}, {0.04f, 0.09f, 0.04f}, Color(0.86f, 0.12f, 0.12f))
        .Eyes({-0.43f, 1.08f, 0}, 0.08f, 0.028f)
        .Pair([&](float z) { s.Ball({0.02f, 0.56f, z * 0.3f}, {0.26f, 0.17f, 0.07f}, dark, Roll(-12)); })
        .Legs(0.0f, 0.13f, 0.26f, 0.035f, Color(0.86f, 0.55f, 0.42f), 0.15f);
    return s.Build("Turkey");
}

std::shared_ptr<Mesh> Penguin() {
    Shapes s;
    // The belly reaches x = -0.16 - 0.22 = -0.38, a little ahead of the egg's widest front at
    // -0.36, which is what makes the white patch show through the black.
    s.EggShape({0, 0.05f, 0}, 0.72f, 1.05f, paint::Black)
        .Ball({-0.16f, 0.46f, 0}, {0.22f, 0.36f, 0.27f}, paint::White)
        .Pair([&](float z) {
            s.Ball({-0.26f, 0.88f, z * 0.11f}, {0.06f, 0.07f, 0.07f}, paint::White);
            // The turn about x carries the sign too, so the flippers lean in opposite directions
            // as mirror images.
            s.Ball({0.0f, 0.5f, z * 0.36f}, {0.12f, 0.28f, 0.05f}, paint::Black, Roll(8) * engine::Quat::Euler(z * 18, 0, 0));
            // Flat balls take the place of Legs here; centred at 0.03 with a height radius of
            // 0.03, they just touch the ground.
            s.Ball({-0.12f, 0.03f, z * 0.14f}, {0.16f, 0.03f, 0.09f}, paint::Beak);
        })
        .Eyes({-0.3f, 0.88f, 0}, 0.11f, 0.03f)
        .Spike({-0.3f, 0.8f, 0}, {-0.46f, 0.77f, 0}, 0.06f, paint::Beak);
    return s.Build("Penguin");
}

std::shared_ptr<Mesh> Owl() {
    const Color brown{0.58f, 0.4f, 0.26f}, face{0.93f, 0.84f, 0.66f}, chest{0.78f, 0.62f, 0.42f};
    Shapes s;
    s.EggShape({0, 0.08f, 0}, 0.7f, 0.95f, brown)
        .Ball({-0.2f, 0.42f, 0}, {0.2f, 0.28f, 0.24f}, chest)
        .Ball({0.0f, 0.98f, 0}, {0.32f, 0.28f, 0.33f}, brown)
        .Ball({-0.22f, 0.98f, 0}, {0.14f, 0.22f, 0.28f}, face)
        .Pair([&](float z) {
            // The eyes are layered by small steps forward: the face ends at x -0.36, the yellow at
            // -0.37 and the pupil at -0.39. Moving one layer back by more than its step hides it.
            s.Ball({-0.32f, 1.02f, z * 0.12f}, {0.05f, 0.1f, 0.1f}, Color(1.0f, 0.82f, 0.15f));
            s.Ball({-0.36f, 1.02f, z * 0.12f}, {0.03f, 0.055f, 0.055f}, paint::Black);
            s.Spike({0.02f, 1.18f, z * 0.2f}, {0.05f, 1.38f, z * 0.27f}, 0.07f, brown);
            s.Ball({0.06f, 0.5f, z * 0.33f}, {0.22f, 0.3f, 0.06f}, Color(0.46f, 0.3f, 0.18f), Roll(-6));
        })
        .Spike({-0.36f, 0.96f, 0}, {-0.4f, 0.86f, 0}, 0.04f, Color(0.35f, 0.3f, 0.25f))
        .Legs(-0.05f, 0.12f, 0.12f, 0.04f, Color(0.95f, 0.75f, 0.3f), 0.1f);
    return s.Build("Owl");
}

std::shared_ptr<Mesh> Parrot() {
    const Color red{0.9f, 0.16f, 0.14f}, blue{0.15f, 0.4f, 0.85f}, yellow{1.0f, 0.82f, 0.1f};
    Shapes s;
    // The body is leaned by a turn about z, and the wings below are turned a little further. The
    // beak drops 0.14 while going 0.08 forward, which gives it its hook.
    s.Ball({0.0f, 0.55f, 0}, {0.26f, 0.36f, 0.26f}, red, Roll(-12))
        .Ball({-0.1f, 0.96f, 0}, {0.2f, 0.19f, 0.19f}, red)
        .Ball({-0.24f, 0.98f, 0}, {0.06f, 0.08f, 0.1f}, paint::White)
        .Spike({-0.26f, 0.96f, 0}, {-0.34f, 0.82f, 0}, 0.07f, Color(0.25f, 0.22f, 0.2f))
        .Eyes({-0.22f, 1.02f, 0}, 0.11f, 0.03f)
        .Block({0.26f, 0.22f, 0}, {0.08f, 0.5f, 0.12f}, blue, Roll(-35))
        .Block({0.36f, 0.12f, 0}, {0.06f, 0.4f, 0.08f}, red, Roll(-45))
        .Pair([&](float z) {
            s.Ball({0.08f, 0.56f, z * 0.22f}, {0.14f, 0.3f, 0.06f}, blue, Roll(-18));
            s.Ball({0.02f, 0.68f, z * 0.23f}, {0.1f, 0.12f, 0.05f}, yellow, Roll(-18));
        })
        .Legs(0.0f, 0.1f, 0.22f, 0.03f, Color(0.45f, 0.45f, 0.5f), 0.1f);
    return s.Build("Parrot");
}

std::shared_ptr<Mesh> Flamingo() {
    const Color pink{0.98f, 0.52f, 0.66f}, deep{0.92f, 0.36f, 0.52f};
    Shapes s;
    // Each neck rod starts at the point where the one before it ended, and the black beak tip
    // starts where the cream part ends. Moving a joint means changing it in both places, or the
    // line breaks. The same holds for the knee of the folded leg.
    s.Ball({0.05f, 1.28f, 0}, {0.4f, 0.24f, 0.25f}, pink)
        .Spike({0.4f, 1.32f, 0}, {0.62f, 1.4f, 0}, 0.12f, deep)
        .Pair([&](float z) { s.Ball({0.1f, 1.32f, z * 0.22f}, {0.3f, 0.13f, 0.05f}, deep, Roll(-8)); })
        // The S of the neck.
        .Rod({-0.28f, 1.34f, 0}, {-0.44f, 1.66f, 0}, 0.055f, pink)
        .Rod({-0.44f, 1.66f, 0}, {-0.34f, 1.94f, 0}, 0.055f, pink)
        .Rod({-0.34f, 1.94f, 0}, {-0.44f, 2.16f, 0}, 0.055f, pink)
        .Ball({-0.46f, 2.2f, 0}, {0.11f, 0.1f, 0.1f}, pink)
        .Spike({-0.55f, 2.2f, 0}, {-0.66f, 2.1f, 0}, 0.045f, paint::Cream)
        .Spike({-0.66f, 2.1f, 0}, {-0.68f, 2.02f, 0}, 0.03f, paint::Black)
        .Eyes({-0.52f, 2.24f, 0}, 0.07f, 0.024f)
        // One leg down, one folded.
        .Rod({0.0f, 1.1f, 0.06f}, {0.0f, 0.04f, 0.06f}, 0.03f, deep)
        .Block({-0.06f, 0.02f, 0.06f}, {0.16f, 0.04f, 0.08f}, deep)
        .Rod({0.0f, 1.1f, -0.06f}, {0.08f, 0.76f, -0.08f}, 0.03f, deep)
        .Rod({0.08f, 0.76f, -0.08f}, {0.0f, 0.98f, -0.1f}, 0.03f, deep);
    return s.Build("Flamingo");
}

std::shared_ptr<Mesh> Turtle() {
    const Color shell{0.32f, 0.55f, 0.25f}, plates{0.48f, 0.7f, 0.32f}, skin{0.62f, 0.78f, 0.42f};
    Shapes s;
    // The second shape is a rod used as a disc: 0.06 high with a radius of 0.54, it sticks out
    // beyond the shell's 0.5 by 0.42 and forms the rim.
    s.Ball({0.0f, 0.3f, 0}, {0.5f, 0.28f, 0.42f}, shell)
        .Rod({0.0f, 0.14f, 0}, {0.0f, 0.2f, 0}, 0.54f, Color(0.82f, 0.72f, 0.42f));
    // Plates on the shell.
    s.Ball({0.0f, 0.56f, 0}, {0.16f, 0.05f, 0.14f}, plates);
    // Six plates stand at 30, 90 and so on up to 330 degrees, on an oval of 0.3 by 0.26 to match
    // the longer shell. The sine and cosine of the same angle share out the 30 degree tilt between
    // the x and z turns.
    for (int i = 0; i < 6; ++i) {
        const float a = glm::radians(30.0f + 60.0f * static_cast<float>(i));
        s.Ball({0.3f * std::cos(a), 0.46f, 0.26f * std::sin(a)}, {0.12f, 0.05f, 0.1f}, plates,
               engine::Quat::Euler(-std::sin(a) * 30.0f, 0.0f, std::cos(a) * 30.0f));
    }
    s.Ball({-0.62f, 0.34f, 0}, {0.17f, 0.15f, 0.15f}, skin)
        .Rod({-0.42f, 0.26f, 0}, {-0.55f, 0.32f, 0}, 0.09f, skin)
        .Eyes({-0.72f, 0.39f, 0}, 0.08f, 0.03f)
        .Spike({0.46f, 0.2f, 0}, {0.66f, 0.14f, 0}, 0.06f, skin)
        .Pair([&](float z) {
            // The yaw changes sign with the side, and front and rear feet turn opposite ways.
            s.Ball({-0.28f, 0.1f, z * 0.34f}, {0.1f, 0.09f, 0.14f}, skin, Yaw(z * 25));
            s.Ball({0.3f, 0.1f, z * 0.32f}, {0.1f, 0.08f, 0.13f}, skin, Yaw(-z * 25));
        });
    return s.Build("Turtle");
}

std::shared_ptr<Mesh> Ostrich() {
    const Color black{0.16f, 0.15f, 0.15f}, skin{0.88f, 0.66f, 0.6f};
    Shapes s;
    // The body's underside is at 1.3 - 0.34 = 0.96, so the hips at 1.05 lie inside it and the long
    // legs appear to grow out of the body.
    s.Ball({0.05f, 1.3f, 0}, {0.48f, 0.34f, 0.38f}, black)
        .Ball({0.5f, 1.38f, 0}, {0.2f, 0.22f, 0.3f}, paint::White)
        .Pair([&](float z) { s.Ball({0.18f, 1.3f, z * 0.34f}, {0.3f, 0.18f, 0.07f}, paint::White, Roll(-10)); })
        .Rod({-0.34f, 1.46f, 0}, {-0.44f, 2.22f, 0}, 0.06f, skin)
        .Ball({-0.46f, 2.3f, 0}, {0.13f, 0.11f, 0.12f}, skin)
        .Block({-0.6f, 2.27f, 0}, {0.16f, 0.05f, 0.09f}, Color(0.95f, 0.75f, 0.55f))
        .Eyes({-0.54f, 2.34f, 0}, 0.08f, 0.035f)
        .Legs(0.05f, 0.15f, 1.05f, 0.05f, skin, 0.2f);
    return s.Build("Ostrich");
}

// ---- Scene pieces ----

constexpr float kMenuScale = 1.4f;
constexpr float kUnplacedHeight = 400.0f;

// White, because the colours already come with the mesh.
std::shared_ptr<engine::Material> ModelPaint() { return FarmParts::Paint(Color(1.0f, 1.0f, 1.0f)); }

// A gentle bob of the body, and a little sway.
std::shared_ptr<engine::AnimatorController> IdleController() {
    // Created on the first call and then shared by the menu animals, so a change to the clip shows
    // in each of them.
    static std::shared_ptr<engine::AnimatorController> controller = [] {
        using engine::AnimationCurve;
        using engine::Axis;
        auto idle = std::make_shared<engine::AnimationClip>("AnimalIdle", true);
        // The path must match the child name used in MenuTemplate. The curve sets the local height
        // itself, from 0 to 0.08, so Body has to rest at y 0 below its root; at the menu scale of
        // 1.4 the bob is about 0.11 units.
        idle->LocalPosition("Body", Axis::Y,
                            AnimationCurve(std::vector<engine::Keyframe>{{0.0f, 0.0f}, {0.35f, 0.08f}, {0.7f, 0.0f}}));
        // Rocks the animal from side to side about its long axis. Both curves end on the value
        // they began with, so a repeat shows no jump.
        idle->LocalEulerAngles("Body", Axis::X,
                               AnimationCurve(std::vector<engine::Keyframe>{{0.0f, -3.0f}, {0.7f, 3.0f}, {1.4f, -3.0f}}));
        auto c = std::make_shared<engine::AnimatorController>("Animal");
        c->AddState("Idle", idle);
        return c;
    }();
    return controller;
}

// The circle behind the freshly hatched animal: a world-space layer in front of the game camera,
// further away than the animal's resting point, with the name above and the yolk below.
GameObject* BuildCircle(Scene& scene, GameObject* mainCamera) {
    // Without a main camera the circle gets no parent, and the offset below then counts from the
    // world origin.
    GameObject* circle = scene.CreateGameObject("BehindAnimalCircle", mainCamera ? mainCamera->transform() : nullptr);
    auto* rt = circle->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta(Vector2(420.0f, 420.0f));
    circle->transform()->SetLocalPosition(Vector3(0.0f, -0.1f, 11.0f));
    // One interface unit becomes 0.01 world units, so the 420 unit layer measures 4.2 across.
    circle->transform()->SetLocalScale(Vector3(0.01f));
    auto* canvas = circle->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
    auto* group = circle->AddComponent<engine::CanvasGroup>();
    group->alpha = 0.0f;
    circle->AddComponent<CanvasGroupFader>();

    engine::RectTransform* ring =
        UiKit::Element(scene, circle->transform(), "Ring", Vector2(0.5f), Vector2(0.0f), Vector2(400.0f, 400.0f));
    auto* ringImage = ring->gameObject()->AddComponent<engine::Image>();
    ringImage->sprite = engine::SpriteShapes::Circle(256);
    ringImage->color = Color(1.0f, 0.97f, 0.86f, 1.0f);
    ringImage->raycastTarget = false;
    // Created after the ring so that it is drawn over it. With 350 against 400 units across, a
    // border of 25 units of the ring stays visible.
    engine::RectTransform* disc =
        UiKit::Element(scene, circle->transform(), "Disc", Vector2(0.5f), Vector2(0.0f), Vector2(350.0f, 350.0f));
    auto* discImage = disc->gameObject()->AddComponent<engine::Image>();
    discImage->sprite = engine::SpriteShapes::Circle(256);
    discImage->color = Color(1.0f, 0.8f, 0.25f, 1.0f);
    discImage->raycastTarget = false;

    // Makes a centred text that takes no taps and returns its object, so that the name can be
    // given its curve afterwards.
    auto label = [&](const char* name, Vector2 position, float size, float height) {
        engine::RectTransform* t =
            UiKit::Element(scene, circle->transform(), name, Vector2(0.5f), position, Vector2(600.0f, height));
        auto* text = t->gameObject()->AddComponent<engine::Text>();
        text->SetFontSize(size);
        text->SetAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle);
        text->color = Color(0.45f, 0.25f, 0.1f, 1.0f);
        text->raycastTarget = false;
        return t->gameObject();
    };
    // The name runs around the top of the circle; the yolk sits upright below it.
    GameObject* name = label("text_name", Vector2(0.0f), 76.0f, 110.0f);
    auto* curve = name->AddComponent<CircularText>();
    // The ring's radius is 200, so the name runs 40 units outside its edge.
    curve->m_radius = 240.0f;
    label("text_yolkValue", Vector2(0.0f, -215.0f), 60.0f, 80.0f);
    // The circle is now hidden twice, by its alpha of 0 and by being inactive; to be seen it needs
    // both undone.
    circle->SetActive(false);
    return circle;
}

}  // namespace

// The first call builds the ten meshes and later calls return the same list. The order matters to
// Build, which derives each egg's place on the podium and each model's waiting place from the
// index.
const std::vector<AnimalObjects::Species>& AnimalObjects::Collection() {
    static const std::vector<Species> collection = [] {
        std::vector<Species> list;
        // Yolk needed in one run. A pick-up is worth 10 and comes every 10 s from 12 s into a run:
        // the chick wants the first one, the ostrich a run of minutes that misses almost none.
        auto add = [&](const char* id, const char* name, float threshold, Color egg, std::shared_ptr<Mesh> mesh,
                       float endPoint) { list.push_back({id, name, threshold, egg, std::move(mesh), endPoint}); };
        // The last number is the height of the EndPoint child in the hatched model, in unscaled
        // model units.
        add("chick", "Chick", 10, Color(1.0f, 0.93f, 0.6f), Chick(), 0.55f);
        add("duck", "Duck", 20, Color(0.7f, 0.88f, 0.72f), Duck(), 0.6f);
        add("goose", "Goose", 30, Color(0.97f, 0.97f, 0.95f), Goose(), 0.75f);
        add("turkey", "Turkey", 40, Color(0.85f, 0.65f, 0.45f), Turkey(), 0.7f);
        add("penguin", "Penguin", 60, Color(0.6f, 0.7f, 0.85f), Penguin(), 0.6f);
        add("owl", "Owl", 80, Color(0.8f, 0.68f, 0.52f), Owl(), 0.7f);
        add("parrot", "Parrot", 100, Color(0.98f, 0.55f, 0.5f), Parrot(), 0.7f);
        add("flamingo", "Flamingo", 130, Color(1.0f, 0.75f, 0.82f), Flamingo(), 1.4f);
        add("turtle", "Turtle", 160, Color(0.65f, 0.82f, 0.5f), Turtle(), 0.35f);
        add("ostrich", "Ostrich", 200, Color(0.9f, 0.85f, 0.72f), Ostrich(), 1.5f);
        return list;
    }();
    return collection;
}

// Ten points for ten species, with y 0 because the models have their feet at their own origin.
const std::vector<Vector3>& AnimalObjects::SpawnPointPositions() {
    // Two arcs in front of the menu egg, clear of the podium, the bales and the windmill.
    static const std::vector<Vector3> points = {
        {-1.9f, 0, -1.1f}, {-0.75f, 0, -2.1f}, {0.75f, 0, -2.1f}, {1.9f, 0, -1.1f}, {-1.5f, 0, -3.7f},
        {0.0f, 0, -4.0f},  {1.7f, 0, -3.6f},   {3.2f, 0, -2.4f},  {3.4f, 0, -0.3f}, {2.7f, 0, 1.4f},
    };
    return points;
}

namespace {

// An invisible interface area over the animal's front, in its own world-space layer seen through
// the menu camera: a short, still tap on it opens the animal's close-up.
void AddTapArea(Scene& scene, GameObject& model, const AnimalObjects::Species& species, engine::Camera* menuCamera) {
    // The bounds are in model space and the canvas is a child of the model, so the area grows with
    // the root's scale without further sums. The species must have its mesh by now.
    const engine::Bounds& b = species.mesh->bounds();
    const Vector3 size = b.size();
    engine::RectTransform* canvasRt = engine::RectTransform::Create(scene, "TapCanvas", model.transform());
    canvasRt->transform()->SetLocalPosition(b.center);
    canvasRt->transform()->SetLocalEulerAngles(Vector3(0.0f, 90.0f, 0.0f));  // faces the animal's front (-x)
    // After the turn the canvas's width lies along the model's z. Taking the larger of length and
    // breadth keeps a slim animal easy to hit: the goose, about 1.5 long and 0.7 wide, gets a
    // width of about 1.5.
    canvasRt->SetSizeDelta(Vector2(std::max(size.x, size.z), size.y));
    auto* canvas = canvasRt->gameObject()->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
    // A world-space canvas needs a camera to turn a screen position into a point on its plane.
    canvas->SetEventCamera(menuCamera);
    engine::RectTransform* area = engine::RectTransform::Create(scene, "TapArea", canvasRt->transform());
    area->StretchToParent();
    // Alpha 0 keeps the image unseen while it still gives the button an area to be tapped.
    area->gameObject()->AddComponent<engine::Image>()->color = engine::Color(1, 1, 1, 0);
    area->gameObject()->AddComponent<SmartUIButton>();
}

}  // namespace

// The species is captured by value, so the prefab does not depend on the caller's reference. The
// copies share the mesh through its shared pointer.
engine::Prefab AnimalObjects::HatchedTemplate(const Species& species) {
    return engine::Prefab("Hatched_" + species.name, [species](Scene& s, Transform* parent) {
        GameObject* root = s.CreateGameObject("Hatched_" + species.name, parent);
        GameObject* body = s.CreateGameObject("Body", root->transform());
        body->AddComponent<engine::MeshFilter>()->SetSharedMesh(species.mesh);
        body->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(ModelPaint());
        s.CreateGameObject("EndPoint", root->transform())
            ->transform()
            ->SetLocalPosition(Vector3(0.0f, species.endPointHeight, 0.0f));
        return root;
    });
}

engine::Prefab AnimalObjects::MenuTemplate(const Species& species) {
    return engine::Prefab("Animal_" + species.name, [species](Scene& s, Transform* parent) {
        GameObject* root = s.CreateGameObject("Animal_" + species.name, parent);
        // A little larger than life beside the menu's big egg.
        root->transform()->SetLocalScale(Vector3(kMenuScale));
        // The mesh sits on a child so that the idle clip can move it without moving the root.
        GameObject* body = s.CreateGameObject("Body", root->transform());
        auto* skin = body->AddComponent<engine::SkinnedMeshRenderer>();
        skin->SetSharedMesh(species.mesh);
        skin->SetSharedMaterial(ModelPaint());
        // Shown once the animal has hatched and has a place.
        skin->SetEnabled(false);
        skin->shadowCastingMode = engine::ShadowCastingMode::Off;
        const engine::Bounds& b = species.mesh->bounds();
        // On the root rather than on Body, so the box stays still while the body bobs. It takes
        // the mesh's unscaled bounds, since the root's scale applies to it as well.
        auto* box = root->AddComponent<engine::BoxCollider>();
        box->SetCenter(b.center);
        box->SetSize(b.size());
        // The animator belongs on the root because the clip names Body as a path below it.
        root->AddComponent<engine::Animator>()->runtimeAnimatorController = IdleController();
        return root;
    });
}

// Meant to run once per scene: it appends to the manager's lists, so a second call would double
// them. The references in run must be set beforehand, though several may be null.
void AnimalObjects::Build(Scene& scene, const RunScene::Refs& run) {
    AnimalManager* manager = run.animals;
    EggHatchingManager* hatching = run.hatching;
    GameObject* menuRoot = run.menuRoot;
    engine::Camera* menuCamera = run.menuCamera;
    GameObject* mainCamera = run.mainCamera ? run.mainCamera->gameObject() : nullptr;
    // Done before the manager is checked, so the hatching circle exists even in a scene without an
    // animal manager.
    if (hatching) hatching->behindAnimalCircle = BuildCircle(scene, mainCamera);
    if (!manager) return;

    Transform* menu = menuRoot ? menuRoot->transform() : nullptr;
    GameObject* collection = scene.CreateGameObject("AnimalCollection", menu);
    GameObject* points = scene.CreateGameObject("AnimalSpawnPoints", collection->transform());
    for (std::size_t i = 0; i < SpawnPointPositions().size(); ++i) {
        GameObject* p = scene.CreateGameObject("SpawnPoint" + std::to_string(i + 1), points->transform());
        // A world position, so the points stay where they are listed even if the menu root is
        // moved from the origin.
        p->transform()->SetPosition(SpawnPointPositions()[i]);
        manager->spawnPoints.push_back(p);
    }
    manager->menuPlayerObject = run.egg;

    // The unhatched eggs wait in a ring on the podium.
    GameObject* podium = run.podium;
    // Half a unit above the podium's origin, or a fixed place when there is no podium.
    const Vector3 ringCentre = podium ? podium->transform()->position() + Vector3(0.0f, 0.5f, 0.0f) : Vector3(-4, 0.75f, -4);
    // One mesh serves the whole ring; the eggs differ in paint, place and tilt.
    auto eggMesh = engine::Primitives::Egg(0.2f, 0.5f, 10, 6);

    const auto& species = Collection();
    for (std::size_t i = 0; i < species.size(); ++i) {
        const Species& sp = species[i];
        AnimalData animal;
        animal.animalID = sp.id;
        animal.animalName = sp.name;
        animal.hatchThreshold = sp.threshold;
        animal.animalPrefab = HatchedTemplate(sp);

        // Authored away from every spawn point, high above the menu where no camera looks, so that
        // a model not hatched yet takes no tap; placed once hatched.
        const engine::Prefab menuTemplate = MenuTemplate(sp);
        // The builder is called directly to make the model that stays in the scene. The same
        // template is handed on two lines below, and it holds none of the tapping parts that are
        // added to this model afterwards.
        GameObject* model = menuTemplate.builder()(scene, collection->transform());
        // The index spreads the waiting models one unit apart along z, so the fourth (i = 3) waits
        // at z -10.
        model->transform()->SetPosition(Vector3(-6.5f, kUnplacedHeight, -7.0f - static_cast<float>(i)));
        model->AddComponent<DuplicateAndOffset>()->copyTemplate = menuTemplate;
        // Tapped through the menu camera, whose picture fills the screen: on its interface tap
        // area, or on its box where the area is turned away from the camera.
        model->AddComponent<ClickableMesh>()->cam = menuCamera;
        model->AddComponent<MenuAnimalObjectCanvas>();
        AddTapArea(scene, *model, sp, menuCamera);
        animal.referenceToMenuSceneObject = model;

        // Ten eggs at 36 degrees fill the circle evenly; the sixth (i = 5) stands at 180 degrees,
        // 1.55 to the -x side. The step is tied to the number of species: an eleventh egg would
        // land on the first.
        const float a = glm::radians(36.0f * static_cast<float>(i));
        GameObject* egg = scene.CreateGameObject("Egg_" + sp.name, collection->transform());
        egg->transform()->SetPosition(ringCentre + Vector3(1.55f * std::cos(a), 0.0f, 1.55f * std::sin(a)));
        // Neighbours lean 8 degrees in opposite directions.
        egg->transform()->SetEulerAngles(Vector3(0.0f, 0.0f, (i % 2 ? 8.0f : -8.0f)));
        egg->AddComponent<engine::MeshFilter>()->SetSharedMesh(eggMesh);
        egg->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(FarmParts::Paint(sp.eggColor));
        animal.animalEggMenu = egg;

        // Comes last because the record is moved away and must not be used afterwards.
        manager->animals.push_back(std::move(animal));
    }
}

}  // namespace game
