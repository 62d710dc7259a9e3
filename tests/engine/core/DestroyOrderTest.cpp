#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

class Labelled : public Component {
public:
    std::string label;
    std::vector<Ref<GameObject>> destroyOnDestroy;  // a destroy callback that destroys more
    void OnDestroy() override {
        for (const auto& r : destroyOnDestroy)
            if (r) Destroy(r.get());
    }
    ~Labelled() override { g_log.push_back("~" + label); }
};
class Ticking : public Labelled {
public:
    void Update() override { g_log.push_back("U " + label); }
};
class Still : public Labelled {};

// What the scene should hold: objects and components in creation order, with what destroys what.
struct Model {
    struct Part {
        std::string label;
        int object = 0;
        bool ticks = false;
        bool alive = true;
        bool started = false;
        Labelled* live = nullptr;
        std::vector<int> destroys;  // objects its destroy callback destroys
    };
    struct Node {
        int parent;
        bool alive = true;
        GameObject* live = nullptr;
    };
    std::vector<Node> nodes;
    std::vector<Part> parts;

    bool Within(int node, int root) const {
        for (int n = node; n >= 0; n = nodes[static_cast<std::size_t>(n)].parent)
            if (n == root) return true;
        return false;
    }
};

// Random trees of objects whose components are destroyed one by one or with their objects, some
// destroy callbacks destroying further objects: after every frame the scene holds exactly the
// survivors in creation order, the dead are freed in creation order (objects, then each object's
// components in the order they were added), and only the living were updated, in the order added.
TEST(DestroyOrderTest, FreesExactlyTheDeadInCreationOrderWhateverDestroysThem) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        Engine engine;
        Scene& scene = engine.scene();
        Model m;
        auto liveNodes = [&] {
            std::vector<int> out;
            for (std::size_t i = 0; i < m.nodes.size(); ++i)
                if (m.nodes[i].alive) out.push_back(static_cast<int>(i));
            return out;
        };
        for (int frame = 0; frame < 60; ++frame) {
            // New objects, under a living one or at the root.
            const int made = frame == 0 ? 40 : below(6);
            for (int k = 0; k < made; ++k) {
                const std::vector<int> live = liveNodes();
                const int parent = live.empty() || below(3) == 0 ? -1 : live[static_cast<std::size_t>(below(static_cast<int>(live.size())))];
                const int index = static_cast<int>(m.nodes.size());
                GameObject* go = scene.CreateGameObject(
                    "o" + std::to_string(index), parent < 0 ? nullptr : m.nodes[static_cast<std::size_t>(parent)].live->transform());
                m.nodes.push_back({parent, true, go});
                for (int c = below(4); c > 0; --c) {
                    const bool ticks = below(2) == 0;
                    Model::Part part;
                    part.label = "c" + std::to_string(m.parts.size());
                    part.object = index;
                    part.ticks = ticks;
                    part.live = ticks ? static_cast<Labelled*>(go->AddComponent<Ticking>()) : go->AddComponent<Still>();
                    part.live->label = part.label;
                    m.parts.push_back(part);
                }
            }
            // Some destroy callbacks will destroy other objects.
            const std::vector<int> live = liveNodes();
            for (auto& part : m.parts) {
                if (!part.alive || live.empty() || below(8) != 0) continue;
                const int target = live[static_cast<std::size_t>(below(static_cast<int>(live.size())))];
                part.destroys.push_back(target);
                part.live->destroyOnDestroy.emplace_back(m.nodes[static_cast<std::size_t>(target)].live);
            }
            std::vector<int> doomedNodes;
            std::vector<int> doomedParts;
            for (int n : live)
                if (below(12) == 0) doomedNodes.push_back(n);
            for (std::size_t p = 0; p < m.parts.size(); ++p)
                if (m.parts[p].alive && below(15) == 0) doomedParts.push_back(static_cast<int>(p));
            for (int n : doomedNodes) Destroy(m.nodes[static_cast<std::size_t>(n)].live);
            for (int p : doomedParts) Destroy(m.parts[static_cast<std::size_t>(p)].live);

            // Expected: updates of every living ticking part, in the order added; one made since the
            // last frame starts first, unless it or its object is already doomed.
            std::vector<std::string> expected;
            for (std::size_t p = 0; p < m.parts.size(); ++p) {
                Model::Part& part = m.parts[p];
                if (!part.alive) continue;
                const bool doomed = std::count(doomedParts.begin(), doomedParts.end(), static_cast<int>(p)) > 0 ||
                                    std::count(doomedNodes.begin(), doomedNodes.end(), part.object) > 0;
                part.started = part.started || !doomed;
                if (part.started && part.ticks) expected.push_back("U " + part.label);
            }
            // What dies: the doomed parts, the doomed subtrees, and what their callbacks destroy.
            std::vector<bool> nodeDies(m.nodes.size(), false), partDies(m.parts.size(), false);
            std::vector<int> queue = doomedNodes;
            for (int p : doomedParts) partDies[static_cast<std::size_t>(p)] = true;
            bool grew = true;
            while (grew) {
                grew = false;
                for (int root : queue)
                    for (std::size_t n = 0; n < m.nodes.size(); ++n)
                        if (m.nodes[n].alive && !nodeDies[n] && m.Within(static_cast<int>(n), root)) nodeDies[n] = grew = true;
                queue.clear();
                for (std::size_t p = 0; p < m.parts.size(); ++p) {
                    Model::Part& part = m.parts[p];
                    if (!part.alive) continue;
                    if (nodeDies[static_cast<std::size_t>(part.object)] && !partDies[p]) partDies[p] = grew = true;
                    if (!partDies[p]) continue;
                    for (int t : part.destroys)
                        if (m.nodes[static_cast<std::size_t>(t)].alive && !nodeDies[static_cast<std::size_t>(t)]) queue.push_back(t);
                    grew = grew || !queue.empty();
                }
            }
            // Freed by object in creation order, then in the order added.
            for (std::size_t n = 0; n < m.nodes.size(); ++n)
                for (std::size_t p = 0; p < m.parts.size(); ++p)
                    if (partDies[p] && m.parts[p].object == static_cast<int>(n)) expected.push_back("~" + m.parts[p].label);

            g_log.clear();
            engine.Step(1.0 / 60);
            ASSERT_EQ(g_log, expected) << "frame " << frame;

            for (std::size_t n = 0; n < m.nodes.size(); ++n)
                if (nodeDies[n]) m.nodes[n].alive = false;
            for (std::size_t p = 0; p < m.parts.size(); ++p)
                if (partDies[p]) m.parts[p].alive = false;
            std::vector<std::string> held, wanted;
            for (Labelled* c : scene.FindObjectsOfType<Labelled>(true)) held.push_back(c->label);
            for (const auto& part : m.parts)
                if (part.alive) wanted.push_back(part.label);
            ASSERT_EQ(held, wanted) << "frame " << frame;
            ASSERT_EQ(scene.ObjectCount(), liveNodes().size()) << "frame " << frame;
            std::size_t components = 0;
            for (int n : liveNodes()) components += m.nodes[static_cast<std::size_t>(n)].live->components().size();
            ASSERT_EQ(components, wanted.size()) << "no dead component kept, frame " << frame;
        }
        g_log.clear();
    }
}

}  // namespace
