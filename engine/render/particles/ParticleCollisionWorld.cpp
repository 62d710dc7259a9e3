/*
 * Holds the single process-wide collision world pointer, null until SetCurrent is called and not
 * owned here.
 */
#include "engine/render/particles/ParticleCollisionWorld.h"

namespace engine {

namespace {
ParticleCollisionWorld* g_world = nullptr;
}

ParticleCollisionWorld* ParticleCollisionWorld::Current() { return g_world; }

void ParticleCollisionWorld::SetCurrent(ParticleCollisionWorld* world) { g_world = world; }

}  // namespace engine
