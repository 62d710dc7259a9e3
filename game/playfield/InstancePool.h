#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Scene.h"

namespace game {

// Inactive instances waiting to be placed, one queue per template (templates are known by their
// names). Instances destroyed from outside are forgotten when they reach the front.
class InstancePool : private std::unordered_map<std::string, std::deque<engine::Ref<engine::GameObject>>> {
    using Queues = std::unordered_map<std::string, std::deque<engine::Ref<engine::GameObject>>>;

public:
    using Queues::at;
    using Queues::begin;
    using Queues::clear;
    using Queues::end;
    using Queues::find;
    using Queues::operator[];

    // Templates whose empty queue one fill has already reported.
    using EmptyNotes = std::unordered_set<std::string>;
    // Lends a fill's notes to the pool for one of its steps, and takes them back however the step
    // ends; outside a fill every empty queue is reported.
    class NotesLent {
    public:
        NotesLent(InstancePool& pool, EmptyNotes& notes) : pool_(pool) { pool_.notes_ = &notes; }
        ~NotesLent() { pool_.notes_ = nullptr; }
        NotesLent(const NotesLent&) = delete;
        NotesLent& operator=(const NotesLent&) = delete;

    private:
        InstancePool& pool_;
    };

    // Makes up to count inactive instances of prefab under parent (fewer when the scene makes
    // none); madeOne sees each one first. The template's queue exists afterwards, even empty.
    void Prewarm(engine::Scene& scene, const engine::Prefab& prefab, int count, engine::Transform* parent,
                 const std::function<void(engine::GameObject&)>& madeOne);

    // The instance next in key's queue, left there; null when the queue is empty.
    engine::GameObject* Next(const std::string& key);
    // As Next, and an empty queue logs one line for caller: once per template while a fill's notes
    // are lent (a dry pool would otherwise flood the log on every try), every time otherwise.
    engine::GameObject* NextOrReport(const std::string& key, const char* caller);
    // Takes the instance next in key's queue out of it; null when the queue is empty.
    engine::GameObject* Take(const std::string& key);
    void Return(const std::string& key, engine::GameObject* instance);

    // Instances waiting over all queues.
    std::size_t Waiting() const;

private:
    EmptyNotes* notes_ = nullptr;
};

}  // namespace game
