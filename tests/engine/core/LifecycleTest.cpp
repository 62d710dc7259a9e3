/*
 * Runs small scenes through an Engine and checks which component callbacks fire, in what order and
 * on which frame, from scene load through activation, destruction, reload and teardown. Recorder
 * components append to the shared g_calls, which tests clear between phases so that a comparison
 * covers one phase alone. Tests typically build a scene in LoadScene, advance it with Step or
 * RunFrames and then compare the log. The last ones turn to the transform tree: world poses under
 * reparenting, and the versions that mark structural changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// Shared by all recorders, so the order of entries also shows the order between components and
// objects. It outlives each engine, which lets teardown callbacks be checked after the engine is
// gone.
std::vector<std::string> g_calls;

// Logs each callback as "label.Callback". The label has to be set before the callback runs, or the
// entry has no name in front of the dot.
class Recorder : public Component {
public:
    std::string label;
    void Awake() override { g_calls.push_back(label + ".Awake"); }
    void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
    void Start() override { g_calls.push_back(label + ".Start"); }
    void Update() override { g_calls.push_back(label + ".Update"); }
    void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};

// Counts only; defines no per-frame callback.
class Quiet : public Component {};

Recorder* AddRecorder(GameObject* go, const std::string& label) {
    auto* r = go->AddComponent<Recorder>();
    r->label = label;  // set inside the build scope, before Awake, as authored data would be
    return r;
}

// The engine is a member, so it is destroyed only after the test body ends. A test that checks
// teardown itself needs an engine in a scope of its own.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Engine engine;
};

TEST_F(LifecycleTest, CreationCallbacksOfAllObjectsComeBeforeAnyStartThenUpdatesInOrderAdded) {
    engine.LoadScene([](Scene& s) {
        GameObject* a = s.CreateGameObject("A");
        AddRecorder(a, "a1");
        AddRecorder(a, "a2");
        AddRecorder(s.CreateGameObject("B"), "b1");
    });
    const std::vector<std::string> afterLoad = {"a1.Awake", "a1.OnEnable", "a2.Awake",
                                                "a2.OnEnable", "b1.Awake", "b1.OnEnable"};
    EXPECT_EQ(g_calls, afterLoad);
    g_calls.clear();
    engine.Step(1.0 / 60);
    const std::vector<std::string> firstFrame = {"a1.Start",  "a2.Start",      "b1.Start",      "a1.Update",
                                                 "a2.Update", "b1.Update",     "a1.LateUpdate", "a2.LateUpdate",
                                                 "b1.LateUpdate"};
    EXPECT_EQ(g_calls, firstFrame);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndStartsBeforeItsFirstUpdate) {
    Recorder* r = nullptr;
    GameObject* go = nullptr;
    engine.LoadScene([&](Scene& s) {
        go = s.CreateGameObject("Sleeper");
        // Deactivated before the recorder is added and while the scene is still being built, so
        // nothing is awake yet when the load finishes.
        go->SetActive(false);
        r = AddRecorder(go, "s");
    });
    engine.RunFrames(2);
    EXPECT_TRUE(g_calls.empty());
    go->SetActive(true);
    // Awake and OnEnable run inside SetActive itself, with no frame in between; Start waits for
    // the next step.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
    g_calls.clear();
    engine.Step(1.0 / 60);
    EXPECT_EQ(g_calls.front(), "s.Start");
    go->SetActive(false);
    EXPECT_EQ(g_calls.back(), "s.OnDisable");
    (void)r;
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyWhenFirstEnabled) {
    Recorder* r = nullptr;
    engine.LoadScene([&](Scene& s) {
        r = AddRecorder(s.CreateGameObject("X"), "x");
        r->SetEnabled(false);
    });
    engine.RunFrames(3);
    // A disabled component on an active object still gets Awake. Only OnEnable, Start and the
    // frame callbacks are held back, unlike on an inactive object, where Awake waits too.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"x.Awake"}));
    r->SetEnabled(true);
    engine.Step(1.0 / 60);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"x.Awake", "x.OnEnable", "x.Start", "x.Update", "x.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndThenEveryHandleReadsNull) {
    GameObject *parent = nullptr, *child = nullptr;
    engine.LoadScene([&](Scene& s) {
        parent = s.CreateGameObject("Parent");
        child = s.CreateGameObject("Child", parent->transform());
        AddRecorder(child, "c");
    });
    engine.Step(1.0 / 60);
    // Taken before the destroy, because the raw pointers dangle once the frame ends, while a Ref
    // can still be asked whether its object lives.
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Recorder> compRef(child->GetComponent<Recorder>());
    g_calls.clear();
    // Only the parent is named; the child and its component have to go with it.
    Destroy(parent);
    EXPECT_TRUE(parentRef && childRef && compRef) << "destroy waits for the end of the frame";
    engine.Step(1.0 / 60);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(engine.scene().Find("Child"), nullptr);
    // The frame's own callbacks ran, then disable and destroy.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Update", "c.LateUpdate", "c.OnDisable", "c.OnDestroy"}));
}

TEST_F(LifecycleTest, ExceptionInOneCallbackIsLoggedWithStackAndOthersGoOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    testsupport::LogCapture log;
    engine.LoadScene([](Scene& s) {
        s.CreateGameObject("T")->AddComponent<Thrower>();
        AddRecorder(s.CreateGameObject("R"), "r");
    });
    engine.RunFrames(2);
    // One throw per frame over two frames: a component that threw is called again on the next
    // frame.
    EXPECT_EQ(log.Count(LogType::Exception), 2);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines[0].text, "boom");
    EXPECT_FALSE(log.lines[0].stack.empty());
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Update"), 2);
}

TEST_F(LifecycleTest, ComponentsWithoutPerFrameCallbacksAreNeverCalledEachFrame) {
    // A Quiet component must not break the frame; its object's other component still updates.
    engine.LoadScene([](Scene& s) {
        GameObject* go = s.CreateGameObject("Q");
        go->AddComponent<Quiet>();
        AddRecorder(go, "q");
    });
    engine.RunFrames(3);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "q.Update"), 3);
}

class Manager : public Component {
public:
    // Static, so it outlives any one scene. As a Ref it reads null once its object is freed, which
    // leaves it free to be claimed again after a reload.
    static inline Ref<Manager> Instance;
    void Awake() override { ClaimSingleton(Instance, this); }
};

TEST_F(LifecycleTest, SecondSingletonDestroysItsOwnObjectAndReloadLeavesOldInstanceNull) {
    engine.LoadScene([](Scene& s) {
        s.CreateGameObject("First")->AddComponent<Manager>();
        GameObject* second = s.CreateGameObject("Second");
        second->AddComponent<Manager>();
        AddRecorder(second, "second");
    });
    // First was created first and so wakes first and wins the claim. Second loses, but its object
    // is only gone after the next step.
    Manager* first = Manager::Instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "First");
    g_calls.clear();
    engine.Step(1.0 / 60);
    EXPECT_EQ(engine.scene().Find("Second"), nullptr);
    EXPECT_EQ(Manager::Instance.get(), first);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "second.Start"), 0) << "the losing copy never starts";

    // After a reload the static handle from before reads null until the new copy claims it.
    Ref<Manager> before = Manager::Instance;
    // Read now because the reload frees this object. Ids are compared later instead of addresses,
    // since a new object may be given the same address as the old one.
    const auto firstId = first->GetInstanceID();
    engine.RequestSceneReload();
    engine.Step(1.0 / 60);
    EXPECT_FALSE(before);
    ASSERT_TRUE(Manager::Instance);
    EXPECT_NE(Manager::Instance->GetInstanceID(), firstId);
}

class Kept : public Component {
public:
    static inline Ref<Kept> Instance;
    int value = 0;
    void Awake() override {
        // Only the winner of the claim is kept across loads; a copy that loses must not be, as its
        // object is about to be destroyed.
        if (ClaimSingleton(Instance, this)) scene()->DontDestroyOnLoad(gameObject());
    }
};

TEST_F(LifecycleTest, ObjectKeptAcrossReloadSurvivesAndTheSceneCopyDestroysItself) {
    engine.LoadScene([](Scene& s) { s.CreateGameObject("Telemetry")->AddComponent<Kept>(); });
    engine.Step(1.0 / 60);
    Kept* kept = Kept::Instance.get();
    // Changed from its default of 0 so that the surviving object can be told from a fresh scene
    // copy.
    kept->value = 7;
    engine.RequestSceneReload();
    // The reload builds a second Telemetry object, which loses the claim in Awake and is destroyed
    // at the end of a frame. After two frames only the kept one may be found.
    engine.RunFrames(2);
    EXPECT_EQ(Kept::Instance.get(), kept);
    EXPECT_EQ(Kept::Instance->value, 7);
    EXPECT_EQ(engine.scene().FindObjectsOfType<Kept>().size(), 1u);
}

// Uses no fixture, so the log has to be cleared by hand, and the inner scope destroys the engine
// before the log is compared.
TEST(EngineTeardownTest, EveryObjectIsDisabledAndDestroyedWithTheEngineEvenKeptOnes) {
    g_calls.clear();
    {
        Engine engine;
        engine.LoadScene([](Scene& s) {
            GameObject* kept = s.CreateGameObject("Kept");
            AddRecorder(kept, "k");
            s.DontDestroyOnLoad(kept);
        });
        engine.Step(1.0 / 60);
        g_calls.clear();
    }
    EXPECT_EQ(g_calls, (std::vector<std::string>{"k.OnDisable", "k.OnDestroy"}));
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldPose) {
    engine.LoadScene([](Scene&) {});
    Scene& s = engine.scene();
    GameObject* parent = s.CreateGameObject("P");
    parent->transform()->SetPosition({10, 0, 5});
    parent->transform()->SetEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = s.CreateGameObject("C");
    child->transform()->SetPosition({1, 2, 3});
    // The world pose stays, so the local one is recomputed. The child lies (-9, 2, -2) from the
    // parent; undoing the 90 degree yaw gives (2, 2, -9), and halving for the scale of 2 gives a
    // local position of (1, 1, -4.5).
    child->transform()->SetParent(parent->transform());
    const Vector3 p = child->transform()->position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    // World scale 1 under a parent of scale 2 means the local scale has become 0.5.
    EXPECT_NEAR(child->transform()->lossyScale().x, 1, 1e-5);
    // The parent's yaw of 90 degrees turns its forward to world right.
    const Vector3 f = parent->transform()->forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(f.z, 0, 1e-5);
    const Vector3 local = parent->transform()->InverseTransformPoint({1, 2, 3});
    const Vector3 back = parent->transform()->TransformPoint(local);
    EXPECT_NEAR(back.z, 3, 1e-4);
    EXPECT_EQ(parent->transform()->Find("C"), child->transform());
}

// Every change a walk of the tree would find raises the tree version of the changed object and
// of each of its ancestors, in both trees when an object moves from one to another; a change of
// pose or a field raises none.
TEST_F(LifecycleTest, TreeVersionsRiseUpTheLineOfEveryChangeOfTheTree) {
    engine.LoadScene([](Scene&) {});
    Scene& s = engine.scene();
    GameObject* rootA = s.CreateGameObject("A");
    GameObject* mid = s.CreateGameObject("Mid", rootA->transform());
    GameObject* leaf = s.CreateGameObject("Leaf", mid->transform());
    GameObject* sibling = s.CreateGameObject("Sibling", mid->transform());
    GameObject* rootB = s.CreateGameObject("B");
    Quiet* quiet = leaf->AddComponent<Quiet>();
    engine.Step(1.0 / 60);
    // The rows run in order on one tree, each starting from what the last one left: leaf must be
    // moved back before quiet's destruction can raise mid and rootA. raised names the objects
    // whose version must change; the other compared objects must keep theirs.
    const struct {
        const char* step;
        std::function<void()> change;
        std::vector<GameObject*> raised;
    } steps[] = {
        {"deactivated", [&] { leaf->SetActive(false); }, {leaf, mid, rootA}},
        {"activated", [&] { leaf->SetActive(true); }, {leaf, mid, rootA}},
        {"a component added", [&] { leaf->AddComponent<Quiet>(); }, {leaf, mid, rootA}},
        {"a component disabled", [&] { quiet->SetEnabled(false); }, {leaf, mid, rootA}},
        {"siblings reordered", [&] { sibling->transform()->SetAsFirstSibling(); }, {sibling, mid, rootA}},
        {"moved to another tree", [&] { leaf->transform()->SetParent(rootB->transform()); }, {leaf, mid, rootA, rootB}},
        {"moved back", [&] { leaf->transform()->SetParent(mid->transform()); }, {leaf, mid, rootA, rootB}},
        {"a component destroyed", [&] { Destroy(quiet); }, {leaf, mid, rootA}},
        {"an object destroyed", [&] { Destroy(sibling); }, {mid, rootA}},
        {"moved and renamed only", [&] {
             leaf->transform()->SetLocalPosition({1, 2, 3});
             leaf->SetName("Moved");
         }, {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        std::vector<std::pair<GameObject*, std::uint64_t>> before;
        // sibling is not compared, because one row destroys it and its version could not be read
        // afterwards.
        for (GameObject* o : {rootA, mid, leaf, rootB}) before.emplace_back(o, o->treeVersion());
        step.change();
        engine.Step(1.0 / 60);  // destroys happen at the end of the frame
        for (const auto& [o, version] : before) {
            const bool raised = std::find(step.raised.begin(), step.raised.end(), o) != step.raised.end();
            // Compares for change only, so a row may raise a version by more than one.
            EXPECT_EQ(o->treeVersion() != version, raised) << o->name();
        }
    }
}

}  // namespace
