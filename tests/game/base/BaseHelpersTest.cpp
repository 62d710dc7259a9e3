/*
 * Checks two small helpers of the game: a handle through which a component is reached by its
 * interface, and a log that reports a missing reference once per absence. The first test follows a
 * component through loading, a scene reload and destruction, running a frame after each request
 * because reloads and destruction are looked at only once a step has passed. The second counts
 * captured log lines.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/base/InterfaceRef.h"
#include "game/base/MissingReferenceLog.h"
#include "tests/support/LogCapture.h"

using namespace game;

namespace {

class Greeter {
public:
    static inline InterfaceRef<Greeter> Instance;
    virtual int Greet() const = 0;

protected:
    // Protected and not virtual, so a component cannot be deleted through a Greeter pointer; its
    // lifetime stays with the game object that holds it.
    ~Greeter() = default;
};

// Claims the handle in Awake, so every fresh copy of the scene sets it again without help from the
// test.
class GreeterComponent : public engine::Component, public Greeter {
public:
    int Greet() const override { return 7; }
    void Awake() override { Greeter::Instance = this; }
};

TEST(InterfaceRefTest, ReadsTheComponentUntilItIsDestroyedAndNotAcrossAReload) {
    engine::Engine engine;
    engine.LoadScene([](engine::Scene& s) { s.CreateGameObject("Greeter")->AddComponent<GreeterComponent>(); });
    ASSERT_TRUE(Greeter::Instance);
    EXPECT_EQ(Greeter::Instance->Greet(), 7);
    auto* first = engine.scene().Find("Greeter")->GetComponent<GreeterComponent>();
    EXPECT_EQ(Greeter::Instance.get(), static_cast<Greeter*>(first));

    // A reload builds a fresh copy: the handle from before reads null, the new copy claims anew.
    const InterfaceRef<Greeter> before = Greeter::Instance;
    // The old handle was copied first, because the new component's Awake overwrites Instance and
    // nothing else would still refer to the destroyed one.
    engine.RequestSceneReload();
    engine.Step(1.0 / 60);
    EXPECT_FALSE(before);
    ASSERT_TRUE(Greeter::Instance);
    EXPECT_EQ(Greeter::Instance.get(),
              static_cast<Greeter*>(engine.scene().Find("Greeter")->GetComponent<GreeterComponent>()));

    engine::Destroy(engine.scene().Find("Greeter"));
    engine.Step(1.0 / 60);
    EXPECT_EQ(Greeter::Instance.get(), nullptr);
}

// The repeated call adds nothing, so the count stays at 1; Found ends the absence, and the next
// miss brings it to 2.
TEST(MissingReferenceLogTest, OneLineWhileMissingAndAnotherOnlyAfterItWasBack) {
    testsupport::LogCapture log;
    MissingReferenceLog missing;
    missing.Missing("Spawner", "No camera for Spawner.");
    missing.Missing("Spawner", "No camera for Spawner.");
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("[Spawner] No camera for Spawner."));
    missing.Found();
    missing.Missing("Spawner", "No camera for Spawner.");
    EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
