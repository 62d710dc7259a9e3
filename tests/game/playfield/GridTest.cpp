/*
 * Tests the grid that maps world positions to integer cells and counts how many registrations
 * cover each cell. The first tests take the geometry by itself: position to cell, then box to list
 * of cells, including extreme and invalid input. The later ones register and remove objects and
 * compare two linked maps, cells per object and count per cell, which have to agree after every
 * change. The last test covers the rule that one grid instance stays in charge.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "PlayfieldFixture.h"
#include "game/playfield/GridManager.h"
#include "tests/support/LogCapture.h"

using game::Cell;
using game::GridManager;

namespace {

class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.engine.LoadScene([this](engine::Scene& s) { grid = s.CreateGameObject("Grid")->AddComponent<GridManager>(); });
        world.Frame();
    }
    playfieldtest::PlayfieldScene world;
    GridManager* grid = nullptr;
};

// The ends of the cell range, where coordinates too large for an integer cell are expected to
// stop.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST_F(GridTest, CellOfAPositionFloorsTowardsNegativeInfinityAndSaturates) {
    struct Case {
        float cellSize, coordinate;
        std::int32_t cell;
    };
    // Negative values tell flooring from truncation: -0.51 at size 0.5 is -1.02 cells, which
    // floors to -2 where truncation would give -1. 3e9 at size 0.5 is 6e9 cells, beyond the
    // integer range, so it stops at kMax. Not-a-number gives cell 0.
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {1.0f, -0.5f, -1},  {1.0f, 0.0f, 0},     {1.0f, 0.999f, 0},   {1.0f, 1.0f, 1},     {1.0f, -1.0f, -1},
        {1.0f, -1.001f, -2}, {0.5f, 0.49f, 0},   {0.5f, 0.5f, 1},     {0.5f, -0.25f, -1},  {0.5f, -0.5f, -1},
        {0.5f, -0.51f, -2}, {0.5f, 1.75f, 3},    {2.0f, -4.0f, -2},   {2.0f, -4.1f, -3},   {1.0f, 1e30f, kMax},
        {1.0f, -1e30f, kMin}, {1.0f, inf, kMax}, {1.0f, -inf, kMin},  {1.0f, std::nanf(""), 0},
        {0.5f, 3e9f, kMax},  {1.0f, -2147483648.0f, kMin},
    };
    for (const Case& c : cases) {
        grid->gridCellSize = c.cellSize;
        // The height of 123 must have no effect; x and z get the same coordinate so that both axes
        // are checked by one case.
        const Cell cell = grid->GetCellIndex({c.coordinate, 123.0f, c.coordinate});
        EXPECT_EQ(cell.x, c.cell) << "size " << c.cellSize << " at " << c.coordinate;
        EXPECT_EQ(cell.z, c.cell) << "size " << c.cellSize << " at " << c.coordinate;
    }
}

TEST_F(GridTest, ACellSizeOfZeroOrLessLogsOnceAndUsesOne) {
    testsupport::LogCapture log;
    for (float bad : {0.0f, -2.0f}) {
        grid->gridCellSize = bad;
        EXPECT_EQ(grid->GetCellIndex({-0.5f, 0.0f, 2.5f}), (Cell{-1, 2}));
        EXPECT_EQ(grid->GetCellIndex({3.5f, 0.0f, 0.0f}), (Cell{3, 0}));
    }
    // Four calls with two different bad sizes give a single line, so going from 0 to -2 does not
    // count as a new fault.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("[GridManager]"));
    // The lookup with a valid size is what arms the report again.
    grid->gridCellSize = 0.5f;
    EXPECT_EQ(grid->GetCellIndex({1.0f, 0.0f, 0.0f}), (Cell{2, 0}));
    grid->gridCellSize = 0.0f;
    grid->GetCellIndex({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(log.lines.size(), 2u) << "a new bad setting after a good one is reported again";
}

// Both ends are inclusive, and z runs fastest within x. The order matters because the vectors are
// compared element by element.
std::vector<Cell> Block(int x0, int x1, int z0, int z1) {
    std::vector<Cell> out;
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) out.push_back({x, z});
    return out;
}

TEST_F(GridTest, BoxCoversItsCellsXMajorWithPadding) {
    struct Case {
        float cellSize;
        engine::Vector3 center, size;
        int padding;
        std::vector<Cell> cells;
    };
    // For example, size 0.5 with centre 0 and extents of 1 by 0.4 spans x from -0.5 to 0.5, cells
    // -1 to 1, and z from -0.2 to 0.2, cells -1 to 0. Padding widens the range by whole cells on
    // each side; -1 around a single cell puts the minimum above the maximum, so the list is empty.
    const Case cases[] = {
        // A maximum corner on a boundary adds the cell beyond it.
        {1.0f, {1, 0, 0.5f}, {2, 1, 1}, 0, Block(0, 2, 0, 1)},
        {1.0f, {0.5f, 7, 0.5f}, {0, 0, 0}, 0, {{0, 0}}},
        {1.0f, {0.5f, 0, 0.5f}, {0, 0, 0}, 1, Block(-1, 1, -1, 1)},
        {1.0f, {-1.5f, 0, -0.25f}, {1, 2, 0.5f}, 0, Block(-2, -1, -1, 0)},
        {0.5f, {0.0f, 0, 0.0f}, {1, 1, 0.4f}, 0, Block(-1, 1, -1, 0)},
        {0.5f, {0.3f, 0, 0.3f}, {0.2f, 0, 0.2f}, 2, Block(-2, 2, -2, 2)},
        {1.0f, {0.5f, 0, 0.5f}, {0, 0, 0}, -1, {}},
    };
    for (const Case& c : cases) {
        grid->gridCellSize = c.cellSize;
        grid->occupancyPadding = c.padding;
        const engine::Bounds box(c.center, c.size);
        EXPECT_EQ(grid->GetOccupiedGridCells(box), c.cells) << "centre " << c.center.x << "," << c.center.z;
        // With the member back at 0, only the argument can produce the expected cells. The -1 case
        // also shows that a negative argument is used as given and does not stand for the member.
        grid->occupancyPadding = 0;
        EXPECT_EQ(grid->GetOccupiedGridCells(box, c.padding), c.cells) << "padding given explicitly";
    }
}

// Padding of 1 would step past kMax in x and below kMin in z. The range is cut there instead,
// leaving two cells on each axis, four in all.
TEST_F(GridTest, PaddingAroundASaturatedCellStaysInRange) {
    const float big = 1e30f;
    const auto cells = grid->GetOccupiedGridCells(engine::Bounds({big, 0, -big}, {0, 0, 0}), 1);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells.front(), (Cell{kMax - 1, kMin}));
    EXPECT_EQ(cells.back(), (Cell{kMax, kMin + 1}));
}

// Register, replace and remove over a random sequence against a plain recount of the mapping.
TEST_F(GridTest, CountsMatchANaiveModelOverARandomSequence) {
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 12; ++i) objects.push_back(world.engine.scene().CreateGameObject("o" + std::to_string(i)));
    std::map<std::uint64_t, std::vector<Cell>> model;
    // Counts repeats within one list too, so an object registered twice on the same cell adds 2 to
    // it.
    auto naiveCount = [&](const Cell& c) {
        int n = 0;
        for (const auto& [id, cells] : model) n += static_cast<int>(std::count(cells.begin(), cells.end(), c));
        return n;
    };
    // A fixed seed makes a failing sequence repeatable.
    engine::Random::InitState(99);
    for (int step = 0; step < 3000; ++step) {
        engine::GameObject* o = objects[static_cast<std::size_t>(engine::Random::Range(0, 12))];
        const int op = engine::Random::Range(0, 10);
        if (op < 6) {
            std::vector<Cell> cells;
            // The upper bound is exclusive, so 0 to 5 cells are drawn. An object registered with
            // no cells still has an entry in the mapping, which the size comparison below relies
            // on.
            const int n = engine::Random::Range(0, 6);
            for (int k = 0; k < n; ++k) cells.push_back({engine::Random::Range(-3, 3), engine::Random::Range(-3, 3)});
            grid->UpdateGridForObject(o, cells);
            model[o->GetInstanceID()] = cells;
        } else {
            grid->RemoveGridForObject(o);
            model.erase(o->GetInstanceID());
        }
        // The full recount is slow, so it runs on every 50th step only, 60 times in all.
        if (step % 50 != 0) continue;
        for (int x = -3; x < 3; ++x)
            for (int z = -3; z < 3; ++z) {
                const Cell c{x, z};
                const int expected = naiveCount(c);
                auto it = grid->occupiedCellCounts.find(c);
                if (expected == 0) {
                    EXPECT_TRUE(it == grid->occupiedCellCounts.end()) << "a cell at 0 leaves the map";
                } else {
                    ASSERT_TRUE(it != grid->occupiedCellCounts.end());
                    EXPECT_EQ(it->second, expected);
                }
                EXPECT_EQ(grid->IsAreaFree({c}), expected == 0);
            }
        EXPECT_EQ(grid->objectGridMapping.size(), model.size());
    }
}

TEST_F(GridTest, OverlappingRegistrationsReleaseIndependently) {
    auto* a = world.engine.scene().CreateGameObject("a");
    auto* b = world.engine.scene().CreateGameObject("b");
    grid->UpdateGridForObject(a, {{0, 0}, {1, 0}});
    grid->UpdateGridForObject(b, {{1, 0}});
    EXPECT_EQ(grid->occupiedCellCounts.at({1, 0}), 2);
    grid->RemoveGridForObject(a);
    // One taken cell among those asked about is enough to refuse the whole area.
    EXPECT_FALSE(grid->IsAreaFree({{5, 5}, {1, 0}}));
    EXPECT_TRUE(grid->IsAreaFree({{0, 0}}));
    EXPECT_TRUE(grid->IsAreaFree({}));
    grid->RemoveGridForObject(a);  // nothing registered: nothing happens
    EXPECT_EQ(grid->occupiedCellCounts.at({1, 0}), 1);
    // A destroyed object stays registered under its id until someone removes it.
    const std::uint64_t id = b->GetInstanceID();
    // The id was read beforehand because b must not be touched once the frame has destroyed it.
    engine::Destroy(b);
    world.Frame();
    EXPECT_TRUE(grid->objectGridMapping.contains(id));
}

TEST_F(GridTest, ASecondGridDestroysItsOwnObject) {
    auto* other = world.engine.scene().CreateGameObject("Grid2");
    auto* second = other->AddComponent<GridManager>();
    engine::Ref<engine::GameObject> otherRef(other);
    // The first grid is still the instance straight after the second is added, before any frame
    // has run; the second's whole object is gone only after the frame.
    EXPECT_EQ(GridManager::Instance.get(), grid);
    EXPECT_NE(GridManager::Instance.get(), second);
    world.Frame();
    EXPECT_FALSE(otherRef);
}

}  // namespace
