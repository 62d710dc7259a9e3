/*
 * Registers the engine systems in a fixed order and connects particles to the physics colliders.
 */
#include "game/scene/GameSystems.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/bridge/PhysicsParticleCollisions.h"
#include "engine/ui/UiSystem.h"

namespace game {

void AddGameSystems(engine::Engine& engine, const GameSystemsOptions& options) {
    engine.AddSystem<engine::InputSystem>();
    engine.AddSystem<engine::HttpClient>();
    engine.AddSystem<engine::PhysicsWorld>();
    engine.AddSystem<engine::AnimatorSystem>();
    engine.AddSystem<engine::UiSystem>();
    engine::AudioSystemOptions audio;
    // The option defaults to the null device, so a program that should be heard has to set
    // nullAudio to false.
    audio.mode = options.nullAudio ? engine::AudioDeviceMode::Null : engine::AudioDeviceMode::Device;
    engine.AddSystem<engine::AudioSystem>(audio);
    engine.AddSystem<engine::RenderSystem>();
    // Particles collide with the physics colliders (the bridge lives where both layers link).
    static engine::PhysicsParticleCollisions particleCollisions;
    // The collision world is given a pointer, so the bridge is static: a plain local would be gone
    // once this function returns.
    engine::ParticleCollisionWorld::SetCurrent(&particleCollisions);
}

}  // namespace game
