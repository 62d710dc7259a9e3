/*
 * Checks when an object with a collider reserves cells of the grid and when it gives them back.
 * Build places a wall, with the grid made before it or left out, and Cells counts what the grid
 * holds under the wall's instance id. The wall registers when it is enabled and once more shortly
 * after its start, so the tests step past that second time to see that it neither counts twice nor
 * brings back a disabled object.
 */
#include <gtest/gtest.h>

#include "PlayfieldFixture.h"
#include "engine/physics/BoxCollider.h"
#include "game/playfield/TrackableGridObject.h"

namespace {

class TrackableGridObjectTest : public ::testing::Test {
protected:
    // A fixed 2 x 2 box centred on (0.5, 0.5): cells -1..1 on both axes, widened by 2 on each side.
    void Build(bool gridFirst) {
        world.engine.LoadScene([&](engine::Scene& s) {
            if (gridFirst) grid = s.CreateGameObject("Grid")->AddComponent<game::GridManager>();
            wall = s.CreateGameObject("Wall");
            wall->transform()->SetPosition({0.5f, 1.0f, 0.5f});
            wall->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
            wall->AddComponent<game::TrackableGridObject>();
        });
    }
    std::size_t Cells() const {
        auto it = grid->objectGridMapping.find(wall->GetInstanceID());
        return it == grid->objectGridMapping.end() ? 0 : it->second.size();
    }
    playfieldtest::PlayfieldScene world;
    game::GridManager* grid = nullptr;
    engine::GameObject* wall = nullptr;
};

TEST_F(TrackableGridObjectTest, RegistersAtEnableAndAgainAfterStartWithoutCountingTwice) {
    Build(true);
    // Cells -1..1 widened by 2 run from -3 to 3, which is 7 on each axis and 7 x 7 = 49 together.
    EXPECT_EQ(Cells(), 49u);
    world.Run(0.5);
    EXPECT_EQ(Cells(), 49u);
    EXPECT_EQ(grid->occupiedCellCounts.at({0, 0}), 1);
    wall->SetActive(false);
    EXPECT_TRUE(grid->occupiedCellCounts.empty());
    wall->SetActive(true);
    EXPECT_EQ(grid->occupiedCellCounts.at({-3, 3}), 1);
}

TEST_F(TrackableGridObjectTest, ADelayedRegisterAfterDisablingDoesNothing) {
    Build(true);
    world.Frame();  // start: the second registration is due in 0.2 s
    wall->GetComponent<game::TrackableGridObject>()->SetEnabled(false);
    EXPECT_EQ(Cells(), 0u);
    world.Run(0.5);
    EXPECT_EQ(Cells(), 0u);
    EXPECT_TRUE(grid->occupiedCellCounts.empty());
}

TEST_F(TrackableGridObjectTest, AnObjectEnabledBeforeTheGridRegistersLater) {
    Build(false);
    // After Build(false) the grid pointer is still null and Cells would dereference it, so it is
    // set here first.
    grid = world.engine.scene().CreateGameObject("Grid")->AddComponent<game::GridManager>();
    EXPECT_EQ(Cells(), 0u);
    world.Run(0.3);
    EXPECT_EQ(Cells(), 49u);
}

}  // namespace
