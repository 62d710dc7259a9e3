/*
 * Awakened lights join a shared list and leave it on destruction, so picking the main light scans
 * that list alone.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
std::vector<Light*>& Registry() {
    static std::vector<Light*> all;
    return all;
}
}  // namespace

Light::Light() = default;

Light::~Light() {
    // A light destroyed before Awake was never listed, so there is nothing to erase.
    if (!registered_) return;
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Light::Awake() {
    if (registered_) return;
    registered_ = true;
    Registry().push_back(this);
}

const std::vector<Light*>& Light::All() { return Registry(); }

Light* Light::MainDirectional() {
    Light* best = nullptr;
    for (Light* l : Registry()) {
        if (!l->IsAlive() || l->type != LightType::Directional || !l->isActiveAndEnabled()) continue;
        // Strictly greater, so of equally bright lights the one awakened first wins.
        if (!best || l->intensity > best->intensity) best = l;
    }
    return best;
}

}  // namespace engine
