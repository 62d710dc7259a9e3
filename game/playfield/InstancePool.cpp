/*
 * Keeps inactive instances in one queue per template name, first in, first out. Prewarm fills a
 * queue, Next shows its front and Take removes that same instance, so a caller can try an instance
 * out before committing to it.
 */
#include "game/playfield/InstancePool.h"

#include "game/base/CustomLogger.h"

namespace game {

void InstancePool::Prewarm(engine::Scene& scene, const engine::Prefab& prefab, int count, engine::Transform* parent,
                           const std::function<void(engine::GameObject&)>& madeOne) {
    // Indexing creates the queue even when count is 0 or no instance can be made.
    auto& queue = (*this)[prefab.name()];
    for (int n = 0; n < count; ++n) {
        engine::GameObject* instance = scene.Instantiate(prefab);
        if (!instance) break;
        if (madeOne) madeOne(*instance);
        instance->transform()->SetParent(parent, true);
        instance->SetActive(false);
        queue.emplace_back(instance);
    }
}

engine::GameObject* InstancePool::Next(const std::string& key) {
    auto& queue = (*this)[key];
    while (!queue.empty() && !queue.front()) queue.pop_front();
    return queue.empty() ? nullptr : queue.front().get();
}

engine::GameObject* InstancePool::NextOrReport(const std::string& key, const char* caller) {
    engine::GameObject* instance = Next(key);
    // Without lent notes every miss is logged; with them, insert succeeds only for a key's first
    // miss.
    if (!instance && (!notes_ || notes_->insert(key).second))
        CustomLogger::Log(caller, "No available prefab in pool for " + key + ".");
    return instance;
}

engine::GameObject* InstancePool::Take(const std::string& key) {
    engine::GameObject* instance = Next(key);
    // Next has already dropped destroyed entries, so the front is the instance being returned.
    if (instance) (*this)[key].pop_front();
    return instance;
}

void InstancePool::Return(const std::string& key, engine::GameObject* instance) { (*this)[key].emplace_back(instance); }

std::size_t InstancePool::Waiting() const {
    std::size_t n = 0;
    for (const auto& [key, queue] : *this) n += queue.size();
    return n;
}

}  // namespace game
