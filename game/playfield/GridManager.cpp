/*
 * Counts, for each ground cell, how many registered objects cover it. A caller turns bounds into a
 * cell list, asks IsAreaFree about it and then registers the same list under the object's id. The
 * stored list is what Remove later counts back down, so the two maps must change together.
 */
#include "game/playfield/GridManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Singleton.h"
#include "game/base/CustomLogger.h"

namespace game {

namespace {

// Kept in 64 bits so that the padded loop bounds can be compared with them before narrowing.
constexpr std::int64_t kMinIndex = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMaxIndex = std::numeric_limits<std::int32_t>::max();

// Floor to a cell index; a coordinate beyond the index range (or infinite) takes the nearest
// end of it, and NaN takes 0, so no caller ever sees an undefined conversion.
std::int32_t FloorToIndex(float v) {
    if (std::isnan(v)) return 0;
    // Floor, not truncation, keeps cells equally wide across zero: -0.5 belongs to cell -1, not 0.
    // A double holds both index limits exactly, which a float does not.
    const double f = std::floor(static_cast<double>(v));
    if (f <= static_cast<double>(kMinIndex)) return static_cast<std::int32_t>(kMinIndex);
    if (f >= static_cast<double>(kMaxIndex)) return static_cast<std::int32_t>(kMaxIndex);
    return static_cast<std::int32_t>(f);
}

}  // namespace

void GridManager::Awake() { engine::ClaimSingleton(Instance, this); }

float GridManager::EffectiveCellSize() {
    if (gridCellSize > 0.0f) {
        // A good size rearms the message, so each later spell of bad sizes is logged once rather
        // than on every lookup.
        badCellSizeLogged_ = false;
        return gridCellSize;
    }
    if (!badCellSizeLogged_) {
        badCellSizeLogged_ = true;
        CustomLogger::Log("GridManager", "Grid cell size must be above 0; using 1.");
    }
    return 1.0f;
}

Cell GridManager::GetCellIndex(const engine::Vector3& position) {
    const float size = EffectiveCellSize();
    return Cell{FloorToIndex(position.x / size), FloorToIndex(position.z / size)};
}

std::vector<Cell> GridManager::GetOccupiedGridCells(const engine::Bounds& bounds) {
    return GetOccupiedGridCells(bounds, occupancyPadding);
}

std::vector<Cell> GridManager::GetOccupiedGridCells(const engine::Bounds& bounds, int paddingOverride) {
    const Cell cmin = GetCellIndex(bounds.min());
    const Cell cmax = GetCellIndex(bounds.max());
    // 64-bit loop bounds: padding around a saturated index must not wrap.
    const std::int64_t pad = paddingOverride;
    // Both end cells count. With cell size 1, bounds from 0.2 to 2.5 cover cells 0 to 2, and
    // padding 1 widens that to -1 to 3, five cells on that axis.
    const std::int64_t x0 = std::max(kMinIndex, cmin.x - pad), x1 = std::min(kMaxIndex, cmax.x + pad);
    const std::int64_t z0 = std::max(kMinIndex, cmin.z - pad), z1 = std::min(kMaxIndex, cmax.z + pad);
    std::vector<Cell> cells;
    // A negative padding can turn the range inside out; the loops then add nothing and the result
    // is empty.
    if (x1 >= x0 && z1 >= z0) cells.reserve(static_cast<std::size_t>((x1 - x0 + 1) * (z1 - z0 + 1)));
    for (std::int64_t x = x0; x <= x1; ++x)
        for (std::int64_t z = z0; z <= z1; ++z)
            cells.push_back(Cell{static_cast<std::int32_t>(x), static_cast<std::int32_t>(z)});
    return cells;
}

bool GridManager::IsAreaFree(const std::vector<Cell>& candidateCells) const {
    // An empty list passes as free.
    for (const Cell& c : candidateCells) {
        auto it = occupiedCellCounts.find(c);
        if (it != occupiedCellCounts.end() && it->second > 0) return false;
    }
    return true;
}

void GridManager::UpdateGridForObject(const engine::GameObject* obj, const std::vector<Cell>& occupiedCells) {
    if (!obj) return;
    const std::uint64_t id = obj->GetInstanceID();
    // Releasing the earlier cells first lets an object register again after moving without being
    // counted twice.
    Remove(id);
    objectGridMapping[id] = occupiedCells;
    for (const Cell& c : occupiedCells) ++occupiedCellCounts[c];
}

void GridManager::RemoveGridForObject(const engine::GameObject* obj) {
    if (obj) Remove(obj->GetInstanceID());
}

void GridManager::Remove(std::uint64_t id) {
    auto entry = objectGridMapping.find(id);
    if (entry == objectGridMapping.end()) return;
    for (const Cell& c : entry->second) {
        auto it = occupiedCellCounts.find(c);
        if (it == occupiedCellCounts.end()) continue;
        // Cells that drop to zero leave the map, so it holds only covered cells.
        if (--it->second <= 0) occupiedCellCounts.erase(it);
    }
    objectGridMapping.erase(entry);
}

}  // namespace game
