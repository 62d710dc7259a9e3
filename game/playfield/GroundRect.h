#pragma once

namespace game {

// A rectangle on the ground's x and z axes. Min edges are inside, max edges outside.
struct GroundRect {
    float xMin = 0.0f;
    float zMin = 0.0f;
    float width = 0.0f;
    float depth = 0.0f;

    float xMax() const { return xMin + width; }
    float zMax() const { return zMin + depth; }
    float Area() const { return width * depth; }
    bool Contains(float x, float z) const { return x >= xMin && x < xMin + width && z >= zMin && z < zMin + depth; }
    bool operator==(const GroundRect&) const = default;
};

}  // namespace game
