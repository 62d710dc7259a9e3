#pragma once
#include <cstdint>
#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine {

// The process's render back end. Without one set, a null back end serves, so tests and headless
// runs need no set-up.
class Graphics {
public:
    static RenderBackend& backend();
    static void SetBackend(std::unique_ptr<RenderBackend> backend);
    // Drops the set back end (before its GL context goes) and returns to the null one.
    static void ResetBackend();

    static void NotifyMeshDestroyed(std::uint64_t id);
    static void NotifyTextureDestroyed(std::uint64_t id);
};

}  // namespace engine
