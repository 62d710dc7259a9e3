/*
 * Files renderers into square ground cells so that a view can reject many at once. Place calls
 * Refile when bounds have changed, which moves the renderer or just marks its cell dirty; Active
 * later rebuilds the dirty boxes in one go. Each renderer stores its cell and slot, and each cell
 * its slot in the active list, so removal needs no search.
 */
#include "engine/render/CullCells.h"

#include <algorithm>
#include <cmath>


namespace engine {

namespace {
constexpr std::size_t kLoose = 0;
}  // namespace

CullCells& CullCells::Shared() {
    // Never destroyed: renderers of static engines leave it during exit.
    static CullCells* cells = new CullCells;
    return *cells;
}

CullCells::CullCells() {
    cells_.emplace_back();
    cells_.front().loose = true;
}

// With 16-unit cells, a centre at x = -5, z = 40 scales to -0.31 and 2.5 and floors to cell (-1,
// 2).
std::size_t CullCells::CellFor(const Bounds& b) {
    const float x = b.center.x / kCellSize, z = b.center.z / kCellSize;
    // Wide boxes would make their cell's box wide; far-off ones have no cell, and boxes with
    // a NaN or an infinity are tested on their own as they are (a cell's box could not hold them).
    bool finite = true;
    for (int i = 0; i < 3; ++i) finite = finite && std::isfinite(b.center[i]) && std::isfinite(b.extents[i]);
    if (!finite || b.extents.x > kCellSize || b.extents.z > kCellSize || std::fabs(x) > 1e9f || std::fabs(z) > 1e9f)
        return kLoose;
    const auto ix = static_cast<std::int32_t>(std::floor(x)), iz = static_cast<std::int32_t>(std::floor(z));
    // Going through uint32 stops a negative iz from sign-extending over the upper half, which
    // holds ix.
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(ix)) << 32) | static_cast<std::uint32_t>(iz);
    auto [it, made] = byKey_.try_emplace(key, cells_.size());
    if (made) cells_.emplace_back();
    return it->second;
}

void CullCells::Add(std::size_t cell, Renderer& r) {
    Cell& c = cells_[cell];
    if (c.members.empty()) {
        c.activeSlot = active_.size();
        active_.push_back(&c);
    }
    // Add and Remove must keep cell_ and cellSlot_ true to the member list, as Remove indexes by
    // them.
    r.cell_ = cell;
    r.cellSlot_ = c.members.size();
    c.members.push_back(&r);
    c.dirty = true;
}

void CullCells::Refile(Renderer& r) {
    const std::size_t cell = CellFor(r.worldBounds_);
    r.cellStamp_ = r.boundsStamp_;
    if (cell == r.cell_) {
        // Staying in the cell still changes the box around its members.
        cells_[cell].dirty = true;
        return;
    }
    Remove(r);
    Add(cell, r);
}

void CullCells::Remove(Renderer& r) {
    if (r.cell_ == kNoCell) return;
    Cell& c = cells_[r.cell_];
    // The last member fills the gap, so member order is not kept.
    Renderer* last = c.members.back();
    c.members[r.cellSlot_] = last;
    last->cellSlot_ = r.cellSlot_;
    c.members.pop_back();
    c.dirty = true;
    r.cell_ = kNoCell;
    if (!c.members.empty()) return;
    Cell* moved = active_.back();
    active_[c.activeSlot] = moved;
    moved->activeSlot = c.activeSlot;
    active_.pop_back();
}

const std::vector<CullCells::Cell*>& CullCells::Active() {
    for (Cell* c : active_) {
        if (!c->dirty) continue;
        Vector3 lo(INFINITY), hi(-INFINITY);
        float reach = 0.0f;
        for (const Renderer* r : c->members) {
            lo = glm::min(lo, r->worldBounds_.min());
            hi = glm::max(hi, r->worldBounds_.max());
            reach = std::max(reach, r->boundsReach_);
        }
        c->box.SetMinMax(lo, hi);
        c->reach = reach;
        c->sweptValid = false;
        c->dirty = false;
    }
    return active_;
}

}  // namespace engine
