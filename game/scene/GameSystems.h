#pragma once
#include "engine/core/Engine.h"

namespace game {

struct GameSystemsOptions {
    // The null audio device, advanced by the frame step (tests, headless runs).
    bool nullAudio = true;
};

// Adds the engine systems the game needs, in frame order: input first, rendering last (after the
// interface has laid itself out). The program and the game's tests use the same set.
void AddGameSystems(engine::Engine& engine, const GameSystemsOptions& options = {});

}  // namespace game
