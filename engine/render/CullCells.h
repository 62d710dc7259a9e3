#pragma once
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/render/Renderer.h"

namespace engine {

// The drawn renderers sorted by where they stand on the ground plane into square cells, each
// with a box that holds all of its members' bounds: a view passes over a cell that lies wholly
// out of it at once, and tests one by one only the members of the cells it may see. Renderers
// wider than a cell stay in a list of their own that is always tested one by one.
class CullCells {
public:
    static constexpr float kCellSize = 16.0f;

    struct Cell {
        std::vector<Renderer*> members;
        Bounds box;          // holds every member's bounds (valid while not dirty)
        float reach = 0.0f;  // the longest length of a member's extents
        bool dirty = true;
        bool loose = false;  // the list of wide renderers: never passed over as a whole
        // The box swept along the light to the ground, for the box as of the last update.
        Bounds swept;
        Vector3 sweptAlong{0.0f};
        bool sweptValid = false;
        std::size_t activeSlot = 0;
    };

    // The cells shared by every view of every frame.
    static CullCells& Shared();

    // Files the renderer by its current bounds: a no-op while they have not changed since.
    void Place(Renderer& r) {
        if (r.cell_ != kNoCell && r.cellStamp_ == r.boundsStamp_) return;
        Refile(r);
    }
    // Takes it out (disabled, destroyed, or nothing to draw).
    void Remove(Renderer& r);

    // The cells with members, each with its box brought up to date.
    const std::vector<Cell*>& Active();

    std::size_t cellCount() const { return cells_.size(); }

private:
    static constexpr std::size_t kNoCell = ~std::size_t{0};

    CullCells();
    void Refile(Renderer& r);
    std::size_t CellFor(const Bounds& b);
    void Add(std::size_t cell, Renderer& r);

    std::deque<Cell> cells_;  // cells_[0] is the loose list; cells are kept once made (and stay put)
    std::unordered_map<std::uint64_t, std::size_t> byKey_;
    std::vector<Cell*> active_;
};

}  // namespace engine
