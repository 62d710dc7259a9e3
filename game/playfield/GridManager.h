#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "game/playfield/Cell.h"

namespace game {

// The occupancy grid of the ground plane: for each cell, how many registrations cover it.
// Spawners test candidate places against it and register what they place. Registrations are
// keyed by the object's instance id, so a destroyed object stays registered until removed.
class GridManager : public engine::Component {
public:
    static inline engine::Ref<GridManager> Instance;

    float gridCellSize = 1.0f;
    int occupancyPadding = 0;
    float gridDrawExtent = 100.0f;
    std::unordered_map<std::uint64_t, std::vector<Cell>> objectGridMapping;
    std::unordered_map<Cell, int, CellHash> occupiedCellCounts;

    void Awake() override;

    Cell GetCellIndex(const engine::Vector3& position);
    std::vector<Cell> GetOccupiedGridCells(const engine::Bounds& bounds);
    std::vector<Cell> GetOccupiedGridCells(const engine::Bounds& bounds, int paddingOverride);
    bool IsAreaFree(const std::vector<Cell>& candidateCells) const;
    void UpdateGridForObject(const engine::GameObject* obj, const std::vector<Cell>& occupiedCells);
    void RemoveGridForObject(const engine::GameObject* obj);

    // The cell size in use: gridCellSize, or 1 when that is not above 0.
    float EffectiveCellSize();

private:
    void Remove(std::uint64_t id);
    bool badCellSizeLogged_ = false;
};

}  // namespace game
