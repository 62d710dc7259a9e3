#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "game/scene/RunScene.h"

namespace game {

// The animal collection as scene content: ten farm and garden birds (and a turtle) with rising
// yolk thresholds, each a single low-poly mesh of simple shapes in flat colours. For every animal:
// the model that hatches at the crash (with its "EndPoint"), its copy in the 3D menu (hidden until
// hatched, with an idle bob and the hidden play-field copy), and its egg waiting on the podium;
// plus the menu's spawn points and the circle shown behind a freshly hatched animal.
class AnimalObjects {
public:
    struct Species {
        std::string id;
        std::string name;
        float threshold = 0.0f;
        engine::Color eggColor;
        std::shared_ptr<engine::Mesh> mesh;  // front towards -x, feet at y = 0
        float endPointHeight = 0.6f;         // what the camera looks at, and what comes to rest
    };

    // The collection in its authored order (thresholds rising).
    static const std::vector<Species>& Collection();
    // Where hatched animals stand in the menu, around the menu egg.
    static const std::vector<engine::Vector3>& SpawnPointPositions();

    // Fills the run's AnimalManager and EggHatchingManager.
    static void Build(engine::Scene& scene, const RunScene::Refs& run);

    // The hatched model of one species: its mesh and an "EndPoint" child.
    static engine::Prefab HatchedTemplate(const Species& species);
    // Its menu copy: a hidden skinned mesh with an idle bob and a tap box.
    static engine::Prefab MenuTemplate(const Species& species);
};

}  // namespace game
